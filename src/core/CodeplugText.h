#pragma once
// The codeplug as a person reads it: the channel grid's texts, the options by their captions,
// and the differences between two codeplugs, in the current language. The windows fill their
// controls from the same texts; the command line prints them.
#include "core/Codeplug.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace CodeplugText {

// A value under the caption the program shows it with.
struct Field {
    QString name;
    QString value;
    bool operator==(const Field&) const = default;
};

// ---------------------------------------------------------------- channel grid
// Columns 0 ("CH") to 10 of the main window's channel grid. A tone header holds a line break,
// as the grid shows it on two lines.
constexpr int kChannelGridColumns = 11;
QStringList ChannelGridHeaders();
// The texts of columns 1 to 10 of a channel's row. Out-of-list values show as the grid has
// always shown them (blank, or the first tone); the record itself is not touched.
QStringList ChannelGridCells(const ChannelRecord& record);
// The row label of a channel number: "1".."200", "VFO1", "VFO2", "TRF".
QString ChannelGridRowLabel(int row);
// Step and optional signalling are never shown; bandwidth and power only in the wide band.
bool ChannelGridColumnNeverShown(int column);
bool ChannelGridColumnWideBandOnly(int column);
// The narrow band shows rows 1 to 80 only.
constexpr int kNarrowBandRows = 80;
// The columns the grid shows in the working codeplug's band, "CH" first.
QList<int> ChannelGridShownColumns();
// The working codeplug's channels the grid shows a row for, in row order.
QList<const ChannelRecord*> ChannelGridRecords();
// A channel's whole row: its label, then columns 1 to 10.
QStringList ChannelGridRow(const ChannelRecord& record);
// The grid's shown rows of the working codeplug as plain text: the header line, then one line
// per row that holds a channel, in row order, each column padded to its widest cell.
QStringList ChannelGridLines();

// ---------------------------------------------------------------- options
// How a list of the options dialog stores its choice: the item's position, the number it
// shows, or a channel number minus 1. None: the list is shown only.
enum class OptionStore { Position, Number, Channel, None };
struct OptionList {
    int CaptionKey;
    Integer OptionsRecord::*Field;
    OptionStore Store;
};
// The options dialog's lists, in the order of its controls Combo1_0 ... Combo1_30.
constexpr int kOptionLists = 31;
const std::array<OptionList, kOptionLists>& OptionLists();
// The items of one list in the current language; the channel lists follow the working table.
QStringList OptionListItems(int index);
// Every option of the record the dialogs edit (options, then the keys), each value as the
// list item it shows; a value no list holds shows as its stored number.
QList<Field> OptionFields(const OptionsRecord& options);

// The names of the programmable keys by code 1-17 ("NULL" is 17); "" for other codes.
QString KeyName(int code);
// The DTMF digit durations as their list shows them ("30ms" ...).
QStringList DtmfSendTimeItems();
// The DTMF digit duration, the one DTMF value the radio's options hold.
Field DtmfSendTimeField(int sendTimeIndex);

// ---------------------------------------------------------------- differences
// Every field of a channel that the radio's memory holds, each value as shown; a value outside
// its list shows as its stored number.
QList<Field> ChannelFields(const ChannelRecord& record);
// The label a channel goes by in a line: "channel 12", "channel VFO1".
QString ChannelSubject(int channelNo);
// "channel 12: RX Frequency: 476.00625 in the file, 476.01250 in the radio" and the like.
QString DifferenceLine(const QString& subject, const QString& name, const QString& fileValue,
                       const QString& radioValue);
// "channel 12: in the file, not in the radio" (inFile) or the other way round.
QString PresenceLine(const QString& subject, bool inFile);
// One line for each field whose shown value differs, under the subject; two lists of the same
// fields in the same order.
QStringList FieldDifferences(const QString& subject, const QList<Field>& file, const QList<Field>& radio);
// A run of bytes from that address: "address 0x0180-0x0182: 0x000000 in the file, 0x474747 in
// the radio"; one byte: "address 0x1234: 0x12 in the file, 0x34 in the radio".
QString BytesDifferenceLine(long address, const QByteArray& fileBytes, const QByteArray& radioBytes);
// The same in parts: "address 0x0180-0x0182", "0x000000", "0x474747" and the line.
struct BytesDifference {
    QString Subject;
    QString FileValue;
    QString RadioValue;
    QString Line;
};
BytesDifference BytesDifferenceOf(long address, const QByteArray& fileBytes, const QByteArray& radioBytes);
// What a side holds of a channel only one side has: "programmed" or "(none)".
QString PresenceText(bool present);
// The subject of the option lines.
QString OptionSubject();

} // namespace CodeplugText
