#include "app/CommandLine.h"

namespace CommandLine {

Request Parse(const QStringList& arguments) {
    Request request;
    QStringList files;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded &&
                   (argument == QLatin1String("--help") || argument == QLatin1String("-h"))) {
            return {Request::Action::Help, {}, {}};
        } else if (!optionsEnded && argument == QLatin1String("--version")) {
            return {Request::Action::Version, {}, {}};
        } else if (!optionsEnded && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            if (request.error.isEmpty())
                request.error = QStringLiteral("unknown option \"%1\"").arg(argument);
        } else {
            files << argument;
        }
    }
    if (request.error.isEmpty() && files.size() > 1)
        request.error = QStringLiteral("one data file at a time, not %1").arg(files.size());
    if (!request.error.isEmpty())
        request.action = Request::Action::Error;
    else if (!files.isEmpty())
        request.file = files.first();
    return request;
}

QString HelpText() {
    return QStringLiteral(
        "Usage: km290q [FILE.dat]\n"
        "Programming software for the KM290Q UHF hand-held radio: reads the radio's memory through\n"
        "its programming cable, edits the channels and options, keeps them in data files and\n"
        "writes them back to the radio.\n"
        "\n"
        "  FILE.dat     open this data file at start\n"
        "  --help       show this help and exit\n"
        "  --version    show the version and exit\n"
        "\n"
        "Qt's own options (for example -platform or -style) are taken as well.\n");
}

QString VersionText() {
    return QStringLiteral("km290q " KM_VERSION "\n");
}

} // namespace CommandLine
