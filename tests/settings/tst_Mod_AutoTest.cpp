/*
 * Tests the text that Mod_AutoTest builds for a production export. exportLines follows the
 * export's order: it builds the radio image, then turns the text into lines without CR LF. The
 * file starts with a header line "count,9", then nine quoted GBK "label|value" lines per listed
 * channel. One 0/1 flag line follows for each of the 810 16-byte blocks, then one decimal line per
 * image byte. flaggedBlocks reads back which blocks were marked. The markBlocks rows show how a
 * byte range maps to 16-byte blocks.
 */
#include "core/Codeplug.h"
#include "link/ModComm.h"
#include "settings/Mod_AutoTest.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <QStringEncoder>
#include <QtTest>

namespace {

ChannelRecord channel(int number) {
    ChannelRecord record;
    record.ChannelNo = Integer(number);
    record.Used = 1;
    record.RxFreq = QStringLiteral("047642500");
    record.OffsetFreq = QStringLiteral("000000000");
    return record;
}

// The whole table is cleared first, so slots past the given records are default, and ChannelCount
// is set to the number of records.
void setChannels(const QList<ChannelRecord>& records) {
    Codeplug::ChannelTable = ChannelTableArray{};
    for (int k = 0; k < records.size(); ++k)
        Codeplug::ChannelTable[k] = records[k];
    Codeplug::ChannelCount = Integer(records.size());
}

// Builds the image as the export does and returns the file's lines (without CR LF).
QList<QByteArray> exportLines() {
    // The image is built with AutoTestMode at -1 and ImageBuildOK set to -1 first. The mode
    // switches to 0 only before BuildEPMText, as in the export.
    Mod_AutoTest::AutoTestMode = -1;
    ModComm::ClearCommData();
    ModComm::ImageBuildOK = -1;
    ModComm::SetCommData();
    Mod_AutoTest::AutoTestMode = 0;
    const QByteArray text = Mod_AutoTest::BuildEPMText();
    // QVERIFY and QCOMPARE return from the enclosing function on failure, which needs a void
    // function, so they run inside a lambda here.
    [&] {
        QVERIFY(text.endsWith("\r\n"));
        QCOMPARE(text.count("\n"), text.count("\r\n")); // every line ends CR LF
    }();
    // Splitting on LF leaves an empty piece after the final CR LF, which is dropped; chop then
    // removes each line's CR.
    QList<QByteArray> lines = text.split('\n');
    lines.removeLast();
    for (QByteArray& line : lines)
        line.chop(1);
    return lines;
}

// Flag lines start after the header and the nine lines of each channel. A value other than "0" or
// "1" is warned about but not counted.
QList<int> flaggedBlocks(const QList<QByteArray>& lines, int count) {
    QList<int> blocks;
    for (int b = 0; b < Mod_AutoTest::kAutoTestBlocks; ++b) {
        const QByteArray flag = lines[1 + 9 * count + b];
        if (flag == "1")
            blocks << b;
        else if (flag != "0")
            qWarning() << "flag" << b << flag;
    }
    return blocks;
}

// Labels are compared in GBK, the encoding the export writes them in.
QByteArray gbk(const char* utf8) {
    return QStringEncoder("GBK").encode(QString::fromUtf8(utf8));
}

// Blocks 0x194 to 0x197 are flagged in every export here, even with no channels.
const QList<int> kBitmapBlocks = {0x194, 0x195, 0x196, 0x197};

} // namespace

class tst_Mod_AutoTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Mod_AutoTest::ConnectServiceTools(); }
    void init() {
        Codeplug::DataHeaderMain = DataFileHeader{};
        Mod_AutoTest::InitAutoTestFlags();
        setChannels({});
    }

    void gbkEncoderIsAvailable() { QVERIFY(QStringEncoder("GBK").isValid()); }

    void emptyTable() {
        TempProgramFolder folder;
        const QList<QByteArray> lines = exportLines();
        // 13771 = 1 header line + 0 channel lines + 810 flag lines + 12960 image lines.
        QCOMPARE(lines.size(), 13771);
        QCOMPARE(lines[0], QByteArray("0,9"));
        QCOMPARE(flaggedBlocks(lines, 0), kBitmapBlocks);
        for (int i = 0; i < ModComm::kImageSize; ++i)
            QCOMPARE(lines[1 + 810 + i], QByteArray::number(ModComm::RadioImage[i]));
    }

    void channelsOneAndFive() {
        TempProgramFolder folder;
        ChannelRecord five = channel(5);
        five.DecodeType = 1;
        five.DecodeCtcss = 60; // out of the list: the text shows the first tone
        setChannels({channel(1), five});
        const ChannelTableArray before = Codeplug::ChannelTable;
        const QList<QByteArray> lines = exportLines();
        // Two channels give 2 × 9 = 18 text lines between the header and the flags.
        QCOMPARE(lines.size(), 1 + 18 + 810 + 12960);
        QCOMPARE(lines[0], QByteArray("2,9"));
        QCOMPARE(lines[1], "\"" + gbk("显示信道ID") + "|1\"");
        // The communication ID is the displayed number minus one: 1 becomes 0 and, below, 5
        // becomes 4.
        QCOMPARE(lines[2], "\"" + gbk("通信信道ID") + "|0\"");
        QCOMPARE(lines[3], "\"" + gbk("接收频率") + "|476.42500\"");
        QCOMPARE(lines[9], "\"" + gbk("可选信令") + "|Off\"");
        QCOMPARE(lines[10], "\"" + gbk("显示信道ID") + "|5\"");
        QCOMPARE(lines[11], "\"" + gbk("通信信道ID") + "|4\"");
        QCOMPARE(lines[14], "\"" + gbk("解码") + "|62.5\"");
        QCOMPARE(lines[16], "\"" + gbk("功率") + "|" + QByteArray("High") + "\"");
        QCOMPARE(lines[17], "\"" + gbk("宽窄带") + "|12.5KHz\"");
        const char* labels[] = {"显示信道ID", "通信信道ID", "接收频率", "发射频率", "解码",
                                "编码",       "功率",       "宽窄带",   "可选信令"};
        for (int k = 0; k < 2; ++k)
            for (int j = 0; j < 9; ++j)
                QVERIFY(lines[1 + 9 * k + j].startsWith("\"" + gbk(labels[j]) + "|"));
        // Each channel marks two blocks starting at (number - 1) × 32 bytes. Channel 1 gives bytes
        // 0 to 31, which are blocks 0 and 1. Channel 5 gives byte 128, which is blocks 8 and 9.
        QCOMPARE(flaggedBlocks(lines, 2), (QList<int>{0, 1, 8, 9} + kBitmapBlocks));
        QCOMPARE(Codeplug::ChannelTable, before); // texts come from copies
    }

    void optionsBoxAddsOptionBlocks() {
        TempProgramFolder folder;
        Mod_AutoTest::AutoTestChecks[4] = 1;
        const QList<QByteArray> lines = exportLines();
        // 0x198 × 16 = 0x1980 and 0x320 × 16 = 0x3200, the two image areas the options tests read.
        const QList<int> optionBlocks = {0x198, 0x320, 0x321, 0x322, 0x323, 0x324, 0x325, 0x326};
        QCOMPARE(flaggedBlocks(lines, 0), kBitmapBlocks + optionBlocks);
    }

    void vfoAndRepeaterEntriesLeftOut() {
        TempProgramFolder folder;
        // Channels 201 to 203 are not listed: the count stays 0 and no channel blocks are flagged.
        setChannels({channel(201), channel(202), channel(203)});
        const QList<QByteArray> lines = exportLines();
        QCOMPARE(lines[0], QByteArray("0,9"));
        QCOMPARE(flaggedBlocks(lines, 0), kBitmapBlocks);
        // 0x1900 is (201 - 1) × 32, the slot channel 201 would take in the image.
        QVERIFY(lines[1 + 810 + 0x1900] != "0"); // their slots are in the image lines
        QVERIFY(lines[1 + 810 + 0x3280] != "0");
    }

    void countStartsAgainOnEachExport() {
        TempProgramFolder folder;
        setChannels({channel(1), channel(2), channel(3)});
        // The second export counts only channel 7 and flags only its blocks, 6 × 32 = 192, which
        // is block 12 onward. Nothing carries over from the first export.
        QCOMPARE(exportLines()[0], QByteArray("3,9"));
        setChannels({channel(7)});
        const QList<QByteArray> lines = exportLines();
        QCOMPARE(lines[0], QByteArray("1,9"));
        QCOMPARE(flaggedBlocks(lines, 1), (QList<int>{12, 13} + kBitmapBlocks));
    }

    void normalWriteRunsNoHook() {
        TempProgramFolder folder;
        Mod_AutoTest::AutoTestChecks[4] = 1;
        setChannels({channel(1), channel(5)});
        // What the last export left must stay: no hook clears, marks or lists.
        Mod_AutoTest::ClearAutoTestBuffer();
        Mod_AutoTest::AutoTestBlockFlags[3] = 1;
        Mod_AutoTest::AutoTestCount = 2;
        // A snapshot of the flags after block 3 is set by hand, compared again after the plain
        // image build.
        const auto flags = Mod_AutoTest::AutoTestBlockFlags;
        ModComm::ClearCommData();
        ModComm::ImageBuildOK = -1;
        ModComm::SetCommData();
        QCOMPARE(int(Mod_AutoTest::AutoTestCount), 2);
        QCOMPARE(Mod_AutoTest::AutoTestBlockFlags, flags);
    }

    void markBlocks_data() {
        QTest::addColumn<long>("start");
        QTest::addColumn<long>("length");
        QTest::addColumn<QList<int>>("blocks");
        QTest::newRow("one byte") << 17L << 1L << QList<int>{1};
        QTest::newRow("straddling") << 15L << 2L << QList<int>{0, 1};
        QTest::newRow("slot") << 32L * 4 << 32L << QList<int>{8, 9};
        // The range 12950 to 13049 runs past the 12960-byte image, yet only block 809 is marked.
        QTest::newRow("last block") << 12950L << 100L << QList<int>{809};
        // A length of zero marks no block, even though the start lies inside block 4.
        QTest::newRow("nothing") << 64L << 0L << QList<int>{};
    }
    void markBlocks() {
        QFETCH(long, start);
        QFETCH(long, length);
        QFETCH(QList<int>, blocks);
        Mod_AutoTest::ClearAutoTestBuffer();
        Mod_AutoTest::MarkAutoTestBlocks(start, length);
        QList<int> marked;
        for (int b = 0; b < Mod_AutoTest::kAutoTestBlocks; ++b)
            if (Mod_AutoTest::AutoTestBlockFlags[b])
                marked << b;
        QCOMPARE(marked, blocks);
    }
};

QTEST_MAIN(tst_Mod_AutoTest)
#include "tst_Mod_AutoTest.moc"
