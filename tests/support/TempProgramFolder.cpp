/*
 * Gives a test its own temporary program folder and points ProgramFolder at it for the object's
 * lifetime. The subclass does the same for the user settings store, using a second temporary
 * folder. write and read resolve their paths through file(), so tests name files relative to the
 * folder.
 */
#include "support/TempProgramFolder.h"

#include "platform/ProgramFolder.h"
#include "platform/UserSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TempProgramFolder::TempProgramFolder(bool withLanguageFiles) {
    // The language folder is made even without files, so tests can write their own language files
    // into it.
    QDir(m_dir.path()).mkpath(QStringLiteral("language"));
    if (withLanguageFiles) {
        for (const char* name : {"english.ini", "chinese.ini"})
            QFile::copy(QStringLiteral(KM_SOURCE_DIR "/language/") + QLatin1String(name),
                        file(QStringLiteral("language/") + QLatin1String(name)));
    }
    // Set only once the files are in place, so nothing sees a half-filled folder.
    ProgramFolder::setPath(m_dir.path());
}

TempProgramFolder::~TempProgramFolder() {
    // Cleared to an empty path, so no later code reaches a folder that is being removed.
    ProgramFolder::setPath(QString());
}

void TempProgramFolder::write(const QString& relative, const QByteArray& bytes) const {
    const QString target = file(relative);
    // Creates missing parent folders, so nested paths such as "language/x.ini" can be written.
    QDir().mkpath(QFileInfo(target).path());
    QFile f(target);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QByteArray TempProgramFolder::read(const QString& relative) const {
    QFile f(file(relative));
    // A missing or unreadable file gives an empty byte array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TempProgramAndSettingsFolder::TempProgramAndSettingsFolder() {
    UserSettingsStore::setFolderForTest(m_settings.path());
}

TempProgramAndSettingsFolder::~TempProgramAndSettingsFolder() {
    UserSettingsStore::setFolderForTest(QString());
}
