#pragma once
// What the radio link uses of a serial-port control: a port, its settings text, a receive
// threshold with a receive event, output, input of everything waiting, buffer clearing,
// open and close. Binary input only; a read hands over every byte waiting.
#include <QObject>
#include <QString>

class QSerialPort;

class SerialComm : public QObject {
    Q_OBJECT
public:
    explicit SerialComm(QObject* parent = nullptr);
    ~SerialComm() override;

    // The device to open ("/dev/ttyUSB0", a pseudo-terminal's slave). Takes effect at the next open.
    void setDevice(const QString& device);
    QString device() const { return m_device; }
    // "baud,parity,data bits,stop bits" as "9600,N,8,1"; false for a text it cannot apply.
    bool setSettings(const QString& settings);
    // The receive event comes once at least this many bytes are waiting (at least 1).
    void setRThreshold(int bytes);
    int rThreshold() const { return m_threshold; }

    // Opens the device with the settings, no flow control, asking the driver for low latency;
    // false (with errorString and openFailure) when the port is missing, not permitted or held
    // by another program.
    bool open();
    void close();
    bool isOpen() const;
    QString errorString() const { return m_error; }

    // Why the last open failed.
    enum class OpenFailure { None, NoDevice, Missing, Permission, Busy, Other };
    OpenFailure openFailure() const { return m_failure; }
    // Qt reports a device this user may not use and one another program holds alike, as a
    // permission error: the device as found after the failure tells them apart.
    static OpenFailure classifyOpenFailure(int serialPortError, bool deviceExists, bool userMayReadWrite);
    // The lock file Qt's serial port makes for the device while it is open ("/run/lock/LCK..ttyUSB0").
    static QString lockFilePath(const QString& device);
    // The group that owns the device ("dialout"), "" when it cannot be told.
    static QString deviceGroup(const QString& device);
    // Whether the driver took the low-latency request at the last open. Many USB cables wait up
    // to 16 ms before passing on a reply without it; a pseudo-terminal refuses, which is fine.
    bool lowLatency() const { return m_lowLatency; }

    // Queues the bytes and pushes them to the device at once; false when the port is not usable.
    bool output(const QByteArray& bytes);
    // Every byte waiting, removed from the input.
    QByteArray input();
    int inBufferCount() const;
    void clearInput();
    void clearOutput();

signals:
    // At least rThreshold() bytes are waiting.
    void receiveEvent();
    // The port failed while open (device removed, read or write error); it is closed by then.
    void portError(const QString& message);

private:
    void onReadyRead();
    void onError(int error);
    void applySettings();

    QSerialPort* m_port;
    QString m_device;
    qint32 m_baud = 9600;
    int m_parity = 0;
    int m_dataBits = 8;
    int m_stopBits = 1;
    int m_threshold = 1;
    QString m_error;
    OpenFailure m_failure = OpenFailure::None;
    bool m_lowLatency = false;
    bool m_failing = false;
};
