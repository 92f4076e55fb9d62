#include "app/CommandLine.h"

#include "core/ModFunLang.h"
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
        {Kind::File, "FILE.dat", nullptr, 7312, 7308},
        {Kind::Help, "--help", "-h", 0, 7309},
        {Kind::Version, "--version", nullptr, 0, 7310},
        {Kind::EndOfOptions, "--", nullptr, 0, 7311},
    };
    return table;
}

QString OptionName(const OptionInfo& option) {
    const QString name =
        option.shownName ? ModFunLang::GetLangText(option.shownName) : QString::fromUtf8(option.name);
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
                    request.error = ModFunLang::GetLangText(7300).arg(argument);
            } else if (request.error.isEmpty()) {
                request.error = ModFunLang::GetLangText(7301).arg(argument);
            }
        } else {
            files << argument;
        }
    }
    if (request.error.isEmpty() && files.size() > 1)
        request.error = ModFunLang::GetLangText(7302).arg(files.size());
    if (request.error.isEmpty() && files.size() == 1)
        request.error = SystemNames::PathProblem(QFile::encodeName(files.first()));
    if (!request.error.isEmpty())
        request.action = Request::Action::Error;
    else if (!files.isEmpty())
        request.file = files.first();
    return request;
}

QString HelpText() {
    QString text = ModFunLang::GetLangText(7305);
    for (const OptionInfo& o : OptionTable())
        text += QStringLiteral("\n  %1\n      %2").arg(OptionName(o), ModFunLang::GetLangText(o.meaning));
    return text + QLatin1String("\n\n") + ModFunLang::GetLangText(7306);
}

QString ErrorText(const QString& error) {
    return ModFunLang::GetLangText(7307).arg(error);
}

QString VersionText() {
    return QStringLiteral("km290q " KM_VERSION "\n");
}

} // namespace CommandLine
