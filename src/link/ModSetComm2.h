#pragma once
// The serial ports the system lists, by number (COMn).
namespace ModSetComm2 {

// True when the system lists the port of this number.
bool IsSerialPortPresent(int port);
// The number of the first listed port, 0 when there is none.
int GetFirstSerialPort();

} // namespace ModSetComm2
