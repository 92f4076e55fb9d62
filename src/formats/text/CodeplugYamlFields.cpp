#include "formats/text/CodeplugYamlFields.h"

#include <QStringList>
#include <optional>

namespace CodeplugYamlFields {

const Member* Schema::find(const QString& key) const {
    for (const Member& m : members)
        if (key == QLatin1String(m.key))
            return &m;
    return nullptr;
}

const void* Inner(const Member& m, const void* record, int index) {
    return m.inner(const_cast<void*>(record), index);
}

std::optional<qint64> WholeNumber(const QString& text) {
    const QString s = text.trimmed();
    int base = 10;
    QString digits = s;
    if (s.startsWith(QLatin1String("0x")) || s.startsWith(QLatin1String("0o"))) {
        base = s[1] == QLatin1Char('x') ? 16 : 8;
        digits = s.mid(2);
        // Qt would take a sign here; YAML takes digits only.
        if (digits.isEmpty() || !digits[0].isLetterOrNumber())
            return std::nullopt;
    }
    bool ok = false;
    const qint64 n = digits.toLongLong(&ok, base);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

bool LooksLikeNonString(const QString& text) {
    // YAML 1.2's nulls and truth values, and YAML 1.1's truth values, which PyYAML and other
    // YAML 1.1 readers still take (key_beep: off came back false).
    static const QStringList words = [] {
        QStringList w{QStringLiteral("~")};
        for (const char* word : {"null", "true", "false", "yes", "no", "on", "off", "y", "n"}) {
            const QString lower = QLatin1String(word);
            w << lower << lower.toUpper() << lower.left(1).toUpper() + lower.mid(1);
        }
        return w;
    }();
    return text.isEmpty() || words.contains(text);
}

} // namespace CodeplugYamlFields
