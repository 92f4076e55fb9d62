/*
 * Wraps a QSerialPort for the radio link: the settings text is parsed into fields on the object,
 * which are applied at each open, or at once when the port is already open. Opening clears a stale
 * lock, opens read-write, asks the driver for low latency and applies the settings, and a failed
 * open is sorted into an OpenFailure. Incoming data becomes a receiveEvent only once the threshold
 * is reached. Errors that belong to opening are left to open(); any other error sets m_failing,
 * which blocks output and receive events until a queued handler closes the port and emits
 * portError.
 */
#include "platform/SerialComm.h"

#include "platform/LockFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSerialPort>
#include <QStandardPaths>
#include <QStringList>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/serial.h>
#include <sys/ioctl.h>
#endif

namespace {

// Reads the serial flags and writes them back only when ASYNC_LOW_LATENCY is not already set. A
// driver without these ioctls, such as a pseudo-terminal's, makes it return false, and so does any
// system other than Linux.
bool requestLowLatency(int fd) {
#ifdef __linux__
    serial_struct serial{};
    if (::ioctl(fd, TIOCGSERIAL, &serial) != 0)
        return false;
    if (serial.flags & ASYNC_LOW_LATENCY)
        return true;
    serial.flags |= ASYNC_LOW_LATENCY;
    return ::ioctl(fd, TIOCSSERIAL, &serial) == 0;
#else
    return false;
#endif
}

} // namespace

SerialComm::SerialComm(QObject* parent) : QObject(parent), m_port(new QSerialPort(this)) {
    connect(m_port, &QSerialPort::readyRead, this, &SerialComm::onReadyRead);
    connect(m_port, &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError error) { onError(int(error)); });
}

SerialComm::~SerialComm() = default;

void SerialComm::setDevice(const QString& device) {
    m_device = device;
}

// For example, "9600,e,7,2" gives baud 9600, parity "E" (index 1, even), 7 data bits and 2 stop
// bits, since parity is upper-cased first. "1.5" stop bits or 9 data bits are rejected, and a
// rejected text leaves every field as it was.
bool SerialComm::setSettings(const QString& settings) {
    const QStringList parts = settings.split(QLatin1Char(','));
    if (parts.size() != 4)
        return false;
    bool okBaud = false, okData = false;
    const int baud = parts[0].trimmed().toInt(&okBaud);
    const int dataBits = parts[2].trimmed().toInt(&okData);
    const QString parity = parts[1].trimmed().toUpper();
    const QString stop = parts[3].trimmed();
    static const QString parities = QStringLiteral("NEOMS");
    if (!okBaud || baud <= 0 || !okData || dataBits < 5 || dataBits > 8 || parity.size() != 1 ||
        !parities.contains(parity) || (stop != QLatin1String("1") && stop != QLatin1String("2")))
        return false;
    m_baud = baud;
    m_dataBits = dataBits;
    // The index into "NEOMS" follows the order of the parity table in applySettings, so the two
    // must keep the same order.
    m_parity = int(parities.indexOf(parity));
    m_stopBits = stop.toInt();
    if (m_port->isOpen())
        applySettings();
    return true;
}

void SerialComm::setRThreshold(int bytes) {
    // A threshold of 0 or less becomes 1. The queued call delivers a receiveEvent after the caller
    // returns, for bytes that were waiting before the threshold was lowered.
    m_threshold = bytes < 1 ? 1 : bytes;
    // Bytes that were already waiting count as well.
    if (m_port->isOpen() && m_port->bytesAvailable() >= m_threshold)
        QMetaObject::invokeMethod(this, &SerialComm::onReadyRead, Qt::QueuedConnection);
}

void SerialComm::applySettings() {
    static const QSerialPort::Parity parities[] = {QSerialPort::NoParity, QSerialPort::EvenParity,
                                                   QSerialPort::OddParity, QSerialPort::MarkParity,
                                                   QSerialPort::SpaceParity};
    // A pseudo-terminal or a plain adapter may refuse some of these calls; the line still works.
    m_port->setBaudRate(m_baud);
    // Qt's DataBits values equal the counts 5 to 8, which setSettings has already checked.
    m_port->setDataBits(QSerialPort::DataBits(m_dataBits));
    m_port->setParity(parities[m_parity]);
    m_port->setStopBits(m_stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
}

bool SerialComm::open() {
    m_error.clear();
    m_failure = OpenFailure::None;
    if (m_port->isOpen())
        return true;
    // A port that is already open returns above and keeps the low-latency answer from its own
    // open.
    m_lowLatency = false;
    if (m_device.isEmpty()) {
        m_error = QStringLiteral("No serial port");
        m_failure = OpenFailure::NoDevice;
        return false;
    }
    m_port->setPortName(m_device);
    // A program killed while taking the port, or holding it, leaves its lock behind, which the
    // serial port would take for a live owner for 30 s.
    LockFiles::clearStale(lockFilePath(m_device));
    if (!m_port->open(QIODevice::ReadWrite)) {
        m_error = m_port->errorString();
        const QByteArray path = QFile::encodeName(m_device);
        // Whether the device still exists and whether access() allows read and write for this user
        // are taken after the failure, and they decide the class.
        m_failure = classifyOpenFailure(int(m_port->error()), QFileInfo::exists(m_device),
                                        ::access(path.constData(), R_OK | W_OK) == 0);
        return false;
    }
    m_lowLatency = requestLowLatency(int(m_port->handle()));
    applySettings();
    // Clears any error left by settings calls the device refused, so error() reads NoError on an
    // open port.
    m_port->clearError();
    return true;
}

SerialComm::OpenFailure SerialComm::classifyOpenFailure(int serialPortError, bool deviceExists,
                                                        bool userMayReadWrite) {
    // The order matters. A device that exists and that this user may read and write, but which
    // gives a permission or open error, is counted as Busy: held by another program.
    if (!deviceExists || serialPortError == QSerialPort::DeviceNotFoundError)
        return OpenFailure::Missing;
    if (!userMayReadWrite)
        return OpenFailure::Permission;
    if (serialPortError == QSerialPort::PermissionError || serialPortError == QSerialPort::OpenError)
        return OpenFailure::Busy;
    return OpenFailure::Other;
}

QString SerialComm::lockFilePath(const QString& device) {
    // Where and under which name Qt's serial port looks: the first of these folders that may
    // be read and either holds the lock already or may be written.
    static const QStringList folders{QStringLiteral("/var/lock"),
                                     QStringLiteral("/etc/locks"),
                                     QStringLiteral("/var/spool/locks"),
                                     QStringLiteral("/var/spool/uucp"),
                                     QStringLiteral("/tmp"),
                                     QStringLiteral("/var/tmp"),
                                     QStringLiteral("/var/lock/lockdev"),
                                     QStringLiteral("/run/lock"),
                                     QStandardPaths::writableLocation(QStandardPaths::TempLocation)};
    // "/dev/ttyUSB0" becomes "/LCK..ttyUSB0", and "/dev/serial/by-id/x" becomes
    // "/LCK..serial_by-id_x". When no folder qualifies, the result is empty.
    QString name = device.startsWith(QLatin1String("/dev/")) ? device.mid(5) : device;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.prepend(QLatin1String("/LCK.."));
    for (const QString& folder : folders) {
        const QFileInfo info(folder);
        if (info.isReadable() && (QFile::exists(folder + name) || info.isWritable()))
            return folder + name;
    }
    return QString();
}

QString SerialComm::deviceGroup(const QString& device) {
    struct stat info {};
    if (::stat(QFile::encodeName(device).constData(), &info) != 0)
        return QString();
    const group* owner = ::getgrgid(info.st_gid);
    // getgrgid gives null for a group id with no entry, and that case gives "".
    return owner ? QString::fromLocal8Bit(owner->gr_name) : QString();
}

void SerialComm::close() {
    if (m_port->isOpen())
        m_port->close();
}

bool SerialComm::isOpen() const {
    return m_port->isOpen();
}

bool SerialComm::output(const QByteArray& bytes) {
    // m_failing refuses output between a port error and the queued close.
    if (m_failing || !m_port->isOpen())
        return false;
    // A partial write counts as a failure. flush pushes the queued bytes without waiting for the
    // event loop.
    if (m_port->write(bytes) != bytes.size())
        return false;
    m_port->flush();
    return m_port->isOpen();
}

QByteArray SerialComm::input() {
    return m_port->isOpen() ? m_port->readAll() : QByteArray();
}

int SerialComm::inBufferCount() const {
    return m_port->isOpen() ? int(m_port->bytesAvailable()) : 0;
}

void SerialComm::clearInput() {
    if (m_port->isOpen()) {
        // clear drops what the driver holds, and readAll drops what QSerialPort has already
        // buffered.
        m_port->clear(QSerialPort::Input);
        m_port->readAll(); // whatever Qt held already
    }
}

void SerialComm::clearOutput() {
    if (m_port->isOpen())
        m_port->clear(QSerialPort::Output);
}

void SerialComm::onReadyRead() {
    // Checked on every readyRead, so fewer bytes than the threshold produce no event until more
    // arrive.
    if (!m_failing && m_port->isOpen() && m_port->bytesAvailable() >= m_threshold)
        emit receiveEvent();
}

void SerialComm::onError(int error) {
    // Errors that only an open produces are ignored, and so are timeouts and modem-control calls a
    // pseudo-terminal refuses.
    switch (QSerialPort::SerialPortError(error)) {
    case QSerialPort::NoError:
    case QSerialPort::TimeoutError:
    case QSerialPort::UnsupportedOperationError: // modem-control calls on a pseudo-terminal
    case QSerialPort::OpenError:
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::PermissionError:
        return; // the open reports these itself
    default:
        break;
    }
    // A burst of errors queues just one close, because m_failing stays set until the queued
    // handler runs.
    if (!m_port->isOpen() || m_failing)
        return;
    m_failing = true;
    const QString message = m_port->errorString();
    // Closed once the port's own handler has returned.
    QMetaObject::invokeMethod(
        this,
        [this, message] {
            // m_failing is reset and the error cleared before closing, so a later open starts
            // clean and the close cannot re-enter this path.
            m_failing = false;
            m_port->clearError();
            m_port->close();
            emit portError(message);
        },
        Qt::QueuedConnection);
}
