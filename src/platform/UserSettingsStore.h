#pragma once
// The user's settings store: values kept per program title and section across runs (the
// main window's placement lives in section "Settings").
#include <QList>
#include <QString>
#include <utility>

namespace UserSettingsStore {

// The stored text, or defaultValue when nothing is stored under the key.
QString getSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
void saveSetting(const QString& appName, const QString& section, const QString& key, const QString& value);
// Several keys of a section, stored with one write of the store.
void saveSettings(const QString& appName, const QString& section,
                  const QList<std::pair<QString, QString>>& keysAndValues);

// Tests: keep the store in this folder; an empty folder gives the user's own store back.
void setFolderForTest(const QString& folder);

} // namespace UserSettingsStore
