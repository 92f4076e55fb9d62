/*
 * Checks that file names and arguments, given as bytes, survive a round trip through Qt's
 * file-name text, and builds the message when they do not. Held is the single test. Shown renders
 * bytes for the messages by walking valid UTF-8 characters and escaping the rest. PathProblem
 * applies Held to the path itself, then to the current folder when the path is relative, then to
 * each link target in the chain.
 */
#include "core/SystemNames.h"

#include "core/ModFunLang.h"
#include "core/ModMain.h"

#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace SystemNames {
namespace {

// The bytes of one UTF-8 character that starts at `at`, 0 where none does.
qsizetype characterLength(const QByteArray& bytes, qsizetype at) {
    // The lead byte decides the length. Bytes 0x80 to 0xC1 are continuation bytes or overlong
    // leads, and 0xF5 and above start no character, so both give 0.
    const auto lead = uchar(bytes[at]);
    const qsizetype length = lead < 0x80   ? 1
                             : lead < 0xC2 ? 0
                             : lead < 0xE0 ? 2
                             : lead < 0xF0 ? 3
                             : lead < 0xF5 ? 4
                                           : 0;
    // A sequence cut short by the end of the array counts as no character, so mid() is never asked
    // for bytes past the end.
    if (length == 0 || at + length > bytes.size())
        return 0;
    const QByteArray character = bytes.mid(at, length);
    // Invalid continuation bytes decode to the replacement character and re-encode differently.
    // For example "\xC3x" fails the comparison and gives 0, while "\xC3\xA9" comes back unchanged
    // and gives 2.
    return QString::fromUtf8(character).toUtf8() == character ? length : 0;
}

QByteArray currentFolder() {
    // getcwd fails with ERANGE while the buffer is too small, so the buffer doubles from 4096
    // until the path fits. Any other error gives an empty result.
    QByteArray folder(4096, '\0');
    while (!::getcwd(folder.data(), size_t(folder.size()))) {
        if (errno != ERANGE)
            return QByteArray();
        folder.resize(folder.size() * 2);
    }
    // Building from the C string stops at getcwd's terminating zero and drops the unused tail of
    // the buffer.
    return QByteArray(folder.constData());
}

QByteArray linkTarget(const QByteArray& path) {
    struct stat st {};
    // lstat looks at the name itself rather than what it points to, so only a name that is a link
    // yields a target.
    if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return QByteArray();
    // A link may report a size of 0, so a 4096-byte buffer is used then. The extra byte lets
    // readlink return the whole target without it being cut short.
    QByteArray target(qsizetype(st.st_size > 0 ? st.st_size : 4095) + 1, '\0');
    const ssize_t length = ::readlink(path.constData(), target.data(), size_t(target.size()));
    // readlink writes no terminating zero, so exactly `length` bytes are kept.
    return length > 0 ? target.left(length) : QByteArray();
}

QString notUtf8(const QByteArray& name) {
    return ModFunLang::GetLangText(7131).arg(Shown(name));
}

} // namespace

bool Held(const QByteArray& name) {
    // A name is held when turning it into Qt's file-name text and back gives the same bytes.
    return QFile::encodeName(QFile::decodeName(name)) == name;
}

QString Shown(const QByteArray& name) {
    QString shown;
    for (qsizetype at = 0; at < name.size();) {
        if (const qsizetype length = characterLength(name, at)) {
            shown += QString::fromUtf8(name.mid(at, length));
            at += length;
        } else {
            // Only bytes from 0x80 up reach this branch, because smaller bytes always form a
            // one-byte character. The hex therefore always has two digits, as in \xE9.
            shown += QStringLiteral("\\x") + QString::number(uchar(name[at]), 16).toUpper();
            ++at;
        }
    }
    return shown;
}

QString ArgumentProblem(const QByteArray& argument) {
    return Held(argument) ? QString() : notUtf8(argument);
}

QString PathProblem(const QByteArray& path) {
    if (!Held(path))
        return notUtf8(path);
    // A relative path is reached through the current folder, so that folder's bytes must be held
    // too.
    if (!path.startsWith('/')) {
        const QByteArray folder = currentFolder();
        if (!Held(folder))
            return ModFunLang::GetLangText(7132).arg(Shown(folder), Shown(path));
    }
    // A link is followed by name: each name it leads to must be held too.
    QByteArray link = path;
    // The walk is capped at 40 steps, so a cycle of links ends instead of looping.
    for (int depth = 0; depth < 40; ++depth) {
        const QByteArray target = linkTarget(link);
        if (target.isEmpty())
            break;
        if (!Held(target))
            return ModFunLang::GetLangText(7133).arg(Shown(path), Shown(target));
        const qsizetype slash = link.lastIndexOf('/');
        // A relative target is taken from the folder holding the link. For example, link "dir/a"
        // pointing to "b" continues with "dir/b", while an absolute target replaces the whole
        // path.
        link = target.startsWith('/') || slash < 0 ? target : link.left(slash + 1) + target;
    }
    return QString();
}

} // namespace SystemNames
