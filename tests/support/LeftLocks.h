#pragma once
// Lock files as a killed process leaves them: their text, their age, the ID of a process
// that has ended.
#include <QFile>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace LeftLocks {

inline void write(const QString& path, const QByteArray& text) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(text), text.size());
}

// Makes the file look as if it was last written that long ago.
inline void age(const QString& path, int ms) {
    timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    const qint64 then = qint64(times[0].tv_sec) * 1000000000LL + times[0].tv_nsec - qint64(ms) * 1000000LL;
    times[0].tv_sec = then / 1000000000LL;
    times[0].tv_nsec = then % 1000000000LL;
    times[1] = times[0];
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// The ID of a process that has ended.
inline qint64 goneProcess() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// A lock as Qt writes it for a program's process on this machine.
inline QByteArray qtLockText(qint64 pid, const QString& program = QStringLiteral("km290q")) {
    return QByteArray::number(pid) + "\n" + program.toUtf8() + "\n" + QSysInfo::machineHostName().toUtf8() +
           "\n";
}

} // namespace LeftLocks
