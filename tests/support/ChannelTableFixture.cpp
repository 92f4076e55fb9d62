/*
 * Builds the channel tables that the dialog tests and benchmarks work on, writing straight into
 * the shared Codeplug::ChannelTable and ChannelCount. SetChannelNumbers clears the table before
 * numbering it. FillEveryChannel overwrites every slot. NewFullDocument chooses the band and makes
 * its default document before filling, and ChangeEveryChannel then varies that full table.
 */
#include "support/ChannelTableFixture.h"

#include "core/Codeplug.h"
#include "core/ModInitData.h"
#include "support/BandFixture.h"

void SetChannelNumbers(std::initializer_list<int> numbers) {
    // Clears the whole table first, so slots past the given numbers stay default records.
    Codeplug::ChannelTable = ChannelTableArray{};
    int k = 0;
    for (int n : numbers)
        Codeplug::ChannelTable[size_t(k++)].ChannelNo = Integer(n);
    Codeplug::ChannelCount = Integer(k);
}

void FillEveryChannel(long firstFrequency) {
    for (int i = 0; i < kChannelSlots; ++i) {
        ChannelRecord& r = Codeplug::ChannelTable[size_t(i)];
        r.ChannelNo = Integer(i + 1);
        r.Used = 1;
        // For example, firstFrequency 45000000 and i = 2 give 45000250, padded to nine digits:
        // "045000250".
        r.RxFreq = QStringLiteral("%1").arg(firstFrequency + i * 125, 9, 10, QLatin1Char('0'));
        r.Direction = Integer(i % 3);
        r.OffsetFreq = QStringLiteral("000500000");
        r.Name = QStringLiteral("CH%1").arg(i % 1000, 3, 10, QLatin1Char('0'));
        r.EncodeType = Integer(i % 3);
        r.DecodeType = Integer((i + 1) % 3);
        r.EncodeCtcss = Integer(i % 51);
        r.DecodeDcs = Integer(i % 1024);
    }
    Codeplug::ChannelCount = kChannelSlots;
}

void ChangeEveryChannel(int round) {
    for (int i = 0; i < Codeplug::ChannelCount; ++i) {
        ChannelRecord& r = Codeplug::ChannelTable[size_t(i)];
        // Channels numbered past kNormalChannels keep their filled values.
        if (r.ChannelNo > kNormalChannels)
            continue;
        r.RxFreq =
            QStringLiteral("%1").arg(45000000 + round * 1000 + r.ChannelNo * 125, 9, 10, QLatin1Char('0'));
        // The modulo keeps the name at four digits. For example, round 1 and channel 5 give (7 +
        // 5) % 10000 = 12, so "R0012".
        r.Name = QStringLiteral("R%1").arg((round * 7 + r.ChannelNo) % 10000, 4, 10, QLatin1Char('0'));
    }
}

void NewFullDocument(int band, long firstFrequency) {
    UseBand(band);
    ModInitData::NewDefaultData();
    // The fill comes last, over the new default document.
    FillEveryChannel(firstFrequency);
}
