#pragma once
// The commands of km290q-cli: the parser, the help and the run of a command, all from the
// command table (CliTable.h).
#include "cli/CliTable.h"
#include "cli/CliTerminal.h"

#include <QString>
#include <QStringList>

namespace CliCommands {

// Reads the arguments (the program's name left out); false with the reason.
bool Parse(const QStringList& arguments, Options& options, QString& error);
// The arguments that Parse reads back into the same options.
QStringList Arguments(const Options& options);
// The program's help, or a command's.
QString Usage(const QString& command = QString());
// A command's line in the help: "read --port PORT [--password PW] [--base FILE.dat] OUT.dat".
QString Synopsis(const CommandInfo& command);

// The whole program: runs the command the arguments name and gives the exit status.
int Run(const QStringList& arguments);
// Runs a parsed command for one port (or none) in this process.
int RunHere(const Options& options);

// In line mode, what is asked before each pass over a radio (backup, write, verify, read): ""
// when the radio on the cable is still the one the pass is for, else why the pass does not
// start. None outside line mode.
void SetPassCheck(std::function<QString(CliTerminal::Phase)> check);

// What to do after a write that stopped part way; `backup` names what the radio held.
QString PartWrittenText(const QString& backup);

// The options of one of several ports: that port alone, each file the command writes named
// after it.
Options ForPort(const Options& options, const QString& port);
// The file a command writes for one of several ports: "out.dat" for /dev/ttyUSB0 gives
// "out-ttyUSB0.dat".
QString FileForPort(const QString& file, const QString& device);
// A port's device as its files and lines name it: "ttyUSB0", "pts-3".
QString PortLabel(const QString& device);
// The device of a port given as a device path or as the port name the window program lists
// ("COM101"); "" for a port name that names no port.
QString PortDevice(const QString& port);

} // namespace CliCommands
