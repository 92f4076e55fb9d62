#include "support/ChannelTableFixture.h"

#include "core/Codeplug.h"

void SetChannelNumbers(std::initializer_list<int> numbers) {
    Codeplug::ChannelTable = ChannelTableArray{};
    int k = 0;
    for (int n : numbers)
        Codeplug::ChannelTable[size_t(k++)].ChannelNo = Integer(n);
    Codeplug::ChannelCount = Integer(k);
}
