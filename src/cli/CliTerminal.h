#pragma once
// The command line's side of the shared engine: terminal output, the messages the engine
// shows (collected, and printed when they explain a failure), a session's progress line,
// Ctrl+C, SIGTERM and SIGHUP, and the lines one radio's process sends the program that runs it.
// No window; the one prompt that waits for typing is a radio's password none gave (CliPassword).
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <functional>

class QObject;

namespace CliTerminal {

// Exit statuses of the program; an interrupted run ends with 128 + the signal's number
// (130 for Ctrl+C, 143 for SIGTERM, 129 for SIGHUP), as the shell reports a program the signal ended.
enum Status : int { Done = 0, Differs = 1, BadUse = 2, LinkFailed = 3 };

// The refusal of a radio that names another model than the KM290Q.
QString OtherModelText(const QString& model);

void Out(const QString& line);    // a line on standard output
void Out(const QJsonValue& json); // indented JSON on standard output
void Err(const QString& line);    // a line on standard error

// How progress shows: a live line on a terminal; machine lines on standard output for the
// program that runs this one for one of several ports; none otherwise or when quiet.
enum class ProgressMode { Auto, Quiet, Worker };
void SetProgressMode(ProgressMode mode);
// Progress shows as live lines on a terminal.
bool LiveProgress();
// What a session does, named on its progress line.
enum class Phase { Read, Backup, Write, Verify, Info };
QString PhaseText(Phase phase);
// A progress line's text after the radio's name: "writing   45%  120/267 blocks  6.1 s".
QString ProgressText(Phase phase, int percent, int blocksDone, int blocksTotal, double seconds);
// The name of the radio on the progress line ("ttyUSB0").
void SetRadioName(const QString& name);

// Makes the engine's messages and session host the command line's: confirmations answer
// OK, a time-out's Retry/Cancel answers Cancel, a password asked for is the one given (or
// none), progress goes to the progress line. Installs the handler of Ctrl+C, SIGTERM and
// SIGHUP.
void Install();
// The messages the engine has shown since the last call, and forgets them.
QStringList TakeMessages();
// Prints them on standard error.
void PrintMessages();

// Runs one session started by the engine to its end; true when it ended as a success.
// `start` begins it (ModCommFun::StartRead and the like); false when it did not start.
// No session starts once the run is interrupted or the program that ran this one is gone.
bool RunSession(void (*start)(QObject*), Phase phase);
// The radio asked for a password other than the one given during the last session.
bool PasswordRefused();
// Whether a radio that asks for a password none gave asks the user on the terminal.
void SetPasswordPrompt(bool ask);
// Ctrl+C, SIGTERM or SIGHUP has come.
bool Interrupted();
// The exit status of an interrupted run: 128 + the signal's number.
int InterruptStatus();
// Runs at Ctrl+C, SIGTERM or SIGHUP besides (the program that runs one process a radio passes it on).
void OnInterrupt(std::function<void()> action);

// In line mode, what is asked before each pass over a radio (backup, write, verify, read): ""
// when the radio on the cable is still the one the pass is for, else why the pass does not
// start. None outside line mode.
void SetPassCheck(std::function<QString(Phase)> check);
// What the pass check says of a pass about to start; "" when there is none.
QString PassCheck(Phase phase);
// What to do after a write that stopped part way; `backup` names what the radio held.
QString PartWrittenText(const QString& backup);

// One radio's process of several: the program that runs it is gone (killed), so its lines
// go to standard error, named after the radio.
bool Orphaned();

// The lines one radio's process sends on its standard output, read by the program that runs
// it: what the command prints, its messages, its progress, and a sign of life.
namespace WorkerLine {
enum class Kind { Out, Err, Progress, Alive, Other };
struct Line {
    Kind kind = Kind::Other;
    QString text;    // Out, Err
    Phase phase{};   // Progress
    int percent = 0; // Progress
    int done = 0;
    int total = 0;
    double seconds = 0;
};
Line Parse(const QByteArray& line);
// How often a radio's process says it is alive, in milliseconds.
constexpr int kAliveMs = 500;
// A radio's process that says nothing for this long is stopped or hung: its session would
// have ended on its own time-outs long before.
constexpr int kSilentMs = 8000;
// What is said of a radio's process ended for its silence.
QString SilentText();
} // namespace WorkerLine

} // namespace CliTerminal
