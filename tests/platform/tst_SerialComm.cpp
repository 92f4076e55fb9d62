#include "platform/SerialComm.h"
#include "support/RadioSim.h"
#include <QSignalSpy>
#include <QtTest>

class tst_SerialComm : public QObject {
    Q_OBJECT
private slots:
    void receiveEventWaitsForThreshold();
    void openFailures();
    void settingsText_data();
    void settingsText();
    void vanishedPortReportsError();
};

void tst_SerialComm::receiveEventWaitsForThreshold() {
    RadioSim radio;
    QVERIFY(radio.isReady());
    radio.oneBytePerWrite = true;
    SerialComm port;
    port.setDevice(radio.device());
    QVERIFY(port.setSettings(QStringLiteral("9600,N,8,1")));
    QVERIFY(port.open());
    port.setRThreshold(10);
    QSignalSpy events(&port, &SerialComm::receiveEvent);
    port.clearOutput();
    port.clearInput();
    QVERIFY(port.output(QByteArrayLiteral("PROGRAM")));
    QVERIFY(events.wait(2000));
    // One event for the whole reply although it came a byte at a time.
    QCOMPARE(events.size(), 1);
    QCOMPARE(port.input(), QByteArrayLiteral("PROGRAMVT\x06"));
    QCOMPARE(port.inBufferCount(), 0);
}

void tst_SerialComm::openFailures() {
    SerialComm missing;
    missing.setDevice(QStringLiteral("/dev/km290q-no-such-port"));
    QVERIFY(!missing.open());
    QVERIFY(!missing.isOpen());

    SerialComm none;
    QVERIFY(!none.open());

    RadioSim radio;
    SerialComm first, second;
    first.setDevice(radio.device());
    second.setDevice(radio.device());
    QVERIFY(first.open());
    QVERIFY2(!second.open(), "a port held by another program must not open twice");
    first.close();
    QVERIFY(second.open());
}

void tst_SerialComm::settingsText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("9600,N,8,1") << "9600,N,8,1" << true;
    QTest::newRow("19200,e,7,2") << "19200,e,7,2" << true;
    QTest::newRow("missing part") << "9600,N,8" << false;
    QTest::newRow("bad parity") << "9600,X,8,1" << false;
    QTest::newRow("bad baud") << "fast,N,8,1" << false;
    QTest::newRow("bad data bits") << "9600,N,9,1" << false;
}

void tst_SerialComm::settingsText() {
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    SerialComm port;
    QCOMPARE(port.setSettings(text), accepted);
}

void tst_SerialComm::vanishedPortReportsError() {
    RadioSim radio;
    SerialComm port;
    port.setDevice(radio.device());
    QVERIFY(port.open());
    QSignalSpy errors(&port, &SerialComm::portError);
    radio.vanish();
    port.output(QByteArrayLiteral("PROGRAM"));
    QVERIFY(errors.wait(2000));
    QVERIFY(!port.isOpen());
    QVERIFY(!port.output(QByteArrayLiteral("X")));
}

QTEST_MAIN(tst_SerialComm)
#include "tst_SerialComm.moc"
