#include "platform/SerialComm.h"

#include <QSerialPort>
#include <QStringList>

SerialComm::SerialComm(QObject* parent) : QObject(parent), m_port(new QSerialPort(this)) {
    connect(m_port, &QSerialPort::readyRead, this, &SerialComm::onReadyRead);
    connect(m_port, &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError error) { onError(int(error)); });
}

SerialComm::~SerialComm() = default;

void SerialComm::setDevice(const QString& device) {
    m_device = device;
}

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
    m_parity = int(parities.indexOf(parity));
    m_stopBits = stop.toInt();
    if (m_port->isOpen())
        applySettings();
    return true;
}

void SerialComm::setRThreshold(int bytes) {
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
    m_port->setDataBits(QSerialPort::DataBits(m_dataBits));
    m_port->setParity(parities[m_parity]);
    m_port->setStopBits(m_stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
}

bool SerialComm::open() {
    m_error.clear();
    if (m_port->isOpen())
        return true;
    if (m_device.isEmpty()) {
        m_error = QStringLiteral("No serial port");
        return false;
    }
    m_port->setPortName(m_device);
    if (!m_port->open(QIODevice::ReadWrite)) {
        m_error = m_port->errorString();
        return false;
    }
    applySettings();
    m_port->clearError();
    return true;
}

void SerialComm::close() {
    if (m_port->isOpen())
        m_port->close();
}

bool SerialComm::isOpen() const {
    return m_port->isOpen();
}

bool SerialComm::output(const QByteArray& bytes) {
    if (m_failing || !m_port->isOpen())
        return false;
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
        m_port->clear(QSerialPort::Input);
        m_port->readAll(); // whatever Qt held already
    }
}

void SerialComm::clearOutput() {
    if (m_port->isOpen())
        m_port->clear(QSerialPort::Output);
}

void SerialComm::onReadyRead() {
    if (!m_failing && m_port->isOpen() && m_port->bytesAvailable() >= m_threshold)
        emit receiveEvent();
}

void SerialComm::onError(int error) {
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
    if (!m_port->isOpen() || m_failing)
        return;
    m_failing = true;
    const QString message = m_port->errorString();
    // Closed once the port's own handler has returned.
    QMetaObject::invokeMethod(
        this,
        [this, message] {
            m_failing = false;
            m_port->clearError();
            m_port->close();
            emit portError(message);
        },
        Qt::QueuedConnection);
}
