#include "link/ModFun_Pro.h"

namespace ModFun_Pro {

QChar FilterNameChar(unsigned char byte) {
    if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || byte == '-')
        return QChar(byte);
    return QLatin1Char(' ');
}

bool IsChannelNoValid(int channelNo) {
    return channelNo >= 1 && channelNo <= 200;
}

unsigned char GetSumByte(const QByteArray& bytes, int first, int last) {
    if (last == 0)
        last = int(bytes.size()) - 3;
    if (first < 0 || last >= bytes.size() || first > last)
        return 0;
    unsigned sum = 0;
    for (int i = first; i <= last; ++i)
        sum += static_cast<unsigned char>(bytes[i]);
    return static_cast<unsigned char>(sum & 0xFF);
}

bool IsSumOK(const QByteArray& bytes, int first, int last, int sumIndex) {
    if (sumIndex == 0)
        sumIndex = int(bytes.size()) - 2;
    if (sumIndex < 0 || sumIndex >= bytes.size())
        return false;
    return GetSumByte(bytes, first, last) == static_cast<unsigned char>(bytes[sumIndex]);
}

} // namespace ModFun_Pro
