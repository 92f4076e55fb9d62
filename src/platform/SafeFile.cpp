#include "platform/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

namespace SafeFile {

bool Replaceable(const QString& path) {
    const QFileInfo target(path);
    return !target.exists() || target.isFile() || target.isDir();
}

bool write(const QString& path, const QByteArray& bytes, QString* reason) {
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
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return failed(); // the temporary file goes with the QSaveFile
        done += written;
    }
    return file.commit() || failed();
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
