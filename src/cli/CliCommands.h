#pragma once
// The commands of km290q-cli, their options and their help.
#include <QString>
#include <QStringList>
#include <optional>

namespace CliCommands {

struct Options {
    QString command;
    QStringList ports;
    std::optional<QString> password;
    QString base;   // read: the file the read goes into
    QString backup; // write: where the radio's codeplug is saved first
    bool json = false;
    bool quiet = false;
    bool verify = false;
    bool replace = false;
    bool help = false;
    bool worker = false; // one radio of several, run by this program for the others' sake
    QStringList files;
};

// Reads the arguments (the program's name left out); false with the reason.
bool Parse(const QStringList& arguments, Options& options, QString& error);
// The arguments that Parse reads back into the same options.
QStringList Arguments(const Options& options);
// The program's help, or a command's.
QString Usage(const QString& command = QString());

// The whole program: runs the command the arguments name and gives the exit status.
int Run(const QStringList& arguments);
// Runs a parsed command for one port (or none) in this process.
int RunHere(const Options& options);

// The file a command writes for one of several ports: "out.dat" for /dev/ttyUSB0 gives
// "out-ttyUSB0.dat".
QString FileForPort(const QString& file, const QString& device);
// A port's device as its files and lines name it: "ttyUSB0", "pts-3".
QString PortLabel(const QString& device);
// The device of a port given as a device path or as the port name the window program lists
// ("COM101"); "" for a port name that names no port.
QString PortDevice(const QString& port);

} // namespace CliCommands
