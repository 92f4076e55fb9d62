#include "platform/ProfileIni.h"

#include "platform/SafeFile.h"
#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <optional>

namespace ProfileIni {
namespace {

struct Lines {
    QStringList lines;
    QString eol = QStringLiteral("\n");
    bool bom = false;
    // For a file kept while a scope reads it many times: the line of each section's key
    // (the first section of a name, its first key of a name), found by indexKey.
    QHash<QString, qsizetype> keyLines;
};

int cacheDepth = 0;
QHash<QString, std::optional<Lines>>& cachedFiles() {
    static QHash<QString, std::optional<Lines>> files;
    return files;
}

std::optional<Lines> readFileLines(const QString& path, QString* reason = nullptr) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (reason)
            *reason = file.errorString();
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    Lines result;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        result.bom = true;
        bytes.remove(0, 3);
    }
    QString text = QString::fromUtf8(bytes);
    if (text.contains(QLatin1String("\r\n")))
        result.eol = QStringLiteral("\r\n");
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.lines = text.split(QLatin1Char('\n'));
    // A final line break leaves one empty piece that is no line of the file.
    if (!result.lines.isEmpty() && result.lines.last().isEmpty())
        result.lines.removeLast();
    return result;
}

// The name of a section header line ("[name]"), or nothing for any other line.
// Views, not copies: a look-up runs through a few hundred lines of a language file.
std::optional<QStringView> sectionName(QStringView line) {
    const QStringView t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    return (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
}

bool sameName(QStringView a, QStringView b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Index of the header of the first section named section, or -1.
qsizetype findSection(const QStringList& lines, const QString& section) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto name = sectionName(lines[i]);
        if (name && sameName(*name, section))
            return i;
    }
    return -1;
}

// One past the last line of the section whose header is at header.
qsizetype sectionEnd(const QStringList& lines, qsizetype header) {
    qsizetype i = header + 1;
    while (i < lines.size() && !sectionName(lines[i]))
        ++i;
    return i;
}

// Names match as sameName matches them: trimmed, without regard to case.
QString indexKey(QStringView section, QStringView key) {
    return section.trimmed().toString().toCaseFolded() + QLatin1Char('\n') +
           key.trimmed().toString().toCaseFolded();
}

void indexKeys(Lines& file) {
    QSet<QString> sections;
    std::optional<QString> section; // none before the first header and in a repeated section
    for (qsizetype i = 0; i < file.lines.size(); ++i) {
        const QString& line = file.lines[i];
        if (const auto name = sectionName(line)) {
            const QString folded = name->toString().toCaseFolded();
            section = sections.contains(folded) ? std::nullopt : std::optional<QString>(folded);
            sections.insert(folded);
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!section || eq < 0)
            continue;
        const QString key = indexKey(*section, QStringView(line).left(eq));
        if (!file.keyLines.contains(key))
            file.keyLines.insert(key, i);
    }
}

std::optional<Lines> readLines(const QString& path) {
    if (cacheDepth == 0)
        return readFileLines(path);
    auto found = cachedFiles().constFind(path);
    if (found == cachedFiles().constEnd()) {
        auto file = readFileLines(path);
        if (file)
            indexKeys(*file);
        found = cachedFiles().insert(path, std::move(file));
    }
    return *found;
}

qsizetype findKey(const QStringList& lines, qsizetype from, qsizetype to, const QString& key) {
    for (qsizetype i = from; i < to; ++i) {
        const qsizetype eq = lines[i].indexOf(QLatin1Char('='));
        if (eq >= 0 && sameName(QStringView(lines[i]).left(eq), key))
            return i;
    }
    return -1;
}

QString unquote(QString value) {
    value = value.trimmed();
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

QString cut(const QString& text, int bufferSize) {
    return text.left(qMax(0, bufferSize - 1));
}

QString rightTrimmed(QString text) {
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

} // namespace

ReadCacheScope::ReadCacheScope() {
    ++cacheDepth;
}

ReadCacheScope::~ReadCacheScope() {
    if (--cacheDepth == 0)
        cachedFiles().clear();
}

QString getString(const QString& section, const QString& key, const QString& defaultText, int bufferSize,
                  const QString& path) {
    const QString fallback = cut(rightTrimmed(defaultText), bufferSize);
    const auto file = readLines(path);
    if (!file)
        return fallback;
    qsizetype line = -1;
    if (cacheDepth > 0) {
        line = file->keyLines.value(indexKey(section, key), -1);
    } else {
        const qsizetype header = findSection(file->lines, section);
        if (header >= 0)
            line = findKey(file->lines, header + 1, sectionEnd(file->lines, header), key);
    }
    if (line < 0)
        return fallback;
    const QString& text = file->lines[line];
    return cut(unquote(text.mid(text.indexOf(QLatin1Char('=')) + 1)), bufferSize);
}

bool writeString(const QString& section, const QString& key, const QString& value, const QString& path,
                 QString* reason) {
    cachedFiles().remove(path);
    Lines file;
    if (QFile::exists(path)) {
        auto read = readFileLines(path, reason);
        if (!read)
            return false;
        file = std::move(*read);
    }
    QStringList& lines = file.lines;
    const QString entry = key.trimmed() + QLatin1Char('=') + value;
    qsizetype header = findSection(lines, section);
    if (header < 0) {
        lines.append(QLatin1Char('[') + section.trimmed() + QLatin1Char(']'));
        lines.append(entry);
    } else {
        const qsizetype end = sectionEnd(lines, header);
        const qsizetype line = findKey(lines, header + 1, end, key);
        if (line >= 0) {
            lines[line] = entry;
        } else {
            // After the section's last non-blank line, so the blank line before the next
            // section stays where it was.
            qsizetype at = end;
            while (at > header + 1 && lines[at - 1].trimmed().isEmpty())
                --at;
            lines.insert(at, entry);
        }
    }

    QByteArray bytes = file.bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    bytes += (lines.join(file.eol) + file.eol).toUtf8();
    return SafeFile::write(path, bytes, reason);
}

} // namespace ProfileIni
