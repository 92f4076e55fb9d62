#include "app/CommandLine.h"

#include "core/ModMain.h"
#include "core/SystemNames.h"

#include <QFile>

namespace CommandLine {
namespace {

// Qt's own options, which the application takes once it starts: known here so that a wrong
// option is found before the program needs a display. Each may start with one or two dashes.
// Most take the next argument as their value; Qt reads "=" only in the few below, so that
// "-platform=offscreen" is no option of Qt's, and "-platform" last takes no value at all.
bool qtOption(const QString& argument, bool& takesValue) {
    static const QStringList withValue = {
        "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
        "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
        "style",       "stylesheet",         "name",          "title",   "visual"};
    static const QStringList withEquals = {"style", "stylesheet", "qmljsdebugger"};
    static const QStringList flags = {"reverse", "widgetcount", "nograb", "dograb", "testability"};
    QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    const qsizetype equals = name.indexOf(QLatin1Char('='));
    if (equals >= 0) {
        takesValue = false; // the value is in the argument
        return withEquals.contains(name.left(equals));
    }
    takesValue = withValue.contains(name);
    return takesValue || flags.contains(name);
}

} // namespace

const QList<OptionInfo>& OptionTable() {
    using Kind = OptionInfo::Kind;
    static const QList<OptionInfo> table = {
        {Kind::File, "FILE.dat", nullptr, "文件.dat",
         "Open this data file or codeplug text at start, as File > Open does; a missing or damaged file "
         "gets File > Open's message, and the program starts without it.",
         "启动时打开该数据文件或写频数据文本，与“文件 > 打开”相同；文件不存在或已损坏时给出与“文件 > "
         "打开”相同的消息，程序在不打开它的情况下启动。"},
        {Kind::Help, "--help", "-h", nullptr, "Show this help and exit.", "显示本帮助并退出。"},
        {Kind::Version, "--version", nullptr, nullptr, "Show the version and exit.", "显示版本并退出。"},
        {Kind::EndOfOptions, "--", nullptr, nullptr,
         "Take what follows as a file name, even when it starts with \"-\".",
         "其后的参数都作为文件名，即使以“-”开头。"},
    };
    return table;
}

QString OptionName(const OptionInfo& option) {
    const QString name = option.nameChinese ? ModMain::BilingualText(option.name, option.nameChinese)
                                            : QString::fromUtf8(option.name);
    return option.alias ? QString::fromUtf8(option.alias) + QStringLiteral(", ") + name : name;
}

Request Parse(const QStringList& arguments) {
    using Kind = OptionInfo::Kind;
    // The option an argument names, if it is one of the program's own.
    const auto own = [](const QString& argument) -> const OptionInfo* {
        for (const OptionInfo& o : OptionTable()) {
            if (o.kind != Kind::File &&
                (argument == QLatin1String(o.name) || (o.alias && argument == QLatin1String(o.alias))))
                return &o;
        }
        return nullptr;
    };
    Request request;
    QStringList files;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        bool takesValue = false;
        const OptionInfo* option = optionsEnded ? nullptr : own(argument);
        if (option && option->kind == Kind::EndOfOptions) {
            optionsEnded = true;
        } else if (option && option->kind == Kind::Help) {
            return {Request::Action::Help, {}, {}};
        } else if (option && option->kind == Kind::Version) {
            return {Request::Action::Version, {}, {}};
        } else if (!optionsEnded && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            if (qtOption(argument, takesValue)) {
                if (takesValue && ++i == arguments.size() && request.error.isEmpty())
                    request.error =
                        ModMain::BilingualText("the option \"%1\" needs a value", "选项“%1”需要一个值")
                            .arg(argument);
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
    QString text = ModMain::BilingualText(
        "Usage: km290q [FILE.dat | FILE.yaml]\n"
        "Programming software for the KM290Q UHF hand-held radio: reads the radio's memory through\n"
        "its programming cable, edits the channels and options, keeps them in data files (.dat) or\n"
        "codeplug texts (.yaml, .yml) and writes them back to the radio.\n",
        "用法：km290q [文件.dat | 文件.yaml]\n"
        "KM290Q UHF 手持对讲机的写频软件：通过写频线读取对讲机的存储数据，编辑信道和选项，\n"
        "保存为数据文件（.dat）或写频数据文本（.yaml、.yml），并写回对讲机。\n");
    for (const OptionInfo& o : OptionTable())
        text += QStringLiteral("\n  %1\n      %2")
                    .arg(OptionName(o), ModMain::BilingualText(o.meaning, o.meaningChinese));
    return text + QLatin1String("\n\n") +
           ModMain::BilingualText("Qt's own options (for example -platform or -style) are taken as well.\n",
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
