#pragma once
// Frames of the radio link: the small byte helpers every part of the link shares.
#include <QByteArray>
#include <QString>

namespace ModFun_Pro {

// A digit, a capital letter or "-" as itself; every other byte as a blank.
QChar FilterNameChar(unsigned char byte);
bool IsChannelNoValid(int channelNo);
// 8-bit sum of bytes first..last; last 0 means the third-last byte. 0 when first > last.
unsigned char GetSumByte(const QByteArray& bytes, int first, int last);
// That sum against the byte at sumIndex (0: the second-last byte).
bool IsSumOK(const QByteArray& bytes, int first, int last, int sumIndex);

} // namespace ModFun_Pro
