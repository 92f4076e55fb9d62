/*
 * Turns the port names a user gives into devices, and into the labels and file names used when one
 * command runs on several ports. PortDevice maps a COM number through the serial port list, and
 * FileForPort puts PortLabel's label into a file name before its suffix.
 */
#include "cli/CliPortNames.h"

#include "platform/SerialPortList.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace CliCommands {

// Case-insensitive, so "com5" gives 5; "COM0" gives 0, the same as a device path.
int ComNumber(const QString& port) {
    static const QRegularExpression comName(QStringLiteral("^COM(\\d+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = comName.match(port);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// "/dev/pts/3" loses "/dev/" and its slash becomes a dash: "pts-3".
QString PortLabel(const QString& device) {
    QString label = device;
    if (label.startsWith(QLatin1String("/dev/")))
        label.remove(0, 5);
    return label.replace(QLatin1Char('/'), QLatin1Char('-'));
}

QString FileForPort(const QString& file, const QString& device) {
    const QFileInfo info(file);
    // A name whose only dot starts it (".hidden") is a name, not a suffix.
    const bool whole = info.completeBaseName().isEmpty();
    const QString suffix = whole || info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString base = whole ? info.fileName() : info.completeBaseName();
    const QString name = base + QLatin1Char('-') + PortLabel(device) + suffix;
    // A name given without a directory stays without one, while "./out.dat" keeps its "./".
    return info.path() == QLatin1String(".") && !file.startsWith(QLatin1String("./"))
               ? name
               : info.path() + QLatin1Char('/') + name;
}

// Anything not of the form COMn is returned as given.
QString PortDevice(const QString& port) {
    if (const int number = ComNumber(port))
        return SerialPortList::devicePath(number);
    return port;
}

} // namespace CliCommands
