/*
 * Keeps the recent-files list in memory and mirrors it in the settings store, under keys File1 to
 * File8, and in the submenu. Add, and choosing a file that no longer exists, both change the list.
 * Each change is stored and then rebuilt into the menu; UpdateTexts only rebuilds. A chosen file
 * that exists goes to the open function.
 */
#include "mainwindow/RecentFiles.h"

#include "core/ModFunLang.h"
#include "platform/MessageBox.h"
#include "platform/UserSettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace {
constexpr long kRecentFiles = 4127;
constexpr long kFileGone = 4128;
constexpr long kNoRecentFiles = 4129;
const QString kSection = QStringLiteral("RecentFiles");

// Keys count from 1, so entry 0 is stored as File1.
QString Key(int i) {
    return QStringLiteral("File%1").arg(i + 1);
}
} // namespace

// The object is a child of the menu and so is deleted with it. Empty and repeated stored paths are
// skipped when loading.
RecentFiles::RecentFiles(QMenu* menu, QAction* before, std::function<void(const QString&)> open)
    : QObject(menu), Open(std::move(open)) {
    mnuFileRecent = new QMenu(menu);
    mnuFileRecent->setObjectName(QStringLiteral("mnuFileRecent"));
    mnuFileRecent->menuAction()->setObjectName(QStringLiteral("mnuFileRecent"));
    menu->insertMenu(before, mnuFileRecent);
    for (int i = 0; i < kMostFiles; ++i) {
        const QString path =
            UserSettingsStore::getSetting(QCoreApplication::applicationName(), kSection, Key(i));
        if (!path.isEmpty() && !List.contains(path))
            List << path;
    }
    Rebuild();
}

void RecentFiles::Add(const QString& path) {
    // The path is made absolute, so one file reached by two relative names is listed once. Entries
    // past eight are dropped from the old end.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    List.removeAll(absolute);
    List.prepend(absolute);
    while (List.size() > kMostFiles)
        List.removeLast();
    Store();
}

void RecentFiles::Choose(const QString& path) {
    if (!QFileInfo::exists(path)) {
        MessageBox::show(ModFunLang::GetLangText(kFileGone) + QLatin1Char('\n') +
                             QDir::toNativeSeparators(path),
                         MessageBox::Buttons::Ok, MessageBox::Icon::Warning);
        List.removeAll(path);
        Store();
        return;
    }
    Open(path);
}

void RecentFiles::Store() {
    QList<std::pair<QString, QString>> entries;
    // All eight keys are written. List.value gives an empty text past the end of the list, which
    // clears entries left from a longer list.
    for (int i = 0; i < kMostFiles; ++i)
        entries.append({Key(i), List.value(i)});
    UserSettingsStore::saveSettings(QCoreApplication::applicationName(), kSection, entries);
    Rebuild();
}

void RecentFiles::UpdateTexts() {
    Rebuild();
}

void RecentFiles::Rebuild() {
    mnuFileRecent->setTitle(ModFunLang::GetLangText(kRecentFiles));
    mnuFileRecent->clear();
    for (int i = 0; i < List.size(); ++i) {
        const QString path = List[i];
        // The number is the entry's access key; the file's own "&" stays a character.
        QString shown = QDir::toNativeSeparators(path);
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        mnuFileRecent->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown), this,
                                 [this, path] { Choose(path); });
    }
    // An empty list shows one disabled entry, so the submenu is never empty.
    if (List.isEmpty())
        mnuFileRecent->addAction(ModFunLang::GetLangText(kNoRecentFiles))->setEnabled(false);
}
