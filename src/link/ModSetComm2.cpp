#include "link/ModSetComm2.h"

#include "core/ModMain.h"
#include "core/ModPubFun.h"
#include "platform/SerialPortList.h"

#include <QComboBox>

namespace ModSetComm2 {

int ListSerialPorts(QComboBox* list) {
    list->clear();
    SerialPortList::refresh(); // the list a user picks from shows the cables plugged in now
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

int ListFixedPorts(QComboBox* list) {
    list->clear();
    for (int n = 1; n <= 255; ++n)
        list->addItem(QStringLiteral("COM%1").arg(n));
    return 1;
}

int SelectPort(QComboBox* list, int firstPort, int port) {
    if (firstPort < 1) {
        list->setCurrentIndex(-1);
        return 0;
    }
    ModPubFun::SelectComboByText(list, QStringLiteral("COM%1").arg(port), QString());
    return SelectedPortNumber(list);
}

int SelectedPortNumber(const QComboBox* list) {
    bool ok = false;
    const int n = list->currentText().mid(3).toInt(&ok);
    return list->currentIndex() >= 0 && ok ? n : 0;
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
