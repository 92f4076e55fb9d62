#pragma once
// The main window's commands on several rows of the channel grid, on the document's channel
// table: a row is a channel number, a channel is found by its number. Insert, move and sort
// act on the normal channels 1-200 only; the options' channel choices are checked after each,
// as after the channel editor.
#include <QByteArray>
#include <QList>
#include <QString>

namespace ChannelRowEdits {

// Deletes the channels of those numbers; the special channels (VFO1, VFO2, RT) stay, as the
// radio cannot be without them. Refused whole, with the reason, when no normal channel would
// be left; "" when done.
QString DeleteChannels(const QList<int>& numbers);
// Makes room at that number: the channels from it down to the first unused number move down
// one. Refused with the reason when there is no unused number below.
QString InsertBlank(int number);
// Whether every row can move one row up (by -1) or down (by +1) within 1-200.
bool CanMove(const QList<int>& numbers, int by);
// Each of those rows changes places with the row above or below it.
void MoveChannels(const QList<int>& numbers, int by);
// The channels of those rows (of all normal channels for fewer than two rows) in frequency or
// name order, over the numbers they held; blank rows stay blank.
enum class SortKey { Frequency, Name };
void SortChannels(const QList<int>& numbers, SortKey key);

} // namespace ChannelRowEdits
