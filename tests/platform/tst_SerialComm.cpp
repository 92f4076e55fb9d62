/*
 * Runs SerialComm against a RadioSim pseudo-terminal and checks how it opens, fails and reads.
 * Each test builds its own radio and port and gives the port the radio's device path before
 * open(). After a failed open(), openFailure() tells why. Other tests cover the lock file the port
 * keeps while it is open, the receive threshold that gathers bytes into one receiveEvent, the
 * parsing of settings text and a device that vanishes while in use. classifyOpenFailure and
 * deviceGroup are static, so their tests need no port at all.
 */
#include "platform/SerialComm.h"
#include "support/LeftLocks.h"
#include "support/RadioSim.h"
#include <QElapsedTimer>
#include <QFile>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QtTest>

#include <grp.h>
#include <unistd.h>

using Failure = SerialComm::OpenFailure;
// Registering Failure with the meta-type system lets it be a QTest data column and a QFETCH type
// in failureKinds.
Q_DECLARE_METATYPE(Failure)

class tst_SerialComm : public QObject {
    Q_OBJECT
private slots:
    void receiveEventWaitsForThreshold();
    void openFailures();
    void leftLockTakenOver_data();
    void leftLockTakenOver();
    void failureKinds_data();
    void failureKinds();
    void permissionDeniedOnTheDevice();
    void deviceGroup();
    void lowLatencyRefusedStillOpens();
    void settingsText_data();
    void settingsText();
    void vanishedPortReportsError();
};

void tst_SerialComm::receiveEventWaitsForThreshold() {
    RadioSim radio;
    QVERIFY(radio.isReady());
    // The sim then hands its reply over one byte per write, so the port sees the data in pieces.
    radio.oneBytePerWrite = true;
    SerialComm port;
    port.setDevice(radio.device());
    QVERIFY(port.setSettings(QStringLiteral("9600,N,8,1")));
    QVERIFY(port.open());
    // The reply "PROGRAMVT\x06" is 7 + 2 + 1 = 10 bytes, so a threshold of 10 holds the event back
    // until its last byte is in.
    port.setRThreshold(10);
    QSignalSpy events(&port, &SerialComm::receiveEvent);
    // Both buffers are emptied first, so input() afterwards returns only the reply to this write.
    port.clearOutput();
    port.clearInput();
    QVERIFY(port.output(QByteArrayLiteral("PROGRAM")));
    QVERIFY(events.wait(RadioSim::kHangMs));
    // One event for the whole reply although it came a byte at a time.
    QCOMPARE(events.size(), 1);
    // input() hands over all ten bytes and empties the buffer, so the count drops to zero.
    QCOMPARE(port.input(), QByteArrayLiteral("PROGRAMVT\x06"));
    QCOMPARE(port.inBufferCount(), 0);
}

void tst_SerialComm::openFailures() {
    SerialComm missing;
    missing.setDevice(QStringLiteral("/dev/km290q-no-such-port"));
    QVERIFY(!missing.open());
    QVERIFY(!missing.isOpen());
    QCOMPARE(missing.openFailure(), Failure::Missing);

    // With no device set, open() fails as NoDevice, not Missing.
    SerialComm none;
    QVERIFY(!none.open());
    QCOMPARE(none.openFailure(), Failure::NoDevice);

    RadioSim radio;
    SerialComm first, second;
    first.setDevice(radio.device());
    second.setDevice(radio.device());
    QVERIFY(first.open());
    QVERIFY2(!second.open(), "a port held by another program must not open twice");
    // While first holds the device, a second port on the same path is refused as Busy; after
    // first.close() it opens and openFailure() goes back to None.
    QCOMPARE(second.openFailure(), Failure::Busy);
    first.close();
    QVERIFY(second.open());
    QCOMPARE(second.openFailure(), Failure::None);
}

// A lock left by a program killed while taking the port (empty) or while holding it (its ID)
// is taken over at once; a live owner's keeps the port busy.
void tst_SerialComm::leftLockTakenOver_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("taken");
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("owner gone") << LeftLocks::qtLockText(LeftLocks::goneProcess()) << true;
    QTest::newRow("owner alive") << LeftLocks::qtLockText(::getpid(), QCoreApplication::applicationFilePath())
                                 << false;
}

void tst_SerialComm::leftLockTakenOver() {
    QFETCH(QByteArray, text);
    QFETCH(bool, taken);
    RadioSim radio;
    SerialComm port;
    port.setDevice(radio.device());
    // The lock path follows from the device path; open() creates the file and close() removes it.
    const QString lock = SerialComm::lockFilePath(radio.device());
    QVERIFY(port.open());
    QVERIFY2(QFile::exists(lock), qPrintable(lock)); // the port's own lock file
    port.close();
    QVERIFY(!QFile::exists(lock));

    // The lock is written and aged, so open() meets it as one left from an earlier run.
    LeftLocks::write(lock, text);
    LeftLocks::age(lock, 2000);
    // The guard closes the port and deletes the lock even when a check returns early, so the
    // live-owner row leaves no lock behind.
    const auto removeLeft = qScopeGuard([&] {
        port.close();
        QFile::remove(lock);
    });
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(port.open(), taken);
    // Whether the lock is taken over or refused must be settled in under a second, so open() does
    // not wait on it.
    QVERIFY(clock.elapsed() < 1000);
    if (!taken)
        QCOMPARE(port.openFailure(), Failure::Busy);
}

void tst_SerialComm::failureKinds_data() {
    // The error is passed as a plain int, as classifyOpenFailure takes it.
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("mayReadWrite");
    QTest::addColumn<Failure>("kind");
    const int permission = QSerialPort::PermissionError;
    // For a permission or open error, a device that no longer exists counts as Missing. If it
    // exists, read/write access decides: without it the result is Permission, with it Busy. A
    // resource error is Other.
    QTest::newRow("not found") << int(QSerialPort::DeviceNotFoundError) << false << false << Failure::Missing;
    QTest::newRow("gone since") << permission << false << false << Failure::Missing;
    QTest::newRow("no permission") << permission << true << false << Failure::Permission;
    QTest::newRow("locked by another program") << permission << true << true << Failure::Busy;
    QTest::newRow("open error, allowed") << int(QSerialPort::OpenError) << true << true << Failure::Busy;
    QTest::newRow("open error, not allowed")
        << int(QSerialPort::OpenError) << true << false << Failure::Permission;
    QTest::newRow("resource error") << int(QSerialPort::ResourceError) << true << true << Failure::Other;
}

void tst_SerialComm::failureKinds() {
    QFETCH(int, error);
    QFETCH(bool, exists);
    QFETCH(bool, mayReadWrite);
    QFETCH(Failure, kind);
    QCOMPARE(SerialComm::classifyOpenFailure(error, exists, mayReadWrite), kind);
}

void tst_SerialComm::permissionDeniedOnTheDevice() {
    // The superuser ignores file permissions, so the open would succeed.
    if (geteuid() == 0)
        QSKIP("the superuser opens any device");
    RadioSim radio;
    const QString device = radio.device();
    QVERIFY(QFile::setPermissions(device, QFile::Permissions()));
    SerialComm port;
    port.setDevice(device);
    const bool opened = port.open();
    // Owner read/write comes back before the checks, since a failed check returns at once and
    // would leave the device unusable.
    QFile::setPermissions(device, QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(!opened);
    QCOMPARE(port.openFailure(), Failure::Permission);
}

void tst_SerialComm::deviceGroup() {
    QTemporaryFile file;
    QVERIFY(file.open());
    const group* own = getgrgid(getegid());
    QVERIFY(own);
    // A temporary file made by this process belongs to its effective group, so deviceGroup must
    // name that group; a missing path gives an empty string.
    QCOMPARE(SerialComm::deviceGroup(file.fileName()), QString::fromLocal8Bit(own->gr_name));
    QCOMPARE(SerialComm::deviceGroup(QStringLiteral("/dev/km290q-no-such-port")), QString());
}

void tst_SerialComm::lowLatencyRefusedStillOpens() {
    RadioSim radio;
    SerialComm port;
    port.setDevice(radio.device());
    QVERIFY(port.open());
    QVERIFY(!port.lowLatency()); // a pseudo-terminal has no such setting
    port.clearInput();
    // The port writes normally although low latency was refused.
    QVERIFY(port.output(QByteArrayLiteral("PROGRAM")));
}

void tst_SerialComm::settingsText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    // Settings text is baud, parity, data bits and stop bits. The parity letter may be lower case;
    // three parts, a non-numeric baud, an unknown parity letter and nine data bits are refused.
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
    // Once the device is gone, the next write brings out the failure. portError must follow within
    // kHangMs, leaving the port closed and refusing further output.
    radio.vanish();
    port.output(QByteArrayLiteral("PROGRAM"));
    QVERIFY(errors.wait(RadioSim::kHangMs));
    QVERIFY(!port.isOpen());
    QVERIFY(!port.output(QByteArrayLiteral("X")));
}

QTEST_MAIN(tst_SerialComm)
#include "tst_SerialComm.moc"
