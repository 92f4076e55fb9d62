/*
 * Runs the print, chart and sha256 commands on the codeplug named by the first file argument. Each
 * command checks its options first, opens the codeplug through CliCommands::OpenCodeplug, and then
 * hands it to the sheet or chart writer or prints the hash. Print and Chart return BadUse for a
 * refused option or a failed write, and InterruptStatus when Ctrl+C came while the codeplug was
 * opened.
 */
#include "cli/CliReport.h"

#include "cli/CliTable.h"
#include "cli/CliTerminal.h"
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "report/BandChart.h"
#include "report/ProgrammingSheet.h"

using namespace CliTerminal;
using ModFunLang::GetLangText;

namespace CliReport {
namespace {

// The value of a choice option; the default when not given, none (said) for another value.
std::optional<int> Choice(const CliCommands::Options& options, const QString& option,
                          const QStringList& values, int byDefault) {
    // When the option is not given, the default index is returned unchecked. A given value is
    // matched lowercased, so "--page Letter" gives 1, and an unknown one is reported with the
    // allowed values.
    if (!options.flag(option))
        return byDefault;
    const QString given = options.value(option);
    const qsizetype index = values.indexOf(given.toLower());
    if (index >= 0)
        return int(index);
    Err(GetLangText(7754).arg(given, option, values.join(QStringLiteral(", "))));
    return std::nullopt;
}

} // namespace

int Print(const CliCommands::Options& options) {
    ProgrammingSheet::Sheet sheet;
    // The default page follows ProgrammingSheet::DefaultPage: Letter gives index 1, anything else
    // gives A4's index 0.
    const std::optional<int> page =
        Choice(options, QStringLiteral("--page"), {QStringLiteral("a4"), QStringLiteral("letter")},
               ProgrammingSheet::DefaultPage() == QPageSize::Letter ? 1 : 0);
    // LanguageIndex 2 defaults to "zh". The index plus one, used at UseLanguage below, gives the
    // language number: "en" is 1, "zh" is 2.
    const std::optional<int> language =
        Choice(options, QStringLiteral("--lang"), {QStringLiteral("en"), QStringLiteral("zh")},
               ModMain::LanguageIndex == 2 ? 1 : 0);
    if (!page || !language)
        return BadUse;
    sheet.page = *page == 1 ? QPageSize::Letter : QPageSize::A4;
    if (options.flag(QStringLiteral("--items"))) {
        QString unknown;
        const auto items = ProgrammingSheet::ParseItems(options.value(QStringLiteral("--items")), &unknown);
        if (!items) {
            Err(GetLangText(7753).arg(unknown, ProgrammingSheet::ItemNames()));
            return BadUse;
        }
        sheet.items = *items;
    } else {
        // Without --items, the sheet lists every item ProgrammingSheet::Items gives, in that
        // order.
        for (const ProgrammingSheet::ItemInfo& info : ProgrammingSheet::Items())
            sheet.items << info.item;
    }
    if (!CliCommands::OpenCodeplug(options.files[0]))
        return BadUse;
    if (Interrupted())
        return InterruptStatus();
    ModFunLang::UseLanguage(*language + 1);
    sheet.fileName = options.files[0];
    QString error;
    if (ProgrammingSheet::WritePdf(options.files[1], sheet, &error))
        return Done;
    Err(error);
    return BadUse;
}

int Chart(const CliCommands::Options& options) {
    int width = 1200;
    if (options.flag(QStringLiteral("--width"))) {
        bool number = false;
        width = options.value(QStringLiteral("--width")).toInt(&number);
        // toInt fails on "12px", so such a value is refused just like a width outside 200-10000.
        if (!number || width < 200 || width > 10000) {
            Err(GetLangText(7754).arg(options.value(QStringLiteral("--width")), QStringLiteral("--width"),
                                      QStringLiteral("200-10000")));
            return BadUse;
        }
    }
    const QString out = options.files[1];
    // Only a name ending in .svg or .png, in any case, passes: "chart.PNG" is taken and
    // "chart.jpg" is refused.
    if (!out.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive) &&
        !out.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        Err(GetLangText(7755).arg(out));
        return BadUse;
    }
    if (!CliCommands::OpenCodeplug(options.files[0]))
        return BadUse;
    if (Interrupted())
        return InterruptStatus();
    QString error;
    if (BandChart::WritePicture(out, width, &error))
        return Done;
    Err(error);
    return BadUse;
}

int Sha256(const CliCommands::Options& options) {
    if (!CliCommands::OpenCodeplug(options.files[0]))
        return BadUse;
    // The hash, two spaces, then the file name: the line format sha256sum prints.
    Out(ProgrammingSheet::CodeplugSha256() + QStringLiteral("  ") + options.files[0]);
    return Done;
}

} // namespace CliReport
