/*
 * Maps the machine's serial devices to port numbers that follow the device and keeps that listing
 * until refresh() drops it. systemPorts() builds the list once from systemDevices() and
 * numberOfDevice() and keeps it in listedPorts(). ports() lays the test ports and the typed device
 * over that list, each replacing any port of the same number, and sorts the result by number.
 * hasPort() can answer a family number from one tty class entry without listing anything.
 * devicePath() lists again once when a number is missing. The test state and the typed device are
 * function-local statics shared by all calls.
 */
#include "platform/SerialPortList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <algorithm>
#include <optional>

namespace SerialPortList {
namespace {

// Test overrides read by ports() and hasPort(); an added port wins over a system port of the same
// number.
struct TestPorts {
    QList<Port> added;
    bool hideSystem = false;
};

QString& typed() {
    static QString device;
    return device;
}

TestPorts& testPorts() {
    static TestPorts t;
    return t;
}

const QString kTtyClass = QStringLiteral("/sys/class/tty");

// The machine's serial devices. The kernel's tty class names them with a few reads per
// entry; Qt's listing walks the whole device tree, so it is only the fallback for a system
// without that folder.
QStringList systemDevices() {
    if (QFileInfo(kTtyClass).isDir())
        return devicesOfTtyClass(kTtyClass);
    QStringList devices;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        devices.append(info.systemLocation());
    return devices;
}

// An empty optional means nothing is listed yet or refresh() has run since. An empty list still
// counts as listed, so a machine without ports is not listed again on each call.
std::optional<QList<Port>>& listedPorts() {
    static std::optional<QList<Port>> listed;
    return listed;
}

const QList<Port>& systemPorts() {
    if (!listedPorts()) {
        QList<Port> result;
        const QStringList devices = systemDevices();
        for (const QString& device : devices) {
            // The whole device list goes along, because a device outside the families is numbered
            // by its place among the others; a number of 0 leaves the device out.
            if (const int n = numberOfDevice(device, devices))
                result.append({n, device});
        }
        listedPorts() = result;
    }
    return *listedPorts();
}

struct Family {
    const char* prefix;
    int first;
};
// Each family owns the 100 numbers from its first, so /dev/ttyS0 is 1 and /dev/ttyUSB3 is 104.
constexpr Family kFamilies[] = {{"/dev/ttyS", 1}, {"/dev/ttyUSB", 101}, {"/dev/ttyACM", 201}};
constexpr int kOtherFirst = 301;

// The device a number of a known family names, "" for other numbers.
QString familyDevice(int number) {
    // For example, 205 gives /dev/ttyACM4, while 0 and 350 match no family and give "".
    for (const Family& f : kFamilies) {
        if (number >= f.first && number < f.first + 100)
            return QLatin1String(f.prefix) + QString::number(number - f.first);
    }
    return QString();
}

// The number of a device of a known family, or 0.
int familyNumber(const QString& device) {
    for (const Family& f : kFamilies) {
        const QString prefix = QLatin1String(f.prefix);
        if (!device.startsWith(prefix))
            continue;
        bool ok = false;
        // A suffix that is not a number, as in "/dev/ttySAC0", fails toInt and moves on to the
        // next family; "/dev/ttyUSB150" parses but is out of range, so it falls to the others.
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
    // The others are the listed devices outside the families, without duplicates, and the device
    // must be among them or it gets 0. For example, "/dev/rfcomm0" among {"/dev/ttyAMA0",
    // "/dev/rfcomm0", "/dev/ttyUSB0"} sorts ahead of ttyAMA0 and gets 301.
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
    if (!testPorts().hideSystem)
        result = systemPorts();
    // The typed device comes after the test ports, so it replaces a test port numbered kTypedPort.
    QList<Port> added = testPorts().added;
    if (!typed().isEmpty())
        added.append({kTypedPort, typed()});
    for (const Port& p : added) {
        // Any port of the same number is dropped before the append, so a number appears once and
        // the later entry wins.
        result.erase(
            std::remove_if(result.begin(), result.end(), [&](const Port& q) { return q.number == p.number; }),
            result.end());
        result.append(p);
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const Port& a, const Port& b) { return a.number < b.number; });
    return result;
}

bool hasPort(int number) {
    // While a device is typed, its number counts only as long as that path exists, whatever else
    // is listed under it.
    if (number == kTypedPort && !typed().isEmpty())
        return QFileInfo::exists(typed());
    for (const Port& p : testPorts().added) {
        if (p.number == number)
            return true;
    }
    if (testPorts().hideSystem)
        return false;
    const QString device = familyDevice(number);
    // The kept list answers when there is one, when the number names no family (an other's number
    // depends on every device), or when there is no tty class folder. Otherwise only one entry is
    // read, e.g. 102 reads /sys/class/tty/ttyUSB1.
    if (listedPorts() || device.isEmpty() || !QFileInfo(kTtyClass).isDir()) {
        const QList<Port>& listed = systemPorts();
        return std::any_of(listed.begin(), listed.end(),
                           [number](const Port& p) { return p.number == number; });
    }
    // The mid() keeps the slash, so "/dev/ttyUSB1" becomes "/ttyUSB1" and appends directly to the
    // folder path.
    return isSerialTtyEntry(kTtyClass + device.mid(device.lastIndexOf(QLatin1Char('/'))));
}

QString systemDescription(const QString& device) {
    const QSerialPortInfo info(device);
    QStringList parts;
    // The manufacturer is skipped when it is empty or repeats the description.
    for (const QString& part : {info.description(), info.manufacturer()}) {
        if (!part.isEmpty() && !parts.contains(part))
            parts.append(part);
    }
    if (!info.serialNumber().isEmpty())
        parts.append(QStringLiteral("serial %1").arg(info.serialNumber()));
    // The ids are four lowercase hex digits, e.g. vendor 0x403 gives "0403".
    if (info.hasVendorIdentifier() && info.hasProductIdentifier())
        parts.append(QStringLiteral("USB %1:%2")
                         .arg(info.vendorIdentifier(), 4, 16, QLatin1Char('0'))
                         .arg(info.productIdentifier(), 4, 16, QLatin1Char('0')));
    return parts.join(QStringLiteral(", "));
}

// Only the system listing is dropped; the test ports and the typed device stay.
void refresh() {
    listedPorts().reset();
}

QString devicePath(int number) {
    // The first pass uses the kept list; on a miss, refresh() makes the second pass list again, so
    // a cable plugged in since is found without the caller refreshing.
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (const Port& p : ports()) {
            if (p.number == number)
                return p.device;
        }
        if (attempt == 0)
            refresh();
    }
    return QString();
}

QStringList devicesOfTtyClass(const QString& classFolder) {
    QStringList devices;
    const QDir folder(classFolder);
    for (const QString& name :
         folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name)) {
        if (isSerialTtyEntry(folder.filePath(name)))
            devices.append(QStringLiteral("/dev/") + name);
    }
    return devices;
}

bool isSerialTtyEntry(const QString& entry) {
    // Virtual terminals, pseudo-terminals and the console have no device behind them.
    if (!QFileInfo::exists(entry + QStringLiteral("/device")))
        return false;
    QFile type(entry + QStringLiteral("/type"));
    // A missing or unreadable type file still counts as serial; only a type reading "0" is left
    // out.
    return !(type.open(QIODevice::ReadOnly) && type.readAll().trimmed() == "0");
}

void addTestPort(int number, const QString& device) {
    testPorts().added.append({number, device});
}

void hideSystemPorts(bool hide) {
    testPorts().hideSystem = hide;
}

void resetTestPorts() {
    testPorts() = TestPorts();
    typed().clear();
}

void setTypedDevice(const QString& device) {
    typed() = device;
}

QString typedDevice() {
    return typed();
}

} // namespace SerialPortList
