#include "platform/SerialPortList.h"

#include <QDir>
#include <QFile>
#include <QSerialPortInfo>
#include <QTemporaryDir>
#include <QtTest>

class tst_SerialPortList : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { SerialPortList::resetTestPorts(); }

    void numbering_data() {
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("number");
        QTest::newRow("ttyS0") << "/dev/ttyS0" << 1;
        QTest::newRow("ttyS3") << "/dev/ttyS3" << 4;
        QTest::newRow("ttyUSB0") << "/dev/ttyUSB0" << 101;
        QTest::newRow("ttyUSB12") << "/dev/ttyUSB12" << 113;
        QTest::newRow("ttyACM0") << "/dev/ttyACM0" << 201;
        QTest::newRow("ttyACM2") << "/dev/ttyACM2" << 203;
        QTest::newRow("first other") << "/dev/rfcomm0" << 301;
        QTest::newRow("second other") << "/dev/ttyAMA0" << 302;
        QTest::newRow("unknown") << "/dev/null" << 0;
    }
    void numbering() {
        QFETCH(QString, device);
        QFETCH(int, number);
        const QStringList system{"/dev/ttyAMA0", "/dev/ttyS0", "/dev/rfcomm0", "/dev/ttyUSB0"};
        QCOMPARE(SerialPortList::numberOfDevice(device, system), number);
    }

    // A tty class folder as the kernel lays it out: an entry per tty, those of real devices
    // with a "device" link; serial-core ports also carry their UART type (0: no hardware).
    void devicesOfTheTtyClass() {
        QTemporaryDir sys;
        QVERIFY(sys.isValid());
        QDir root(sys.path());
        QVERIFY(root.mkpath("devices/port0") && root.mkpath("devices/usb0") &&
                root.mkpath("entries/ttyACM0"));
        QVERIFY(root.mkpath("class"));
        const auto entry = [&](const QString& name, bool device, const QByteArray& type) {
            QVERIFY(root.mkpath("class/" + name));
            if (device)
                QVERIFY(
                    QFile::link(root.filePath("devices/port0"), root.filePath("class/" + name + "/device")));
            if (!type.isNull()) {
                QFile file(root.filePath("class/" + name + "/type"));
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(type);
            }
        };
        entry("ttyS0", true, "4\n");
        entry("ttyS1", true, "0\n"); // a placeholder without hardware
        entry("tty0", false, QByteArray());
        entry("ptmx", false, QByteArray());
        entry("ttyUSB0", true, QByteArray());
        // The class holds links to the device's own folder, as sysfs does.
        QVERIFY(QFile::link(root.filePath("devices/usb0"), root.filePath("entries/ttyACM0/device")));
        QVERIFY(QFile::link(root.filePath("entries/ttyACM0"), root.filePath("class/ttyACM0")));
        QCOMPARE(SerialPortList::devicesOfTtyClass(root.filePath("class")),
                 (QStringList{"/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyUSB0"}));
        QCOMPARE(SerialPortList::devicesOfTtyClass(root.filePath("missing")), QStringList());
    }

    // On this machine the kernel's tty class names the ports Qt's own listing finds.
    void ttyClassNamesQtsPorts() {
        if (!QFileInfo(QStringLiteral("/sys/class/tty")).isDir())
            QSKIP("no kernel tty class here");
        QStringList qt;
        for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
            qt.append(info.systemLocation());
        qt.sort();
        QCOMPARE(SerialPortList::devicesOfTtyClass(QStringLiteral("/sys/class/tty")), qt);
    }

    // Asked before any listing, a number of a known family is looked up at its own device;
    // the answer is the listing's all the same.
    void hasPortAsListed_data() {
        QTest::addColumn<int>("number");
        for (const int n : {0, 1, 2, 4, 100, 101, 102, 200, 201, 202, 300, 301, 302})
            QTest::addRow("%d", n) << n;
    }
    void hasPortAsListed() {
        QFETCH(int, number);
        SerialPortList::refresh();
        const bool direct = SerialPortList::hasPort(number);
        bool listed = false;
        for (const SerialPortList::Port& p : SerialPortList::ports())
            listed = listed || p.number == number;
        QCOMPARE(direct, listed);
        QCOMPARE(SerialPortList::hasPort(number), listed);
    }

    void testPortsReplaceTheMachines() {
        SerialPortList::hideSystemPorts(true);
        QVERIFY(SerialPortList::ports().isEmpty());
        SerialPortList::addTestPort(4, "/dev/pts/40");
        SerialPortList::addTestPort(3, "/dev/pts/30");
        const QList<SerialPortList::Port> ports = SerialPortList::ports();
        QCOMPARE(ports.size(), 2);
        QCOMPARE(ports[0].number, 3); // ascending by number
        QCOMPARE(ports[1].device, QString("/dev/pts/40"));
        QCOMPARE(SerialPortList::devicePath(4), QString("/dev/pts/40"));
        QCOMPARE(SerialPortList::devicePath(7), QString());
        QVERIFY(SerialPortList::hasPort(3));
        QVERIFY(!SerialPortList::hasPort(1));
    }
};

QTEST_MAIN(tst_SerialPortList)
#include "tst_SerialPortList.moc"
