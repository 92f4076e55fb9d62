#include "platform/LockFiles.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace LockFiles {
namespace {

enum class Verdict { Gone, Live, Young, Unknown };

qint64 ageMs(const struct stat& info) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return (qint64(now.tv_sec) - info.st_mtim.tv_sec) * 1000 + (now.tv_nsec - info.st_mtim.tv_nsec) / 1000000;
}

// What the lock's text says of its owner: "pid", then the program and the machine on lines of
// their own (Qt's locks), or the ID alone padded with blanks (the serial ports' old habit).
Verdict judge(const QByteArray& text, const struct stat& info) {
    if (text.trimmed().isEmpty())
        return ageMs(info) >= kMomentMs ? Verdict::Gone : Verdict::Young;
    const QList<QByteArray> lines = text.split('\n');
    bool ok = false;
    const qint64 pid = lines[0].trimmed().toLongLong(&ok);
    if (!ok || pid <= 0 || pid != qint64(pid_t(pid)))
        return Verdict::Unknown;
    const QByteArray host = lines.size() > 2 ? lines[2].trimmed() : QByteArray();
    if (!host.isEmpty() && QString::fromUtf8(host) != QSysInfo::machineHostName())
        return Verdict::Unknown;
    return processGone(pid) ? Verdict::Gone : Verdict::Live;
}

Verdict clearOnce(const QByteArray& name) {
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno == ENOENT ? Verdict::Gone : Verdict::Unknown;
    Verdict verdict = Verdict::Live; // a live owner holds it locked
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        struct stat info {};
        char buffer[256];
        const ssize_t got = ::fstat(fd, &info) == 0 ? ::read(fd, buffer, sizeof buffer) : -1;
        verdict = got < 0 ? Verdict::Unknown : judge(QByteArray(buffer, int(got)), info);
        // Removed only while it is still the file judged: another process may have taken a
        // gone owner's lock over and made a new one since this one was opened.
        struct stat now {};
        if (verdict == Verdict::Gone && ::stat(name.constData(), &now) == 0 && now.st_ino == info.st_ino &&
            now.st_dev == info.st_dev && ::unlink(name.constData()) != 0 && errno != ENOENT)
            verdict = Verdict::Unknown;
    }
    ::close(fd);
    return verdict;
}

} // namespace

bool clearStale(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    Verdict verdict = clearOnce(name);
    if (verdict == Verdict::Young) {
        QThread::msleep(kMomentMs);
        verdict = clearOnce(name);
    }
    return verdict == Verdict::Gone;
}

bool processGone(qint64 pid) {
    return pid > 0 && pid == qint64(pid_t(pid)) && ::kill(pid_t(pid), 0) == -1 && errno == ESRCH;
}

void clearStaleFolders(const QString& folder, const QString& prefix) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList({prefix + QStringLiteral("*-*")}, QDir::Dirs | QDir::Hidden)) {
        bool ok = false;
        const qint64 pid = name.mid(prefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&ok);
        struct stat info {};
        const QString path = dir.filePath(name);
        if (!ok || ::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
            info.st_uid != ::getuid() || !processGone(pid))
            continue;
        QDir(path).removeRecursively();
    }
}

} // namespace LockFiles
