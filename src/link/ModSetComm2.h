#pragma once
// The serial ports the system lists, by number (COMn).
class QComboBox;

namespace ModSetComm2 {

// Empties the list and fills it with "COMn" items, one per port the system lists (each
// item's device as its data); returns the first port number, 0 when there is none.
int ListSerialPorts(QComboBox* list);
// Empties the list and fills it with the fixed items "COM1" to "COM255"; returns 1.
int ListFixedPorts(QComboBox* list);
// With no first port: nothing selected and 0. Otherwise selects "COM" & port, else the first
// item, and returns the selected item's number.
int SelectPort(QComboBox* list, int firstPort, int port);
// The number behind "COM" of the selected item; 0 when none is selected or it has none.
int SelectedPortNumber(const QComboBox* list);

// Takes the port chosen in a list of "COMn" items as ComPortNumber and writes it to the
// set-up file. No selection gives 0 (not written); an item that names no port leaves the
// number as it was and answers false.
bool StoreChosenPort(const QComboBox* list);

// True when the system lists the port of this number.
bool IsSerialPortPresent(int port);
// The number of the first listed port, 0 when there is none.
int GetFirstSerialPort();

} // namespace ModSetComm2
