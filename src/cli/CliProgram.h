#pragma once
// The program km290q-cli as a whole: reads its arguments and runs the command they name, in
// this process for one port (or none), as one process a radio for several ports, or as a
// programming line. Above the commands, the line, the several ports and the usage checks,
// which it calls and which never call it.
#include <QStringList>

namespace CliProgram {

// Runs the command the arguments name (the program's name left out); the exit status.
int Run(const QStringList& arguments);

} // namespace CliProgram
