#pragma once
// The tone tips: the built-in texts of their editor, which no language file holds, and
// which tone tips are in use.
#include "core/Codeplug.h"

#include <QString>

namespace ModRBTone {

// Key -> text of the current language (LanguageIndex); a key without an entry gives "".
QString GetToneTipsText(long key);
// Hands the language look-up's keys above 10000 to GetToneTipsText (called by start-up).
void ConnectLanguageTexts();

// A tone tip is in use when it repeats at least once and one of its tones has a length.
bool IsToneTipInUse(const ToneTipItem& item);
// The item number (1 to 8) when that tone tip of the document is in use, else 0.
int GetToneTipToneCount(int item);
// How many of the eight tone tips are in use (of the document unless another record is given).
int CountUsedToneTips(const ToneTipsRecord& tips = Codeplug::DataHeaderMain.ToneTips);

} // namespace ModRBTone
