#pragma once
// The commands of km290q-cli: the parser, the help and the run of a command, all from the
// command table (CliTable.h).
#include "cli/CliPortNames.h"
#include "cli/CliTable.h"
#include "cli/CliTerminal.h"

#include <QString>
#include <QStringList>

namespace CliCommands {

// The program's help, or a command's.
QString Usage(const QString& command = QString());
// A command's line in the help: "read --port PORT [--password PW] [--base FILE.dat] OUT.dat".
QString Synopsis(const CommandInfo& command);

// The whole program: runs the command the arguments name and gives the exit status.
int Run(const QStringList& arguments);
// Runs a parsed command for one port (or none) in this process.
int RunHere(const Options& options);

} // namespace CliCommands
