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

// Every port, ascending by number.
QList<Port> ports();
// The device of a port number, "" when the system has no such port.
QString devicePath(int number);
// The number a device path gets (0 for a path of no serial device).
int numberOfDevice(const QString& device, const QStringList& otherDevices = {});

// Tests: list a device (a pseudo-terminal) under a number, list only such ports (hiding
// the machine's), and go back to the machine's ports.
void addTestPort(int number, const QString& device);
void hideSystemPorts(bool hide);
void resetTestPorts();

} // namespace SerialPortList
