/*
 * Tests the serial-port dialog FrmComSet and the ModSetComm2 port helpers against a port list made
 * only of test ports, with system ports hidden and a temporary program folder whose set-up file
 * starts with comPort=9. Each test sets ModMain::ComPortNumber before building the dialog, because
 * the dialog picks its current entry from it when built. OK copies the chosen port back into
 * ModMain::ComPortNumber and, as the tests show, into the set-up file, while a timer relists ports
 * as they appear and vanish. A typed device path becomes a special port number saved with its
 * path, and with IsNT60 set the dialog offers a fixed list instead.
 */
#include "core/ModMain.h"
#include "link/ModSetComm2.h"
#include "link/widgets/FrmComSet.h"
#include "platform/ProgramFolder.h"
#include "platform/SerialPortList.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

class tst_FrmComSet : public QObject {
    Q_OBJECT
    std::unique_ptr<TempProgramFolder> folder;

    // Returns every entry text in order, so a test compares the whole visible list at once.
    static QStringList items(const QComboBox* combo) {
        QStringList list;
        for (int i = 0; i < combo->count(); ++i)
            list.append(combo->itemText(i));
        return list;
    }

private slots:
    void init() {
        // Resetting first makes the old folder's destructor run before the new folder exists; a
        // plain assignment would build the new one first and then let the old destructor reset the
        // program folder away from it.
        folder.reset(); // its destructor resets the program folder
        folder = std::make_unique<TempProgramFolder>();
        // comPort=9 is a value no test lists, so a test can see whether OK rewrote the file or
        // left it alone.
        folder->write(QStringLiteral("language/mysetup.ini"), "[language]\ncomPort=9\n");
        SerialPortList::resetTestPorts();
        // Keeps the machine's real ports out of every list, so results depend only on addTestPort.
        SerialPortList::hideSystemPorts(true);
        ModMain::IsNT60 = 0;
    }
    void cleanup() { SerialPortList::resetTestPorts(); }

    // With no ports the first port is 0; after adding 4 and then 3 it is 3, the lowest number
    // rather than the first added.
    void firstAndPresentPort() {
        QCOMPARE(ModSetComm2::GetFirstSerialPort(), 0);
        QVERIFY(!ModSetComm2::IsSerialPortPresent(0));
        SerialPortList::addTestPort(4, "/dev/pts/40");
        SerialPortList::addTestPort(3, "/dev/pts/30");
        QCOMPARE(ModSetComm2::GetFirstSerialPort(), 3);
        QVERIFY(ModSetComm2::IsSerialPortPresent(4));
        QVERIFY(!ModSetComm2::IsSerialPortPresent(7));
    }

    void listsPortsWithTheirDevices() {
        SerialPortList::addTestPort(4, QStringLiteral("/dev/ttyS3"));
        SerialPortList::addTestPort(102, QStringLiteral("/dev/ttyUSB1"));
        QComboBox combo;
        // Entries read "COMn (device name)" and carry the full path as item data; with ports 4 and
        // 102 the call returns 4, the number of the first listed port.
        QCOMPARE(ModSetComm2::ListSerialPorts(&combo), 4);
        QCOMPARE(items(&combo), (QStringList{"COM4 (ttyS3)", "COM102 (ttyUSB1)"}));
        QCOMPARE(combo.itemData(1).toString(), QStringLiteral("/dev/ttyUSB1"));

        ModMain::ComPortNumber = 102;
        FrmComSet dialog;
        QCOMPARE(dialog.Combo1->currentText(), QStringLiteral("COM102 (ttyUSB1)"));
        QCOMPARE(dialog.LabelDevice->text(), QStringLiteral("/dev/ttyUSB1"));
        QCOMPARE(dialog.ChosenPort, 102);
    }

    // A stored port that is not listed falls back to the first entry, and OK saves that fallback
    // both in memory and in the file.
    void absentStoredPortSelectsTheFirst() {
        SerialPortList::addTestPort(3, QStringLiteral("/dev/ttyS2"));
        SerialPortList::addTestPort(5, QStringLiteral("/dev/ttyS4"));
        ModMain::ComPortNumber = 7;
        FrmComSet dialog;
        QCOMPARE(dialog.Combo1->currentText(), QStringLiteral("COM3 (ttyS2)"));
        dialog.CommandOK->click();
        QCOMPARE(int(ModMain::ComPortNumber), 3);
        QVERIFY(folder->read(QStringLiteral("language/mysetup.ini")).contains("comPort=3"));
    }

    void relistingFollowsPluggedPorts() {
        SerialPortList::addTestPort(1, QStringLiteral("/dev/ttyS0"));
        SerialPortList::addTestPort(2, QStringLiteral("/dev/ttyS1"));
        ModMain::ComPortNumber = 1;
        FrmComSet dialog;
        dialog.Combo1->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, so the test emits it to stand in for a user
        // pick.
        emit dialog.Combo1->activated(1);
        QCOMPARE(dialog.ChosenPort, 2);
        QCOMPARE(dialog.ReShowComPortTimer->interval(), 3000);
        QVERIFY(dialog.ReShowComPortTimer->isActive());
        SerialPortList::addTestPort(101, QStringLiteral("/dev/ttyUSB0"));
        // The timer slot is called directly rather than waiting 3000 ms; a new port is appended
        // while the chosen one stays chosen.
        dialog.ReShowComPortTimer_Timer();
        QCOMPARE(items(dialog.Combo1), (QStringList{"COM1 (ttyS0)", "COM2 (ttyS1)", "COM101 (ttyUSB0)"}));
        QCOMPARE(dialog.ChosenPort, 2); // the user's choice survives
        SerialPortList::resetTestPorts();
        SerialPortList::hideSystemPorts(true);
        SerialPortList::addTestPort(1, QStringLiteral("/dev/ttyS0"));
        // Once port 2 is gone the choice falls to the remaining port 1, and Cancel then stops the
        // relist timer.
        dialog.ReShowComPortTimer_Timer();
        QCOMPARE(items(dialog.Combo1), QStringList{"COM1 (ttyS0)"});
        QCOMPARE(dialog.ChosenPort, 1);
        dialog.CommandCancel->click();
        QVERIFY(!dialog.ReShowComPortTimer->isActive());
        QCOMPARE(int(ModMain::ComPortNumber), 1);
    }

    // With nothing listed the index is -1; OK sets the port to 0 in memory but leaves comPort=9 in
    // the file.
    void emptyListKeepsTheFile() {
        ModMain::ComPortNumber = 9;
        FrmComSet dialog;
        QCOMPARE(dialog.Combo1->currentIndex(), -1);
        dialog.CommandOK->click();
        QCOMPARE(int(ModMain::ComPortNumber), 0);
        QVERIFY(folder->read(QStringLiteral("language/mysetup.ini")).contains("comPort=9"));
    }

    // A path the list misses (a link under /dev/serial/by-id) is taken as typed, listed with
    // the ports, and kept in the set-up file for the next start; a path that names nothing is
    // refused and keeps the dialog open.
    void typedDevicePath() {
        SerialPortList::addTestPort(101, QStringLiteral("/dev/ttyUSB0"));
        ModMain::ComPortNumber = 101;
        // The link points at /dev/null, so it names an existing device node without a real serial
        // port.
        const QString link = folder->file(QStringLiteral("by-id/usb-Adapter_1234-if00-port0"));
        QVERIFY(QDir().mkpath(QFileInfo(link).path()));
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), link));
        {
            FrmComSet dialog;
            QVERIFY(dialog.TextPath->text().isEmpty());
            dialog.TextPath->setText(link);
            dialog.CommandOK->click();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        QCOMPARE(int(ModMain::ComPortNumber), SerialPortList::kTypedPort);
        QCOMPARE(SerialPortList::devicePath(SerialPortList::kTypedPort), link);
        const QByteArray setup = folder->read(QStringLiteral("language/mysetup.ini"));
        QVERIFY2(setup.contains("comDevice=" + link.toUtf8()) && setup.contains("comPort=1000"),
                 setup.constData());

        // The next start reads it back, and the dialog shows it chosen.
        SerialPortList::resetTestPorts();
        SerialPortList::hideSystemPorts(true);
        SerialPortList::addTestPort(101, QStringLiteral("/dev/ttyUSB0"));
        ModMain::ReadSetupFile();
        QVERIFY(ModSetComm2::IsSerialPortPresent(SerialPortList::kTypedPort));
        {
            FrmComSet dialog;
            QCOMPARE(dialog.TextPath->text(), link);
            QCOMPARE(dialog.ChosenPort, SerialPortList::kTypedPort);
            QCOMPARE(dialog.Combo1->currentText(), QStringLiteral("COM1000 (%1)").arg(link));
            // Picking a listed port makes it the choice again.
            dialog.Combo1->setCurrentIndex(0);
            emit dialog.Combo1->activated(0);
            QVERIFY(dialog.TextPath->text().isEmpty());
            dialog.CommandOK->click();
        }
        QCOMPARE(int(ModMain::ComPortNumber), 101);

        {
            FrmComSet dialog;
            const QString none = folder->file(QStringLiteral("by-id/unplugged"));
            dialog.TextPath->setText(none);
            // Expects exactly this message; refusing the path leaves the dialog unaccepted, and
            // the stored port and file keep 101.
            ScriptedMessages script{{QStringLiteral("\"%1\" is no serial device.").arg(none)}};
            dialog.CommandOK->click();
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        QCOMPARE(int(ModMain::ComPortNumber), 101);
        QVERIFY(folder->read(QStringLiteral("language/mysetup.ini")).contains("comPort=101"));
    }

    void fixedListOnOldSystems() {
        // The fixed list offers 255 entries; stored port 300 lies beyond it, so COM1 is chosen,
        // and no relist timer runs. IsNT60 is cleared again at the end.
        ModMain::IsNT60 = 1;
        ModMain::ComPortNumber = 300;
        FrmComSet dialog;
        QCOMPARE(dialog.Combo1->count(), 255);
        QCOMPARE(dialog.Combo1->currentText(), QStringLiteral("COM1"));
        QVERIFY(!dialog.ReShowComPortTimer->isActive());
        ModMain::IsNT60 = 0;
    }
};

QTEST_MAIN(tst_FrmComSet)
#include "tst_FrmComSet.moc"
