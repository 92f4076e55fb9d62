#pragma once
// Runs the command-line program as a user's script runs it: its own process, no display in
// the environment, the locale given, while this process's simulated radios answer it.
#include <QByteArrayList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

struct CliResult {
    int status = -1; // -1: it crashed or hung
    QString out;
    QString err;
};

QString CliProgram();
QProcessEnvironment CliEnvironment(const QString& lang = QStringLiteral("C.UTF-8"));
// Runs it to its end; `whileRunning` runs once it has started. One that runs on past the
// hang limit is killed. With `signalsBlocked` it starts with Ctrl+C and SIGTERM blocked, so
// that one sent at once waits for the program to take it.
CliResult RunCli(const QStringList& arguments, const std::function<void(QProcess&)>& whileRunning = {},
                 const QString& lang = QStringLiteral("C.UTF-8"), bool signalsBlocked = false);
// Runs it with arguments given as the system's bytes (names that are not UTF-8, which Qt's
// text cannot carry), from `folder` (none: from here).
CliResult RunCliWithBytes(const QByteArrayList& arguments, const QByteArray& folder = QByteArray());

// A file's bytes; none when it cannot be read.
QByteArray FileBytes(const QString& path);
// Writes a file whole; a failure fails the running test.
void WriteBytes(const QString& path, const QByteArray& bytes);
