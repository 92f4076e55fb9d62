#include "core/ModFunLang.h"

#include "core/ModMain.h"
#include "platform/ProfileIni.h"
#include "platform/ProgramFolder.h"
#include "platform/QtTranslations.h"

#include <QHash>

#include <cerrno>
#include <cstring>

namespace ModFunLang {

QString GetLangText(long key) {
    if (key > 10000)
        return BuiltInTextHook ? BuiltInTextHook(key) : QString();
    return GetIniText(QStringLiteral("OTHER"), QString::number(key));
}

QString SystemReason(const QString& reason) {
    // Qt words a system error as the C library's English text of its error number: the common
    // ones are recognised by that text and take the language file's words, keys 4800 on.
    static const int common[] = {ENOENT, EACCES, EPERM, ENOSPC, EROFS,  EISDIR,       ENOTDIR, EEXIST,
                                 EBUSY,  EIO,    ENXIO, ENODEV, EDQUOT, ENAMETOOLONG, EMFILE,  ENOTSUP};
    for (int i = 0; i < int(std::size(common)); ++i) {
        // Qt translates a few of them itself, and only while its own translation is loaded.
        if (reason != qt_error_string(common[i]) &&
            reason != QString::fromLocal8Bit(std::strerror(common[i])))
            continue;
        const QString own = GetLangText(4800 + i);
        return own.isEmpty() ? reason : own;
    }
    return reason;
}

void UseLanguage(int index) {
    const bool chinese = index == 2;
    ModMain::LanguageIndex = chinese ? 2 : 1;
    ModMain::LanguageFileName = chinese ? QStringLiteral("chinese.ini") : QStringLiteral("english.ini");
    ModMain::LanguageFilePath = QStringLiteral("\\language\\") + ModMain::LanguageFileName;
    QtTranslations::use(chinese ? QStringLiteral("zh_CN") : QStringLiteral("en"));
}

namespace {
int cacheDepth = 0;
QHash<QString, QString>& cachedTexts() {
    static QHash<QString, QString> texts;
    return texts;
}
} // namespace

TextCacheScope::TextCacheScope() {
    ++cacheDepth;
}

TextCacheScope::~TextCacheScope() {
    if (--cacheDepth == 0)
        cachedTexts().clear();
}

QString GetIniText(const QString& section, const QString& key, int bufferSize) {
    // Read on every call outside a cache scope: a language switch takes effect at the next look-up.
    if (cacheDepth == 0)
        return ProfileIni::getString(section, key, QString(), bufferSize,
                                     ProgramFolder::dataFile(ModMain::LanguageFilePath));
    const QString id = section + QChar(0) + key + QChar(0) + QString::number(bufferSize);
    auto found = cachedTexts().constFind(id);
    if (found == cachedTexts().constEnd())
        found = cachedTexts().insert(
            id, ProfileIni::getString(section, key, QString(), bufferSize,
                                      ProgramFolder::dataFile(ModMain::LanguageFilePath)));
    return *found;
}

void InitCloseHelpCaptions() {
    CloseCaption = ModMain::MakeBilingual("&Close", "关闭(&C)");
    PrintCaption = ModMain::MakeBilingual("&Print", "打印(&P)");
    HelpCaption = ModMain::MakeBilingual("&Help", "帮助(&H)");
}

} // namespace ModFunLang
