// The port lists of ModSetComm2 that a window shows.
#include "link/ModSetComm2.h"

#include "core/ModMain.h"
#include "core/ModPubFun.h"
#include "platform/SerialPortList.h"

#include <QComboBox>

namespace ModSetComm2 {
namespace {

// "101" of "COM101 (ttyUSB0)" or "COM101".
QString numberText(const QString& itemText) {
    return itemText.mid(3).section(QLatin1Char(' '), 0, 0);
}

} // namespace

int ListSerialPorts(QComboBox* list) {
    list->clear();
    SerialPortList::refresh(); // the list a user picks from shows the cables plugged in now
    int first = 0;
    for (const SerialPortList::Port& p : SerialPortList::ports()) {
        list->addItem(PortName(p.number, p.device), p.device);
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
    const QString number = numberText(list->currentText());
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
    // The item of the port, whatever device name stands beside its number.
    QString text = QStringLiteral("COM%1").arg(port);
    for (int i = 0; i < list->count(); ++i) {
        if (numberText(list->itemText(i)) == QString::number(port)) {
            text = list->itemText(i);
            break;
        }
    }
    ModPubFun::SelectComboByText(list, text, QString());
    return SelectedPortNumber(list);
}

int SelectedPortNumber(const QComboBox* list) {
    bool ok = false;
    const int n = numberText(list->currentText()).toInt(&ok);
    return list->currentIndex() >= 0 && ok ? n : 0;
}

} // namespace ModSetComm2
