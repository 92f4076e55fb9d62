#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <optional>

namespace ProgramFolder {
namespace {
QString& overridden() {
    static QString folder;
    return folder;
}

// Every file name asks whether the program is installed: the answer is kept until the
// program folder is set again.
std::optional<bool>& installedAnswer() {
    static std::optional<bool> answer;
    return answer;
}

QString normalised(const QString& relative) {
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    return rel;
}

QString installedData() {
    return QDir(path()).filePath(QStringLiteral("../share/km290q"));
}

QString settingsFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("KM290Q"));
}
} // namespace

QString path() {
    if (!overridden().isEmpty())
        return overridden();
    // The window program prints its help and its errors, texts of the language files, before
    // its application exists to say where it runs from.
    if (!QCoreApplication::instance())
        return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
    return QCoreApplication::applicationDirPath();
}

bool isInstalled() {
    std::optional<bool>& installed = installedAnswer();
    if (!installed) {
        // Data beside the program makes it a build folder whatever else is around it; only
        // a bin/ folder is taken for a prefix, so a stray share/ above some other folder is not.
        const QDir here(path());
        installed = !QFileInfo::exists(here.filePath(QStringLiteral("language"))) &&
                    here.dirName() == QLatin1String("bin") && QFileInfo(installedData()).isDir();
    }
    return *installed;
}

QString dataFile(const QString& relative) {
    return QDir(isInstalled() ? installedData() : path()).filePath(normalised(relative));
}

QString settingsFile(const QString& relative) {
    if (!isInstalled())
        return QDir(path()).filePath(normalised(relative));
    return QDir(settingsFolder()).filePath(QFileInfo(normalised(relative)).fileName());
}

QString moduleFolder() {
    return isInstalled() ? QDir(path()).filePath(QStringLiteral("../lib/km290q")) : path();
}

void PrepareSettingsFiles(const QStringList& defaults) {
    if (!isInstalled())
        return;
    // A folder or a copy that cannot be made shows when the file is first written.
    QDir().mkpath(settingsFolder());
    for (const QString& relative : defaults) {
        const QString target = settingsFile(relative);
        if (QFileInfo::exists(target))
            continue;
        if (QFile::copy(dataFile(relative), target))
            QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner | QFile::ReadOwner);
    }
}

void setPath(const QString& folder) {
    overridden() = folder;
    installedAnswer().reset();
}

} // namespace ProgramFolder
