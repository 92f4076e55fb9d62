#include "platform/UserSettingsStore.h"

#include <QTemporaryDir>
#include <QtTest>

class tst_UserSettingsStore : public QObject {
    Q_OBJECT

private slots:
    void roundTripInTheTestFolder() {
        QTemporaryDir dir;
        UserSettingsStore::setFolderForTest(dir.path());
        QCOMPARE(UserSettingsStore::getSetting("KM290Q", "Settings", "MainLeft", "0"), QString("0"));
        UserSettingsStore::saveSetting("KM290Q", "Settings", "MainLeft", "120");
        QCOMPARE(UserSettingsStore::getSetting("KM290Q", "Settings", "MainLeft", "0"), QString("120"));
        QCOMPARE(UserSettingsStore::getSetting("Other", "Settings", "MainLeft", "0"), QString("0"));
        QVERIFY(QFile::exists(dir.filePath("KM290Q.ini")));
        UserSettingsStore::setFolderForTest(QString());
    }
};

QTEST_MAIN(tst_UserSettingsStore)
#include "tst_UserSettingsStore.moc"
