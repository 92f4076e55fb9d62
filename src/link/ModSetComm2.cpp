#include "link/ModSetComm2.h"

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
