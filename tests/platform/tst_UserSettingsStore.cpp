/*
 * Points UserSettingsStore at a temporary folder with setFolderForTest and checks its ini storage
 * there. Values round-trip per program name, and another name reads its default. A lock file left
 * beside the ini neither blocks reads and saves nor costs a saved value. Each test sets the folder
 * back with an empty string when it ends.
 */
#include "platform/UserSettingsStore.h"
#include "support/LeftLocks.h"

#include <QElapsedTimer>

#include <QTemporaryDir>
#include <QtTest>

class tst_UserSettingsStore : public QObject {
    Q_OBJECT

private slots:
    void roundTripInTheTestFolder() {
        QTemporaryDir dir;
        UserSettingsStore::setFolderForTest(dir.path());
        // The fourth argument is the default, returned while the key is unsaved.
        QCOMPARE(UserSettingsStore::getSetting("KM290Q", "Settings", "MainLeft", "0"), QString("0"));
        UserSettingsStore::saveSetting("KM290Q", "Settings", "MainLeft", "120");
        QCOMPARE(UserSettingsStore::getSetting("KM290Q", "Settings", "MainLeft", "0"), QString("120"));
        QCOMPARE(UserSettingsStore::getSetting("Other", "Settings", "MainLeft", "0"), QString("0"));
        // The store keeps one file per program name, here "KM290Q.ini" in the test folder.
        QVERIFY(QFile::exists(dir.filePath("KM290Q.ini")));
        // An empty path ends the redirection for the tests that follow.
        UserSettingsStore::setFolderForTest(QString());
    }

    // A window killed while saving its settings leaves the store's lock: empty (killed while
    // taking it) or with its ID (killed while holding it). The next window neither waits for it
    // nor loses what it saves.
    void leftLockDoesNotBlock_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("owner gone") << LeftLocks::qtLockText(LeftLocks::goneProcess());
    }
    void leftLockDoesNotBlock() {
        QFETCH(QByteArray, text);
        QTemporaryDir dir;
        UserSettingsStore::setFolderForTest(dir.path());
        // The guard ends the redirection even when a check returns early.
        const auto back = qScopeGuard([] { UserSettingsStore::setFolderForTest(QString()); });
        UserSettingsStore::saveSetting("KM290Q", "Settings", "MainLeft", "120");
        // The store's lock is the ini file's name with ".lock" appended.
        const QString lock = dir.filePath("KM290Q.ini.lock");
        LeftLocks::write(lock, text);
        LeftLocks::age(lock, 2000);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(UserSettingsStore::getSetting("KM290Q", "Settings", "MainLeft"), QString("120"));
        // saveSettings writes several keys in one call; both must read back.
        UserSettingsStore::saveSettings("KM290Q", "Settings", {{"MainLeft", "130"}, {"MainTop", "40"}});
        QCOMPARE(UserSettingsStore::getSetting("KM290Q", "Settings", "MainLeft"), QString("130"));
        QCOMPARE(UserSettingsStore::getSetting("KM290Q", "Settings", "MainTop"), QString("40"));
        // All reads and saves past the left lock must finish within a second.
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        // After the save, no lock file is left.
        QVERIFY(!QFile::exists(lock));
    }
};

QTEST_MAIN(tst_UserSettingsStore)
#include "tst_UserSettingsStore.moc"
