#include "app/CommandLine.h"

#include "core/ModMain.h"
#include "core/SystemNames.h"

#include <QFile>

namespace CommandLine {
namespace {

// Qt's own options, which the application takes once it starts: known here so that a wrong
// option is found before the program needs a display. Each may start with one or two dashes.
bool qtOption(const QString& argument, bool& takesValue) {
    static const QStringList withValue = {
        "platform",     "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
        "qwindowicon",  "qwindowtitle",       "session",       "display", "geometry",
        "style",        "stylesheet",         "name",          "title",   "visual",
        "qmljsdebugger"};
    static const QStringList flags = {"reverse", "widgetcount", "nograb", "dograb", "testability"};
    QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    const qsizetype equals = name.indexOf(QLatin1Char('='));
    if (equals >= 0) {
        takesValue = false; // the value is in the argument
        return withValue.contains(name.left(equals));
    }
    takesValue = withValue.contains(name);
    return takesValue || flags.contains(name);
}

} // namespace

Request Parse(const QStringList& arguments) {
    Request request;
    QStringList files;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        bool takesValue = false;
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded &&
                   (argument == QLatin1String("--help") || argument == QLatin1String("-h"))) {
            return {Request::Action::Help, {}, {}};
        } else if (!optionsEnded && argument == QLatin1String("--version")) {
            return {Request::Action::Version, {}, {}};
        } else if (!optionsEnded && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            if (qtOption(argument, takesValue)) {
                if (takesValue)
                    ++i;
            } else if (request.error.isEmpty()) {
                request.error = ModMain::BilingualText("unknown option \"%1\"", "未知选项“%1”").arg(argument);
            }
        } else {
            files << argument;
        }
    }
    if (request.error.isEmpty() && files.size() > 1)
        request.error = ModMain::BilingualText("one data file at a time, not %1",
                                               "一次只能打开一个数据文件，而不是 %1 个")
                            .arg(files.size());
    if (request.error.isEmpty() && files.size() == 1)
        request.error = SystemNames::PathProblem(QFile::encodeName(files.first()));
    if (!request.error.isEmpty())
        request.action = Request::Action::Error;
    else if (!files.isEmpty())
        request.file = files.first();
    return request;
}

QString HelpText() {
    return ModMain::BilingualText(
        "Usage: km290q [FILE.dat]\n"
        "Programming software for the KM290Q UHF hand-held radio: reads the radio's memory through\n"
        "its programming cable, edits the channels and options, keeps them in data files and\n"
        "writes them back to the radio.\n"
        "\n"
        "  FILE.dat     open this data file at start\n"
        "  --help       show this help and exit\n"
        "  --version    show the version and exit\n"
        "\n"
        "Qt's own options (for example -platform or -style) are taken as well.\n",
        "用法：km290q [文件.dat]\n"
        "KM290Q UHF 手持对讲机的写频软件：通过写频线读取对讲机的存储数据，编辑信道和选项，\n"
        "保存为数据文件，并写回对讲机。\n"
        "\n"
        "  文件.dat     启动时打开该数据文件\n"
        "  --help       显示本帮助并退出\n"
        "  --version    显示版本并退出\n"
        "\n"
        "也接受 Qt 自身的选项（例如 -platform 或 -style）。\n");
}

QString ErrorText(const QString& error) {
    return ModMain::BilingualText("km290q: %1\nTry \"km290q --help\".\n",
                                  "km290q：%1\n请参阅“km290q --help”。\n")
        .arg(error);
}

QString VersionText() {
    return QStringLiteral("km290q " KM_VERSION "\n");
}

} // namespace CommandLine
