/*
 * Runs ModMain::StartUp against a temporary program folder, a scripted serial port list and a
 * forced system locale, then checks the globals and files that start-up leaves behind. Each test
 * builds its own TempProgramFolder and port list before calling StartUp, because start-up reads
 * language/mysetup.ini, Setting.ini and the port list, and writes some of them back. init forces
 * en_US. cleanup drops the test ports, the forced locale and the changed decimal separator, so no
 * case leaks into the next. Later tests cover the setting-flag file, the hooks that start-up
 * connects between layers, and the factory marker that ModTestData::InitTestMode reads.
 */
#include "app/ModMain.h"
#include "core/Codeplug.h"
#include "core/ModFunLang.h"
#include "link/ModComm.h"
#include "link/ModCommSpeed.h"
#include "platform/LocaleInfo.h"
#include "platform/ProfileIni.h"
#include "platform/SerialPortList.h"
#include "settings/ModTestData.h"
#include "settings/Mod_AutoTest.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

class tst_ModMainStartUp : public QObject {
    Q_OBJECT

    static QString setupValue(const TempProgramFolder& folder, const char* key) {
        return ProfileIni::getString("language", key, "<none>", 512, folder.file("language/mysetup.ini"));
    }
    // Replaces the port list with only the given test ports and hides the machine's own ports, so
    // results do not depend on the host; port n gets the device path /dev/pts/n.
    static void usePorts(const QList<int>& numbers) {
        SerialPortList::resetTestPorts();
        SerialPortList::hideSystemPorts(true);
        for (int n : numbers)
            SerialPortList::addTestPort(n, QStringLiteral("/dev/pts/%1").arg(n));
    }

private slots:
    // Every test starts under en_US; a row that needs another locale overrides it after this.
    void init() { LocaleInfo::setSystemLocaleForTest(QLocale("en_US")); }
    // Undoes the global changes left by init, usePorts and start-up: the test ports, the forced
    // locale and the decimal separator, which start-up changes (the de_DE row still formats 476.5
    // with a point).
    void cleanup() {
        SerialPortList::resetTestPorts();
        LocaleInfo::setSystemLocaleForTest(std::nullopt);
        LocaleInfo::restoreDecimalSeparator();
    }

    // Only zh_CN selects language index 2 and chinese.ini; every other locale here, zh_TW
    // included, falls back to index 1 and english.ini.
    void languageFromLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("file");
        QTest::newRow("zh_CN") << "zh_CN" << 2 << "chinese.ini";
        QTest::newRow("zh_TW") << "zh_TW" << 1 << "english.ini";
        QTest::newRow("en_US") << "en_US" << 1 << "english.ini";
        QTest::newRow("en_GB") << "en_GB" << 1 << "english.ini";
        QTest::newRow("de_DE") << "de_DE" << 1 << "english.ini";
        QTest::newRow("ko_KR hex with letters") << "ko_KR" << 1 << "english.ini";
    }
    void languageFromLocale() {
        QFETCH(QString, locale);
        QFETCH(int, index);
        QFETCH(QString, file);
        TempProgramFolder folder;
        usePorts({});
        LocaleInfo::setSystemLocaleForTest(QLocale(locale));
        ModMain::StartUp();
        QCOMPARE(int(ModMain::LanguageIndex), index);
        QCOMPARE(ModMain::LanguageFileName, file);
        // The stored path uses backslashes and starts with a separator on every platform, for
        // example \language\chinese.ini.
        QCOMPARE(ModMain::LanguageFilePath, "\\language\\" + file);
        // Qt's own texts follow the program's language, not the system's.
        QMessageBox box;
        // A single standard button is enough to read which Qt translation start-up installed.
        box.setStandardButtons(QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Cancel)->text(),
                 index == 2 ? QStringLiteral("取消") : QStringLiteral("Cancel"));
    }

    // Columns are the setup file, the ports present, then the expected port, the IsFirstRun text
    // written back, FirstRunFlag and the system locale. A saved comPort of 7 survives only if port
    // 7 exists; otherwise the first listed port is taken (3 from {3,4}), and with no ports the
    // result is 0. IsFirstRun of 1 or -1 gives flag -1 and is rewritten as "0". A value of 0, a
    // missing file or unparseable text gives flag 0, and unparseable text is left unchanged.
    void setupFile_data() {
        QTest::addColumn<QByteArray>("setup");
        QTest::addColumn<QList<int>>("ports");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("firstRunAfter");
        QTest::addColumn<int>("firstRunFlag");
        QTest::addColumn<QString>("decimalLocale");
        const QByteArray file =
            "[language]\nIsFirstRun=1\nSkin=0\ncomPort=7\nHandshaking=0\nStopBit=1\nFactoryFres=0\n";
        QTest::newRow("absent port takes the first") << file << QList<int>{3, 4} << 3 << "0" << -1 << "en_US";
        QTest::newRow("present port stays") << file << QList<int>{4, 7} << 7 << "0" << -1 << "en_US";
        QTest::newRow("no port gives 0") << file << QList<int>{} << 0 << "0" << -1 << "en_US";
        QTest::newRow("not first run") << QByteArray("[language]\nIsFirstRun=0\ncomPort=4\n") << QList<int>{4}
                                       << 4 << "0" << 0 << "en_US";
        // With no file, comPort is still written back but IsFirstRun is not, so that key reads as
        // the default.
        QTest::newRow("missing file") << QByteArray() << QList<int>{5} << 5 << "<none>" << 0 << "en_US";
        QTest::newRow("first run as -1") << QByteArray("[language]\nIsFirstRun=-1\ncomPort=4\n")
                                         << QList<int>{4} << 4 << "0" << -1 << "en_US";
        QTest::newRow("garbage values") << QByteArray("[language]\nIsFirstRun=maybe\ncomPort=COM3\n")
                                        << QList<int>{} << 0 << "maybe" << 0 << "en_US";
        QTest::newRow("comma locale") << file << QList<int>{3, 4} << 3 << "0" << -1 << "de_DE";
    }
    void setupFile() {
        QFETCH(QByteArray, setup);
        QFETCH(QList<int>, ports);
        QFETCH(int, port);
        QFETCH(QString, firstRunAfter);
        QFETCH(int, firstRunFlag);
        QFETCH(QString, decimalLocale);
        TempProgramFolder folder;
        // An empty row means no setup file at all (the "missing file" case), not an empty file.
        if (!setup.isEmpty())
            folder.write("language/mysetup.ini", setup);
        usePorts(ports);
        LocaleInfo::setSystemLocaleForTest(QLocale(decimalLocale));
        ScriptedMessages messages; // start-up shows no message

        ModMain::StartUp();
        QCOMPARE(int(ModMain::ComPortNumber), port);
        QCOMPARE(setupValue(folder, "comPort"), QString::number(port));
        QCOMPARE(setupValue(folder, "IsFirstRun"), firstRunAfter);
        QCOMPARE(int(ModMain::FirstRunFlag), firstRunFlag);
        // The saved separator is the system locale's, taken before start-up switches the program
        // to a point: de_DE saves a comma, yet 476.5 still formats as "476.5" on the next line.
        QCOMPARE(ModMain::SavedDecimalSeparator, QLocale(decimalLocale).decimalPoint());
        QCOMPARE(QLocale().toString(476.5), QString("476.5"));
        // Both slots get the same band limits, 476 to 478, in every row.
        for (int slot = 0; slot < 2; ++slot) {
            QCOMPARE(ModMain::RxBandLow[slot], 476.0);
            QCOMPARE(ModMain::TxBandHigh[slot], 478.0);
        }
    }

    // Start-up fills fixed model constants and lookup tables; these spot checks pin a few entries
    // of each, such as the single bitmap range 0x1940 to 0x197F.
    void constantsAndTables() {
        TempProgramFolder folder;
        usePorts({});
        ModMain::StartUp();
        QCOMPARE(ModMain::ModelCode, QString("KM290Q"));
        QCOMPARE(ModMain::ModelDisplayText, QString("KM290Q"));
        QCOMPARE(ModMain::ProgramVersionText, QString("V100"));
        QCOMPARE(ModMain::FmHighLimit, 108.0);
        QCOMPARE(int(ModMain::IsNT60), 0);
        QCOMPARE(int(Mod_AutoTest::AutoTestChecks[0]), 1);
        QCOMPARE(int(Mod_AutoTest::AutoTestChecks[4]), 0);
        QCOMPARE(int(ModCommSpeed::BitmapRangeCount), 1);
        QCOMPARE(ModCommSpeed::BitmapRanges[0].Start, 0x1940);
        QCOMPARE(ModCommSpeed::BitmapRanges[0].End, 0x197F);
        QCOMPARE(ModMain::CommMessageTable.BandErrorMessage[1], QString("Band Error!"));
        QCOMPARE(ModFunLang::CloseCaption[2], QString::fromUtf8("关闭(&C)"));
        QCOMPARE(int(ModTestData::FactoryMode), 0);
        // The untitled default document, with channels from the band limits.
        QVERIFY(Codeplug::ChannelCount > 0);
    }

    // ReadSettingFlags alone loads the flags, but StartUp then zeroes all four in memory without
    // touching the file; only an explicit WriteSettingFlags stores the zeros.
    void settingFlagsAreReadThenCleared() {
        TempProgramFolder folder;
        usePorts({});
        // Eight bytes, the length the flags take in Setting.ini.
        const QByteArray ones("\x01\x00\x01\x00\x01\x00\x01\x00", 8);
        folder.write("Setting.ini", ones);
        // Reading first shows that the file's flags do load, so the zeros after StartUp come from
        // start-up and not from a failed read.
        ModMain::ReadSettingFlags();
        QCOMPARE(int(ModMain::ShowDtmfFlag), 1);
        ModMain::StartUp();
        QCOMPARE(int(ModMain::ShowFiveToneFlag), 0);
        QCOMPARE(int(ModMain::ShowTwoToneFlag), 0);
        QCOMPARE(int(ModMain::ShowDtmfFlag), 0);
        QCOMPARE(int(ModMain::ReservedFlag), 0);
        QCOMPARE(folder.read("Setting.ini"), ones); // never written at start
        QVERIFY(ModMain::WriteSettingFlags());
        QCOMPARE(folder.read("Setting.ini"), QByteArray(8, '\0'));
    }

    // The flags take the first 8 bytes; what a longer file holds after them stays.
    void settingFileKeepsWhatFollowsTheFlags() {
        TempProgramFolder folder;
        usePorts({});
        folder.write("Setting.ini", QByteArray(8, '\x01') + "tail");
        ModMain::StartUp();
        QVERIFY(ModMain::WriteSettingFlags());
        QCOMPARE(folder.read("Setting.ini"), QByteArray(8, '\0') + "tail");
    }

    // Start-up creates an absent Setting.ini with zero length, not with eight zero bytes.
    void missingSettingFileIsCreatedEmpty() {
        TempProgramFolder folder;
        usePorts({});
        ModMain::StartUp();
        QVERIFY(QFile::exists(folder.file("Setting.ini")));
        QCOMPARE(folder.read("Setting.ini").size(), 0);
    }

    // The lower layers reach the upper ones only through what start-up connects.
    void startUpConnectsTheLayers() {
        TempProgramFolder folder;
        usePorts({});
        // Both hooks are cleared first, so the results below can only come from what StartUp
        // installs.
        ModFunLang::BuiltInTextHook = nullptr;
        ModComm::ServiceTools = {};
        ModMain::StartUp();
        // LanguageIndex is changed after StartUp to show that GetLangText picks its table on each
        // call from the current index.
        ModMain::LanguageIndex = 1;
        QCOMPARE(ModFunLang::GetLangText(10221), QString("&Roger Beep"));
        ModMain::LanguageIndex = 2;
        QCOMPARE(ModFunLang::GetLangText(29000), QString::fromUtf8("RB音"));

        // The export gathers the blocks of the image build while it is open, and only then.
        Mod_AutoTest::AutoTestBlockFlags.fill(0);
        // First pass with AutoTestMode 0: the image is built, yet the flag for the block holding
        // 0x1940 (0x1940 / 16 = 0x194) stays 0.
        ModComm::ClearCommData();
        ModComm::ImageBuildOK = -1;
        ModComm::SetCommData();
        QCOMPARE(int(Mod_AutoTest::AutoTestBlockFlags[0x1940 / 16]), 0);
        // Second pass with AutoTestMode -1 marks that block; the mode is reset before the checks
        // so later code sees 0 again.
        Mod_AutoTest::AutoTestMode = -1;
        ModComm::ClearCommData();
        ModComm::ImageBuildOK = -1;
        ModComm::SetCommData();
        Mod_AutoTest::AutoTestMode = 0;
        QCOMPARE(int(Mod_AutoTest::AutoTestBlockFlags[0x1940 / 16]), 1);
        QVERIFY(Mod_AutoTest::AutoTestCount > 0);

        // ServiceTools.TestMode follows Mod_AutoTest::TestMode at the time of each call, shown by
        // flipping the flag after StartUp.
        QVERIFY(!ModComm::ServiceTools.TestMode());
        Mod_AutoTest::TestMode = 1;
        QVERIFY(ModComm::ServiceTools.TestMode());
        Mod_AutoTest::TestMode = 0;
    }

    // The marker counts when the code is followed by nothing, by NULs, by trailing blanks, or by a
    // NUL and anything else; blanks before a NUL, or any other text, leave factory mode at 0.
    void factoryMarker_data() {
        QTest::addColumn<QByteArray>("marker");
        QTest::addColumn<int>("factoryMode");
        const QByteArray code(ModTestData::kFactoryMarkerText);
        QTest::newRow("code") << code << -1;
        QTest::newRow("record padded with NULs") << code + QByteArray(96, '\0') << -1;
        QTest::newRow("trailing blanks") << code + "   " << -1;
        QTest::newRow("code, NUL then text") << code + QByteArray(1, '\0') + "rest" << -1;
        QTest::newRow("blanks before a NUL stay") << code + "  " + QByteArray(1, '\0') << 0;
        QTest::newRow("other text") << QByteArray("hello") << 0;
    }
    void factoryMarker() {
        QFETCH(QByteArray, marker);
        QFETCH(int, factoryMode);
        TempProgramFolder folder;
        folder.write("TestData.ini", marker);
        // A nonzero sentinel shows that InitTestMode clears this record entry in every row,
        // whether or not the marker matches.
        ModTestData::TestDataRecord[3] = 9;
        ModTestData::InitTestMode();
        QCOMPARE(int(ModTestData::FactoryMode), factoryMode);
        QCOMPARE(ModTestData::TestDataRecord[3], 0);
    }
};

// QTEST_MAIN provides a full application object, which the QMessageBox in languageFromLocale
// needs.
QTEST_MAIN(tst_ModMainStartUp)
#include "tst_ModMainStartUp.moc"
