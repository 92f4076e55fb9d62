#pragma once
// The commands that draw the codeplug: the programming sheet as a PDF and the band chart as a
// picture. They paint off-screen, with no display.
#include "cli/CliTable.h"

namespace CliReport {

int Print(const CliCommands::Options& options);
int Chart(const CliCommands::Options& options);
// The hash the sheet's header shows, so that a sheet is matched with its file.
int Sha256(const CliCommands::Options& options);

} // namespace CliReport
