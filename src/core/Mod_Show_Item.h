#pragma once
// The texts under which channel fields appear in the channel grid, the channel editor,
// the options editor and the production export. Texts are made from a copy: showing a
// record never changes it.
#include "core/Codeplug.h"

#include <QString>

namespace Mod_Show_Item {

// kind "Step", "WN", "Scan", "Power", "OptSig" or "TxForbid"; "" for anything else.
QString GetItemShowText(const QString& kind, int value);
// kind "Encode", "Decode" (tone cells) or "OptSig" (signalling cell); "" for anything else.
// A CTCSS index above 51 shows as the first tone, a DCS code of 1024 or more as 000.
QString GetChannelCellText(const QString& kind, const ChannelRecord& record);
// The octal text of value, cut to its last digits or filled with "0" on the left.
QString DCSCodeText(int value, int digits);

} // namespace Mod_Show_Item
