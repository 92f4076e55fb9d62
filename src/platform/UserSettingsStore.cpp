/*
 * Reads and writes string settings under "section/key" in an INI store per program name, opening a
 * new QSettings for each call. While a test folder is set, the store is the file <appName>.ini in
 * that folder instead of the user-scope location.
 */
#include "platform/UserSettingsStore.h"

#include "platform/LockFiles.h"

#include <QDir>
#include <QSettings>
#include <memory>

namespace UserSettingsStore {
namespace {

QString& testFolder() {
    static QString folder;
    return folder;
}

std::unique_ptr<QSettings> open(const QString& appName) {
    if (!testFolder().isEmpty())
        return std::make_unique<QSettings>(QDir(testFolder()).filePath(appName + QStringLiteral(".ini")),
                                           QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, appName, appName);
}

QString keyPath(const QString& section, const QString& key) {
    return section + QLatin1Char('/') + key;
}

} // namespace

QString getSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue) {
    const QVariant value = open(appName)->value(keyPath(section, key));
    // An invalid QVariant means no key, which gives the default; a stored empty string comes back
    // empty, not as the default.
    return value.isValid() ? value.toString() : defaultValue;
}

void saveSetting(const QString& appName, const QString& section, const QString& key, const QString& value) {
    saveSettings(appName, section, {{key, value}});
}

void saveSettings(const QString& appName, const QString& section,
                  const QList<std::pair<QString, QString>>& keysAndValues) {
    const auto settings = open(appName);
    // The store is written under a lock, which a window killed while writing leaves behind;
    // the store would wait 30 s for it, with the window answering nothing.
    LockFiles::clearStale(settings->fileName() + QStringLiteral(".lock"));
    // All pairs go into the one QSettings object, which writes them out when it is destroyed at
    // the end of this call; a key repeated in the list keeps its last value.
    for (const auto& [key, value] : keysAndValues)
        settings->setValue(keyPath(section, key), value);
}

void setFolderForTest(const QString& folder) {
    testFolder() = folder;
}

} // namespace UserSettingsStore
