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
#include <optional>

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
    PackedRecords(const DataFileHeader& header, const ChannelTableArray& channels);
    void Unpack(DataFileHeader& header, ChannelTableArray& channels) const;
    // The memory it holds, roughly.
    std::size_t Bytes() const;

private:
    QByteArray Compressed;
    struct Records {
        DataFileHeader Header;
        ChannelTableArray Channels;
    };
    std::optional<Records> AsTheyAre;
};

} // namespace CodeplugDocument
