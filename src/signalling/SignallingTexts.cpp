/*
 * Looks up, on each call, language-file texts that several signalling dialogs share.
 */
#include "signalling/SignallingTexts.h"

#include "core/ModFunLang.h"
#include "platform/MessageBox.h"

using ModFunLang::GetIniText;

namespace SignallingTexts {

QStringList Responses() {
    // The order matters: callers take a response by its position.
    return {GetIniText("OPTION", "60057"), GetIniText("OPTION", "60058"), GetIniText("OPTION", "60059")};
}

void ShowShortIdMessage() {
    MessageBox::show(GetIniText("MSG", "900C", 512));
}

} // namespace SignallingTexts
