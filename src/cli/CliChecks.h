#pragma once
// The usage checks of km290q-cli, read from the command table and made before any file is
// written or any radio is asked: a port given twice, a file written over one the command
// reads or over another it writes, a backup over an existing file, a name the program would
// reach as another.
#include "cli/CliTable.h"

#include <QString>

namespace CliChecks {

// The same file: the same device and inode where it exists; where it does not, the same
// folder (its links resolved) and the same name.
bool SameFile(const QString& a, const QString& b);

// False with the reason printed when the command must not run.
bool UsageAllowed(const CliCommands::Options& options);

// False with the reason printed when an argument is not held whole as Qt's text (a file name
// that is not UTF-8): the program would use another name in its place.
bool ArgumentsHeld(int argc, char* argv[]);

} // namespace CliChecks
