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
    record.ChannelNo = number;
    const int i = ModPreFile::FindChannelIndex(number);
    if (i >= 0)
        Codeplug::ChannelTable[i] = record;
    else
        AppendChannel(record);
}

void DeleteChannel(Integer number) {
    const int i = ModPreFile::FindChannelIndex(number);
    if (i < 0)
        return;
    const int count = UsedChannelSlots(Codeplug::ChannelCount);
    // Later records move down one place; the last one stays behind the count as a leftover.
    std::copy(Codeplug::ChannelTable.begin() + i + 1, Codeplug::ChannelTable.begin() + count,
              Codeplug::ChannelTable.begin() + i);
    Codeplug::ChannelCount = Integer(count - 1);
}

bool AppendChannel(const ChannelRecord& record) {
    const int count = UsedChannelSlots(Codeplug::ChannelCount);
    if (count >= kChannelSlots)
        return false;
    Codeplug::ChannelTable[count] = record;
    Codeplug::ChannelCount = Integer(count + 1);
    return true;
}

} // namespace ModFreDataFun
