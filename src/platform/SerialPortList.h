#pragma once
// The system's serial ports as numbered ports (the number the user picks and "comPort"
// stores). The number follows the device, so a saved number names the same cable again:
// /dev/ttyS<k> is k + 1, /dev/ttyUSB<k> 101 + k, /dev/ttyACM<k> 201 + k, any other serial
// device 301 and up in the order of its path.
#include <QList>
#include <QString>

namespace SerialPortList {

struct Port {
    int number = 0;
    QString device; // "/dev/ttyUSB0"
};

// Every port, ascending by number. The machine's ports are listed at the first call and the
// list is kept: start-up asks several times, and a listing reads the device tree.
QList<Port> ports();
// Whether ports() has a port of this number. The machine's ports are not all listed for it
// when the number names a device of its own (/dev/ttyS<k>, ttyUSB<k>, ttyACM<k>): start-up
// checks the stored port, and the kernel then answers for that one device.
bool hasPort(int number);
// Lists the machine's ports again (a port dialog shows the cables plugged in meanwhile).
void refresh();
// The device of a port number, "" when the system has no such port. A number not in the kept
// list makes one new listing first.
QString devicePath(int number);
// What the system says of a device: its description, maker, serial number and USB ids, as
// far as it knows them ("" for none).
QString systemDescription(const QString& device);
// The serial devices of a kernel tty class folder (/sys/class/tty): the entries with a device
// behind them, less serial-core placeholders without hardware (their "type" reads 0).
QStringList devicesOfTtyClass(const QString& classFolder);
// Whether the entry of the tty class folder (its path) is such a serial device.
bool isSerialTtyEntry(const QString& entry);
// The number a device path gets (0 for a path of no serial device).
int numberOfDevice(const QString& device, const QStringList& otherDevices = {});

// A device path the user typed in the port dialog, for a port the listing misses (a link under
// /dev/serial/by-id, an adapter whose driver the system does not list): listed under
// kTypedPort while set. "" for none.
constexpr int kTypedPort = 1000;
void setTypedDevice(const QString& device);
QString typedDevice();

// Tests: list a device (a pseudo-terminal) under a number, list only such ports (hiding
// the machine's), and go back to the machine's ports (and to no typed device).
void addTestPort(int number, const QString& device);
void hideSystemPorts(bool hide);
void resetTestPorts();

} // namespace SerialPortList
