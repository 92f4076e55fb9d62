#pragma once
// The radio information block (0x3B00..0x3BFF) decoded into EmbeddedInfo.
#include "core/EmbeddedInfo.h"
#include <QString>

namespace ModEMG {

// Fills every field of EmbeddedInfo from InfoBlockImage; never fails.
void DecodeRadioInfo();
// "V", the major number in hexadecimal without leading zero, ".", the minor as two digits.
QString VersionText(unsigned char major, unsigned char minor);

} // namespace ModEMG
