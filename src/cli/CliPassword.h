#pragma once
// The radio's programming password on the command line. Given with --password it stands in
// the process list, where every user of the machine reads it for the whole run; so it may also
// come from a file only its owner can read (--password-file), from the environment
// (KM290Q_PASSWORD), or be typed on the terminal when a radio asks for one and none was given.
// It is never printed or logged.
#include "cli/CliTable.h"

#include <QProcessEnvironment>
#include <QString>
#include <optional>

namespace CliPassword {

// The environment variable that may hold the password; the programming line hands the password
// to its ports' processes through it too, never as an argument.
inline constexpr char kEnvironment[] = "KM290Q_PASSWORD";

// The password given: --password, else --password-file's first line, else the environment;
// none when none is. False with the reason for a file that cannot be read or that others can
// read. The file is read once a run (it may be a pipe): later calls give what it held then.
bool Given(const CliCommands::Options& options, std::optional<QString>& password, QString& error);

// Asks for the password on the terminal, without echo; none when there is no terminal or the
// user gives none.
std::optional<QString> Ask();

// Readies the process that runs one port: the password goes in its environment, which only
// its user can read, and none of its arguments names it.
void HandOver(CliCommands::Options& one, QProcessEnvironment& environment);

} // namespace CliPassword
