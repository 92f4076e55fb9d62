// The captions ModFunLang puts on a window's buttons.
#include "core/ModFunLang.h"

#include "core/ModMain.h"
#include "core/ModPubFun.h"

namespace ModFunLang {

namespace {
// Only language indices 1 and 2 pick a caption. For any other index the button keeps its current
// text, and caption[0] is never read.
void setCaption(QWidget* form, const char* button, const std::array<QString, 3>& caption) {
    const int language = ModMain::LanguageIndex;
    if (language >= 1 && language <= 2)
        ModPubFun::SetButtonCaption(form, button, caption[language]);
}
} // namespace

void SetCloseCaption(QWidget* form) {
    setCaption(form, "CommandClose", CloseCaption);
}

void SetHelpCaption(QWidget* form) {
    setCaption(form, "CommandHelp", HelpCaption);
}

void SetCloseHelpCaptions(QWidget* form) {
    SetCloseCaption(form);
    SetHelpCaption(form);
}

} // namespace ModFunLang
