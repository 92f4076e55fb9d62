#pragma once
// Channel lists as CSV files: export of a codeplug's channels and their import, all or
// nothing, through the channel editor's rules (core/ChannelRules.h and the band checks of
// ModShowFreFun).
//
// The file: UTF-8, RFC 4180 (comma, double quotes, CRLF), "." as the decimal point. A header
// row names the columns, in any order; ColumnNames() lists ours, the common layout's first.
// Export writes one row for each record of the channel table (in channel-number order, the
// special channels as 201 "VFO1", 202 "VFO2", 203 "RT"), records stored unused included, so
// that Replace with an unedited export keeps them. The last column, "Record", carries the
// record's stored bytes: a cell whose text still says what export wrote for that record gives
// back the stored value exactly, values outside the editor's lists included.
//
// How a row is read: for each cell, the text that export would write for the channel as it
// is (or, for a channel the codeplug lacks, as the channel editor makes a new one) means "keep
// it"; the text export wrote for the row's Record means "that stored value"; any other text is
// parsed. Everything a row changes is judged by the channel editor's rules; a row that says
// what the channel holds changes nothing and is never refused. A column the file lacks, and a
// blank cell of a column that has no blank value (Mode, TStep, Power and our own columns),
// keep the channel's value.
//
// The command line calls it like this (the band limits are those of ModMain, which opening a
// data file sets):
//
//     // km290q-cli export IN.dat OUT.csv
//     ModPreFile::DataFileName = in;
//     if (!CodeplugFiles::Open()) ...;                 // as the command line's openFile does
//     QString message;
//     if (!ChannelCsv::ExportChannelsToFile(out, Codeplug::ChannelTable, Codeplug::ChannelCount, &message))
//         print(message), exit 1;
//
//     // km290q-cli import IN.dat LIST.csv OUT.dat [--replace]
//     (open IN.dat as above)
//     const ChannelCsv::ImportResult r = ChannelCsv::ImportChannelsFromFile(
//         list, Codeplug::ChannelTable, Codeplug::ChannelCount,
//         replace ? ChannelCsv::ImportMode::Replace : ChannelCsv::ImportMode::Merge);
//     if (!r.FileError.isEmpty()) print(r.FileError), exit 2;
//     if (!r.Problems.isEmpty()) print each of r.Problems, exit 2;   // nothing is stored
//     print ChannelCsv::SummaryLines(r);                 // set, added, cleared, warnings
//     ChannelCsv::StoreInCodeplug(r);
//     ModPreFile::DataFileName = out;
//     CodeplugFiles::Save();                             // written only now, through SafeFile
//
// In the window program, File > Import channels reads the file in merge mode first (a
// FileError is one message box), then FrmChannelImport shows the result and reads again when
// "Replace" is ticked; OK calls StoreInCodeplug and redraws.
#include "core/Codeplug.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

namespace ChannelCsv {

// The column names of our layout, in the order export writes them; stable.
const QStringList& ColumnNames();

// The channels of the table (its first count records) as a CSV file.
// A tab as the separator gives the text a spreadsheet pastes as cells.
QByteArray ExportChannels(const ChannelTableArray& table, int count, QChar separator = QLatin1Char(','));
// The same written to path through a temporary file; false with the message (what failed, the
// file, the system's reason) in message, the file that was there untouched.
bool ExportChannelsToFile(const QString& path, const ChannelTableArray& table, int count, QString* message);

enum class ImportMode {
    Merge,  // the rows' channels are set, every other channel stays
    Replace // also clears every channel the file does not list (the special channels stay)
};

struct ImportOptions {
    ImportOptions(ImportMode mode = ImportMode::Merge, int fromChannel = 0)
        : Mode(mode), FromChannel(fromChannel) {}
    ImportMode Mode;
    // Above 0: the rows go in order to this channel and the ones after it, whatever their
    // Location says (lists numbered from 0, or for other radios).
    int FromChannel;
    // Not empty: the text has no header row, these are its columns, and its first row is
    // already a channel's (rows pasted from a spreadsheet without their header).
    QStringList Header;
};

struct ImportResult {
    // The one message of a file that is no CSV channel list; "" when it is one.
    QString FileError;
    // Every refusal: row N, Column "value": reason (limits). One is enough for nothing to be
    // stored.
    QStringList Problems;
    QStringList Warnings;
    // Channel numbers, ascending.
    QList<int> SetChannels;     // in the table and changed
    QList<int> AddedChannels;   // not in the table before
    QList<int> ClearedChannels; // Replace only
    int UnchangedRows = 0;
    // The channel table after the import; meaningful only when Accepted().
    ChannelTableArray Table{};
    Integer Count = 0;

    bool Accepted() const { return FileError.isEmpty() && Problems.isEmpty(); }
    bool ChangesSomething() const {
        return !SetChannels.isEmpty() || !AddedChannels.isEmpty() || !ClearedChannels.isEmpty();
    }
};

// Reads a CSV channel list into a copy of the given channels; the given ones are not touched.
ImportResult ImportChannels(QByteArrayView csv, const ChannelTableArray& table, int count,
                            const ImportOptions& options);
// The same for a file; one that cannot be read, or is far too large for a channel list, gives
// FileError.
ImportResult ImportChannelsFromFile(const QString& path, const ChannelTableArray& table, int count,
                                    const ImportOptions& options);

// Makes an accepted result's channels the document's (Codeplug::ChannelTable and its count);
// the options' channel choices follow a changed table, as after the channel editor.
void StoreInCodeplug(const ImportResult& result);

// What an accepted import changes, one line each: channels set, added, cleared (those that
// apply), then the warnings; a line saying that nothing changes when nothing does.
QStringList SummaryLines(const ImportResult& result);

// Whether the bytes are a channel list by their content: text (UTF-8, GB18030 or Windows-1252)
// whose first row that holds anything names a column of the list. What a file is called does
// not count.
bool IsChannelList(QByteArrayView bytes);

} // namespace ChannelCsv
