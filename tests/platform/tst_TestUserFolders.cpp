// The fixture every test runs in: the user's home and settings folders are a temporary folder
// of the test's own, so no test reads or writes a file of the person who runs it.
#include "support/TestUserFolders.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>
#include <pwd.h>
#include <unistd.h>

class tst_TestUserFolders : public QObject {
    Q_OBJECT

    static bool inTestHome(const QString& path) {
        return QDir::cleanPath(path).startsWith(QDir::cleanPath(TestUserFolders::home()) + QLatin1Char('/'));
    }

private slots:
    void homeIsTheTests() {
        QCOMPARE(QDir::homePath(), QDir::cleanPath(TestUserFolders::home()));
        QVERIFY(QDir(TestUserFolders::home()).exists());
        const passwd* user = getpwuid(getuid());
        QVERIFY(user);
        QVERIFY(QDir::cleanPath(QString::fromLocal8Bit(user->pw_dir)) != QDir::homePath());
    }

    // The program's settings store, Qt's own settings (the file dialog keeps its state there)
    // and every other folder a test could write below the home folder.
    void settingsAndDataStayInIt() {
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                 QDir::cleanPath(TestUserFolders::config()));
        QVERIFY(
            inTestHome(QSettings(QSettings::IniFormat, QSettings::UserScope, "KM290Q", "KM290Q").fileName()));
        QVERIFY(inTestHome(QSettings(QSettings::NativeFormat, QSettings::UserScope, "QtProject").fileName()));
        for (auto location : {QStandardPaths::GenericDataLocation, QStandardPaths::GenericCacheLocation,
                              QStandardPaths::AppConfigLocation, QStandardPaths::AppDataLocation})
            QVERIFY2(inTestHome(QStandardPaths::writableLocation(location)),
                     qPrintable(QStandardPaths::writableLocation(location)));
        QCOMPARE(qEnvironmentVariable("XDG_STATE_HOME"), TestUserFolders::home() + "/.local/state");
    }
};

QTEST_MAIN(tst_TestUserFolders)
#include "tst_TestUserFolders.moc"
