#include "link/ModCommSpeed.h"

namespace ModCommSpeed {

void InitSkipRanges() {
    SkipRanges[0] = {0x1990, 0x31FF};
    SkipRangeCount = 1;
}

void InitBitmapRange() {
    BitmapRanges[0] = {0x1940, 0x197F};
    BitmapRangeCount = 1;
}

} // namespace ModCommSpeed
