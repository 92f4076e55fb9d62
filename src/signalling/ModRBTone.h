#pragma once
// The tone tips: the built-in texts of their editor, which no language file holds.
#include <QString>

namespace ModRBTone {

// Key -> text of the current language (LanguageIndex); a key without an entry gives "".
QString GetToneTipsText(long key);

} // namespace ModRBTone
