#include "platform/SafeFile.h"
#include "support/FileFailures.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class tst_SafeFile : public QObject {
    Q_OBJECT
private slots:
    void replacesWholeFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.dat"));
        QVERIFY(SafeFile::write(path, QByteArray(100, 'x')));
        QVERIFY(SafeFile::write(path, QByteArray("short")));
        QCOMPARE(readAll(path), QByteArray("short"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.dat")});
    }

    // Places a file cannot be made, even by root: the failure gives the system's reason.
    void failureGivesTheReason_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing folder") << "missing/a.dat" << SystemReason(ENOENT);
        QTest::newRow("parent is a file") << "plain/a.dat" << SystemReason(ENOTDIR);
    }
    void failureGivesTheReason() {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QFile plain(dir.filePath(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QString why;
        QVERIFY(!SafeFile::write(QDir(dir.path()).filePath(path), QByteArray("x"), &why));
        QCOMPARE(why, reason);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("plain")});
    }

    // A write that stops part way, as on a full disk (here a file-size limit), fails with its
    // reason, also for a file small enough to sit in a write buffer; the old file stays.
    void writeStoppedPartWay_data() {
        QTest::addColumn<int>("size");
        QTest::newRow("contact book") << 1792;
        QTest::newRow("data file") << 45755;
    }
    void writeStoppedPartWay() {
        QFETCH(int, size);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.cb"));
        QVERIFY(SafeFile::write(path, QByteArray("OLD")));
        QString why;
        bool written = true;
        {
            const FileSizeLimit limit(1000);
            written = SafeFile::write(path, QByteArray(size, 'x'), &why);
        }
        QVERIFY(!written);
        QCOMPARE(why, SystemReason(EFBIG));
        QCOMPARE(readAll(path), QByteArray("OLD"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("old.cb")});
    }
};

QTEST_MAIN(tst_SafeFile)
#include "tst_SafeFile.moc"
