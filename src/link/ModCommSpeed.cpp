/*
 * Decides which image addresses a transfer visits and how many blocks it counts for progress. A
 * read starts in SpeedMode 0, walking only the channel bitmap at 0x1940..0x197F; once it is read,
 * skip ranges for unused slots, the bitmap and 0x1990..0x31FF are built and SpeedMode 1 skips
 * them. Write and verify build skip ranges from the document's channel numbers instead, and
 * SpeedMode -1 visits every address. GetNextRangeAddress applies the current mode to each
 * candidate address.
 */
#include "link/ModCommSpeed.h"

#include "core/Codeplug.h"
#include "core/ModMain.h"
#include "link/ModComm.h"

#include <algorithm>

namespace ModCommSpeed {

void InitSkipRanges() {
    SkipRanges[0] = {0x1990, 0x31FF};
    SkipRangeCount = 1;
}

void InitBitmapRange() {
    BitmapRanges[0] = {0x1940, 0x197F};
    BitmapRangeCount = 1;
}

// Touching additions grow the last range; a full table drops the range, whose bytes are then
// transferred.
void AddSkipRange(long start, long length) {
    const long end = start + length - 1;
    if (SkipRangeCount > 0 && SkipRanges[size_t(SkipRangeCount - 1)].End == start - 1) {
        SkipRanges[size_t(SkipRangeCount - 1)].End = std::int32_t(end);
        return;
    }
    if (SkipRangeCount >= kMaxSkipRanges)
        return;
    SkipRanges[size_t(SkipRangeCount++)] = {std::int32_t(start), std::int32_t(end)};
}

void NormalizeSkipRanges(long blockSize) {
    auto* first = SkipRanges.begin();
    auto* last = first + SkipRangeCount;
    std::stable_sort(first, last,
                     [](const AddressRange& a, const AddressRange& b) { return a.Start < b.Start; });
    int kept = 0;
    for (int i = 0; i < SkipRangeCount; ++i) {
        // Only ranges that touch are merged; sorting by start lets consecutive slots join.
        if (kept > 0 && SkipRanges[size_t(kept - 1)].End + 1 == SkipRanges[size_t(i)].Start)
            SkipRanges[size_t(kept - 1)].End = SkipRanges[size_t(i)].End;
        else
            SkipRanges[size_t(kept++)] = SkipRanges[size_t(i)];
    }
    SkipRangeCount = std::int16_t(kept);
    kept = 0;
    for (int i = 0; i < SkipRangeCount; ++i) {
        AddressRange range = SkipRanges[size_t(i)];
        // Example with 16-byte blocks: 0x0008..0x0027 becomes 0x0010..0x001F; a range inside one
        // block ends empty and is dropped.
        range.Start = std::int32_t((range.Start + blockSize - 1) / blockSize * blockSize);
        // An end inside a block would let that block's start be skipped past: keep whole blocks.
        range.End = std::int32_t((range.End + 1) / blockSize * blockSize - 1);
        if (range.Start <= range.End)
            SkipRanges[size_t(kept++)] = range;
    }
    SkipRangeCount = std::int16_t(kept);
}

long GetNextRangeAddress(long address) {
    if (SpeedMode < 0)
        return address;
    if (SpeedMode > 0) {
        for (int i = 0; i < SkipRangeCount; ++i) {
            const AddressRange& range = SkipRanges[size_t(i)];
            if (range.Start <= address && address <= range.End)
                return range.End + 1;
        }
        return address;
    }
    // Addresses before the bitmap move to its start, those inside stand, and -1 past it tells
    // ReadNextBlock the bitmap is done.
    for (int i = 0; i < BitmapRangeCount; ++i) {
        const AddressRange& range = BitmapRanges[size_t(i)];
        if (address <= range.Start)
            return range.Start;
        if (address <= range.End)
            return address;
    }
    return -1;
}

void BuildReadSkipRanges() {
    for (int n = 1; n <= kNormalChannels; ++n) {
        // Channel n has bit (n-1)%8 of byte 0x1940 + (n-1)/8; channel 10 is bit 1 of 0x1941. A
        // clear bit skips the slot's 32 bytes at (n-1)*32.
        if (!((ModComm::RadioImage[size_t(0x1940 + (n - 1) / 8)] >> ((n - 1) % 8)) & 1))
            AddSkipRange(long(n - 1) * 32, 32);
    }
    for (int i = 0; i < BitmapRangeCount; ++i)
        AddSkipRange(BitmapRanges[size_t(i)].Start,
                     BitmapRanges[size_t(i)].End - BitmapRanges[size_t(i)].Start + 1);
    NormalizeSkipRanges(ModMain::ReadBlockSize);
}

void BuildWriteSkipRanges() {
    std::array<bool, kChannelSlots + 1> present{};
    // Channel numbers outside 1..kChannelSlots are ignored; slots above kNormalChannels are never
    // skipped.
    for (int i = 0; i < Codeplug::ChannelCount && i < kChannelSlots; ++i) {
        const int n = Codeplug::ChannelTable[size_t(i)].ChannelNo;
        if (n >= 1 && n <= kChannelSlots)
            present[size_t(n)] = true;
    }
    for (int n = 1; n <= kNormalChannels; ++n)
        if (!present[size_t(n)])
            AddSkipRange(long(n - 1) * 32, 32);
    NormalizeSkipRanges(ModMain::ReadBlockSize);
}

long CountTransferBlocks(long first, long last) {
    // With 16-byte blocks, 0 to 12944, the image's last block, is 810 blocks, less each skip
    // range's blocks.
    long count = (last - first) / ModMain::WriteBlockSize + 1;
    for (int i = 0; i < SkipRangeCount; ++i)
        count -= (SkipRanges[size_t(i)].End + 1 - SkipRanges[size_t(i)].Start) / ModMain::WriteBlockSize;
    return count;
}

void PrepareSpeedRead(int mode) {
    SpeedMode = std::int16_t(mode);
    if (mode == 0) {
        SkipRangeCount = 0;
        BlocksDone = 0;
        return;
    }
    InitSkipRanges();
    BuildReadSkipRanges();
    BlocksDone = 0;
    BlocksTotal = std::int16_t(CountTransferBlocks(0, 12944));
}

void PrepareSpeedWrite() {
    SpeedMode = 10;
    BlocksDone = 0;
    InitSkipRanges();
    BuildWriteSkipRanges();
    BlocksTotal = std::int16_t(CountTransferBlocks(0, 12944));
}

void PrepareVerifyRead() {
    PrepareSpeedWrite();
    // Verify reads exactly the write's blocks; SpeedMode 1 makes ReadNextBlock count them against
    // the write's total.
    SpeedMode = 1;
}

QList<long> TransferBlocks() {
    QList<long> blocks;
    // Steps through the current mode's addresses in write-block steps, stopping at a negative
    // result or past the last image block.
    for (long address = GetNextRangeAddress(0); address >= 0 && address <= 12944;
         address = GetNextRangeAddress(address + ModMain::WriteBlockSize))
        blocks.append(address);
    return blocks;
}

} // namespace ModCommSpeed
