/*
 * Keeps the document's channel table (Codeplug::ChannelTable and Codeplug::ChannelCount) as a run
 * of records at the front of the array, found by ChannelNo value, with the scan bounded by
 * UsedChannelSlots of the count. Copy puts a programmed record on Codeplug::ChannelClipboard or
 * marks the clipboard Used 0, cut is copy then delete, and paste replaces or appends the target
 * number. The document-level DeleteChannel and AppendChannel pass the document's table and count
 * to the overloads that take any table.
 */
#include "core/ModFreDataFun.h"

#include "core/ModPreFile.h"
#include "core/ModShowFreFun.h"

#include <algorithm>

namespace ModFreDataFun {
ChannelRecord MakeDefaultChannelRecord(Integer number) {
    ChannelRecord record;
    record.ChannelNo = number;
    return record;
}

ChannelRecord MakeChannelRecord(Integer number, const QString& rxText) {
    ChannelRecord record = MakeDefaultChannelRecord(number);
    record.Used = 1;
    record.RxFreq = ModShowFreFun::FreqTextToStored(rxText);
    record.OffsetFreq = QStringLiteral("000000000");
    record.Direction = 0;
    return record;
}

bool ChannelExists(Integer number) {
    return ModPreFile::FindChannelIndex(number) >= 0;
}

void CopyChannelToClip(int gridIndex, Integer number) {
    if (gridIndex != 0)
        return;
    const int i = ModPreFile::FindChannelIndex(number);
    if (i >= 0 && Codeplug::ChannelTable[i].IsProgrammed())
        Codeplug::ChannelClipboard = Codeplug::ChannelTable[i];
    else
        Codeplug::ChannelClipboard.Used = 0;
}

void CutChannelToClip(int gridIndex, Integer number) {
    if (gridIndex != 0)
        return;
    // Deletes only when the copy left a programmed record on the clipboard, so cutting a number
    // that is missing or unprogrammed leaves the table as it is.
    CopyChannelToClip(gridIndex, number);
    if (Codeplug::ChannelClipboard.IsProgrammed())
        DeleteChannel(number);
}

void PasteChannelFromClip(int gridIndex, Integer number) {
    if (gridIndex != 0)
        return;
    if (!Codeplug::ChannelClipboard.IsProgrammed()) {
        DeleteChannel(number);
        return;
    }
    ChannelRecord record = Codeplug::ChannelClipboard;
    // Only the copy is renumbered; the clipboard keeps its source number, so one copy can be
    // pasted at several numbers.
    record.ChannelNo = number;
    const int i = ModPreFile::FindChannelIndex(number);
    // A number already present is replaced where it stands; otherwise it is appended, and a false
    // result from a full table is ignored, so the paste adds nothing.
    if (i >= 0)
        Codeplug::ChannelTable[i] = record;
    else
        AppendChannel(record);
}

void DeleteChannel(Integer number) {
    DeleteChannel(Codeplug::ChannelTable, Codeplug::ChannelCount, number);
}

bool AppendChannel(const ChannelRecord& record) {
    return AppendChannel(Codeplug::ChannelTable, Codeplug::ChannelCount, record);
}

int FindChannelIndex(const ChannelTableArray& table, int count, Integer number) {
    for (int i = 0; i < UsedChannelSlots(count); ++i)
        if (table[i].ChannelNo == number)
            return i;
    return -1;
}

void DeleteChannel(ChannelTableArray& table, Integer& count, Integer number) {
    const int i = FindChannelIndex(table, count, number);
    if (i < 0)
        return;
    const int used = UsedChannelSlots(count);
    // Later records move down one place; the last one stays behind the count as a leftover.
    std::copy(table.begin() + i + 1, table.begin() + used, table.begin() + i);
    // Example: with 5 used and number found at index 2, records 3 and 4 move to 2 and 3 and the
    // count becomes 4.
    count = Integer(used - 1);
}

bool AppendChannel(ChannelTableArray& table, Integer& count, const ChannelRecord& record) {
    const int used = UsedChannelSlots(count);
    if (used >= kChannelSlots)
        return false;
    table[used] = record;
    count = Integer(used + 1);
    return true;
}

} // namespace ModFreDataFun
