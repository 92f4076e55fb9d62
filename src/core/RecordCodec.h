#pragma once
// Byte encodings of the codeplug records as the data file, the templates and the
// contact-book file hold them: little-endian numbers, fixed-length texts one Latin-1 byte
// a character, fields one after another without gaps.
#include "core/Codeplug.h"

#include <QByteArray>
#include <QByteArrayView>

namespace RecordCodec {

constexpr int kChannelRecordSize = 173;
constexpr int kSettingsRecordSize = 6946;
constexpr int kFmChannelEntrySize = 14;
constexpr int kBookEntrySize = 14;
constexpr int kContactBookSize = kBookEntrySize * kBookEntries; // also the whole contact-book file
constexpr int kToneTipItemSize = 60;
constexpr int kToneTipsRecordSize = kToneTipItemSize * kToneTipItems;
constexpr int kDataFileHeaderSize = 10636;
constexpr int kDataFileSize = kDataFileHeaderSize + kChannelSlots * kChannelRecordSize; // 45755

// Appends numbers and texts to a byte array.
class ByteWriter {
public:
    explicit ByteWriter(QByteArray& out) : out_(out) {}
    void integer(Integer value); // little-endian
    void byte(Byte value);
    void wordHighFirst(std::uint16_t value);
    void wordLowFirst(std::uint16_t value);
    // Cut to length or filled with blanks; a character outside Latin-1 is written as "?".
    void text(const QString& value, int length);
    template <std::size_t N> void bytes(const std::array<Byte, N>& values) {
        for (Byte b : values)
            byte(b);
    }

private:
    QByteArray& out_;
};

// Reads numbers and texts in order. Reading past the end gives zero bytes, never touches
// memory outside the data.
class ByteReader {
public:
    explicit ByteReader(QByteArrayView data) : data_(data) {}
    Integer integer();
    Byte byte();
    std::uint16_t wordHighFirst();
    std::uint16_t wordLowFirst();
    QString text(int length);
    template <std::size_t N> void bytes(std::array<Byte, N>& values) {
        for (Byte& b : values)
            b = byte();
    }
    qsizetype position() const { return pos_; }

private:
    QByteArrayView data_;
    qsizetype pos_ = 0;
};

void write(ByteWriter& w, const ChannelRecord& r);
void read(ByteReader& r, ChannelRecord& c);
void write(ByteWriter& w, const DtmfCodeEntry& e);
void read(ByteReader& r, DtmfCodeEntry& e);
void write(ByteWriter& w, const DtmfShortCode& e);
void read(ByteReader& r, DtmfShortCode& e);
void write(ByteWriter& w, const DtmfData& d);
void read(ByteReader& r, DtmfData& d);
void write(ByteWriter& w, const TwoToneEncodeEntry& e);
void read(ByteReader& r, TwoToneEncodeEntry& e);
void write(ByteWriter& w, const TwoToneData& t);
void read(ByteReader& r, TwoToneData& t);
void write(ByteWriter& w, const FiveToneSpecialRecord& s);
void read(ByteReader& r, FiveToneSpecialRecord& s);
void write(ByteWriter& w, const FiveToneCodeEntry& e);
void read(ByteReader& r, FiveToneCodeEntry& e);
void write(ByteWriter& w, const FiveToneData& f);
void read(ByteReader& r, FiveToneData& f);
void write(ByteWriter& w, const OptionsRecord& o);
void read(ByteReader& r, OptionsRecord& o);
void write(ByteWriter& w, const ScanRecord& s);
void read(ByteReader& r, ScanRecord& s);
void write(ByteWriter& w, const AlertRecord& a);
void read(ByteReader& r, AlertRecord& a);
void write(ByteWriter& w, const SettingsRecord& s);
void read(ByteReader& r, SettingsRecord& s);
void write(ByteWriter& w, const FmChannelEntry& e);
void read(ByteReader& r, FmChannelEntry& e);
void write(ByteWriter& w, const BookEntry& e);
void read(ByteReader& r, BookEntry& e);
void write(ByteWriter& w, const ToneTipItem& t);
void read(ByteReader& r, ToneTipItem& t);
void write(ByteWriter& w, const DataFileHeader& h);
void read(ByteReader& r, DataFileHeader& h);

template <typename T, std::size_t N> void write(ByteWriter& w, const std::array<T, N>& items) {
    for (const T& item : items)
        write(w, item);
}
template <typename T, std::size_t N> void read(ByteReader& r, std::array<T, N>& items) {
    for (T& item : items)
        read(r, item);
}

QByteArray encodeChannel(const ChannelRecord& record);
ChannelRecord decodeChannel(QByteArrayView bytes);
QByteArray encodeHeader(const DataFileHeader& header);
QByteArray encodeContactBook(const ContactBook& book);
ContactBook decodeContactBook(QByteArrayView bytes);

// The data file: the header, then all 203 channel records, kDataFileSize bytes.
QByteArray encodeDataFile(const DataFileHeader& header, const ChannelTableArray& channels);
// Decodes a data file of exactly kDataFileSize bytes; false (and nothing written) otherwise.
bool decodeDataFile(QByteArrayView bytes, DataFileHeader& header, ChannelTableArray& channels);

} // namespace RecordCodec
