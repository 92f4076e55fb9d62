/*
 * Qt Test cases for the test data dialog FrmTestData and its static ClampNumberText helper. The
 * dialog shows ModTestData::TestDataRecord in the Text1 boxes. Command1[0] loads a .ted file into
 * the boxes, Command1[1] saves the boxes to one, and the boxes reach the record only on OK.
 * ScriptedFiles is given the names the file dialogs return, and ScriptedMessages the messages
 * expected. Before each slot, init sets language 1, zeroes the record and clears the remembered
 * file name.
 */
#include "core/ModMain.h"
#include "platform/widgets/FileDialog.h"
#include "settings/FrmTestData.h"
#include "support/FileFailures.h"
#include "support/ScriptedFiles.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
// QVERIFY inside a helper only returns from the helper; the failure is still recorded, but the
// calling slot keeps running.
void writeFile(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
} // namespace

class tst_FrmTestData : public QObject {
    Q_OBJECT
private slots:
    void init() {
        ModMain::LanguageIndex = 1;
        ModTestData::TestDataRecord.fill(0);
        ModTestData::TedFileName.clear();
    }

    // Out-of-range values clamp to the nearer bound, and a huge number clamps to the maximum.
    // Empty or unparsable text counts as 0 and is then clamped, so it gives the minimum when the
    // minimum is above 0. Decimals round half to even (2.5 gives 2), and surrounding blanks are
    // ignored. Hex results are upper case, e.g. FFF above a maximum of 1000 gives 3E8, which is
    // 1000.
    void clampNumberText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minValue");
        QTest::addColumn<int>("maxValue");
        QTest::addColumn<QString>("radix");
        QTest::addColumn<QString>("result");
        QTest::newRow("in range") << "42" << 0 << 255 << "Dec"
                                  << "42";
        QTest::newRow("above") << "5000" << 0 << 255 << "Dec"
                               << "255";
        QTest::newRow("below") << "-3" << 0 << 63 << "Dec"
                               << "0";
        QTest::newRow("negative range") << "-3" << -10 << 10 << "Dec"
                                        << "-3";
        QTest::newRow("empty") << "" << 0 << 1023 << "Dec"
                               << "0";
        QTest::newRow("empty, min 5") << "" << 5 << 10 << "Dec"
                                      << "5";
        QTest::newRow("not a number") << "12A" << 0 << 255 << "Dec"
                                      << "0";
        QTest::newRow("half to even") << "2.5" << 0 << 255 << "Dec"
                                      << "2";
        QTest::newRow("blanks") << " 7 " << 0 << 255 << "Dec"
                                << "7";
        QTest::newRow("huge") << "99999999999" << 0 << 1023 << "Dec"
                              << "1023";
        QTest::newRow("hex") << "ff" << 0 << 1000 << "Hex"
                             << "FF";
        QTest::newRow("hex above") << "FFF" << 0 << 1000 << "Hex"
                                   << "3E8";
        QTest::newRow("hex all ones") << "FFFFFFFF" << -5 << 5 << "Hex"
                                      << "FFFFFFFF";
        QTest::newRow("hex bad") << "G1" << 3 << 5 << "Hex"
                                 << "3";
        QTest::newRow("octal") << "17" << 0 << 100 << "Oct"
                               << "17";
        QTest::newRow("octal bad") << "9" << 0 << 100 << "Oct"
                                   << "0";
    }
    void clampNumberText() {
        QFETCH(QString, text);
        QFETCH(int, minValue);
        QFETCH(int, maxValue);
        QFETCH(QString, radix);
        QFETCH(QString, result);
        QCOMPARE(FrmTestData::ClampNumberText(text, minValue, maxValue, radix), result);
    }

    // Writes a file with values outside their box ranges and loads it. The boxes show clamped
    // values (5000 becomes 255, -7 becomes 0), while -42 and 200 show as written. The record
    // changes only on OK, which copies every box, including the untouched values from 1000 up.
    void showAndCommit() {
        TempProgramAndSettingsFolder folder;
        QTemporaryDir dir;
        ModTestData::TestValues values{};
        for (int i = 0; i < 32; ++i)
            values[i] = 1000 + i;
        values[0] = 5000;
        values[9] = -7;
        values[5] = -42;
        values[2] = 200;
        const QString name = dir.filePath(QStringLiteral("in.ted"));
        writeFile(name, ModTestData::EncodeTed(values));

        ScriptedFiles files({name}, ScriptedFiles::WhenDone::Fail);
        FrmTestData dialog;
        dialog.Command1[0]->click();
        QCOMPARE(dialog.Text1[0]->text(), QStringLiteral("255"));
        QCOMPARE(dialog.Text1[9]->text(), QStringLiteral("0"));
        QCOMPARE(dialog.Text1[5]->text(), QStringLiteral("-42"));
        QCOMPARE(ModTestData::TestDataRecord, ModTestData::TestValues{}); // nothing committed yet
        dialog.CommandOK->click();
        const ModTestData::TestValues& r = ModTestData::TestDataRecord;
        QCOMPARE(r[0], 255);
        QCOMPARE(r[2], 200);
        QCOMPARE(r[9], 0);
        QCOMPARE(r[5], -42);
        QCOMPARE(r[16], 1016);
        for (int i = 23; i < 32; ++i)
            QCOMPARE(r[i], 1000 + i);
    }

    // Box 1 drops letters and the minus sign while typing and refuses a paste that contains a
    // letter. Box 5 accepts a leading minus, and box 6 clamps a typed 2000 to 1023 as it goes.
    void boxesTakeDigitsOnly() {
        TempProgramAndSettingsFolder folder;
        FrmTestData dialog;
        dialog.Text1[1]->clear();
        QTest::keyClicks(dialog.Text1[1], QStringLiteral("1a-2"));
        QCOMPARE(dialog.Text1[1]->text(), QStringLiteral("12"));
        QApplication::clipboard()->setText(QStringLiteral("3B"));
        dialog.Text1[1]->selectAll();
        dialog.Text1[1]->paste();
        QCOMPARE(dialog.Text1[1]->text(), QStringLiteral("12"));
        dialog.Text1[5]->clear();
        QTest::keyClicks(dialog.Text1[5], QStringLiteral("-9"));
        QCOMPARE(dialog.Text1[5]->text(), QStringLiteral("-9"));
        // Typing over the selection replaces the loaded value instead of adding to it.
        dialog.Text1[6]->selectAll();
        QTest::keyClicks(dialog.Text1[6], QStringLiteral("2000"));
        QCOMPARE(dialog.Text1[6]->text(), QStringLiteral("1023"));
    }

    // Save writes the box texts, not the record, and remembers the chosen name. The file dialog
    // opens on the previously remembered name. Cancel afterwards leaves the record all zeros, so
    // saving does not commit anything.
    void saveWritesScreenValues() {
        TempProgramAndSettingsFolder folder;
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("out.ted"));
        ModTestData::TedFileName = dir.filePath(QStringLiteral("earlier.ted"));
        ScriptedFiles files({name}, ScriptedFiles::WhenDone::Fail);
        FrmTestData dialog;
        dialog.Text1[3]->setText(QStringLiteral("77"));
        dialog.Text1[15]->setText(QStringLiteral("-5"));
        dialog.Command1[1]->click();
        QCOMPARE(files.startNames(), QStringList{dir.filePath(QStringLiteral("earlier.ted"))});
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const ModTestData::TestValues saved = ModTestData::DecodeTed(file.readAll());
        // The file is 128 bytes, which holds the 32 values.
        QCOMPARE(QFileInfo(name).size(), 128);
        QCOMPARE(saved[3], 77);
        QCOMPARE(saved[15], -5);
        QCOMPARE(ModTestData::TedFileName, name);
        dialog.CommandCancel->click();
        QCOMPARE(ModTestData::TestDataRecord, ModTestData::TestValues{});
    }

    // An empty scripted name acts as a cancelled dialog: neither load nor save changes the boxes
    // or the remembered name.
    void cancelledFileDialogsDoNothing() {
        TempProgramAndSettingsFolder folder;
        ModTestData::TedFileName = QStringLiteral("/nonexistent/earlier.ted");
        ScriptedFiles files({QString(), QString()}, ScriptedFiles::WhenDone::Fail);
        FrmTestData dialog;
        dialog.Text1[0]->setText(QStringLiteral("9"));
        dialog.Command1[0]->click();
        dialog.Command1[1]->click();
        QCOMPARE(dialog.Text1[0]->text(), QStringLiteral("9"));
        QCOMPARE(ModTestData::TedFileName, QStringLiteral("/nonexistent/earlier.ted"));
        // The folder of that file has gone, and no folder was used for test data: home.
        QCOMPARE(files.startNames(), QStringList(2, QDir::homePath() + QStringLiteral("/earlier.ted")));
    }

    // Three failures, in click order: a file shorter than 128 bytes, a missing file, and a save
    // into a missing folder. Each gives its own message, and the read and write messages include
    // the path and the system reason. After the failed loads, box 4 still shows the record's 12.
    void badFilesShowAMessage() {
        TempProgramAndSettingsFolder folder;
        QTemporaryDir dir;
        const QString shortName = dir.filePath(QStringLiteral("short.ted"));
        writeFile(shortName, QByteArray(100, '\x05'));
        ScriptedFiles files({shortName, dir.filePath(QStringLiteral("missing.ted")),
                             dir.filePath(QStringLiteral("no/folder/x.ted"))},
                            ScriptedFiles::WhenDone::Fail);
        ScriptedMessages messages(
            {{QStringLiteral("This is not a test data file: it is shorter than 128 bytes.")},
             {QStringLiteral("The file cannot be read:\r\n%1\r\n%2")
                  .arg(dir.filePath(QStringLiteral("missing.ted")), SystemReason(ENOENT))},
             {QStringLiteral("The file cannot be written:\r\n%1\r\n%2")
                  .arg(dir.filePath(QStringLiteral("no/folder/x.ted")), SystemReason(ENOENT))}});
        ModTestData::TestDataRecord[4] = 12;
        FrmTestData dialog;
        dialog.Command1[0]->click();
        dialog.Command1[0]->click();
        QCOMPARE(dialog.Text1[4]->text(), QStringLiteral("12"));
        dialog.Command1[1]->click();
        QVERIFY(messages.done());
    }

    // Language 2 gives the Chinese window title and labels; the slot sets language 1 again at the
    // end.
    void chineseTexts() {
        TempProgramAndSettingsFolder folder;
        ModMain::LanguageIndex = 2;
        FrmTestData dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("测试数据"));
        QCOMPARE(dialog.Label1[17]->text(), QStringLiteral("接收RSSI"));
        ModMain::LanguageIndex = 1;
    }
};

QTEST_MAIN(tst_FrmTestData)
#include "tst_FrmTestData.moc"
