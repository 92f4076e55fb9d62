#pragma once
// Which 16-byte blocks of the radio image a transfer moves: the address ranges it skips and
// the ranges of the first read phase (the channel bitmaps).
#include <QList>
#include <array>
#include <cstdint>

namespace ModCommSpeed {

struct AddressRange {
    std::int32_t Start = 0;
    std::int32_t End = 0; // inclusive
};

constexpr int kMaxSkipRanges = 501;
constexpr int kMaxBitmapRanges = 16;

inline std::array<AddressRange, kMaxSkipRanges> SkipRanges{};
inline std::int16_t SkipRangeCount = 0;
inline std::array<AddressRange, kMaxBitmapRanges> BitmapRanges{};
inline std::int16_t BitmapRangeCount = 0;
// 0 first read phase, 1 second read phase, 10 write, -1 radio-information read.
inline std::int16_t SpeedMode = 0;
inline std::int16_t BlocksDone = 0;
inline std::int16_t BlocksTotal = 0;
inline std::int16_t LastShownPercent = 0;

// SkipRanges := the never-used stretch 0x1990..0x31FF.
void InitSkipRanges();
// BitmapRanges := the channel bitmaps 0x1940..0x197F.
void InitBitmapRange();
// Appends start..start+length-1, or extends the last range when it ends just before start.
// A full list takes nothing more.
void AddSkipRange(long start, long length);
// Sorts, joins touching ranges, raises starts to block boundaries and drops empty ranges.
void NormalizeSkipRanges(long blockSize);
// The next block to transfer at or after the address; -1 at the end of the first read phase.
long GetNextRangeAddress(long address);
// Skip ranges of a read from the bitmaps now in the radio image.
void BuildReadSkipRanges();
// Skip ranges of a write: the slots of the channel numbers the codeplug does not hold.
void BuildWriteSkipRanges();
// Blocks from first to the last block start, less the skipped ones.
long CountTransferBlocks(long first, long last);
// Mode 0 starts a read (bitmaps first); any other mode starts its second phase.
void PrepareSpeedRead(int mode);
void PrepareSpeedWrite();
// A read of the blocks PrepareSpeedWrite would send, in one phase.
void PrepareVerifyRead();
// The start addresses of the blocks the prepared transfer moves, in order.
QList<long> TransferBlocks();

} // namespace ModCommSpeed
