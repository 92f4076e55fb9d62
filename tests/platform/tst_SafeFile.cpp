#include "platform/SafeFile.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_SafeFile : public QObject {
    Q_OBJECT
private slots:
    void replacesWholeFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.dat"));
        QVERIFY(SafeFile::write(path, QByteArray(100, 'x')));
        QVERIFY(SafeFile::write(path, QByteArray("short")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("short"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.dat")});
    }
    void failureLeavesNothing() {
        QTemporaryDir dir;
        QVERIFY(!SafeFile::write(dir.filePath(QStringLiteral("missing/a.dat")), QByteArray("x")));
        QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    }
};

QTEST_MAIN(tst_SafeFile)
#include "tst_SafeFile.moc"
