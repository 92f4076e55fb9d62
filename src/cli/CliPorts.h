#pragma once
// Several radios at once: one process of this program a port (the session engine keeps one
// radio's state), run side by side, their progress drawn together and their results summed
// up one line a port.
#include "cli/CliTable.h"

namespace CliPorts {

// Runs the command for each of the options' ports and gives the worst exit status.
int RunSeveral(const CliCommands::Options& options);

} // namespace CliPorts
