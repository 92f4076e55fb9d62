/*
 * Names serial ports for messages, stores a device path the user typed as the chosen port, and
 * answers questions about which ports exist, through SerialPortList and the program's setup
 * values.
 */
#include "link/ModSetComm2.h"

#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "platform/MessageBox.h"
#include "platform/SerialPortList.h"

#include <QFileInfo>

namespace ModSetComm2 {
QString PortName(int number, const QString& device) {
    const QString com = QStringLiteral("COM%1").arg(number);
    if (device.isEmpty())
        return com;
    const QString prefix = QStringLiteral("/dev/");
    // Port 3 with "/dev/ttyUSB0" gives "COM3 (ttyUSB0)"; an empty device gives just "COM3".
    const QString name = device.startsWith(prefix) ? device.mid(prefix.size()) : device;
    // A device that no port number stands for (a pseudo-terminal) goes by its path.
    return number > 0 ? QStringLiteral("%1 (%2)").arg(com, name) : device;
}

bool StoreTypedDevice(const QString& path) {
    const QFileInfo info(path);
    // Relative paths, missing paths and folders are refused with a warning, and nothing is stored.
    if (!info.isAbsolute() || !info.exists() || info.isDir()) {
        MessageBox::show(ModFunLang::GetLangText(6237).arg(path), MessageBox::Buttons::Ok,
                         MessageBox::Icon::Warning);
        return false;
    }
    const int number = SerialPortList::numberOfDevice(path);
    // A path that matches a numbered port is stored as that number, and the typed device is
    // cleared. Any other path is kept as the typed device, under the typed-port number.
    SerialPortList::setTypedDevice(number ? QString() : path);
    ModMain::ComPortNumber = std::int16_t(number ? number : SerialPortList::kTypedPort);
    ModMain::WriteSetupValue(QStringLiteral("comDevice"), SerialPortList::typedDevice());
    ModMain::WriteComPort();
    return true;
}

bool IsSerialPortPresent(int port) {
    return SerialPortList::hasPort(port);
}

int GetFirstSerialPort() {
    const auto ports = SerialPortList::ports();
    // 0 when there is no port.
    return ports.isEmpty() ? 0 : ports.first().number;
}

} // namespace ModSetComm2
