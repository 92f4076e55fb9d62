/*
 * Drives the LoadFrmLink dialog against simulated serial ports. The machine's own ports are hidden
 * and the port list is given test ports backed by a RadioSim device; each test then builds the
 * dialog, clicks its connect button Command1 and checks its timers, combo box and messages.
 * ScriptedMessages holds the message texts each test expects, and the saved port number lives in
 * language/mysetup.ini inside a TempProgramFolder. ModMain::ComPortNumber, ModFun_Pro::PortDevice
 * and the test-port list are shared globals, so each test sets them before it builds a dialog, and
 * the tests that add ports reset the list before they end.
 */
#include "core/ModMain.h"
#include "link/ModFun_Pro.h"
#include "link/widgets/LoadFrmLink.h"
#include "platform/SerialComm.h"
#include "platform/SerialPortList.h"
#include "support/RadioSim.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

class tst_LoadFrmLink : public QObject {
    Q_OBJECT

    // The machine's ports hidden; COM5 is the radio's end, opened through the port list.
    static void useOnlyPortFiveOn(const RadioSim& radio) {
        // Starting from an empty test list keeps ports added by an earlier test out of the combo
        // box.
        SerialPortList::resetTestPorts();
        SerialPortList::hideSystemPorts(true);
        SerialPortList::addTestPort(5, radio.device());
        // Clearing the shared device means no port left open by an earlier test is reused, so the
        // dialog must open COM5 itself.
        ModFun_Pro::PortDevice = nullptr;
        ModMain::ComPortNumber = 5;
    }

private slots:
    // Per these rows, IsLink2 lets the seven echoed bytes be anything. The two letters at index 7
    // and 8 and the final byte must match, and a leading stray byte shifts them out of place.
    void replyCheck_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("linked");
        QTest::newRow("echo and VT 06") << QByteArray("PROGRAMVT\x06") << true;
        QTest::newRow("garbled echo") << QByteArray("xxxxxxxVT\x06") << true;
        // The explicit length of 11 keeps the leading NUL from ending the literal.
        QTest::newRow("stray byte first") << QByteArray("\x00PROGRAMVT\x06", 11) << false;
        QTest::newRow("wrong family") << QByteArray("PROGRAMVX\x06") << false;
        QTest::newRow("reply without its final byte") << QByteArray("PROGRAMVT") << false;
    }
    void replyCheck() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, linked);
        QCOMPARE(LoadFrmLink::IsLink2(bytes), linked);
    }

    void guideFromTheLanguageFile_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("english") << "english.ini";
        QTest::newRow("chinese") << "chinese.ini";
    }
    void guideFromTheLanguageFile() {
        QFETCH(QString, file);
        TempProgramFolder folder;
        const QString path = ModMain::LanguageFilePath;
        // The path is set before the dialog is built and restored right after, so the dialog reads
        // the chosen file and later tests see the old path.
        ModMain::LanguageFilePath = QStringLiteral("\\language\\") + file;
        SerialPortList::hideSystemPorts(true);
        LoadFrmLink dialog;
        ModMain::LanguageFilePath = path;
        SerialPortList::resetTestPorts();
        // The opening words, an empty line, then the four steps.
        const QStringList lines = dialog.Text1->toPlainText().split(QLatin1Char('\n'));
        // Six lines: index 1 is the only blank one, and every other line holds text.
        QCOMPARE(lines.size(), 6);
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(lines[i].trimmed().isEmpty(), i == 1);
    }

    void noPortAtAll() {
        TempProgramFolder folder;
        // The saved port is 4, a port that is not in the list.
        folder.write(QStringLiteral("language/mysetup.ini"), "[language]\ncomPort=4\n");
        SerialPortList::resetTestPorts();
        SerialPortList::hideSystemPorts(true);
        ModFun_Pro::PortDevice = nullptr;
        ModMain::ComPortNumber = 4;
        LoadFrmLink dialog;
        QCOMPARE(dialog.Combo1->currentIndex(), -1);
        // With no port to select, the shared port number drops to 0, while the saved file keeps 4
        // (checked below).
        QCOMPARE(int(ModMain::ComPortNumber), 0);
        QVERIFY(dialog.ReShowComPortTimer->isActive());
        ScriptedMessages script{{QStringLiteral("Cannot Open Communication Port.")}};
        dialog.Command1->click();
        QCOMPARE(script.shown().value(0).icon, MessageBox::Icon::Critical);
        // An idle wait timer after the click shows that the failed open stopped the dialog before
        // it waited for a reply.
        QVERIFY(!dialog.LinkWaitTimer->isActive()); // nothing was sent
        QVERIFY(folder.read(QStringLiteral("language/mysetup.ini")).contains("comPort=4"));
        SerialPortList::resetTestPorts();
    }

    void fixedListOnOldSystems() {
        TempProgramFolder folder;
        // IsNT60 is set back to 0 as soon as the dialog is built. With it set, the combo lists 255
        // entries without the port list, and the saved number 12 selects COM12.
        ModMain::IsNT60 = 1;
        ModMain::ComPortNumber = 12;
        LoadFrmLink dialog;
        ModMain::IsNT60 = 0;
        QCOMPARE(dialog.Combo1->count(), 255);
        QCOMPARE(dialog.Combo1->currentText(), QStringLiteral("COM12"));
        QCOMPARE(int(ModMain::ComPortNumber), 12);
        QVERIFY(!dialog.ReShowComPortTimer->isActive());
    }

    void testsTheRadioAndKeepsThePort() {
        TempProgramFolder folder;
        RadioSim radio;
        useOnlyPortFiveOn(radio);
        LoadFrmLink dialog;
        // The simulator follows LinkWaitTimer so that its answer lands while the dialog is
        // waiting, and an accepted link ends the dialog with finished.
        radio.watchReplyTimer(*dialog.LinkWaitTimer);
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.show();
        dialog.Command1->click();
        QVERIFY(finished.wait(RadioSim::kHangMs));
        QCOMPARE(int(ModMain::ComPortNumber), 5);
        // A successful link keeps 5 in ModMain::ComPortNumber and writes comPort=5 to the setup
        // file.
        QVERIFY(folder.read(QStringLiteral("language/mysetup.ini")).contains("comPort=5"));

        // Second half: a fresh dialog on COM5 whose radio stays silent after the 'P' byte must
        // report a communication error.
        radio.vanish(); // no answer now
        SerialPortList::resetTestPorts();
        SerialPortList::hideSystemPorts(true);
        RadioSim silent;
        silent.holdTimeOutWhileBusy = false;
        silent.addFault(RadioSim::Fault{RadioSim::FaultKind::Silence, 'P', -1, -1, 1});
        SerialPortList::addTestPort(5, silent.device());
        LoadFrmLink again;
        silent.watchReplyTimer(*again.LinkWaitTimer);
        ScriptedMessages script{{QStringLiteral("Communication Error!")}};
        again.Command1->click();
        QTRY_VERIFY_WITH_TIMEOUT(script.done(), RadioSim::kHangMs);
        SerialPortList::resetTestPorts();
    }

    void portHeldByAnotherProgram() {
        TempProgramFolder folder;
        RadioSim radio;
        // Opening the device through a second SerialComm first leaves COM5 busy when the dialog
        // tries it.
        SerialComm other;
        other.setDevice(radio.device());
        QVERIFY(other.open());
        useOnlyPortFiveOn(radio);
        LoadFrmLink dialog;
        // The entry reads COM5, then the device path without its first five characters in
        // parentheses.
        QCOMPARE(dialog.Combo1->currentText(), QStringLiteral("COM5 (%1)").arg(radio.device().mid(5)));
        ScriptedMessages script{
            {QStringLiteral(
                 "COM5 (%1) cannot be opened: another program is using it. Close that program and try "
                 "again.")
                 .arg(radio.device().mid(5))}};
        dialog.Command1->click();
        // The open failed, so the dialog never starts waiting for a reply.
        QVERIFY(!dialog.LinkWaitTimer->isActive());
        SerialPortList::resetTestPorts();
    }
};

QTEST_MAIN(tst_LoadFrmLink)
#include "tst_LoadFrmLink.moc"
