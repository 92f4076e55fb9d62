#include "platform/SerialPortList.h"

#include <QSerialPortInfo>
#include <algorithm>

namespace SerialPortList {
namespace {

struct TestPorts {
    QList<Port> added;
    bool hideSystem = false;
};

TestPorts& testPorts() {
    static TestPorts t;
    return t;
}

struct Family {
    const char* prefix;
    int first;
};
constexpr Family kFamilies[] = {{"/dev/ttyS", 1}, {"/dev/ttyUSB", 101}, {"/dev/ttyACM", 201}};
constexpr int kOtherFirst = 301;

// The number of a device of a known family, or 0.
int familyNumber(const QString& device) {
    for (const Family& f : kFamilies) {
        const QString prefix = QLatin1String(f.prefix);
        if (!device.startsWith(prefix))
            continue;
        bool ok = false;
        const int k = device.mid(prefix.size()).toInt(&ok);
        // 100 numbers per family; a device beyond them counts among the others.
        if (ok && k >= 0 && k < 100)
            return f.first + k;
    }
    return 0;
}

} // namespace

int numberOfDevice(const QString& device, const QStringList& otherDevices) {
    if (const int n = familyNumber(device))
        return n;
    QStringList others;
    for (const QString& d : otherDevices) {
        if (!familyNumber(d) && !others.contains(d))
            others.append(d);
    }
    if (!others.contains(device))
        return 0;
    std::sort(others.begin(), others.end());
    return kOtherFirst + static_cast<int>(others.indexOf(device));
}

QList<Port> ports() {
    QList<Port> result;
    if (!testPorts().hideSystem) {
        QStringList devices;
        for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
            devices.append(info.systemLocation());
        for (const QString& device : devices) {
            if (const int n = numberOfDevice(device, devices))
                result.append({n, device});
        }
    }
    for (const Port& p : testPorts().added) {
        result.erase(
            std::remove_if(result.begin(), result.end(), [&](const Port& q) { return q.number == p.number; }),
            result.end());
        result.append(p);
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const Port& a, const Port& b) { return a.number < b.number; });
    return result;
}

QString devicePath(int number) {
    for (const Port& p : ports()) {
        if (p.number == number)
            return p.device;
    }
    return QString();
}

void addTestPort(int number, const QString& device) {
    testPorts().added.append({number, device});
}

void hideSystemPorts(bool hide) {
    testPorts().hideSystem = hide;
}

void resetTestPorts() {
    testPorts() = TestPorts();
}

} // namespace SerialPortList
