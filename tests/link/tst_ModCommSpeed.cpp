/*
 * Checks the block walks ModCommSpeed prepares: PrepareSpeedRead (phases 0 and 1) and
 * PrepareSpeedWrite set BlocksTotal and the skip ranges, and GetNextRangeAddress yields one block
 * address after another, -1 when done. Helpers load chosen channel numbers and collect a walk, and
 * skip-range normalizing and its cap are checked too.
 */
#include "link/ModComm.h"
#include "link/ModCommSpeed.h"
#include <QtTest>

using namespace ModCommSpeed;
using namespace Codeplug;

namespace {
// Clears the whole table first; the numbers fill consecutive slots in the order given.
void setPresent(const QList<int>& numbers) {
    ChannelTable = ChannelTableArray{};
    ChannelCount = 0;
    for (int n : numbers) {
        ChannelTable[size_t(ChannelCount)].ChannelNo = Integer(n);
        ++ChannelCount;
    }
}

QList<long> walk(long first, long end) {
    QList<long> list;
    // Steps 16 bytes past each address, giving one entry per block, until -1 or an address past
    // end.
    for (long a = GetNextRangeAddress(first); a >= 0 && a <= end; a = GetNextRangeAddress(a + 16))
        list.append(a);
    return list;
}
} // namespace

class tst_ModCommSpeed : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function, so none starts from what another left, such as the zero
    // BitmapRangeCount of emptyBitmapListEndsFirstPhase.
    void init() {
        InitBitmapRange();
        ModComm::ClearCommData();
    }

    void readPhases() {
        PrepareSpeedRead(0);
        QCOMPARE(walk(0x1940 - 16 + 16, 0x3290), (QList<long>{0x1940, 0x1950, 0x1960, 0x1970}));
        QCOMPARE(GetNextRangeAddress(0x1980), -1L);
        for (int i = 0; i < 25; ++i)
            ModComm::RadioImage[size_t(0x1940 + i)] = 0xFF;
        PrepareSpeedRead(1);
        // There are 400 blocks below 0x1900, blocks 400 to 404 run from 0x1900 to 0x1980, and the
        // last ten are 0x3200 to 0x3290.
        QCOMPARE(int(BlocksTotal), 415);
        const QList<long> blocks = walk(0, 0x3290);
        QCOMPARE(blocks.size(), 415);
        QCOMPARE(blocks[400], 0x1900L);
        QCOMPARE(blocks[404], 0x1980L);
        QCOMPARE(blocks[405], 0x3200L);
        QCOMPARE(blocks.last(), 0x3290L);
    }

    void writeRanges() {
        QList<int> all;
        for (int n = 1; n <= 203; ++n)
            all.append(n);
        setPresent(all);
        PrepareSpeedWrite();
        QCOMPARE(int(BlocksTotal), 419);
        QCOMPARE(walk(0, 0x3290).size(), 419);

        setPresent(all.mid(10)); // channels 1..10 absent
        PrepareSpeedWrite();
        QCOMPARE(int(SkipRangeCount), 2);
        QCOMPARE(SkipRanges[0].Start, 0);
        // The range 0x0000 to 0x013F is 320 bytes, or 20 blocks of 16, which is the drop in
        // BlocksTotal below.
        QCOMPARE(SkipRanges[0].End, 0x013F);
        QCOMPARE(GetNextRangeAddress(0), 0x0140L);
        QCOMPARE(int(BlocksTotal), 419 - 20);
    }

    void alternatingChannels() {
        QList<int> odd;
        for (int n = 1; n <= 200; n += 2)
            odd.append(n);
        setPresent(odd);
        PrepareSpeedWrite();
        // No two absent slots touch, so none merge, and 100 slots of two blocks each make the 200.
        QCOMPARE(int(SkipRangeCount), 101); // 100 slots and the unused stretch
        QCOMPARE(int(BlocksTotal), 419 - 200);
    }

    void emptyBitmapListEndsFirstPhase() {
        BitmapRangeCount = 0;
        PrepareSpeedRead(0);
        QCOMPARE(GetNextRangeAddress(0), -1L);
    }

    void normalize_data() {
        QTest::addColumn<QList<int>>("ranges"); // start, end pairs
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("sorted and joined") << QList<int>{64, 95, 0, 31, 32, 63} << QList<int>{0, 95};
        // Worked: a start of 8 is raised to 16; 4-15 is empty once raised; 40 lies in block 32-47,
        // so that end falls to 31.
        QTest::newRow("start raised to a block") << QList<int>{8, 47} << QList<int>{16, 47};
        QTest::newRow("empty after alignment dropped") << QList<int>{4, 15, 32, 47} << QList<int>{32, 47};
        QTest::newRow("end inside a block kept to whole blocks") << QList<int>{0, 40} << QList<int>{0, 31};
    }

    void normalize() {
        QFETCH(QList<int>, ranges);
        QFETCH(QList<int>, expected);
        SkipRangeCount = 0;
        for (int i = 0; i < ranges.size(); i += 2)
            AddSkipRange(ranges[i], ranges[i + 1] - ranges[i] + 1);
        NormalizeSkipRanges(16);
        QList<int> got;
        for (int i = 0; i < SkipRangeCount; ++i)
            got << SkipRanges[size_t(i)].Start << SkipRanges[size_t(i)].End;
        QCOMPARE(got, expected);
    }

    void fullListTakesNoMore() {
        SkipRangeCount = 0;
        for (int i = 0; i < kMaxSkipRanges + 5; ++i)
            AddSkipRange(i * 64, 16);
        QCOMPARE(int(SkipRangeCount), kMaxSkipRanges);
    }
};

QTEST_MAIN(tst_ModCommSpeed)
#include "tst_ModCommSpeed.moc"
