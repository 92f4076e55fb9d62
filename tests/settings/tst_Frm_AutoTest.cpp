/*
 * Tests the auto-test export dialog Frm_AutoTest against the shared Codeplug channel table and the
 * Mod_AutoTest state. Before each test, init resets that state to one used channel, number 1. Each
 * test then scripts the save dialog with ScriptedFiles and any expected message boxes with
 * ScriptedMessages. It clicks Command1 to run the export, or Command2, and checks the dialog
 * result, the module's mode, count and check flags, and what ended up on disk. cleanup runs after
 * every test and checks that each file dialog asked for was a save dialog filtering "*.EPM".
 */
#include "core/Codeplug.h"
#include "link/ModComm.h"
#include "platform/widgets/FileDialog.h"
#include "settings/Frm_AutoTest.h"
#include "settings/Mod_AutoTest.h"
#include "support/FileFailures.h"
#include "support/ScriptedFiles.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {
// Builds a used channel with the given number and a fixed nine-digit RX frequency string; every
// other field keeps the ChannelRecord default.
ChannelRecord channel(int number) {
    ChannelRecord record;
    record.ChannelNo = Integer(number);
    record.Used = 1;
    record.RxFreq = QStringLiteral("047642500");
    return record;
}
} // namespace

class tst_Frm_AutoTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScriptedFiles> files;

    // Answers the save dialog with one name (empty: the user cancels).
    void answerFiles(const QString& name) {
        // Replaces any earlier script, so cleanup only inspects the dialogs asked for by the
        // current test.
        files = std::make_unique<ScriptedFiles>(QStringList{name}, ScriptedFiles::WhenDone::RepeatLast);
    }

private slots:
    // Runs once before all tests, so the service tools stay connected for every slot below.
    void initTestCase() { Mod_AutoTest::ConnectServiceTools(); }
    void init() {
        // Resetting header, table, count and flags here gives every test the same start: only slot
        // 0 filled, with channel 1, and ChannelCount at 1.
        Codeplug::DataHeaderMain = DataFileHeader{};
        Codeplug::ChannelTable = ChannelTableArray{};
        Codeplug::ChannelTable[0] = channel(1);
        Codeplug::ChannelCount = 1;
        Mod_AutoTest::InitAutoTestFlags();
    }
    // Every file dialog of the export is a save dialog for ".EPM" files.
    void cleanup() {
        // When a test never scripted files, the pointer is null and the loop runs over an empty
        // list, so such tests pass cleanup.
        for (const ScriptedFiles::Asked& asked : files ? files->asked : QList<ScriptedFiles::Asked>()) {
            QCOMPARE(asked.mode, FileDialog::Mode::Save);
            QVERIFY(asked.filter.contains(QStringLiteral("*.EPM")));
        }
        // Dropping the script keeps one test's recorded dialogs from leaking into the next test's
        // cleanup.
        files.reset();
    }

    void boxesOnOpening() {
        Mod_AutoTest::AutoTestChecks[4] = 1; // the last export's boxes are not shown again
        Frm_AutoTest dialog;
        // Box 0 is checked but disabled, so it is always part of the export. Box 4 is offered but
        // starts unchecked although AutoTestChecks[4] was 1. All other boxes stay hidden.
        QVERIFY(dialog.Check1[0]->isChecked());
        QVERIFY(!dialog.Check1[0]->isEnabled());
        QVERIFY(!dialog.Check1[4]->isChecked());
        QVERIFY(!dialog.Check1[4]->isHidden());
        for (int i : {1, 2, 3, 5, 6, 7, 8, 9, 10, 11})
            QVERIFY(dialog.Check1[i]->isHidden());
        // Opening the dialog leaves AutoTestMode at -1; only the Command2 click sets it to 0.
        QCOMPARE(int(Mod_AutoTest::AutoTestMode), -1);
        dialog.Command2->click();
        QCOMPARE(int(Mod_AutoTest::AutoTestMode), 0);
    }

    void exportWritesTheFileAndCloses() {
        TempProgramAndSettingsFolder folder;
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("line.EPM"));
        answerFiles(name);
        Frm_AutoTest dialog;
        // Ticking the options box must be stored back into AutoTestChecks[4] once the export
        // succeeds.
        dialog.Check1[4]->setChecked(true);
        dialog.Command1->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(int(Mod_AutoTest::AutoTestMode), 0);
        QCOMPARE(int(Mod_AutoTest::AutoTestChecks[4]), 1);
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // "1,9" is the single listed channel followed by the nine text lines each channel gets.
        QVERIFY(bytes.startsWith("1,9\r\n"));
        QCOMPARE(bytes, Mod_AutoTest::BuildEPMText());
        // With one channel the count is 1 header line + 9 channel lines + 810 block flags + 12960
        // image bytes = 13780 CR LF pairs.
        QCOMPARE(bytes.count("\r\n"), 1 + 9 + 810 + 12960);
    }

    void cancelledFileDialogDoesNothing() {
        TempProgramAndSettingsFolder folder;
        QTemporaryDir dir;
        // An empty name makes the scripted save dialog report a cancel.
        answerFiles(QString());
        // A value no export would leave behind; if it were still 42 after a build attempt, the
        // image could not have been rebuilt.
        Mod_AutoTest::AutoTestCount = 42;
        Frm_AutoTest dialog;
        dialog.show();
        dialog.Command1->click();
        // Exactly one dialog: cancelling does not make the export ask again.
        QCOMPARE(files->asked.size(), 1);
        QCOMPARE(files->startNames(), QStringList{QDir::homePath()}); // no folder used yet
        // The dialog stays open after a cancel, unlike a finished export, which accepts it.
        QVERIFY(dialog.isVisible());
        QCOMPARE(int(Mod_AutoTest::AutoTestCount), 42); // no image was built
        // The temporary folder is still empty, so nothing was written anywhere the test can see.
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    // The codec gives up; a frequency that is no number is named once, by the build.
    void failedImageBuildWritesNothing_data() {
        // Each row breaks the single channel in one way. The message column is the first box the
        // build must show, before the dialog's own failure message.
        QTest::addColumn<int>("channelNo");
        QTest::addColumn<QString>("rx");
        QTest::addColumn<QString>("message");
        // Channel number 0 lies below the radio's range of 1 to 203.
        QTest::newRow("channel number 0")
            << 0 << "047642500"
            << "SetCommDataByFrequencyError\r\nChannel number: 0 does not fit the radio's field (1-203).";
        // A letter inside the RX digits makes the frequency unusable; the build names it once, in
        // the first message.
        QTest::newRow("RX not a number")
            << 1 << "04X642500"
            << "SetCommDataByFrequencyError\r\nChannel 1, RX frequency: \"04X642500\" does not fit the "
               "radio's field (digits).";
    }
    void failedImageBuildWritesNothing() {
        QFETCH(int, channelNo);
        QFETCH(QString, rx);
        QFETCH(QString, message);
        TempProgramAndSettingsFolder folder;
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("bad.EPM"));
        Codeplug::ChannelTable[0].ChannelNo = Integer(channelNo);
        Codeplug::ChannelTable[0].RxFreq = rx;
        answerFiles(name);
        // Two boxes in this order: the build's own error text, then the dialog's failure notice. A
        // missing or extra box fails the script.
        ScriptedMessages messages({{message}, {QString::fromUtf8("错误！数据生成失败，文件未写入！")}});
        Frm_AutoTest dialog;
        dialog.show();
        dialog.Command1->click();
        // No file is created even though the save dialog returned a valid name.
        QVERIFY(!QFile::exists(name));
        QVERIFY(dialog.isVisible());
        // AutoTestMode stays at -1 after the failed build, where a successful export sets it to 0.
        QCOMPARE(int(Mod_AutoTest::AutoTestMode), -1);
    }

    void unwritableFileShowsTheMessage() {
        TempProgramAndSettingsFolder folder;
        QTemporaryDir dir;
        // The folders in this path do not exist, so opening the file fails with ENOENT.
        const QString path = dir.filePath(QStringLiteral("no/such/folder/x.EPM"));
        answerFiles(path);
        ScriptedMessages messages(
            {{QString::fromUtf8("错误！文件无法操作！\r\n%1\r\n%2").arg(path, SystemReason(ENOENT))}});
        Frm_AutoTest dialog;
        dialog.Command1->click();
        // The dialog is still accepted; the write failure is reported only through the message
        // box.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // done() confirms that the scripted box was actually shown, not just allowed.
        QVERIFY(messages.done());
    }
};

// QTEST_MAIN supplies main() and runs every private slot. The moc include is needed because a
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(tst_Frm_AutoTest)
#include "tst_Frm_AutoTest.moc"
