#include "platform/LockFiles.h"
#include "support/LeftLocks.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A process that takes the lock as Qt does (made empty, locked, its ID written) and is killed
// after the given number of those steps.
void killedWhileTaking(const QString& path, int steps) {
    const QByteArray name = QFile::encodeName(path);
    const pid_t child = ::fork();
    if (child == 0) {
        if (steps >= 3) {
            QLockFile lock(path);
            if (lock.tryLock(0))
                ::kill(::getpid(), SIGKILL);
            ::_exit(1);
        }
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL, 0666);
        if (steps >= 2)
            ::flock(fd, LOCK_EX | LOCK_NB);
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    QVERIFY(WIFSIGNALED(status));
}

} // namespace

class tst_LockFiles : public QObject {
    Q_OBJECT
private slots:
    // What a lock's owner left tells whether it is gone.
    void ownerGone_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("ageMs");
        QTest::addColumn<bool>("taken");
        const qint64 gone = LeftLocks::goneProcess();
        QTest::newRow("empty, a moment old") << QByteArray() << 2000 << true;
        QTest::newRow("blank, a moment old") << QByteArray("\n") << 2000 << true;
        QTest::newRow("Qt's form, process gone") << LeftLocks::qtLockText(gone) << 0 << true;
        QTest::newRow("ID alone, process gone") << "     " + QByteArray::number(gone) + "\n" << 0 << true;
        QTest::newRow("Qt's form, process alive") << LeftLocks::qtLockText(::getpid()) << 60000 << false;
        QTest::newRow("ID alone, process alive") << QByteArray("    1\n") << 60000 << false;
        QTest::newRow("another machine's") << QByteArray::number(gone) + "\nkm290q\nsomewhere-else\n"
                                           << 60000 << false;
        QTest::newRow("not an ID") << QByteArray("\x01\x02\x03\x04", 4) << 60000 << false;
    }
    void ownerGone() {
        QFETCH(QByteArray, text);
        QFETCH(int, ageMs);
        QFETCH(bool, taken);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("LCK..ttyUSB0"));
        LeftLocks::write(path, text);
        LeftLocks::age(path, ageMs);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(LockFiles::clearStale(path), taken);
        QVERIFY2(clock.elapsed() < LockFiles::kMomentMs / 2, "a lock a moment old is judged at once");
        QCOMPARE(QFile::exists(path), !taken);
    }

    // A process killed at each step of taking a lock leaves nothing that keeps the next one
    // out for longer than a moment; a lock of a live owner stays its own.
    void killedAtEachStep_data() {
        QTest::addColumn<int>("steps");
        QTest::newRow("made") << 1;
        QTest::newRow("made and locked") << 2;
        QTest::newRow("its ID written") << 3;
    }
    void killedAtEachStep() {
        QFETCH(int, steps);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.ini.lock"));
        killedWhileTaking(path, steps);
        QVERIFY(QFile::exists(path));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(LockFiles::clearStale(path));
        QLockFile next(path);
        QVERIFY(next.tryLock(0));
        QVERIFY(clock.elapsed() < LockFiles::kMomentMs + 500);

        // The next owner is alive: its lock stays, however old.
        LeftLocks::age(path, 60000);
        QVERIFY(!LockFiles::clearStale(path));
        QVERIFY(QFile::exists(path));
        next.unlock();
        QVERIFY(LockFiles::clearStale(path)); // nothing there
    }

    // An empty lock that a live process holds locked is one that process is about to fill.
    void emptyButHeld() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("LCK..ttyUSB0"));
        LeftLocks::write(path, QByteArray());
        LeftLocks::age(path, 60000);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
        QVERIFY(!LockFiles::clearStale(path));
        ::close(fd);
        QVERIFY(LockFiles::clearStale(path));
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_MAIN(tst_LockFiles)
#include "tst_LockFiles.moc"
