#include "core/ModFunLang.h"

#include "core/ModMain.h"
#include "platform/ProfileIni.h"
#include "platform/ProgramFolder.h"
#include "signalling/ModRBTone.h"

namespace ModFunLang {

QString GetLangText(long key) {
    if (key > 10000)
        return ModRBTone::GetToneTipsText(key);
    return GetIniText(QStringLiteral("OTHER"), QString::number(key));
}

QString GetIniText(const QString& section, const QString& key, int bufferSize) {
    // Read on every call: a language switch takes effect at the next look-up.
    return ProfileIni::getString(section, key, QString(), bufferSize,
                                 ProgramFolder::file(ModMain::LanguageFilePath));
}

} // namespace ModFunLang
