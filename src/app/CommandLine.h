#pragma once
// The window program's command line: one data file to open at start, --help, --version.
// Qt's own options (-platform, -style ...) are taken by the application before this sees
// the rest.
#include <QString>
#include <QStringList>

namespace CommandLine {

struct Request {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    QString file;  // Run: the data file to open, empty for none
    QString error; // Error: what was wrong, in one line
};

// The arguments after the program's name. --help or --version anywhere (before a "--")
// wins over everything else, so they also work before Qt has taken its own options.
Request Parse(const QStringList& arguments);
QString HelpText();
QString VersionText();

} // namespace CommandLine
