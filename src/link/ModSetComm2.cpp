#include "link/ModSetComm2.h"

#include "platform/SerialPortList.h"

namespace ModSetComm2 {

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
