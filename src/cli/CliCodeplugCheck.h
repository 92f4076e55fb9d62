#pragma once
// write --check: the check of the codeplug (and with --fleet, of every row of the table read
// onto it) before any radio is touched. A write does not start on a warning or an error unless
// --force is given; without --check a write is as it always was.
#include "cli/CliTable.h"

namespace CliCodeplugCheck {

// Prints the findings on standard error; false (its reason printed) when the write must not
// start.
bool WriteAllowed(const CliCommands::Options& options);

} // namespace CliCodeplugCheck
