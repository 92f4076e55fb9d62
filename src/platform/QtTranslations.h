#pragma once
// Qt's own texts (the standard buttons of message boxes, the file dialog) in the program's
// language rather than in the system's: the program picks its language itself.
#include <QString>

namespace QtTranslations {

// Replaces the Qt translation in use by the one for the locale name ("zh_CN"). An English
// name or an empty one leaves Qt's built-in English texts. Returns false when no translation
// for the name is installed; Qt's texts are then English.
bool use(const QString& localeName);

} // namespace QtTranslations
