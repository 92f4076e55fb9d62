#include "platform/SerialPortList.h"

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
    }
};

QTEST_MAIN(tst_SerialPortList)
#include "tst_SerialPortList.moc"
