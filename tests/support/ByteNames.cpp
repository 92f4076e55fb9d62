/*
 * Works on entries named by raw bytes through POSIX calls, so names that are not UTF-8 are made,
 * read and removed as they are. eachEntry walks one folder with lstat. removeEntries and Snapshot
 * recurse through it: the first deletes depth-first, and the second maps each relative byte path
 * to a file's content, a link's target, or an empty value for a folder. ShellArguments builds a
 * /bin/sh -c script so that a program gets such names as its arguments unchanged.
 */
#include "support/ByteNames.h"

#include <QFile>
#include <cstdio>
#include <dirent.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace ByteNames {
namespace {

// Each entry of the folder but "." and "..", with its path and what lstat says of it.
void eachEntry(const QByteArray& folder,
               const std::function<void(const QByteArray&, const QByteArray&, const struct stat&)>& action) {
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    // Entries that lstat cannot read are skipped; lstat does not follow links, so a link to a
    // folder is handled as a link.
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        const QByteArray path = folder + '/' + name;
        struct stat st {};
        if (name != "." && name != ".." && ::lstat(path.constData(), &st) == 0)
            action(name, path, st);
    }
    ::closedir(dir);
}

void removeEntries(const QByteArray& folder) {
    eachEntry(folder, [](const QByteArray&, const QByteArray& path, const struct stat& st) {
        // A folder is emptied before rmdir, which fails on a folder with anything in it.
        if (S_ISDIR(st.st_mode)) {
            removeEntries(path);
            ::rmdir(path.constData());
        } else {
            ::unlink(path.constData());
        }
    });
}

} // namespace

TemporaryFolder::~TemporaryFolder() {
    // Removes the entries by their bytes; QTemporaryDir then removes the emptied folder itself
    // when the member is destroyed.
    removeEntries(path());
}

QByteArray TemporaryFolder::path() const {
    return QFile::encodeName(m_dir.path());
}

void WriteFile(const QByteArray& path, const QByteArray& content) {
    // A file that cannot be opened is left unwritten, and no error is reported.
    if (std::FILE* file = std::fopen(path.constData(), "wb")) {
        std::fwrite(content.constData(), 1, size_t(content.size()), file);
        std::fclose(file);
    }
}

void MakeFolder(const QByteArray& path) {
    ::mkdir(path.constData(), 0700);
}

void MakeLink(const QByteArray& target, const QByteArray& path) {
    // The result of symlink is dropped; a failed link shows only as a missing entry.
    [[maybe_unused]] const int made = ::symlink(target.constData(), path.constData());
}

QMap<QByteArray, QByteArray> Snapshot(const QByteArray& folder) {
    QMap<QByteArray, QByteArray> entries;
    eachEntry(folder, [&](const QByteArray& name, const QByteArray& path, const struct stat& st) {
        QByteArray content(4096, '\0');
        if (S_ISLNK(st.st_mode)) {
            // readlink returns -1 on error, which is clamped to an empty target; it adds no
            // terminating zero, hence the resize to the count it returns.
            content.resize(qMax<ssize_t>(0, ::readlink(path.constData(), content.data(), 4096)));
            entries.insert(name, "-> " + content);
        } else if (S_ISDIR(st.st_mode)) {
            const QMap<QByteArray, QByteArray> inner = Snapshot(path);
            for (auto it = inner.cbegin(); it != inner.cend(); ++it)
                entries.insert(name + '/' + it.key(), it.value());
            // The folder itself gets an empty entry with a trailing slash, so an empty folder
            // still shows up.
            entries.insert(name + '/', QByteArray());
        } else if (std::FILE* file = std::fopen(path.constData(), "rb")) {
            QByteArray bytes;
            // Reads in 4096-byte chunks through the same buffer until fread returns 0.
            for (size_t n; (n = std::fread(content.data(), 1, 4096, file)) > 0;)
                bytes.append(content.constData(), qsizetype(n));
            std::fclose(file);
            entries.insert(name, bytes);
        }
    });
    return entries;
}

QStringList ShellArguments(const QString& program, const QList<QByteArray>& arguments,
                           const QByteArray& folder) {
    // The shell's printf makes each byte from its octal escape: no byte is ever text here.
    const auto made = [](const QByteArray& bytes) {
        QString escaped;
        for (const char c : bytes)
            escaped += QStringLiteral("\\%1").arg(uint(uchar(c)), 3, 8, QLatin1Char('0'));
        // Double quotes keep the substitution as one argument even when it holds spaces.
        return QStringLiteral("\"$(printf '%1')\"").arg(escaped);
    };
    // With && the program runs only if the folder could be entered; exec replaces the shell, so
    // the exit code is the program's own.
    QString script = folder.isEmpty() ? QString() : QStringLiteral("cd %1 && ").arg(made(folder));
    script += QStringLiteral("exec ") + made(QFile::encodeName(program));
    for (const QByteArray& argument : arguments)
        script += QLatin1Char(' ') + made(argument);
    return {QStringLiteral("-c"), script};
}

} // namespace ByteNames
