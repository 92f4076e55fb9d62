#pragma once
// The commands that draw the codeplug: the programming sheet as a PDF and the band chart as a
// picture. They paint off-screen, with no display.
#include "cli/CliTable.h"

namespace CliReport {

int Print(const CliCommands::Options& options);
int Chart(const CliCommands::Options& options);

} // namespace CliReport
