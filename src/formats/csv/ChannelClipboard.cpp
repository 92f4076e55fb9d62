#include "formats/csv/ChannelClipboard.h"

#include "core/Codeplug.h"
#include "core/ModFreDataFun.h"
#include "core/ModFunLang.h"
#include "formats/csv/CsvTokenizer.h"

#include <algorithm>

namespace ChannelClipboard {
namespace {

// "These rows have no header row: ..." with the columns their cells were read as.
constexpr long kHeaderlessColumns = 4761;

int IndexOf(int number) {
    return ModFreDataFun::FindChannelIndex(Codeplug::ChannelTable, Codeplug::ChannelCount, Integer(number));
}

} // namespace

QByteArray CopyText(const QList<int>& numbers) {
    ChannelTableArray copied{};
    int count = 0;
    for (int n : numbers)
        if (const int i = IndexOf(n); i >= 0)
            copied[size_t(count++)] = Codeplug::ChannelTable[size_t(i)];
    return ChannelCsv::ExportChannels(copied, count, QLatin1Char('\t'));
}

ChannelCsv::ImportResult PasteText(const QString& text, int fromChannel) {
    // The special channels hold one record each and never a run of rows.
    if (fromChannel > kNormalChannels) {
        ChannelCsv::ImportResult refused;
        refused.FileError = ModFunLang::GetLangText(4150);
        return refused;
    }
    // Rows copied without their header take the export's names, column by column.
    CsvTokenizer::Reader reader(text, CsvTokenizer::FindSeparator(text), 1000, 1000);
    QStringList first;
    while (reader.Next(first) && CsvTokenizer::HoldsNothing(first))
        first.clear();
    const bool named = std::any_of(first.begin(), first.end(), [](const QString& field) {
        return ChannelCsv::ColumnNames().contains(field.trimmed(), Qt::CaseInsensitive);
    });
    ChannelCsv::ImportOptions options(ChannelCsv::ImportMode::Merge, fromChannel);
    if (!named)
        options.Header = ChannelCsv::ColumnNames().mid(0, first.size());
    ChannelCsv::ImportResult result =
        ChannelCsv::ImportChannels(text.toUtf8(), Codeplug::ChannelTable, Codeplug::ChannelCount, options);
    // A refusal of rows without a header would name a cell by a column the user never chose.
    if (!named && !result.Problems.isEmpty())
        result.Problems
            << ModFunLang::GetLangText(kHeaderlessColumns).arg(options.Header.join(QStringLiteral(", ")));
    return result;
}

} // namespace ChannelClipboard
