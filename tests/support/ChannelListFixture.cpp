/*
 * Sets up the channel list tests. Each test starts in language 1 from the KM290Q data file of band
 * 1. Helpers add channels with unusual fields, encode the saved copy, change one cell of CSV text,
 * import CSV against the global channel table and look up a channel in the result. Import reads
 * the global table and count and returns a result holding its own Table and Count, which Find
 * searches.
 */
#include "support/ChannelListFixture.h"

#include "core/Codeplug.h"
#include "core/ModFreDataFun.h"
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "core/RecordCodec.h"
#include "support/BandFixture.h"

#include <QStringList>

void LoadTemplate(int band) {
    // Model code and band are set before loading, and the data file is chosen by band, as
    // KM290Q_1.dat for band 1.
    ModMain::ModelCode = QStringLiteral("KM290Q");
    UseBand(band);
    ModPreFile::LoadDataFile(QStringLiteral(KM_BINARY_DIR "/Init/KM290Q_%1.dat").arg(band));
}

void ChannelListTest::init() {
    ModFunLang::UseLanguage(1);
    LoadTemplate(1);
}

void AddOddChannels() {
    // Each channel starts from a valid record at 446.10000, and one lambda changes only the fields
    // under test before it is appended.
    auto add = [](int number, auto change) {
        ChannelRecord r = ModFreDataFun::MakeChannelRecord(Integer(number), QStringLiteral("446.10000"));
        change(r);
        ModFreDataFun::AppendChannel(r);
    };
    // Channel 150 comes first, so the table is not in number order; it is also unused and has an
    // all-F frequency.
    add(150, [](ChannelRecord& r) {
        r.Used = 0;
        r.RxFreq = QStringLiteral("FFFFFFFFF");
    });
    add(12, [](ChannelRecord& r) { r.Used = 2; });
    // Channels 13 to 16 hold frequencies made of blanks, an embedded NUL, all F, and letters among
    // the digits.
    add(13, [](ChannelRecord& r) { r.RxFreq = QStringLiteral("         "); });
    add(14, [](ChannelRecord& r) { r.RxFreq = QStringLiteral("0446") + QChar(0) + QStringLiteral("0000"); });
    add(15, [](ChannelRecord& r) { r.RxFreq = QStringLiteral("FFFFFFFFF"); });
    add(16, [](ChannelRecord& r) {
        r.RxFreq = QStringLiteral("12AB56789");
        r.OffsetFreq = QStringLiteral("ZZZZZZZZZ");
    });
    // Names with trailing blanks, with a non-ASCII byte and a control character, and with an
    // embedded NUL.
    add(17, [](ChannelRecord& r) { r.Name = QStringLiteral("abc  "); });
    add(18, [](ChannelRecord& r) { r.Name = QString::fromLatin1("\xe9#\x01 x"); });
    add(19, [](ChannelRecord& r) { r.Name = QStringLiteral("AB") + QChar(0) + QStringLiteral("CD"); });
    add(20, [](ChannelRecord& r) {
        r.EncodeType = 1;
        r.EncodeCtcss = 60;
        r.DecodeType = 2;
        r.DecodeDcs = 2000;
    });
    add(21, [](ChannelRecord& r) {
        r.EncodeType = 7;
        r.DecodeType = -1;
    });
    // Every option field of channel 22 is changed at once, a negative five-tone number included.
    add(22, [](ChannelRecord& r) {
        r.Bandwidth = 5;
        r.StepIndex = 12;
        r.Power = 7;
        r.BusyLock = 9;
        r.ScanAdd = 4;
        r.SquelchMode = 9;
        r.OptSignal = 8;
        r.DtmfIndex = 40;
        r.TwoToneNo = 99;
        r.FiveToneNo = -3;
        r.DtmfPttId = 2;
        r.FiveTonePttId = 3;
    });
    add(23, [](ChannelRecord& r) {
        r.TxInhibit = 3;
        r.Direction = 6;
    });
    add(24, [](ChannelRecord& r) {
        r.Talkaround = 1;
        r.Reverse = 1;
    });
    add(25, [](ChannelRecord& r) {
        r.EncodeType = r.DecodeType = 1;
        r.EncodeCtcss = r.DecodeCtcss = 51;
        r.CustomCtcss = 9999;
    });
    add(26, [](ChannelRecord& r) {
        // 88.5 Hz both ways, once from the list and once as the custom tone.
        r.EncodeType = r.DecodeType = 1;
        r.EncodeCtcss = 9;
        r.DecodeCtcss = 51;
        r.CustomCtcss = 885;
    });
    add(27, [](ChannelRecord& r) {
        r.Direction = 1;
        r.OffsetFreq = QStringLiteral("009500000");
    });
    add(28, [](ChannelRecord& r) {
        r.TxInhibit = 1;
        r.Direction = 2;
        r.OffsetFreq = QStringLiteral("000500000");
    });
    add(29, [](ChannelRecord& r) {
        // All reserved bytes are nonzero except the first.
        r.Reserved.fill(0xAB);
        r.Reserved[0] = 0;
    });
}

QByteArray SavedDataFile() {
    // The encoded bytes are those of the saved copy, so the copy is prepared before encoding.
    ModPreFile::PrepareSavedCopy();
    return RecordCodec::encodeDataFile(Codeplug::DataHeaderSaved, Codeplug::ChannelTableSaved);
}

QByteArray WithCell(const QByteArray& csv, int location, const QString& column, const QString& text) {
    QStringList lines = QString::fromUtf8(csv).split(QStringLiteral("\r\n"));
    // The column's index comes from the header line; a missing column gives -1 and leaves every
    // line as it is.
    const int at = int(lines.value(0).split(QLatin1Char(',')).indexOf(column));
    for (QString& line : lines) {
        QStringList cells = line.split(QLatin1Char(','));
        // Only rows whose first cell is the location and that reach the column change: with the
        // column at index 2, "5,a,b,c" for location 5 becomes "5,a,text,c".
        if (at >= 0 && cells.value(0) == QString::number(location) && at < cells.size()) {
            cells[at] = text;
            line = cells.join(QLatin1Char(','));
        }
    }
    return lines.join(QStringLiteral("\r\n")).toUtf8();
}

ChannelCsv::ImportResult Import(const QByteArray& csv, ChannelCsv::ImportMode mode) {
    return ChannelCsv::ImportChannels(csv, Codeplug::ChannelTable, Codeplug::ChannelCount, mode);
}

const ChannelRecord* Find(const ChannelCsv::ImportResult& r, int number) {
    const int at = ModFreDataFun::FindChannelIndex(r.Table, r.Count, Integer(number));
    // FindChannelIndex gives a negative index when the number is absent, which becomes nullptr.
    return at >= 0 ? &r.Table[size_t(at)] : nullptr;
}
