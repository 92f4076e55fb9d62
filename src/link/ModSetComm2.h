#pragma once
// The serial ports the system lists, by number (COMn).
#include <QString>

class QComboBox;

namespace ModSetComm2 {

// "COM101 (ttyUSB0)": the port's number with the device's own name beside it, so a user can
// tell which cable is meant; "COM101" without a device; the device's path alone without a
// number (0).
QString PortName(int number, const QString& device);
// Empties the list and fills it with the ports the system lists now, named as PortName does
// (each item's device as its data); returns the first port number, 0 when there is none.
int ListSerialPorts(QComboBox* list);
// Empties the list and fills it with the fixed items "COM1" to "COM255"; returns 1.
int ListFixedPorts(QComboBox* list);
// With no first port: nothing selected and 0. Otherwise selects the item of that port number,
// else the first item, and returns the selected item's number.
int SelectPort(QComboBox* list, int firstPort, int port);
// The number behind "COM" of the selected item; 0 when none is selected or it has none.
int SelectedPortNumber(const QComboBox* list);

// Takes the port chosen in a list of "COMn" items as ComPortNumber and writes it to the
// set-up file. No selection gives 0 (not written); an item that names no port leaves the
// number as it was and answers false.
bool StoreChosenPort(const QComboBox* list);

// Takes a device path the user typed as the port: a device of a numbered family (/dev/ttyUSB0)
// as its number, any other (a link under /dev/serial/by-id) as the typed port, kept in the
// set-up file with its path. A path that names nothing is refused with a message and changes
// nothing (false).
bool StoreTypedDevice(const QString& path);

// True when the system lists the port of this number.
bool IsSerialPortPresent(int port);
// The number of the first listed port, 0 when there is none.
int GetFirstSerialPort();

} // namespace ModSetComm2
