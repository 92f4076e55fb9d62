#pragma once
// The commands of km290q-cli: the parser, the help and the commands' handlers, all from the
// command table (CliTable.h); the program that runs them is CliProgram.
#include "cli/CliPortNames.h"
#include "cli/CliTable.h"
#include "cli/CliTerminal.h"
#include "formats/text/CodeplugYaml.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace CliCommands {

// The program's help, or a command's.
QString Usage(const QString& command = QString());
// A command's line in the help: "read --port PORT [--password PW] [--base FILE.dat] OUT.dat".
QString Synopsis(const CommandInfo& command);

// Makes the engine the command line's and keeps the document every command starts from.
void PrepareRun();
// Uses this port for the sessions to come.
void UsePort(const QString& port);
// What a command reads and writes, tried before it sends anything: a file that cannot be
// used stops it with no radio touched, its reason printed. One radio's process of several
// leaves the file's remarks to the program that runs it, which has printed them: `report`.
bool InputUsable(const Options& options, bool report);

} // namespace CliCommands
