/*
 * Writes and reads the channel list as delimited text. Export sorts the used records by channel
 * number and writes a header of ColumnNames, then one row per channel through ExportCells. Import
 * decodes the bytes, guesses the separator and maps header names to known columns. It then reads
 * each row against the current table through ReadRow and builds a new table from the rows taken. A
 * result with problems gives back the caller's table with empty change lists. StoreInCodeplug is
 * the only step here that writes Codeplug's table.
 */
#include "formats/csv/ChannelCsv.h"

#include "core/ChannelRules.h"
#include "core/ModFreDataFun.h"
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "core/ModPubFun.h"
#include "core/ModShowFreFun.h"
#include "core/Mod_Show_Item.h"
#include "core/RecordCodec.h"
#include "formats/csv/ChannelCsvRows.h"
#include "formats/csv/CsvTokenizer.h"
#include "platform/SafeFile.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace ChannelCsv {
namespace {

// "%1 name(s) kept as the Record cell holds them ...".
constexpr long kNamesKeptText = 4764;

// Cells of whitespace count as empty, so a row of separators only, such as ",,,", is skipped
// without a problem.
bool RowBlank(const QStringList& row) {
    return std::all_of(row.begin(), row.end(), [](const QString& f) { return f.trimmed().isEmpty(); });
}

QString NotAListMessage(const QString& reason) {
    return ModFunLang::GetLangText(7000) + QStringLiteral("\n") + reason;
}

} // namespace

// Built once, on first call, from ChannelCsvHelp::Columns in their order. The same order gives the
// export's header.
const QStringList& ColumnNames() {
    static const QStringList names = [] {
        QStringList n;
        for (const ChannelCsvHelp::Column& column : ChannelCsvHelp::Columns())
            n << QLatin1String(column.name);
        return n;
    }();
    return names;
}

// Only UsedChannelSlots(count) records are written. stable_sort keeps table order among records
// with equal numbers.
QByteArray ExportChannels(const ChannelTableArray& table, int count, QChar separator) {
    std::vector<const ChannelRecord*> records;
    for (int i = 0; i < UsedChannelSlots(count); ++i)
        records.push_back(&table[i]);
    std::stable_sort(records.begin(), records.end(), [](const ChannelRecord* a, const ChannelRecord* b) {
        return a->ChannelNo < b->ChannelNo;
    });
    QString out;
    out.reserve(int(records.size() + 1) * 600);
    CsvTokenizer::AppendRecord(out, ColumnNames(), separator);
    QStringList fields;
    for (const ChannelRecord* r : records) {
        const Cells cells = ExportCells(*r);
        fields.clear();
        for (const QString& c : cells)
            fields << c;
        CsvTokenizer::AppendRecord(out, fields, separator);
    }
    return out.toUtf8();
}

// message is set only on failure and only when given; a success leaves it as it was.
bool ExportChannelsToFile(const QString& path, const ChannelTableArray& table, int count, QString* message) {
    QString reason;
    if (SafeFile::write(path, ExportChannels(table, count), &reason))
        return true;
    if (message)
        *message = ModPreFile::FileWriteErrorMessage(path, reason);
    return false;
}

namespace {

// Lists past these are no channel lists (a few hundred rows of some thirty columns); they are
// refused before they cost time or memory.
constexpr qint64 kLargestFile = 4 * 1024 * 1024;
constexpr int kMostRows = 10000;
constexpr int kMostColumns = 200;
// Problems and warnings listed; the rest are counted.
constexpr int kMostListed = 100;

QString DamagedMessage(const QString& reason) {
    return ModFunLang::GetLangText(7001) + QStringLiteral("\n") + reason;
}

QString TooLargeMessage() {
    // The limit is shown in MiB: 4 * 1024 * 1024 / (1024 * 1024) gives 4.
    return NotAListMessage(ModFunLang::GetLangText(7002).arg(kLargestFile / (1024 * 1024)));
}

// Lines added to a list while it is short; the others only counted, for "and N more".
class CappedLines {
public:
    // Holds a reference to the caller's list, so that list must outlive this object. Lines already
    // in the list count toward the cap.
    explicit CappedLines(QStringList& lines) : lines_(lines) {}
    void Add(const QString& line) {
        Add([&] { return line; });
    }
    // The line is made only while it is listed: past the first ones, a file of many bad rows
    // costs a count, not a text each.
    template <typename Make> void Add(Make make) {
        if (lines_.size() < kMostListed)
            lines_ << make();
        else
            ++more_;
    }
    // Call once, after the last Add. With 130 problems, 100 are listed and this line adds "and 30
    // more".
    void Finish(const QString& andMore) {
        if (more_ > 0)
            lines_ << andMore.arg(more_);
    }

private:
    QStringList& lines_;
    int more_ = 0;
};

// The header as it was split, for a message about it.
QString HeaderRead(const QStringList& header, QChar separator) {
    QStringList shown;
    for (const QString& cell : header)
        shown << QLatin1Char('"') + ModShowFreFun::EscapeControls(cell) + QLatin1Char('"');
    return ModFunLang::GetLangText(7003).arg(CsvTokenizer::SeparatorName(separator),
                                             shown.join(QLatin1Char(' ')));
}

} // namespace

ImportResult ImportChannels(QByteArrayView csv, const ChannelTableArray& table, int count,
                            const ImportOptions& options) {
    ImportResult result;
    // The size is checked on the raw bytes, before any decoding costs time.
    if (csv.size() > kLargestFile) {
        result.FileError = TooLargeMessage();
        return result;
    }
    CsvTokenizer::TextEncoding encoding;
    const std::optional<QString> text = CsvTokenizer::DecodeText(csv, encoding);
    if (!text) {
        result.FileError = NotAListMessage(ModFunLang::GetLangText(5601));
        return result;
    }
    QStringList problems;
    QStringList warnings;
    CappedLines problemLines(result.Problems);
    CappedLines warningLines(result.Warnings);
    // Encoding warnings go in first, so they lead the warning list.
    if (encoding == CsvTokenizer::TextEncoding::Gb18030)
        warningLines.Add(ModFunLang::GetLangText(7005));
    else if (encoding == CsvTokenizer::TextEncoding::Windows1252)
        warningLines.Add(ModFunLang::GetLangText(5700));

    const QChar separator = CsvTokenizer::FindSeparator(*text);
    CsvTokenizer::Reader reader(*text, separator, kMostRows, kMostColumns);
    // When the caller names the columns, the loop below is skipped and the file's first row is
    // read as data.
    QStringList fields = options.Header;
    // The header is the first row that holds anything, unless the caller names the columns.
    while (options.Header.isEmpty() && reader.Next(fields) && CsvTokenizer::HoldsNothing(fields)) {
    }
    // A fault found while reading the header refuses the file before any column is judged.
    if (reader.Fault()) {
        result.FileError = DamagedMessage(CsvTokenizer::FaultText(*reader.Fault()));
        return result;
    }
    if (fields.isEmpty() || CsvTokenizer::HoldsNothing(fields)) {
        result.FileError = NotAListMessage(ModFunLang::GetLangText(7006));
        return result;
    }
    const QStringList header = fields;

    // columnAt maps each known column to its cell index, with -1 for a column the header lacks.
    std::array<int, ColumnCount> columnAt;
    columnAt.fill(-1);
    QStringList ignored;
    // A row must have a cell for each column up to the header's last name.
    int headerCells = 0;
    for (int i = 0; i < header.size(); ++i) {
        const QString name = header[i].trimmed();
        if (!name.isEmpty())
            headerCells = i + 1;
        // Names are matched case-insensitively after trimming. The first cell with a name wins,
        // and a repeat only warns.
        int known = -1;
        for (int k = 0; k < ColumnCount && known < 0; ++k)
            if (name.compare(QLatin1String(ColumnName(k)), Qt::CaseInsensitive) == 0)
                known = k;
        if (known < 0) {
            if (!name.isEmpty())
                ignored << ModShowFreFun::EscapeControls(name);
        } else if (columnAt[known] < 0) {
            columnAt[known] = i;
        } else {
            warningLines.Add(ModFunLang::GetLangText(7007).arg(QLatin1String(ColumnName(known))));
        }
    }
    // A header naming no known column is refused, with the expected names up to Comment and the
    // header as it was split.
    if (std::all_of(columnAt.begin(), columnAt.end(), [](int at) { return at < 0; })) {
        result.FileError = NotAListMessage(
            ModFunLang::GetLangText(7008).arg(ColumnNames().mid(0, Comment).join(QStringLiteral(", "))) +
            QStringLiteral("\n") + HeaderRead(header, separator));
        return result;
    }
    // With FromChannel set, rows go to consecutive channels from that number, so the Location
    // column is neither required nor read.
    const bool placed = options.FromChannel > 0;
    if (columnAt[Location] < 0 && !placed) {
        result.FileError = NotAListMessage(ModFunLang::GetLangText(7009));
        return result;
    }
    if (!ignored.isEmpty())
        warningLines.Add(ModFunLang::GetLangText(7010).arg(ignored.join(QStringLiteral(", "))));

    std::array<bool, ColumnCount> present{};
    for (int c = 0; c < ColumnCount; ++c)
        present[c] = columnAt[c] >= 0;
    if (placed)
        present[Location] = false;

    // The rows, read against the channels as they are.
    std::map<int, ChannelRecord> wanted;
    // wanted is keyed by channel number, so new channels are appended in ascending order. rowOf
    // maps a channel to the first spreadsheet row that named it.
    std::map<int, int> rowOf;
    int namesKept = 0; // from Record cells, their Name cells rewritten by a spreadsheet
    int nextPlace = options.FromChannel;
    while (reader.Next(fields)) {
        if (RowBlank(fields))
            continue;
        const int rowNumber = reader.Row();
        // A row whose cells do not line up with the header; the reason says which way.
        const auto cellCountProblem = [&](const QString& reason) {
            problemLines.Add([&] {
                return ModFunLang::GetLangText(7011)
                    .arg(rowNumber)
                    .arg(fields.size())
                    .arg(headerCells)
                    .arg(reason);
            });
        };
        // A row shorter than headerCells is refused, and so is a row with text in a cell past
        // headerCells; extra cells that are blank are allowed.
        if (fields.size() < headerCells) {
            cellCountProblem(ModFunLang::GetLangText(7026));
            continue;
        }
        if (std::any_of(fields.begin() + headerCells, fields.end(),
                        [](const QString& f) { return !f.trimmed().isEmpty(); })) {
            cellCountProblem(ModFunLang::GetLangText(7027));
            continue;
        }
        Cells cells;
        for (int c = 0; c < ColumnCount; ++c)
            if (present[c])
                cells[c] = NumberColumn(c) ? WithDecimalPoint(fields[columnAt[c]]) : fields[columnAt[c]];
        int no = -1;
        if (placed) {
            // nextPlace stops at kNormalChannels. Every row after that gets -1 and a problem, and
            // takes no channel.
            no = nextPlace <= kNormalChannels ? nextPlace++ : -1;
            cells[Location] = QString::number(no);
            if (no < 0) {
                problemLines.Add(
                    [&] { return ModFunLang::GetLangText(7012).arg(rowNumber).arg(kNormalChannels); });
                continue;
            }
        } else {
            no = LocationNumber(cells[Location]);
        }
        // A hint is added when the cell is "0".
        if (no < 0) {
            problemLines.Add([&] {
                return RowText().arg(QString::number(rowNumber), QStringLiteral("Location"),
                                     ModShowFreFun::EscapeControls(cells[Location]),
                                     ModFunLang::GetLangText(7013) +
                                         (cells[Location].trimmed() == QLatin1String("0")
                                              ? ModFunLang::GetLangText(7014)
                                              : QString()));
            });
            continue;
        }
        // A second row for a channel is refused, naming the channel and the first row's number.
        if (rowOf.count(no)) {
            problemLines.Add([&] {
                return RowText().arg(
                    QString::number(rowNumber), QStringLiteral("Location"),
                    ModShowFreFun::EscapeControls(cells[Location]),
                    ModFunLang::GetLangText(7015).arg(ModShowFreFun::GetChannelLabel(no)).arg(rowOf[no]));
            });
            continue;
        }
        // The channel is claimed before its cells are judged. A refused row still blocks later
        // duplicates, and in Replace mode it keeps its channel from being cleared.
        rowOf[no] = rowNumber;
        bool damaged = false;
        std::optional<ChannelRecord> stored;
        if (present[Record])
            stored = StoredRecord(cells[Record], damaged);
        // A Record cell that cannot be decoded is shown shortened to its first 37 characters.
        if (damaged) {
            problemLines.Add([&] {
                return RowText().arg(QString::number(rowNumber), QStringLiteral("Record"),
                                     ModShowFreFun::EscapeControls(cells[Record].left(37)) +
                                         (cells[Record].size() > 40 ? QStringLiteral("...") : QString()),
                                     ModFunLang::GetLangText(7016));
            });
            continue;
        }
        // A decoded Record takes this row's channel number, so a record copied from another
        // channel lands here.
        if (stored)
            stored->ChannelNo = Integer(no);
        // held is the current record, or a default one for a new channel; at >= 0 tells ReadRow
        // whether the channel exists.
        const int at = ModFreDataFun::FindChannelIndex(table, count, Integer(no));
        const ChannelRecord held = at >= 0 ? table[at] : ModFreDataFun::MakeDefaultChannelRecord(Integer(no));
        problems.clear();
        warnings.clear();
        bool nameKept = false;
        // A row adds to wanted only when ReadRow returns a record. Its problems and warnings still
        // pass through the caps.
        if (auto record = ReadRow(rowNumber, cells, present, held, at >= 0, stored, table, count, problems,
                                  warnings, nameKept))
            wanted[no] = *record;
        namesKept += nameKept ? 1 : 0;
        for (const QString& p : problems)
            problemLines.Add(p);
        for (const QString& w : warnings)
            warningLines.Add(w);
    }
    // A fault found after the rows discards everything read, warnings included.
    if (reader.Fault()) {
        result = ImportResult();
        result.FileError = DamagedMessage(CsvTokenizer::FaultText(*reader.Fault()));
        return result;
    }
    if (namesKept > 0)
        warningLines.Add(ModFunLang::GetLangText(kNamesKeptText).arg(namesKept));

    // The new table: rows over their channels in place, new channels after the others.
    result.Table = table;
    // The new table starts as a copy of the caller's, holding only its used slots.
    result.Count = Integer(UsedChannelSlots(count));
    for (const auto& [no, record] : wanted) {
        const int at = ModFreDataFun::FindChannelIndex(result.Table, result.Count, Integer(no));
        if (at >= 0) {
            // A row equal to its channel is counted as unchanged and is not listed as set.
            if (result.Table[at] == record) {
                ++result.UnchangedRows;
            } else {
                result.Table[at] = record;
                result.SetChannels << no;
            }
        } else if (ModFreDataFun::AppendChannel(result.Table, result.Count, record)) {
            result.AddedChannels << no;
        }
    }
    // Replace clears each channel that no row named. Special channels are kept and only warned
    // about. Deletions happen after the scan, so the scan walks the caller's table.
    if (options.Mode == ImportMode::Replace) {
        QList<int> kept;
        for (int i = 0; i < UsedChannelSlots(count); ++i) {
            const int no = table[i].ChannelNo;
            if (wanted.count(no) || rowOf.count(no))
                continue;
            if (ChannelRules::IsSpecialChannel(no))
                kept << no;
            else
                result.ClearedChannels << no;
        }
        for (int no : result.ClearedChannels)
            ModFreDataFun::DeleteChannel(result.Table, result.Count, Integer(no));
        std::sort(kept.begin(), kept.end());
        std::sort(result.ClearedChannels.begin(), result.ClearedChannels.end());
        if (!kept.isEmpty())
            warningLines.Add(ModFunLang::GetLangText(7017).arg(ChannelRules::ChannelNumbersText(kept)));
        // normalLeft says whether any channel from 1 to kNormalChannels survives. Clearing every
        // normal one becomes a problem that lists the rows, their channels and the channels it
        // would clear.
        const bool normalLeft = std::any_of(
            result.Table.begin(), result.Table.begin() + result.Count,
            [](const ChannelRecord& r) { return r.ChannelNo >= 1 && r.ChannelNo <= kNormalChannels; });
        // Judged on the rows that can be taken: with refused rows the table is not what it would be.
        if (result.Problems.isEmpty() && !result.ClearedChannels.isEmpty() && !normalLeft) {
            QStringList rows;
            QList<int> listed;
            for (const auto& [no, row] : rowOf) {
                rows << QString::number(row);
                listed << no;
            }
            problemLines.Add([&] {
                return ChannelRules::LeaveOneNormalChannelText() +
                       ModFunLang::GetLangText(7018).arg(
                           rows.join(QStringLiteral(", ")), ChannelRules::ChannelNumbersText(listed),
                           ChannelRules::ChannelNumbersText(result.ClearedChannels));
            });
        }
    }
    // Finish comes after the last Add, so the "and N more" lines close each list.
    problemLines.Finish(ModFunLang::GetLangText(7019));
    warningLines.Finish(ModFunLang::GetLangText(7020));
    // A refused result gives back the caller's table and count with empty change lists, but keeps
    // its problems and warnings.
    if (!result.Accepted()) {
        result.SetChannels.clear();
        result.AddedChannels.clear();
        result.ClearedChannels.clear();
        result.Table = table;
        result.Count = Integer(count);
    }
    return result;
}

ImportResult ImportChannelsFromFile(const QString& path, const ChannelTableArray& table, int count,
                                    const ImportOptions& options) {
    QFile file(path);
    ImportResult result;
    // A FIFO would block the open until a writer comes, past Ctrl+C and with the window frozen.
    if (const QString why = ModPreFile::NotAFileReason(path); !why.isEmpty()) {
        result.FileError = ModPreFile::FileReadErrorMessage(path, why);
        return result;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        result.FileError = ModPreFile::FileReadErrorMessage(path, file.errorString());
        return result;
    }
    // Read no more than the largest list and one byte: a larger file is refused unread.
    const QByteArray bytes = file.read(kLargestFile + 1);
    // A read error is reported as such, not passed on as a short list.
    if (file.error() != QFileDevice::NoError) {
        result.FileError = ModPreFile::FileReadErrorMessage(path, file.errorString());
        return result;
    }
    return ImportChannels(bytes, table, count, options);
}

void StoreInCodeplug(const ImportResult& result) {
    // Does nothing unless the result is accepted and changes something; the table and count are
    // replaced together.
    if (!result.Accepted() || !result.ChangesSomething())
        return;
    Codeplug::ChannelTable = result.Table;
    Codeplug::ChannelCount = result.Count;
    ModShowFreFun::FixChannelSelections();
}

QStringList SummaryLines(const ImportResult& result) {
    QStringList lines;
    // Each non-empty change list gives one line with its size and numbers. When none do, one fixed
    // line stands in, and every warning follows.
    auto line = [&](const QString& what, const QList<int>& numbers) {
        if (!numbers.isEmpty())
            lines << what.arg(numbers.size()).arg(ChannelRules::ChannelNumbersText(numbers));
    };
    line(ModFunLang::GetLangText(7021), result.SetChannels);
    line(ModFunLang::GetLangText(7022), result.AddedChannels);
    line(ModFunLang::GetLangText(7023), result.ClearedChannels);
    if (lines.isEmpty())
        lines << ModFunLang::GetLangText(7024);
    for (const QString& w : result.Warnings)
        lines << ModFunLang::GetLangText(7025).arg(w);
    return lines;
}

// Judged by the header alone: the first row that holds anything must contain at least one known
// column name. The size is not checked here.
bool IsChannelList(QByteArrayView bytes) {
    CsvTokenizer::TextEncoding encoding;
    const std::optional<QString> text = CsvTokenizer::DecodeText(bytes, encoding);
    if (!text)
        return false;
    CsvTokenizer::Reader reader(*text, CsvTokenizer::FindSeparator(*text), kMostRows, kMostColumns);
    QStringList fields;
    while (reader.Next(fields) && CsvTokenizer::HoldsNothing(fields)) {
    }
    return std::any_of(fields.begin(), fields.end(), [](const QString& field) {
        return ColumnNames().contains(field.trimmed(), Qt::CaseInsensitive);
    });
}

} // namespace ChannelCsv
