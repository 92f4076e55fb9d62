#pragma once
// The command line's side of the shared engine: terminal output, the messages the engine
// shows (collected, and printed when they explain a failure), a session's progress line,
// and Ctrl+C. No window, no prompt that waits for typing.
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <functional>

class QObject;

namespace CliTerminal {

// Exit statuses of the program.
enum Status : int { Done = 0, Differs = 1, BadUse = 2, LinkFailed = 3 };

// A text in the program's language (Chinese for a Chinese locale, English otherwise).
QString Text(const char* english, const char* chinese);

void Out(const QString& line);    // a line on standard output
void Out(const QJsonValue& json); // indented JSON on standard output
void Err(const QString& line);    // a line on standard error

// How progress shows: a live line on a terminal; machine lines on standard output for the
// program that runs this one for one of several ports; none otherwise or when quiet.
enum class ProgressMode { Auto, Quiet, Worker };
void SetProgressMode(ProgressMode mode);
ProgressMode CurrentProgressMode();
// Progress shows as live lines on a terminal.
bool LiveProgress();
// A progress line's text after the radio's name: " 45%  120/267 blocks  6.1 s".
QString ProgressText(int percent, int blocksDone, int blocksTotal, double seconds);
// The name of the radio on the progress line ("ttyUSB0").
void SetRadioName(const QString& name);

// Makes the engine's messages and session host the command line's: confirmations answer
// OK, a time-out's Retry/Cancel answers Cancel, a password asked for is the one given (or
// none), progress goes to the progress line. Installs the Ctrl+C handler.
void Install();
// The messages the engine has shown since the last call, and forgets them.
QStringList TakeMessages();
// Prints them on standard error.
void PrintMessages();

// Runs one session started by the engine to its end; true when it ended as a success.
// `start` begins it (ModCommFun::StartRead and the like); false when it did not start.
bool RunSession(void (*start)(QObject*));
// The radio asked for a password other than the one given during the last session.
bool PasswordRefused();
// Ctrl+C ended the last session (or came outside one).
bool Interrupted();
// Runs at Ctrl+C besides (the program that runs one process a radio passes it on).
void OnInterrupt(std::function<void()> action);

} // namespace CliTerminal
