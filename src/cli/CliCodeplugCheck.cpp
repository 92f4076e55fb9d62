/*
 * Decides whether a write may start when `--check` is given. The first file is opened as a
 * codeplug and checked. With `--fleet`, each table row that applies cleanly is put onto that
 * codeplug and checked again, and only findings the base does not already have are kept, each
 * labelled with its row. Errors and warnings are then counted over every finding, and any of
 * either blocks the write unless `--force` is given. The lines go to standard error unless
 * `--quiet` is set, and they are always printed when the write is refused.
 */
#include "cli/CliCodeplugCheck.h"

#include "check/CodeplugCheck.h"
#include "cli/CliCommands.h"
#include "cli/CliTerminal.h"
#include "core/ModFunLang.h"
#include "fleet/FleetTable.h"

#include <QSet>

using namespace CliTerminal;

namespace CliCodeplugCheck {

bool WriteAllowed(const CliCommands::Options& options) {
    if (!options.flag(QStringLiteral("--check")))
        return true;
    const QString input = options.files.value(0);
    const std::optional<CodeplugYaml::Document> base = CliCommands::OpenCodeplug(input);
    if (!base)
        return false;
    const bool quiet = options.flag(QStringLiteral("--quiet"));
    const bool force = options.flag(QStringLiteral("--force"));
    QStringList lines;
    QList<CodeplugCheck::Finding> found = CodeplugCheck::Check(*base);
    // Findings are compared by their printed line, so a row's finding worded exactly like one of
    // the base's counts as the base's own and is not repeated per row.
    QSet<QString> ofBase;
    for (const CodeplugCheck::Finding& f : found) {
        ofBase.insert(CodeplugCheck::Line(f));
        lines << input + QStringLiteral(": ") + CodeplugCheck::Line(f);
    }
    // Each radio of a fleet gets the base with its row: what a row adds to the base's findings
    // is named by its row. A table that cannot be read is refused by the line with its reasons.
    if (const QString table = options.value(QStringLiteral("--fleet")); !table.isEmpty()) {
        const FleetTable::ReadResult read = FleetTable::ReadFile(table, *base);
        if (read.Accepted()) {
            const FleetTable::Applier applier(*base);
            for (const FleetTable::Row& row : read.Result.Rows) {
                const CodeplugYaml::ReadResult made = applier.Apply(row.Cells);
                // A row that the applier does not accept adds no findings here and does not stop
                // the other rows.
                if (!made.Accepted())
                    continue;
                for (const CodeplugCheck::Finding& f : CodeplugCheck::Check(made.Result)) {
                    if (ofBase.contains(CodeplugCheck::Line(f)))
                        continue;
                    found << f;
                    lines << ModFunLang::GetLangText(7702).arg(table).arg(row.Number) + QStringLiteral(": ") +
                                 CodeplugCheck::Line(f);
                }
                // Checked after each row, so Ctrl+C during a long table stops between rows and the
                // write does not start.
                if (Interrupted())
                    return false;
            }
        }
    }
    int errors = 0, warnings = 0;
    for (const CodeplugCheck::Finding& f : found) {
        errors += f.Level == CodeplugCheck::Severity::Error;
        warnings += f.Level == CodeplugCheck::Severity::Warning;
    }
    // For example, 0 errors and 2 warnings without `--force` refuses, and the closing line is
    // given 0 and 2; with `--force` the same findings only print unless `--quiet`.
    const bool refused = (errors > 0 || warnings > 0) && !force;
    if (!quiet || refused) {
        for (const QString& line : lines)
            Err(line);
    }
    if (refused)
        Err(ModFunLang::GetLangText(7701).arg(errors).arg(warnings));
    return !refused;
}

} // namespace CliCodeplugCheck
