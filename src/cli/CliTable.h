#pragma once
// The command table of km290q-cli: each command with its handler, its options and the files
// it reads and writes. The parser, the help, the manual page and the usage checks (the same
// file twice, an existing backup, the same port twice) all read it, so a command or an
// option is added in one place.
#include "formats/text/CodeplugYaml.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace CliCommands {

// What an option's value or a file argument is to the usage checks.
enum class Role {
    Flag,     // an option without a value
    Text,     // a value the checks leave alone (a password)
    Port,     // a serial port; a command that takes it needs it
    Input,    // a file the command reads
    Output,   // a file written once the command has succeeded, through an atomic save
    Backup,   // a file written before the radio is changed; never an existing file
    Log,      // a file that gets rows appended, kept whole; never another file of the command
    Register, // the fleet register: read and updated in place, so never another file of the
              // command; a server address is no file at all
};

// What a file holds, for the checks made before any radio is asked. An input of kind DataFile
// is a codeplug, opened as File > Open opens one (a data file or a codeplug text); an output of
// kind DataFile is always written as a data file, one of kind Text as a codeplug text, and its
// name must not say the other kind. An output of kind Any that saves a codeplug is written as
// its name asks.
enum class FileKind { Any, DataFile, Text };

// Opens an input of kind DataFile as File > Open opens one: its codeplug, or none with the
// reason printed. The commands' own unit sets it as a run is prepared; the handlers of other
// units (the fleet, the printed sheet) open their codeplug through it.
inline std::function<std::optional<CodeplugYaml::Document>(const QString&)> OpenCodeplug;

struct OptionInfo {
    const char* name;  // "--base"
    const char* value; // "FILE.dat"; nullptr for a flag
    Role role;
    FileKind kind;
    long meaning;      // language key; 0: not shown (the program's own options)
    bool everyCommand; // taken by every command (--help, --quiet ...)
};

struct ArgumentInfo {
    const char* name; // "IN.dat"
    Role role;        // Input or Output
    FileKind kind;
    // The input this output may be the same file as ("IN.dat", "--base"): written over it only
    // once the command has succeeded, as the user asked.
    const char* mayReplace;
    // May be left out; only the last arguments of a command are.
    bool optional = false;
};

struct Options;

struct CommandInfo {
    const char* name;
    long summary;                   // language key
    QStringList options;            // the names of the options it takes, besides everyCommand ones
    QList<ArgumentInfo> arguments;  // its file arguments, in order
    int (*handler)(const Options&); // runs it for one port (or none) in this process
    bool buildsImage;               // its input data file must build the image a write sends
    // --port may be left out (check asks a radio only when given one).
    bool portOptional = false;
    bool paints = false; // draws with Qt Gui (off-screen: no display needed)
};

// The arguments as the parser read them.
struct Options {
    QString command;
    QMap<QString, QStringList> given; // an option's values in the order given ("" for a flag)
    QStringList files;

    bool flag(const QString& option) const { return given.contains(option); }
    QString value(const QString& option) const { return given.value(option).value(0); }
    QStringList ports() const { return given.value(QStringLiteral("--port")); }
};

const QList<CommandInfo>& Commands();
const QList<OptionInfo>& OptionTable();
const CommandInfo* FindCommand(const QString& name);
const OptionInfo* FindOption(const QString& name);
// The options a command takes, the everyCommand ones last.
QList<const OptionInfo*> OptionsOf(const CommandInfo& command);

// One file the command reads or writes, as the usage checks see it.
struct FileSlot {
    QString key;  // "OUT.dat" or "--backup"
    QString path; // as the user gave it (or as made for one of several ports)
    Role role;
    FileKind kind;
    const char* mayReplace;
};
QList<FileSlot> FilesOf(const Options& options);

// Reads the arguments (the program's name left out); false with the reason.
bool Parse(const QStringList& arguments, Options& options, QString& error);
// The arguments that Parse reads back into the same options.
QStringList Arguments(const Options& options);
// The options of one of several ports: that port alone, each file the command writes named
// after it.
Options ForPort(const Options& options, const QString& port);

} // namespace CliCommands
