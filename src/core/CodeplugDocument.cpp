/*
 * Copies the document's globals into Working and Origin values and writes them back, and packs one
 * header with its channel table into a small form for keeping many of them. PackedRecords encodes
 * the records with the data-file codec, decodes the result and compares it with the input; records
 * that come back different are kept whole, the rest as compressed bytes. With a base, the stored
 * bytes are the XOR against the base's own file bytes, so unpacking first rebuilds each base in
 * the chain.
 */
#include "core/CodeplugDocument.h"

#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "core/RecordCodec.h"

namespace CodeplugDocument {

// The braced values go to Working's fields in declaration order, so this list has to follow any
// change to that struct.
Working CaptureWorking() {
    return {Codeplug::DataHeaderMain, Codeplug::ChannelTable, ModMain::ModelCode,   ModMain::BandIndex,
            ModMain::BandText,        ModMain::RxRangeText,   ModMain::TxRangeText, ModMain::RxBandLow,
            ModMain::RxBandHigh,      ModMain::TxBandLow,     ModMain::TxBandHigh};
}

void RestoreWorking(const Working& working) {
    Codeplug::DataHeaderMain = working.Header;
    Codeplug::ChannelTable = working.Channels;
    ModMain::ModelCode = working.ModelCode;
    ModMain::BandIndex = working.BandIndex;
    ModMain::BandText = working.BandText;
    ModMain::RxRangeText = working.RxRangeText;
    ModMain::TxRangeText = working.TxRangeText;
    ModMain::RxBandLow = working.RxBandLow;
    ModMain::RxBandHigh = working.RxBandHigh;
    ModMain::TxBandLow = working.TxBandLow;
    ModMain::TxBandHigh = working.TxBandHigh;
}

Origin CaptureOrigin() {
    return {ModPreFile::DataFileName, ModPreFile::IsUntitled, Codeplug::DataHeaderSaved,
            Codeplug::ChannelTableSaved};
}

void RestoreOrigin(const Origin& origin) {
    ModPreFile::DataFileName = origin.DataFileName;
    ModPreFile::IsUntitled = origin.IsUntitled;
    Codeplug::DataHeaderSaved = origin.SavedHeader;
    Codeplug::ChannelTableSaved = origin.SavedChannels;
}

namespace {
// Works in place over the shorter of the two lengths and leaves any tail unchanged. Applying the
// same base a second time therefore restores the bytes, even when the lengths differ.
void Xor(QByteArray& bytes, const QByteArray& base) {
    for (qsizetype i = 0; i < bytes.size() && i < base.size(); ++i)
        bytes[i] = char(bytes[i] ^ base[i]);
}
} // namespace

PackedRecords::PackedRecords(const DataFileHeader& header, const ChannelTableArray& channels,
                             std::shared_ptr<const PackedRecords> base) {
    // Round trip through the codec: a text the file bytes cannot carry comes back changed, the
    // comparison fails, and the records are kept whole with no compressed bytes and no base.
    QByteArray bytes = RecordCodec::encodeDataFile(header, channels);
    Records back;
    RecordCodec::decodeDataFile(bytes, back.Header, back.Channels);
    if (!(back.Header == header && back.Channels == channels)) {
        AsTheyAre = std::make_shared<const Records>(Records{header, channels});
        return;
    }
    // Two nearly equal files XOR to mostly zeros, which compress to almost nothing.
    if (base) {
        Xor(bytes, base->FileBytes());
        Base = std::move(base);
    }
    // The fastest level: a data file is mostly blanks and zeros, which any level squeezes.
    Compressed = qCompress(bytes, 1);
    // The compressor's buffer is as large as the bytes; only the result is kept.
    Compressed.squeeze();
}

// Whole records are encoded afresh on each call, the same call that gave a derived copy its XOR
// base at construction.
QByteArray PackedRecords::FileBytes() const {
    if (AsTheyAre)
        return RecordCodec::encodeDataFile(AsTheyAre->Header, AsTheyAre->Channels);
    QByteArray bytes = qUncompress(Compressed);
    if (Base)
        Xor(bytes, Base->FileBytes());
    return bytes;
}

void PackedRecords::Unpack(DataFileHeader& header, ChannelTableArray& channels) const {
    if (AsTheyAre) {
        header = AsTheyAre->Header;
        channels = AsTheyAre->Channels;
        return;
    }
    RecordCodec::decodeDataFile(FileBytes(), header, channels);
}

// After squeeze the capacity is close to the compressed size. Whole records add only their struct
// size, not the texts they point to.
std::size_t PackedRecords::Bytes() const {
    return sizeof(*this) + std::size_t(Compressed.capacity()) + (AsTheyAre ? sizeof(Records) : 0);
}

} // namespace CodeplugDocument
