#pragma once
// A temporary program folder for one test: the program folder points at it while it lives,
// with the repository's language files copied into its "language" folder (mysetup.ini not).
#include <QObject>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class TempProgramFolder {
public:
    explicit TempProgramFolder(bool withLanguageFiles = true);
    ~TempProgramFolder();
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    QString path() const { return m_dir.path(); }
    // A file of the folder, given relative to it ("language/mysetup.ini").
    QString file(const QString& relative) const { return m_dir.filePath(relative); }
    // Writes text (UTF-8) to a file of the folder, creating its folder.
    void write(const QString& relative, const QByteArray& bytes) const;
    QByteArray read(const QString& relative) const;

private:
    QTemporaryDir m_dir;
};

// A temporary program folder, and a temporary folder of its own for the user's settings store
// (the main window's placement, the folders last used for files) while it lives: tests of
// the main window and of the file dialogs leave the user's own store alone.
class TempProgramAndSettingsFolder : public TempProgramFolder {
public:
    TempProgramAndSettingsFolder();
    ~TempProgramAndSettingsFolder();
    // The folder the settings store is kept in.
    QString settingsPath() const { return m_settings.path(); }

private:
    QTemporaryDir m_settings;
};

// The base of test classes whose every test gets a program and settings folder of its own,
// made by their init through NewFolder; the user's standard folders are in test mode.
class FolderPerTest : public QObject {
    Q_OBJECT
protected:
    std::unique_ptr<TempProgramAndSettingsFolder> folder;

    void NewFolder() { folder = std::make_unique<TempProgramAndSettingsFolder>(); }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
};
