#pragma once
// The texts under which channel fields appear in the channel grid, the channel editor,
// the options editor and the production export.
#include "core/Codeplug.h"

#include <QString>

namespace Mod_Show_Item {

// kind "Step", "WN", "Scan", "Power", "OptSig" or "TxForbid"; "" for anything else.
QString GetItemShowText(const QString& kind, int value);
// kind "Encode", "Decode" (tone cells) or "OptSig" (signalling cell); "" for anything else.
// A CTCSS index above 51 (or below 0) is set to 0 in the record and shows as the first tone;
// a DCS code of 1024 or more (or below 0) is set to 0 and shows as D000N.
QString GetChannelCellText(const QString& kind, ChannelRecord& record);
// The octal text of value, cut to its last digits or filled with "0" on the left.
QString DCSCodeText(int value, int digits);

} // namespace Mod_Show_Item
