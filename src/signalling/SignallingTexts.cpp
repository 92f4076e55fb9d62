#include "signalling/SignallingTexts.h"

#include "core/ModFunLang.h"
#include "platform/MessageBox.h"

namespace SignallingTexts {

QStringList Responses() {
    const QString section = QStringLiteral("OPTION");
    return {ModFunLang::GetIniText(section, QStringLiteral("60057")),
            ModFunLang::GetIniText(section, QStringLiteral("60058")),
            ModFunLang::GetIniText(section, QStringLiteral("60059"))};
}

void ShowShortIdMessage() {
    MessageBox::show(ModFunLang::GetIniText(QStringLiteral("MSG"), QStringLiteral("900C"), 512));
}

} // namespace SignallingTexts
