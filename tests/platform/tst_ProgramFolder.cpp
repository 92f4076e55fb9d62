/*
 * Tests how file locations follow from the program's folder. A language folder beside the program
 * means every file lives there. A program in a bin folder with data under ../share is an installed
 * layout: settings go under XDG_CONFIG_HOME or HOME/.config, and modules go under ../lib. Each
 * test builds its layout in a temporary root, points HOME and XDG_CONFIG_HOME into it and sets the
 * folder with setPath. cleanup undoes all three and empties the root.
 */
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Makes the parent folders first, so a file can be placed anywhere under the root in one call.
void makeFile(const QString& path, const QByteArray& bytes = "x") {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file under a folder with its contents, to see that nothing there changed.
QMap<QString, QByteArray> snapshot(const QString& folder) {
    QMap<QString, QByteArray> files;
    // Hidden files and subfolders are included, so any change anywhere under the folder alters the
    // snapshot.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path, readAll(path));
    }
    return files;
}
} // namespace

// The folders are laid out in a temporary root: "ROOT" in the expected paths stands for it.
class tst_ProgramFolder : public QObject {
    Q_OBJECT

    QTemporaryDir root;
    // The environment is saved when the test object is made, so cleanup can restore it.
    QByteArray savedHome = qgetenv("HOME");
    // A null value means the variable was unset; cleanup then unsets it again rather than setting
    // it empty.
    QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");

    // Cleaned paths compare equal to the program's results, which the tests clean too.
    QString at(const QString& relative) const { return QDir::cleanPath(root.filePath(relative)); }

    // Settings land under home/.config here, since XDG_CONFIG_HOME is unset and HOME points into
    // the root.
    void useInstalledLayout() {
        makeFile(at("prefix/share/km290q/language/english.ini"));
        makeFile(at("prefix/share/km290q/language/mysetup.ini"), "[language]\ncomPort=3\n");
        QDir().mkpath(at("prefix/bin"));
        qputenv("HOME", at("home").toLocal8Bit());
        qunsetenv("XDG_CONFIG_HOME");
        ProgramFolder::setPath(at("prefix/bin"));
    }

private slots:
    void cleanup() {
        // An empty path clears the program folder set by the test.
        ProgramFolder::setPath(QString());
        qputenv("HOME", savedHome);
        if (savedConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", savedConfig);
        // Removing and remaking the root leaves it empty but present for the next test's files.
        QDir(root.path()).removeRecursively();
        QDir().mkpath(root.path());
    }

    // Where each kind of file is, by where the program's data is found.
    void filesByLayout_data() {
        QTest::addColumn<QStringList>("made"); // files made under the root
        QTest::addColumn<QString>("program");  // the program's folder
        QTest::addColumn<QString>("configHome");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QStringList>("expected"); // language file, Setting.ini, mysetup.ini, modules
        const QStringList beside{"build/language/english.ini"};
        // Language data beside the program gives a build layout: settings and modules stay in the
        // program folder.
        QTest::newRow("build folder") << beside << "build"
                                      << "" << false
                                      << QStringList{"build/language/english.ini", "build/Setting.ini",
                                                     "build/language/mysetup.ini", "build"};
        const QStringList installed{"prefix/share/km290q/language/english.ini"};
        const QStringList installedFiles{"prefix/share/km290q/language/english.ini",
                                         "home/.config/KM290Q/Setting.ini", "home/.config/KM290Q/mysetup.ini",
                                         "prefix/lib/km290q"};
        // The same files seen from prefix/bin give the installed layout: data comes from share,
        // settings from home/.config and modules from prefix/lib.
        QTest::newRow("installed") << installed << "prefix/bin"
                                   << "" << true << installedFiles;
        QTest::newRow("installed, XDG_CONFIG_HOME")
            << installed << "prefix/bin"
            << "config" << true
            << QStringList{"prefix/share/km290q/language/english.ini", "config/KM290Q/Setting.ini",
                           "config/KM290Q/mysetup.ini", "prefix/lib/km290q"};
        // A language folder beside the program wins over the share layout, even in a folder named
        // bin.
        QTest::newRow("data beside a bin folder wins")
            << (installed + QStringList{"prefix/bin/language/english.ini"}) << "prefix/bin"
            << "" << false
            << QStringList{"prefix/bin/language/english.ini", "prefix/bin/Setting.ini",
                           "prefix/bin/language/mysetup.ini", "prefix/bin"};
        // Data under share does not count for a folder not named bin. Every path then points into
        // the program folder, although no data file is there.
        QTest::newRow("share above a folder that is no bin")
            << installed << "prefix/other"
            << "" << false
            << QStringList{"prefix/other/language/english.ini", "prefix/other/Setting.ini",
                           "prefix/other/language/mysetup.ini", "prefix/other"};
    }
    void filesByLayout() {
        QFETCH(QStringList, made);
        QFETCH(QString, program);
        QFETCH(QString, configHome);
        QFETCH(bool, installed);
        QFETCH(QStringList, expected);
        for (const QString& file : made)
            makeFile(at(file));
        QDir().mkpath(at(program));
        qputenv("HOME", at("home").toLocal8Bit());
        if (configHome.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", at(configHome).toLocal8Bit());
        ProgramFolder::setPath(at(program));

        QCOMPARE(ProgramFolder::isInstalled(), installed);
        // Relative names are given with backslashes, yet the results match slash-separated paths
        // after QDir::cleanPath.
        QCOMPARE(QDir::cleanPath(ProgramFolder::dataFile("\\language\\english.ini")), at(expected[0]));
        QCOMPARE(QDir::cleanPath(ProgramFolder::settingsFile("\\Setting.ini")), at(expected[1]));
        QCOMPARE(QDir::cleanPath(ProgramFolder::settingsFile("\\language\\mysetup.ini")), at(expected[2]));
        QCOMPARE(QDir::cleanPath(ProgramFolder::moduleFolder()), at(expected[3]));
    }

    // The first start of an installed program copies the defaults into the user's folder,
    // writable even when the installed file is not; later starts keep what the user has.
    // Nothing under the prefix changes.
    void installedDefaultsAreCopiedOnce() {
        useInstalledLayout();
        QFile::setPermissions(at("prefix/share/km290q/language/mysetup.ini"),
                              QFile::ReadOwner | QFile::ReadOther);
        // The snapshot taken before the calls lets the last comparison catch any file added or
        // changed under the prefix.
        const auto before = snapshot(at("prefix"));
        const QString setup = at("home/.config/KM290Q/mysetup.ini");

        // The first call copies the read-only default, and the copy must be writable.
        ProgramFolder::PrepareSettingsFiles({"\\language\\mysetup.ini"});
        QCOMPARE(readAll(setup), QByteArray("[language]\ncomPort=3\n"));
        QVERIFY(QFileInfo(setup).isWritable());

        makeFile(setup, "[language]\ncomPort=9\n");
        // The user's file already exists, so this call leaves comPort=9 as it is.
        ProgramFolder::PrepareSettingsFiles({"\\language\\mysetup.ini"});
        QCOMPARE(readAll(setup), QByteArray("[language]\ncomPort=9\n"));
        QCOMPARE(snapshot(at("prefix")), before);
    }

    void buildFolderMakesNoSettingsFolder() {
        makeFile(at("build/language/english.ini"));
        makeFile(at("build/language/mysetup.ini"), "[language]\n");
        qputenv("HOME", at("home").toLocal8Bit());
        ProgramFolder::setPath(at("build"));
        ProgramFolder::PrepareSettingsFiles({"\\language\\mysetup.ini"});
        // In a build layout settings stay beside the program, so no home folder is made.
        QVERIFY(!QFileInfo::exists(at("home")));
    }
};

QTEST_MAIN(tst_ProgramFolder)
#include "tst_ProgramFolder.moc"
