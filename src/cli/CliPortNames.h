#pragma once
// How km290q-cli names a serial port: as the window program lists it ("COM101") or as a device,
// and in the files and lines of one of several ports.
#include <QString>

namespace CliCommands {

// The number of a port name as the window program lists it ("COM101"); 0 for a device path.
int ComNumber(const QString& port);
// The file a command writes for one of several ports: "out.dat" for /dev/ttyUSB0 gives
// "out-ttyUSB0.dat".
QString FileForPort(const QString& file, const QString& device);
// A port's device as its files and lines name it: "ttyUSB0", "pts-3".
QString PortLabel(const QString& device);
// The device of a port given as a device path or as the port name the window program lists
// ("COM101"); "" for a port name that names no port.
QString PortDevice(const QString& port);

} // namespace CliCommands
