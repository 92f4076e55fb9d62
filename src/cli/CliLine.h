#pragma once
// Line mode (--watch): the command runs on, and every radio plugged into one of its ports is
// written (read, listed) exactly once, reported in one line and logged.
//
// The program that the user starts runs one process of its own a port (the session engine
// keeps one radio's state), each in a process group of its own so that the terminal's Ctrl+C
// reaches only the program: it decides when the ports stop. A port's process watches its
// port, tells each radio it finds and what became of it in "line ..." lines among its worker
// lines, and stops after the radio in progress when its standard input closes (the program
// asked it to, or is gone).
#include "cli/CliTable.h"

namespace CliLine {

// What line mode adds to the options of a command; false with the reason for a use it does
// not take.
bool CheckOptions(const CliCommands::Options& options, QString& error);

// The line: runs a process a port and reports, logs and sums up; the exit status.
int Run(const CliCommands::Options& options);

// One port's watch, in that port's process: `runOnce` runs the command once for the radio
// found (the options as for one radio: read's file named after it).
int Watch(const CliCommands::Options& options, int (*runOnce)(const CliCommands::Options&));

// The radios finished in this run, on any port, that a port's process leaves alone: the line
// gives them in this environment variable as it starts the process, and each one finished
// later in a line "done" on its standard input; both a JSON array of serial numbers. A
// process started again after its end thus never writes twice the radio still on its cable.
inline constexpr char kFinishedVariable[] = "KM290Q_LINE_FINISHED";
QByteArray FinishedList(const QStringList& serials);
QStringList ParseFinishedList(const QByteArray& list);

// A radio without a serial number (erased), or one already done when --again is given,
// counts as a new radio after an absence of this long: a radio restarting after its write is
// silent for less.
constexpr int kAbsentMs = 4000;

// The file a read of the radio with this serial number saves: "box.dat" gives
// "box-SN0001.dat"; characters a file name should not hold become "_"; no serial number
// gives "box-unknown-<date>-<time>.dat".
QString FileForSerial(const QString& file, const QString& serial);
// The same name, or the first of "box-SN0001-2.dat", "-3" ... that does not exist, created
// empty at once so that no other port takes it; "" with the reason when none could be
// created, so that no file of the user's is ever handed out.
QString ReserveFileForSerial(const QString& file, const QString& serial, QString* reason);

} // namespace CliLine
