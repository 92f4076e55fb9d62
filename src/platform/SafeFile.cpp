#include "platform/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace SafeFile {
namespace {
std::function<void(Step, const QString&)>& stepHook() {
    static std::function<void(Step, const QString&)> hook;
    return hook;
}

void passed(Step step, const QString& where) {
    if (stepHook())
        stepHook()(step, where);
}

QString folderOf(const QString& path) {
    return QFileInfo(target(path)).absolutePath();
}
} // namespace

bool Replaceable(const QString& path) {
    const QFileInfo target(path);
    return !target.exists() || target.isFile() || target.isDir();
}

bool write(const QString& path, const QByteArray& bytes, QString* reason, Access access) {
    // The rename would put a file where a device, a FIFO or a socket was (root may do so even in
    // /dev): such a path is refused with the system's words. A folder gives its own reason below.
    if (!Replaceable(path)) {
        if (reason)
            *reason = qt_error_string(ENOTSUP);
        return false;
    }
    QSaveFile file(path);
    const auto failed = [&] {
        if (reason)
            *reason = file.errorString();
        return false;
    };
    // Unbuffered, so a write that stops part way (a full disk) fails here with its reason: a
    // buffered one can lose the end of a small file unseen when it is flushed at the commit.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed();
    // The new file takes the old one's place with the access of the temporary file.
    if (access == Access::OwnerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return failed();
    passed(Step::Opened, target(path));
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return failed(); // the temporary file goes with the QSaveFile
        done += written;
    }
    passed(Step::Written, target(path));
    if (!file.commit())
        return failed();
    passed(Step::Renamed, target(path));
    if (!syncFolder(path, reason))
        return false;
    passed(Step::FolderSynced, folderOf(path));
    return true;
}

QString target(const QString& path) {
    // As QSaveFile finds the file it renames over; a loop of links leaves the path itself.
    QFileInfo info(path);
    int depth = 128;
    while (--depth > 0 && info.isSymLink())
        info.setFile(info.symLinkTarget());
    return depth > 0 ? info.filePath() : path;
}

bool createOwnerOnly(const QString& path, QString* reason) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            return true;
        if (reason)
            *reason = qt_error_string(errno);
        return false;
    }
    ::close(fd);
    return true;
}

bool syncFolder(const QString& path, QString* reason) {
    const QByteArray folder = QFile::encodeName(folderOf(path));
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = fd >= 0 && (::fsync(fd) == 0 || errno == EINVAL || errno == EROFS);
    if (!synced && reason)
        *reason = qt_error_string(errno);
    if (fd >= 0)
        ::close(fd);
    return synced;
}

void setStepHookForTest(std::function<void(Step, const QString&)> hook) {
    stepHook() = std::move(hook);
}

bool writeAtStart(const QString& path, const QByteArray& bytes, QString* reason) {
    // Nothing to keep from a missing file, and no file to keep from a folder (the write then
    // gives its own reason).
    if (!QFileInfo(path).isFile())
        return write(path, bytes, reason);
    QFile old(path);
    QByteArray rest;
    if (old.open(QIODevice::ReadOnly) && old.size() > bytes.size() && old.seek(bytes.size()))
        rest = old.readAll();
    if (old.error() != QFileDevice::NoError) {
        if (reason)
            *reason = old.errorString();
        return false;
    }
    return write(path, bytes + rest, reason);
}

} // namespace SafeFile
