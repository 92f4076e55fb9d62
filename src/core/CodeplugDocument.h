#pragma once
// The open document as a whole, in two parts: the working copy every editor changes, and its
// origin (the file it is named after and the copy last saved, opened or read from a radio,
// against which it counts as modified). Opening a file, undo and redo put a document back
// only through RestoreWorking and RestoreOrigin, so nothing of it can be left behind.
#include "core/Codeplug.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

namespace CodeplugDocument {

// Everything a data file written now would take from the working copy, exactly as it is in
// memory (records behind the channel count included), with the model, band and band limits
// the checks and the grid follow.
struct Working {
    DataFileHeader Header;
    ChannelTableArray Channels{};
    QString ModelCode;
    std::int16_t BandIndex = 0;
    QString BandText;
    std::array<QString, 2> RxRangeText;
    std::array<QString, 2> TxRangeText;
    std::array<double, 2> RxBandLow{};
    std::array<double, 2> RxBandHigh{};
    std::array<double, 2> TxBandLow{};
    std::array<double, 2> TxBandHigh{};
    bool operator==(const Working&) const = default;
};

struct Origin {
    QString DataFileName;
    bool IsUntitled = true;
    DataFileHeader SavedHeader;
    ChannelTableArray SavedChannels{};
    bool operator==(const Origin&) const = default;
};

Working CaptureWorking();
void RestoreWorking(const Working& working);
Origin CaptureOrigin();
void RestoreOrigin(const Origin& origin);

// A compact form of the records for keeping many documents: the data file's bytes, compressed.
// Records that its bytes cannot carry exactly (a text outside Latin-1) are kept as they are.
class PackedRecords {
public:
    // With a base, only how the bytes differ from the base's is kept: a saved copy packed on
    // the working copy it was made from costs next to nothing.
    PackedRecords(const DataFileHeader& header, const ChannelTableArray& channels,
                  std::shared_ptr<const PackedRecords> base = nullptr);
    void Unpack(DataFileHeader& header, ChannelTableArray& channels) const;
    // The memory it holds, roughly, its base not counted.
    std::size_t Bytes() const;

private:
    QByteArray FileBytes() const;

    QByteArray Compressed;
    std::shared_ptr<const PackedRecords> Base;
    struct Records {
        DataFileHeader Header;
        ChannelTableArray Channels;
    };
    // Held apart, so that the usual packed form costs only its bytes.
    std::shared_ptr<const Records> AsTheyAre;
};

} // namespace CodeplugDocument
