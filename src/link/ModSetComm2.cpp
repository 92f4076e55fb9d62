#include "link/ModSetComm2.h"

#include "platform/SerialPortList.h"

namespace ModSetComm2 {
QString PortName(int number, const QString& device) {
    const QString com = QStringLiteral("COM%1").arg(number);
    if (device.isEmpty())
        return com;
    const QString prefix = QStringLiteral("/dev/");
    const QString name = device.startsWith(prefix) ? device.mid(prefix.size()) : device;
    // A device that no port number stands for (a pseudo-terminal) goes by its path.
    return number > 0 ? QStringLiteral("%1 (%2)").arg(com, name) : device;
}

bool IsSerialPortPresent(int port) {
    return SerialPortList::hasPort(port);
}

int GetFirstSerialPort() {
    const auto ports = SerialPortList::ports();
    return ports.isEmpty() ? 0 : ports.first().number;
}

} // namespace ModSetComm2
