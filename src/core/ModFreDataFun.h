#pragma once
// Operations on the compact channel table: the record constructors, look-up by channel
// number, and the channel grid's copy, cut, paste and delete. Numbers are looked up by
// value; the position of a record means nothing.
#include "core/Codeplug.h"

#include <QString>

namespace ModFreDataFun {

// A record holding the defaults, for the given channel number.
ChannelRecord MakeDefaultChannelRecord(Integer number);
// The same, programmed (Used 1) at the given megahertz text, no shift.
ChannelRecord MakeChannelRecord(Integer number, const QString& rxText);

bool ChannelExists(Integer number);
// Only grid 0 (the channel grid) is served; the others are ignored.
void CopyChannelToClip(int gridIndex, Integer number);
void CutChannelToClip(int gridIndex, Integer number);
// An empty clipboard deletes the target; a full table takes no new channel.
void PasteChannelFromClip(int gridIndex, Integer number);
void DeleteChannel(Integer number);
// Appends a record behind the used entries; false (nothing changed) when the table is full.
bool AppendChannel(const ChannelRecord& record);

// The same on any channel table with its count (a copy being prepared), the ones above acting
// on the document's.
int FindChannelIndex(const ChannelTableArray& table, int count, Integer number);
void DeleteChannel(ChannelTableArray& table, Integer& count, Integer number);
bool AppendChannel(ChannelTableArray& table, Integer& count, const ChannelRecord& record);

} // namespace ModFreDataFun
