#include "link/ModSetComm2.h"

#include "core/ModMain.h"
#include "core/ModPubFun.h"
#include "platform/SerialPortList.h"

#include <QComboBox>

namespace ModSetComm2 {

int ListSerialPorts(QComboBox* list) {
    list->clear();
    int first = 0;
    for (const SerialPortList::Port& p : SerialPortList::ports()) {
        list->addItem(QStringLiteral("COM%1").arg(p.number), p.device);
        if (first == 0)
            first = p.number;
    }
    return first;
}

bool StoreChosenPort(const QComboBox* list) {
    if (list->currentIndex() < 0) {
        ModMain::ComPortNumber = 0;
        return true;
    }
    const QString number = list->currentText().mid(3);
    if (!ModPubFun::IsNumeric(number))
        return false;
    ModMain::ComPortNumber = std::int16_t(ModPubFun::GetLongOrDefault(number, 0));
    ModMain::WriteComPort();
    return true;
}

bool IsSerialPortPresent(int port) {
    for (const SerialPortList::Port& p : SerialPortList::ports()) {
        if (p.number == port)
            return true;
    }
    return false;
}

int GetFirstSerialPort() {
    const auto ports = SerialPortList::ports();
    return ports.isEmpty() ? 0 : ports.first().number;
}

} // namespace ModSetComm2
