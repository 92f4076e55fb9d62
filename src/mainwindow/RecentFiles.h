#pragma once
// File > Recent Files: the last files opened or saved, newest first, kept in the user's
// settings store. Whatever kind of file the window opens (data file or codeplug text) goes on
// the same list; choosing one opens it through the window's own open.
#include <QObject>
#include <QStringList>
#include <functional>

class QMenu;

class RecentFiles : public QObject {
    Q_OBJECT
public:
    static constexpr int kMostFiles = 8;

    // The submenu goes into menu before `before`; open is called with a chosen file that exists.
    RecentFiles(QMenu* menu, class QAction* before, std::function<void(const QString&)> open);

    // A file was opened or saved: it goes to the top of the list.
    void Add(const QString& path);
    QStringList Files() const { return List; }
    // The captions in the current language.
    void UpdateTexts();

    QMenu* mnuFileRecent = nullptr;

private:
    void Choose(const QString& path);
    void Store();
    void Rebuild();

    QStringList List;
    std::function<void(const QString&)> Open;
};
