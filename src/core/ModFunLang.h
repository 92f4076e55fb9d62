#pragma once
// Language texts by numeric key.
#include "platform/ProfileIni.h"

#include <QString>
#include <array>
#include <functional>

class QWidget;

namespace ModFunLang {

// Keys up to 10000: section "OTHER" of the current language file as it is at the call (or at
// the start of the cache scope the call is in); higher keys: the built-in tone-tip texts. A
// missing key or file gives "". A text of the file is one line: "\n" in it is a line break,
// "\\" a backslash.
QString GetLangText(long key);
// The text that counts `count` things: `oneKey`'s for one (English "1 difference." where
// "%1 differences." reads wrong), `key`'s for any other count. The caller fills in the count.
QString GetLangText(long key, long oneKey, qint64 count);
// The built-in texts of the keys above 10000 belong to the tone tips, a layer above; start-up
// connects them here. Unconnected, such a key gives "".
inline std::function<QString(long key)> BuiltInTextHook;
// Any section of the current language file ("OPTION", "MSG"), with the value cut to the
// buffer length the caller would use; a missing key or file gives "".
QString GetIniText(const QString& section, const QString& key, int bufferSize = 255);

// The reason the system gives for a failed file or port operation ("No such file or
// directory"), in the chosen language where it is one of the common ones; any other reason as
// the system gave it.
QString SystemReason(const QString& reason);

// Makes the language (1 English, 2 Chinese) the program's: LanguageIndex, the language file
// and Qt's own texts (message-box buttons, file dialog) follow it.
void UseLanguage(int index);

// Button captions, indexed by LanguageIndex (1 English, 2 Chinese).
inline std::array<QString, 3> CloseCaption;
inline std::array<QString, 3> PrintCaption;
inline std::array<QString, 3> HelpCaption;

// While one lives, each text of the language file is read once and the file is looked at
// only when the outermost scope begins: a redraw, or the decode of a codeplug's text, asks for
// the same few keys thousands of times, and an edited file can wait for the next command or
// dialog. A language switch within a scope still takes effect at once.
class TextCacheScope {
public:
    TextCacheScope();
    ~TextCacheScope();
    TextCacheScope(const TextCacheScope&) = delete;
    TextCacheScope& operator=(const TextCacheScope&) = delete;

private:
    ProfileIni::ReadCacheScope file_;
};

void InitCloseHelpCaptions();
// The caption of the form's button "CommandClose" / "CommandHelp" in the current language.
void SetCloseCaption(QWidget* form);
void SetHelpCaption(QWidget* form);
void SetCloseHelpCaptions(QWidget* form);

} // namespace ModFunLang
