#include "platform/SafeFile.h"
#include "support/FileFailures.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

Q_DECLARE_METATYPE(SafeFile::Step)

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

    // The bytes go at the start of the file; what a longer file holds past them stays.
    void writeAtStartKeepsTheRest_data() {
        QTest::addColumn<QByteArray>("before"); // empty: no file
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("new file") << QByteArray() << QByteArray("12345");
        QTest::newRow("empty file") << QByteArray("", 0) << QByteArray("12345");
        QTest::newRow("shorter file") << QByteArray("abc") << QByteArray("12345");
        QTest::newRow("same length") << QByteArray("abcde") << QByteArray("12345");
        QTest::newRow("longer file") << QByteArray("abcdefg\0\xffh", 10) << QByteArray("12345fg\0\xffh", 10);
    }
    void writeAtStartKeepsTheRest() {
        QFETCH(QByteArray, before);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.ted"));
        if (!before.isNull())
            QVERIFY(SafeFile::write(path, before));
        QVERIFY(SafeFile::writeAtStart(path, QByteArray("12345")));
        QTEST(readAll(path), "after");
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("a.ted")});
    }

    // A process killed at any step of a save leaves the old bytes or the new ones, and nothing
    // in the way of the next save.
    void killedAtEachStep_data() {
        QTest::addColumn<SafeFile::Step>("step");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("temporary file made") << SafeFile::Step::Opened << false;
        QTest::newRow("bytes written") << SafeFile::Step::Written << false;
        QTest::newRow("renamed") << SafeFile::Step::Renamed << true;
        QTest::newRow("folder synced") << SafeFile::Step::FolderSynced << true;
    }
    void killedAtEachStep() {
        QFETCH(SafeFile::Step, step);
        QFETCH(bool, replaced);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.dat"));
        const QByteArray fresh(45755, 'n');
        QVERIFY(SafeFile::write(path, QByteArray("OLD")));
        const pid_t child = ::fork();
        if (child == 0) {
            SafeFile::setStepHookForTest([step](SafeFile::Step at, const QString&) {
                if (at == step)
                    ::kill(::getpid(), SIGKILL);
            });
            SafeFile::write(path, fresh);
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY2(WIFSIGNALED(status), "the save passes every step");
        QCOMPARE(readAll(path), replaced ? fresh : QByteArray("OLD"));
        QVERIFY(SafeFile::write(path, QByteArray("NEXT")));
        QCOMPARE(readAll(path), QByteArray("NEXT"));
    }

    // A save through a symbolic link replaces the file the link names and keeps the link; the
    // folder synced is the one that received the rename, not the link's.
    void throughSymbolicLinks_data() {
        QTest::addColumn<QStringList>("links"); // "name>target", made in order
        QTest::addColumn<QString>("saved");     // the path the save is given
        QTest::addColumn<QString>("replaced");  // the file that gets the bytes
        QTest::newRow("plain file") << QStringList{} << "a/f.dat"
                                    << "a/f.dat";
        QTest::newRow("link to another folder") << QStringList{"a/l.dat>b/f.dat"} << "a/l.dat"
                                                << "b/f.dat";
        QTest::newRow("relative link") << QStringList{"a/l.dat>../b/f.dat"} << "a/l.dat"
                                       << "b/f.dat";
        QTest::newRow("chain of links") << QStringList{"b/m.dat>c/f.dat", "a/l.dat>b/m.dat"} << "a/l.dat"
                                        << "c/f.dat";
        QTest::newRow("link to a file not made yet") << QStringList{"a/l.dat>b/new.dat"} << "a/l.dat"
                                                     << "b/new.dat";
    }
    void throughSymbolicLinks() {
        QFETCH(QStringList, links);
        QFETCH(QString, saved);
        QFETCH(QString, replaced);
        QTemporaryDir dir;
        const QDir root(dir.path());
        for (const char* folder : {"a", "b", "c"})
            QVERIFY(root.mkdir(QLatin1String(folder)));
        for (const char* file : {"a/f.dat", "b/f.dat", "c/f.dat"})
            QVERIFY(SafeFile::write(root.filePath(QLatin1String(file)), QByteArray("OLD")));
        for (const QString& link : links) {
            const QStringList ends = link.split(QLatin1Char('>'));
            const QString to = ends[1].startsWith(QLatin1String("..")) ? ends[1] : root.filePath(ends[1]);
            QCOMPARE(::symlink(QFile::encodeName(to).constData(),
                               QFile::encodeName(root.filePath(ends[0])).constData()),
                     0);
        }
        QStringList synced;
        SafeFile::setStepHookForTest([&](SafeFile::Step step, const QString& where) {
            if (step == SafeFile::Step::FolderSynced)
                synced << where;
        });
        const bool written = SafeFile::write(root.filePath(saved), QByteArray("NEW"));
        SafeFile::setStepHookForTest({});
        QVERIFY(written);
        QCOMPARE(readAll(root.filePath(replaced)), QByteArray("NEW"));
        QCOMPARE(synced, QStringList{QFileInfo(root.filePath(replaced)).absolutePath()});
        QCOMPARE(SafeFile::target(root.filePath(saved)), root.filePath(replaced));
        for (const QString& link : links)
            QVERIFY(QFileInfo(root.filePath(link.section(QLatin1Char('>'), 0, 0))).isSymLink());
    }

    // Places a file cannot be made, even by root: the failure gives the system's reason.
    void failureGivesTheReason_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing folder") << "missing/a.dat" << SystemReason(ENOENT);
        QTest::newRow("parent is a file") << "plain/a.dat" << SystemReason(ENOTDIR);
        // A rename would put a file in its place (as it would over /dev/null for root).
        QTest::newRow("a FIFO") << "fifo" << SystemReason(ENOTSUP);
    }
    void failureGivesTheReason() {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QFile plain(dir.filePath(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo"))).constData(), 0600), 0);
        QString why;
        QVERIFY(!SafeFile::write(QDir(dir.path()).filePath(path), QByteArray("x"), &why));
        QCOMPARE(why, reason);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("plain")});
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("fifo"))).exists()); // still the FIFO
    }

    // A write that stops part way, as on a full disk (here a file-size limit), fails with its
    // reason, also for a file small enough to sit in a write buffer; the old file stays.
    void writeStoppedPartWay_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("atStart");
        QTest::newRow("contact book") << 1792 << false;
        QTest::newRow("data file") << 45755 << false;
        QTest::newRow("contact book at the start") << 1792 << true;
    }
    void writeStoppedPartWay() {
        QFETCH(int, size);
        QFETCH(bool, atStart);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.cb"));
        QVERIFY(SafeFile::write(path, QByteArray("OLD")));
        QString why;
        bool written = true;
        {
            const FileSizeLimit limit(1000);
            written = atStart ? SafeFile::writeAtStart(path, QByteArray(size, 'x'), &why)
                              : SafeFile::write(path, QByteArray(size, 'x'), &why);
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
