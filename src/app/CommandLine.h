#pragma once
// The window program's command line: one data file to open at start, --help, --version.
// It is read before the application starts, so that no answer needs a display; Qt's own
// options (-platform, -style ...) are passed over for the application to take.
#include <QList>
#include <QString>
#include <QStringList>

namespace CommandLine {

struct Request {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    QString file;  // Run: the data file to open, empty for none
    QString error; // Error: what was wrong, in one line
};

// The program's own options and its file argument: the parser, the help and the manual page
// read this one table.
struct OptionInfo {
    enum class Kind { File, Help, Version, EndOfOptions };
    Kind kind;
    const char* name;  // "--help"; for the file, its placeholder "FILE.dat"
    const char* alias; // "-h"; nullptr for none
    long shownName;    // language key of the name as the help shows it; 0: the name itself
    long meaning;      // language key
};
const QList<OptionInfo>& OptionTable();
// "-h, --help" in the language of the locale.
QString OptionName(const OptionInfo& option);

// The arguments after the program's name. --help or --version anywhere (before a "--")
// wins over everything else, so they also work before Qt has taken its own options.
Request Parse(const QStringList& arguments);
// In the language of the locale (ModMain::ChooseLanguage first).
QString HelpText();
// An error of Parse as the program prints it.
QString ErrorText(const QString& error);
QString VersionText();

} // namespace CommandLine
