// Fills the generated sections of the manual pages from the tables the programs use, so that the
// page cannot drift from them. Reads the page (the build has put in the version and the date)
// and writes it with each line `.\" generated: SECTION` replaced by that section.
//
//     make_man_pages PAGE.in PAGE
//
// The texts are the English ones of the source tree's language file.
#include "app/CommandLine.h"
#include "cli/CliCommands.h"
#include "core/ModFunLang.h"
#include "formats/csv/ChannelCsvHelp.h"
#include "formats/text/CodeplugYamlFields.h"
#include "platform/ProgramFolder.h"

#include <QFile>
#include <QMap>
#include <QString>
#include <cstdio>
#include <functional>
#include <utility>

namespace {

// A text as roff prints it: backslashes and dashes kept, no line taken for a request.
QString roff(QString text) {
    text.replace(QLatin1Char('\\'), QStringLiteral("\\e")).replace(QLatin1Char('-'), QStringLiteral("\\-"));
    if (text.startsWith(QLatin1Char('.')) || text.startsWith(QLatin1Char('\'')))
        text.prepend(QStringLiteral("\\&"));
    return text;
}

// A list of terms and their meanings (commands, options, columns, keys): the one shape every
// table of the pages takes. A new table is one call of this with its rows.
using Row = std::pair<QString, QString>;
QString manRows(const QList<Row>& rows) {
    QString text;
    for (const auto& [term, meaning] : rows)
        text += QStringLiteral(".TP\n.B %1\n%2\n").arg(roff(term), roff(meaning));
    return text;
}

QString cliSynopsis() {
    QString text;
    for (const CliCommands::CommandInfo& c : CliCommands::Commands())
        text += QStringLiteral(".B km290q\\-cli\n%1\n.br\n").arg(roff(CliCommands::Synopsis(c)));
    return text + QStringLiteral(".B km290q\\-cli\n.BR \\-\\-help \" | \" \\-\\-version\n");
}

QString cliCommands() {
    QList<Row> rows;
    for (const CliCommands::CommandInfo& c : CliCommands::Commands())
        rows.append({QString::fromUtf8(c.name), ModFunLang::GetLangText(c.summary)});
    return manRows(rows);
}

QString cliOptions() {
    QList<Row> rows;
    for (const CliCommands::OptionInfo& o : CliCommands::OptionTable()) {
        if (!o.meaning)
            continue;
        QStringList takers;
        for (const CliCommands::CommandInfo& c : CliCommands::Commands()) {
            if (o.everyCommand || c.options.contains(QLatin1String(o.name)))
                takers << QString::fromUtf8(c.name);
        }
        const QString term = o.value
                                 ? QStringLiteral("%1 %2").arg(QLatin1String(o.name), QLatin1String(o.value))
                                 : QString::fromUtf8(o.name);
        const QString who =
            o.everyCommand ? QStringLiteral("every command") : takers.join(QStringLiteral(", "));
        rows.append({term, QStringLiteral("%1 (%2)").arg(ModFunLang::GetLangText(o.meaning), who)});
    }
    return manRows(rows);
}

QString appOptions() {
    QList<Row> rows;
    for (const CommandLine::OptionInfo& o : CommandLine::OptionTable())
        rows.append({CommandLine::OptionName(o), ModFunLang::GetLangText(o.meaning)});
    return manRows(rows);
}

QString csvColumns() {
    QList<Row> rows;
    for (const ChannelCsvHelp::Column& c : ChannelCsvHelp::Columns())
        rows.append({QString::fromUtf8(c.name), ModFunLang::GetLangText(c.meaning)});
    return manRows(rows);
}

QString yamlKeys() {
    QList<Row> rows;
    for (const CodeplugYamlFields::KeyRow& k : CodeplugYamlFields::KeyRows())
        rows.append({k.key, QStringLiteral("%1 (%2)").arg(k.meaning, k.values)});
    return manRows(rows);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fputs("usage: make_man_pages PAGE.in PAGE\n", stderr);
        return 2;
    }
    ProgramFolder::setPath(QStringLiteral(KM_SOURCE_DIR));
    const QMap<QString, std::function<QString()>> sections = {
        {QStringLiteral("cli-synopsis"), cliSynopsis}, {QStringLiteral("cli-commands"), cliCommands},
        {QStringLiteral("cli-options"), cliOptions},   {QStringLiteral("app-options"), appOptions},
        {QStringLiteral("csv-columns"), csvColumns},   {QStringLiteral("yaml-keys"), yamlKeys}};
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make_man_pages: %s\n", qPrintable(in.errorString()));
        return 1;
    }
    const QString marker = QStringLiteral(".\\\" generated: ");
    QString page;
    for (const QString& line : QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'))) {
        if (!line.startsWith(marker)) {
            page += line + QLatin1Char('\n');
            continue;
        }
        const QString name = line.mid(marker.size()).trimmed();
        if (!sections.contains(name)) {
            std::fprintf(stderr, "make_man_pages: no section \"%s\"\n", qPrintable(name));
            return 1;
        }
        page += sections[name]();
    }
    page.chop(1);
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(page.toUtf8()) < 0) {
        std::fprintf(stderr, "make_man_pages: %s\n", qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
