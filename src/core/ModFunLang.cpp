#include "core/ModFunLang.h"

#include "core/ModMain.h"
#include "platform/ProfileIni.h"
#include "platform/ProgramFolder.h"
#include "platform/QtTranslations.h"

#include <QFile>
#include <QHash>

#include <cerrno>
#include <cstring>
#include <limits>
#include <sys/stat.h>

namespace ModFunLang {

namespace {
// A line of the file holds one text: a line break in it is written "\n", a backslash "\\".
QString Unescaped(const QString& text) {
    if (!text.contains(QLatin1Char('\\')))
        return text;
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text[++i];
            plain += next == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : next;
        } else {
            plain += text[i];
        }
    }
    return plain;
}
} // namespace

namespace {
int cacheDepth = 0;
// Within a cache scope: the language file the scope began with, and the texts of section
// "OTHER" by key, as GetLangText gives them.
QString& scopeFile() {
    static QString path;
    return path;
}
QHash<long, QString>& scopeTexts() {
    static QHash<long, QString> texts;
    return texts;
}
void StartScope();
} // namespace

QString GetLangText(long key) {
    if (key > 10000)
        return BuiltInTextHook ? BuiltInTextHook(key) : QString();
    if (cacheDepth > 0) {
        if (const auto found = scopeTexts().constFind(key); found != scopeTexts().constEnd())
            return *found;
    }
    // Not cut to a buffer's length: the help texts of the programs are longer than one.
    const QString text =
        Unescaped(GetIniText(QStringLiteral("OTHER"), QString::number(key), std::numeric_limits<int>::max()));
    if (cacheDepth > 0)
        scopeTexts().insert(key, text);
    return text;
}

QString GetLangText(long key, long oneKey, qint64 count) {
    return GetLangText(count == 1 ? oneKey : key);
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
    // A switch within a cache scope takes effect at once, as outside one.
    if (cacheDepth > 0)
        StartScope();
}

namespace {
QHash<QString, QString>& cachedTexts() {
    static QHash<QString, QString> texts;
    return texts;
}

// What identifies the language file as it is on disk: a save (a new file under the name), an
// edit in place or another language's file each give another stamp.
struct FileStamp {
    QString path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};
    bool operator==(const FileStamp& other) const {
        return path == other.path && device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
    }
};

FileStamp StampOf(const QString& path) {
    FileStamp stamp;
    stamp.path = path;
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0) {
        stamp.device = info.st_dev;
        stamp.inode = info.st_ino;
        stamp.size = info.st_size;
        stamp.modified = info.st_mtim;
    }
    return stamp;
}

QString LanguageFile() {
    return ProgramFolder::dataFile(ModMain::LanguageFilePath);
}

// Forgets the texts read when the file is no longer the one they were read from.
void CheckCachedFile(const QString& path) {
    static FileStamp cachedStamp;
    const FileStamp stamp = StampOf(path);
    if (!(stamp == cachedStamp)) {
        cachedTexts().clear();
        cachedStamp = stamp;
    }
}

void StartScope() {
    scopeFile() = LanguageFile();
    scopeTexts().clear();
    CheckCachedFile(scopeFile());
}
} // namespace

TextCacheScope::TextCacheScope() {
    if (cacheDepth++ == 0)
        StartScope();
}

TextCacheScope::~TextCacheScope() {
    --cacheDepth;
}

QString GetIniText(const QString& section, const QString& key, int bufferSize) {
    // Every look-up answers from the file as it is now (a language switch, or the file edited
    // while the program runs, takes effect at the next look-up), but the file is parsed again
    // only when it changed: a text looked up for every field of a codeplug costs a stat, not a
    // read. Inside a cache scope not even the stat, nor the search for the file.
    const QString path = cacheDepth > 0 ? scopeFile() : LanguageFile();
    if (cacheDepth == 0)
        CheckCachedFile(path);
    const QString id = path + QChar(0) + section + QChar(0) + key + QChar(0) + QString::number(bufferSize);
    auto found = cachedTexts().constFind(id);
    if (found == cachedTexts().constEnd())
        found = cachedTexts().insert(id, ProfileIni::getString(section, key, QString(), bufferSize, path));
    return *found;
}

void InitCloseHelpCaptions() {
    CloseCaption = ModMain::MakeBilingual("&Close", "关闭(&C)");
    PrintCaption = ModMain::MakeBilingual("&Print", "打印(&P)");
    HelpCaption = ModMain::MakeBilingual("&Help", "帮助(&H)");
}

} // namespace ModFunLang
