/*
 * Tests ImageDifferences::Describe, which takes a file image and a radio image and returns one
 * line per difference, always naming the file value before the radio value. init builds a default
 * band-1 codeplug with channel 1 named and squelch A at 3, and keeps the image a write would send
 * as the file side. Each test then either edits the codeplug and builds a second image through the
 * same write path, or changes raw bytes of a copy. Differences in fields come out as named lines
 * in the current language, while bytes no field reads come out as address lines, with neighbouring
 * bytes merged into one range.
 */
#include "core/ModFunLang.h"
#include "core/ModInitData.h"
#include "core/ModPreFile.h"
#include "link/ImageDifferences.h"
#include "support/BandFixture.h"
#include "support/TempProgramFolder.h"

#include <QtTest>

using ImageDifferences::Image;
using Edit = void (*)();
// A plain function pointer lets captureless lambdas be stored as test data under
// Q_DECLARE_METATYPE.
Q_DECLARE_METATYPE(Edit)

namespace {

// Finds a channel by its channel number rather than its position in the table.
ChannelRecord& channel(int number) {
    return Codeplug::ChannelTable[size_t(ModPreFile::FindChannelIndex(Integer(number)))];
}

// The image a write of the working codeplug sends.
Image imageOfCodeplug() {
    // Cleared before building, so bytes from an earlier build cannot appear in this image.
    ModComm::ClearCommData();
    ModComm::ImageBuildOK = -1;
    ModComm::SetCommData();
    return ModComm::RadioImage;
}

} // namespace

class tst_ImageDifferences : public QObject {
    Q_OBJECT
    TempProgramFolder folder;
    Image file{};

private slots:
    // Rebuilding the defaults for each test keeps one test's edits out of the next test's file
    // image.
    void init() {
        ModFunLang::UseLanguage(1);
        UseBand(1);
        ModInitData::NewDefaultData();
        channel(1).Name = QStringLiteral("HOME ");
        Codeplug::OptionsMain.SquelchLevelA = 3;
        file = imageOfCodeplug();
    }

    void sameImagesHaveNoDifferences() { QVERIFY(ImageDifferences::Describe(file, file).isEmpty()); }

    // Each edit runs after the file image is built, so the file side shows the init value and the
    // radio side shows the edited one; one RxFreq edit yields both an RX line and a TX line.
    void fieldDifferences_data() {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("frequency")
            << Edit([] { channel(2).RxFreq = QStringLiteral("044501250"); })
            << QStringList{"channel 2: RX Frequency: 445.00000 in the file, 445.01250 in the radio",
                           "channel 2: TX Frequency: 445.00000 in the file, 445.01250 in the radio"};
        QTest::newRow("name") << Edit([] { channel(1).Name = QStringLiteral("AWAY "); })
                              << QStringList{"channel 1: Channel Name: HOME in the file, AWAY in the radio"};
        QTest::newRow("special channel")
            << Edit([] { channel(203).Power = 2; })
            << QStringList{"channel RT: Power: High in the file, Low in the radio"};
        QTest::newRow("option") << Edit([] { Codeplug::OptionsMain.SquelchLevelA = 5; })
                                << QStringList{"option: Squelch level A: 3 in the file, 5 in the radio"};
        QTest::newRow("DTMF timing") << Edit([] {
            Codeplug::SettingsMain.Dtmf.SendTimeIndex = 3;
        }) << QStringList{"option: DTMF Digit duration: 50ms in the file, 200ms in the radio"};
        QTest::newRow("key") << Edit([] { Codeplug::OptionsMain.ShortcutKeyCodes[0] = 40; })
                             << QStringList{"option: Shortcut keys PA: V/M in the file, 40 in the radio"};
        // A tone or key value outside the known list is shown as its raw number on the radio side.
        QTest::newRow("tone past the list")
            << Edit([] { channel(1).DecodeCtcss = 60; })
            << QStringList{"channel 1: CTCSS/DCS Decode CTCSS: 62.5 in the file, 60 in the radio"};
        QTest::newRow("channel the radio lacks")
            << Edit([] { channel(2).Used = 0; }) << QStringList{"channel 2: in the file, not in the radio"};
        // Appending by bumping ChannelCount adds channel 12 to the radio image only.
        QTest::newRow("channel the file lacks") << Edit([] {
            ChannelRecord extra = channel(1);
            extra.ChannelNo = 12;
            Codeplug::ChannelTable[size_t(Codeplug::ChannelCount++)] = extra;
        }) << QStringList{"channel 12: in the radio, not in the file"};
    }
    void fieldDifferences() {
        QFETCH(Edit, edit);
        QFETCH(QStringList, lines);
        edit();
        const QStringList shown = ImageDifferences::Describe(file, imageOfCodeplug());
        // Comparing joined text makes a failure print both whole lists.
        QCOMPARE(shown.join(QLatin1Char('\n')), lines.join(QLatin1Char('\n')));
    }

    // Bytes no field reads: a reserved byte of a slot, a spare bit beside packed fields, a
    // byte between the areas, the slot of a channel neither image holds.
    void bytesNoFieldShows_data() {
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("radioByte");
        QTest::addColumn<QString>("line");
        QTest::newRow("reserved byte of a slot")
            << 0x0018 << 0x34 << "address 0x0018: 0x00 in the file, 0x34 in the radio";
        QTest::newRow("spare bit") << 0x0009 << 0x10 << "address 0x0009: 0x00 in the file, 0x10 in the radio";
        QTest::newRow("between the areas")
            << 0x1990 << 0xFF << "address 0x1990: 0x00 in the file, 0xFF in the radio";
        QTest::newRow("unused slot") << 0x0180 << 0x47
                                     << "address 0x0180: 0x00 in the file, 0x47 in the radio";
    }
    // The byte must be zero in the file image, or the expected "0x00 in the file" line would be
    // wrong.
    void bytesNoFieldShows() {
        QFETCH(int, address);
        QFETCH(int, radioByte);
        QFETCH(QString, line);
        QCOMPARE(file[size_t(address)], Byte(0));
        Image radio = file;
        radio[size_t(address)] = Byte(radioByte);
        QCOMPARE(ImageDifferences::Describe(file, radio), QStringList{line});
    }

    // Neighbouring bytes no field shows are one run, one line: a whole slot of a channel
    // neither image holds.
    void bytesNoFieldShowsAsRuns() {
        // The 32 changed bytes from 0x0180 to 0x019F become one line with 64 hex digits per side,
        // while 0x0018 stays separate because it does not adjoin them.
        Image radio = file;
        for (int i = 0; i < 32; ++i)
            radio[size_t(0x0180 + i)] = Byte(0x47);
        radio[0x0018] = Byte(0x34);
        QCOMPARE(ImageDifferences::Describe(file, radio),
                 (QStringList{"address 0x0018: 0x00 in the file, 0x34 in the radio",
                              "address 0x0180-0x019F: 0x" + QString(64, QLatin1Char('0')) +
                                  " in the file, 0x" + QStringLiteral("47").repeated(32) + " in the radio"}));
    }

    void linesInChinese() {
        // Language 2 gives the same difference line, with labels and punctuation in Chinese.
        ModFunLang::UseLanguage(2);
        channel(1).Name = QStringLiteral("AWAY ");
        QCOMPARE(ImageDifferences::Describe(file, imageOfCodeplug()),
                 QStringList{"信道 1：信道名称：文件中为 HOME，对讲机中为 AWAY"});
    }

    // Looking at two images leaves the open codeplug and the link's image as they were, also
    // when an image holds fewer channels than the codeplug.
    void openCodeplugStaysAsItWas() {
        // An almost empty radio image holds fewer channels than the codeplug, and filling the link
        // image with 0x5A lets any overwrite by Describe show up.
        Image radio{};
        radio[0x3204] = 7;
        channel(2).Name = QStringLiteral("KEEP ");
        Codeplug::SettingsMain.Dtmf.SendTimeIndex = 4;
        ModComm::RadioImage.fill(0x5A);
        const ChannelTableArray channels = Codeplug::ChannelTable;
        const DataFileHeader header = Codeplug::DataHeaderMain;
        const Image linkImage = ModComm::RadioImage;
        QVERIFY(!ImageDifferences::Describe(file, radio).isEmpty());
        QVERIFY(Codeplug::ChannelTable == channels);
        QVERIFY(Codeplug::DataHeaderMain == header);
        QVERIFY(ModComm::RadioImage == linkImage);
    }
};

QTEST_GUILESS_MAIN(tst_ImageDifferences)
#include "tst_ImageDifferences.moc"
