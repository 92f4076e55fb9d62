// The codeplug text written from a document.
#include "formats/text/CodeplugYaml.h"

#include "core/ChannelRules.h"
#include "core/ModFunLang.h"
#include "core/ModPreFile.h"
#include "core/ModShowFreFun.h"
#include "formats/text/CodeplugYamlFields.h"
#include "formats/text/CodeplugYamlParts.h"
#include "formats/text/YamlWriter.h"

#include <algorithm>
#include <set>
#include <yaml-cpp/yaml.h>

using namespace CodeplugYamlFields;

namespace CodeplugYaml {
namespace {

// ---------------------------------------------------------------- writing

// A value is written as a plain or quoted scalar that every YAML library reads with its
// defaults: a stored value no list holds is its number or its text, with a comment.
template <typename Out> void Put(Out& out, const Shown& shown) {
    const std::string scalar = shown.scalar.toStdString();
    if (shown.quoted || (shown.stored && !shown.scalar.isEmpty() && !shown.scalar[0].isDigit() &&
                         shown.scalar[0] != QLatin1Char('-')))
        out << YAML::DoubleQuoted << scalar;
    else
        out << scalar;
    if (!shown.comment.isEmpty())
        out << YAML::Comment(shown.comment.toStdString());
}

// A channel's text holds its main fields, and the others where they differ from a new
// channel's or are in use (the tone of a tone type set).
bool ChannelFieldWritten(int member, const ChannelRecord& r, const Escaped& escaped) {
    static const ChannelRecord fresh;
    const auto& members = ChannelSchema().members;
    const Member& m = members[size_t(member)];
    if (!ChannelFieldNamed(member, r.ChannelNo))
        return false;
    if (m.always || escaped.count(member) || !(m.get(&r) == m.get(&fresh)))
        return true;
    using CodeplugYamlFields::ChannelMemberIndex;
    static const int decodeCtcss = ChannelMemberIndex("decode_ctcss"),
                     decodeDcs = ChannelMemberIndex("decode_dcs"),
                     encodeCtcss = ChannelMemberIndex("encode_ctcss"),
                     encodeDcs = ChannelMemberIndex("encode_dcs"),
                     custom = ChannelMemberIndex("custom_ctcss");
    return (member == decodeCtcss && r.DecodeType == 1) || (member == decodeDcs && r.DecodeType == 2) ||
           (member == encodeCtcss && r.EncodeType == 1) || (member == encodeDcs && r.EncodeType == 2) ||
           (member == custom && (r.DecodeCtcss == ModShowFreFun::kCustomCtcssIndex ||
                                 r.EncodeCtcss == ModShowFreFun::kCustomCtcssIndex));
}

// What a text is written with: the writer, the band, and the values kept as the file held them.
template <typename Out> struct Writing {
    Out& out;
    int band;
    QList<std::pair<QString, QString>> kept{}; // path, mark
};

// Whether encode, on the new document of the band, takes the value back from what the text
// shows of it: a person's form that reads as the value itself.
bool ReadsBack(const Member& m, const Value& value, const Shown& shown) {
    if (shown.stored)
        return false;
    // A number shown in a person's form is one of its values; a text's form may drop what the
    // field holds (a NUL and what follows it, a character the text cannot hold).
    if (!m.kind->textLength())
        return true;
    Value read = value;
    return m.kind->read(shown.scalar, read).isEmpty() && read == value;
}

// A value, marked as kept where it does not read back or the channel's judgement keeps it.
template <typename Out>
void PutValue(Writing<Out>& w, const Member& m, const void* record, const QString& path, bool escaped) {
    const Value v = m.get(record);
    Shown shown = m.kind->show(v);
    if (escaped && !shown.stored)
        shown.comment = ModFunLang::GetLangText(7600);
    if (escaped || !ReadsBack(m, v, shown))
        w.kept << std::pair{path, KeptMark(w.band, path, v)};
    Put(w.out, shown);
}

template <typename Out>
void PutRecord(Writing<Out>& w, const Schema& schema, const void* record, const QString& path, bool flow,
               const Escaped* escaped = nullptr) {
    Out& out = w.out;
    if (flow)
        out << YAML::Flow;
    out << YAML::BeginMap;
    for (int i = 0; i < int(schema.members.size()); ++i) {
        const Member& m = schema.members[size_t(i)];
        if (escaped && !ChannelFieldWritten(i, *static_cast<const ChannelRecord*>(record), *escaped))
            continue;
        const QString p = JoinPath(path, QLatin1String(m.key));
        out << YAML::Key << m.key << YAML::Value;
        switch (m.what) {
        case Member::What::Value:
            PutValue(w, m, record, p, escaped && escaped->count(i));
            break;
        case Member::What::Record:
            PutRecord(w, *m.schema, Inner(m, record, 0), p, false);
            break;
        case Member::What::List:
            out << YAML::BeginSeq;
            for (int k = 0; k < m.count; ++k)
                PutRecord(w, *m.schema, Inner(m, record, k), JoinPath(p, QString::number(k + 1)), m.flow);
            out << YAML::EndSeq;
            break;
        }
    }
    out << YAML::EndMap;
}

// The YAML library leaves DEL and the non-characters U+FFFE and U+FFFF raw inside double
// quotes, where YAML allows them only escaped (a strict reader refuses the whole text). A
// scalar holding any character outside YAML's printable set is never written plain, so each
// such character stands inside double quotes, where its escape reads back as itself; the
// C0 and C1 controls the library escapes already are taken care of here as well.
QByteArray EscapeUnprintable(const QByteArray& text) {
    QByteArray out;
    out.reserve(text.size());
    const auto escape = [&out](const char* form, uint code, int digits) {
        out += form + QByteArray::number(code, 16).toUpper().rightJustified(digits, '0');
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const uchar c = uchar(text[i]);
        const uchar next = i + 1 < text.size() ? uchar(text[i + 1]) : 0;
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) {
            escape("\\x", c, 2);
        } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F && next != 0x85) {
            escape("\\x", next, 2);
            ++i;
        } else if (c == 0xEF && next == 0xBF && i + 2 < text.size() && uchar(text[i + 2]) >= 0xBE) {
            escape("\\u", 0xFF00u | uchar(text[i + 2]), 4);
            i += 2;
        } else {
            out += char(c);
        }
    }
    return out;
}

// Lines of at most 80 characters, as linters of YAML ask by default: the YAML library writes a
// flow entry and a value with its comment on one line whatever their length. A longer comment
// goes on lines of its own above its value, and a longer flow line is broken after a comma, its
// rest lined up after its opening bracket.
QByteArray FitLines(const QByteArray& text) {
    constexpr qsizetype kWidest = 80;
    QStringList out;
    const auto fill = [&out](const QString& indent, const QString& words) {
        QString line;
        for (const QString& word : words.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (!line.isEmpty() && indent.size() + 2 + line.size() + 1 + word.size() > kWidest) {
                out << indent + QStringLiteral("# ") + line;
                line.clear();
            }
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        }
        out << indent + QStringLiteral("# ") + line;
    };
    // Where a line's comment starts, outside double quotes; -1 for none.
    const auto commentIn = [](const QString& line) {
        bool quoted = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (quoted && line[i] == QLatin1Char('\\'))
                ++i;
            else if (line[i] == QLatin1Char('"'))
                quoted = !quoted;
            else if (!quoted && line[i] == QLatin1Char('#') && i > 0 && line[i - 1] == QLatin1Char(' '))
                return i;
        }
        return qsizetype(-1);
    };
    // A comment within a flow makes the library go on with the flow on the next lines: the flow
    // is put back on one line, its comments after it.
    QStringList lines;
    int depth = 0;
    QStringList comments;
    const auto finish = [&] {
        if (!comments.isEmpty())
            lines.last() += QStringLiteral("  # ") + comments.join(QStringLiteral("; "));
        comments.clear();
    };
    for (const QString& line : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        const qsizetype at = commentIn(line);
        QString content = at < 0 ? line : line.left(at);
        while (content.endsWith(QLatin1Char(' ')))
            content.chop(1);
        if (depth > 0) {
            const QString rest = content.trimmed();
            QString& last = lines.last();
            if (last.endsWith(QLatin1Char(',')) && (rest.startsWith(u'}') || rest.startsWith(u']')))
                last.chop(1);
            if (!rest.isEmpty())
                last += (last.endsWith(QLatin1Char('{')) || last.endsWith(QLatin1Char('[')) ||
                                 rest.startsWith(u'}') || rest.startsWith(u']')
                             ? QString()
                             : QStringLiteral(" ")) +
                        rest;
        } else {
            lines << content;
        }
        if (at >= 0)
            comments << line.mid(at + 1).trimmed();
        bool quoted = false;
        for (qsizetype i = 0; i < content.size(); ++i) {
            const QChar c = content[i];
            if (quoted && c == QLatin1Char('\\'))
                ++i;
            else if (c == QLatin1Char('"'))
                quoted = !quoted;
            else if (!quoted && (c == QLatin1Char('{') || c == QLatin1Char('[')))
                ++depth;
            else if (!quoted && (c == QLatin1Char('}') || c == QLatin1Char(']')))
                --depth;
        }
        if (depth <= 0) {
            depth = 0;
            finish();
        }
    }
    finish();
    for (const QString& line : lines) {
        if (line.size() <= kWidest) {
            out << line;
            continue;
        }
        qsizetype spaces = 0;
        while (spaces < line.size() && line[spaces] == QLatin1Char(' '))
            ++spaces;
        const QString lead(spaces, QLatin1Char(' '));
        QList<qsizetype> breaks;   // after ", " outside quotes
        QList<qsizetype> inQuotes; // within quotes
        qsizetype opening = -1;    // the flow's first bracket
        const qsizetype commentAt = commentIn(line);
        const qsizetype end = commentAt < 0 ? line.size() : commentAt;
        bool quoted = false;
        for (qsizetype i = 0; i < end; ++i) {
            const QChar c = line[i];
            if (quoted) {
                // Within quotes a line may break before any character but a blank, escaped: the
                // reader joins the lines and drops the next line's indentation.
                if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && !c.isLowSurrogate())
                    inQuotes << i;
                if (c == QLatin1Char('\\')) {
                    const QChar kind = i + 1 < end ? line[i + 1] : QChar();
                    i += kind == u'x' ? 3 : kind == u'u' ? 5 : kind == u'U' ? 9 : 1;
                } else if (c == QLatin1Char('"')) {
                    quoted = false;
                }
            } else if (c == QLatin1Char('"')) {
                quoted = true;
            } else if ((c == QLatin1Char('[') || c == QLatin1Char('{')) && opening < 0) {
                opening = i;
            } else if (c == QLatin1Char(',') && i + 1 < line.size() && line[i + 1] == QLatin1Char(' ')) {
                breaks << i + 1;
            }
        }
        QString body = line.left(end);
        while (body.endsWith(QLatin1Char(' ')))
            body.chop(1);
        // The flow's rest, each piece as long as the width takes, lined up after its bracket. The
        // comment's words go after the pieces that end with a comma, and after the last.
        if (opening < 0)
            breaks.clear();
        const auto pieces = [&](QStringList words, QStringList& result) {
            const auto room = [&words] { return words.isEmpty() ? 0 : 4 + words.first().size(); };
            const auto withWords = [&words](QString piece) {
                if (!words.isEmpty() && piece.size() + 4 + words.first().size() <= kWidest) {
                    piece += QStringLiteral("  #");
                    while (!words.isEmpty() && piece.size() + 1 + words.first().size() <= kWidest)
                        piece += QLatin1Char(' ') + words.takeFirst();
                }
                return piece;
            };
            qsizetype start = 0;
            QString prefix;
            while (prefix.size() + body.size() - start + room() > kWidest) {
                // Both lists are in order: the last place that fits is found without walking a
                // long flow's every place for each of its pieces.
                qsizetype cut = -1;
                for (auto b = std::upper_bound(breaks.cbegin(), breaks.cend(), start);
                     b != breaks.cend() && prefix.size() + *b - start + room() <= kWidest; ++b)
                    cut = *b;
                const QString next(opening < 0 ? lead.size() + 2 : opening + 1, QLatin1Char(' '));
                if (cut >= 0) {
                    result << withWords(prefix + body.mid(start, cut - start));
                    start = cut + 1;
                } else {
                    for (auto q = std::upper_bound(inQuotes.cbegin(), inQuotes.cend(), start + 1);
                         q != inQuotes.cend() && *q < body.size() &&
                         prefix.size() + *q - start + 1 <= kWidest;
                         ++q)
                        cut = *q;
                    if (cut < 0)
                        break;
                    result << prefix + body.mid(start, cut - start) + QLatin1Char('\\');
                    start = cut;
                }
                prefix = next;
            }
            result << withWords(prefix + body.mid(start));
            return words.isEmpty();
        };
        const QStringList words = commentAt > 0
                                      ? line.mid(commentAt + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts)
                                      : QStringList();
        // A comment above an entry of a sequence makes a YAML library's round trip lose the
        // next line break it writes, within the entry's quoted text too: an entry's comment
        // goes within its flow where it fits there.
        QStringList result;
        if (opening >= 0 && line.mid(spaces).startsWith(QLatin1String("- ")) && !words.isEmpty() &&
            pieces(words, result)) {
            out << result;
            continue;
        }
        result.clear();
        if (!words.isEmpty())
            fill(lead, words.join(QLatin1Char(' ')));
        pieces({}, result);
        out << result;
    }
    return out.join(QLatin1Char('\n')).toUtf8();
}

// The text of a document through either writer: ours, or the YAML library's emitter that it
// writes as.
template <typename Out> QByteArray Written(const Document& d) {
    const ModFunLang::TextCacheScope texts;
    const Document base = NewDocument(d.Header.BandIndex);
    // The channels are judged within the limits of their band, against its signalling lists.
    RunState keep;
    RunState::SetBand(d.Header.BandIndex);
    Codeplug::SettingsMain = d.Header.Settings;
    Out out;
    out.SetIndent(2);
    Writing<Out> w{out, d.Header.BandIndex};
    out << YAML::BeginMap;
    out << YAML::Key << kFormatKey << YAML::Value << kFormatVersion;
    out << YAML::Key << "band" << YAML::Value << d.Header.BandIndex
        << YAML::Comment(ModPreFile::GetBandText(d.Header.BandIndex).toStdString());
    for (const Member& m : HeaderSchema().members) {
        const QString path = QLatin1String(m.key);
        out << YAML::Key << m.key << YAML::Value;
        if (m.what == Member::What::Value) {
            PutValue(w, m, &d.Header, path, false);
        } else if (m.what == Member::What::Record) {
            PutRecord(w, *m.schema, Inner(m, &d.Header, 0), path, false);
        } else {
            out << YAML::BeginSeq;
            for (int k = 0; k < m.count; ++k)
                PutRecord(w, *m.schema, Inner(m, &d.Header, k), JoinPath(path, QString::number(k + 1)),
                          m.flow);
            out << YAML::EndSeq;
        }
    }
    out << YAML::Key << "channels" << YAML::Value << YAML::BeginSeq;
    const QList<const ChannelRecord*> listedChannels = ListedChannels(d);
    for (const ChannelRecord* r : listedChannels) {
        const Escaped escaped = EscapedFields(base, *r);
        PutRecord(w, ChannelSchema(), r, ChannelPath(r->ChannelNo), false, &escaped);
    }
    out << YAML::EndSeq;
    const Unnamed unnamed = FindUnnamed(d, base);
    if (unnamed.Order) {
        std::set<int> listed;
        for (const ChannelRecord* r : listedChannels)
            listed.insert(r->ChannelNo);
        for (int n : *unnamed.Order)
            if (!listed.count(n))
                w.kept << std::pair{OrderPath(n), KeptMark(w.band, OrderPath(n), Value{n, {}})};
    }
    // A file without a normal channel, which no edit leaves, is kept as one.
    if (std::none_of(listedChannels.begin(), listedChannels.end(),
                     [](const ChannelRecord* r) { return !ChannelRules::IsSpecialChannel(r->ChannelNo); }))
        w.kept << std::pair{QStringLiteral("channels"),
                            KeptMark(w.band, QStringLiteral("channels"), Value{})};
    if (!w.kept.isEmpty()) {
        out << YAML::Key << kKeptKey << YAML::Comment(ModFunLang::GetLangText(7140).toStdString())
            << YAML::Value << YAML::BeginMap;
        for (const auto& [path, mark] : w.kept)
            out << YAML::Key << path.toStdString() << YAML::Value << YAML::DoubleQuoted << mark.toStdString();
        out << YAML::EndMap;
    }
    if (unnamed.Order || !unnamed.Bytes.isEmpty()) {
        out << YAML::Key << "unnamed" << YAML::Comment("kept as they are; the program has no name for them")
            << YAML::Value << YAML::BeginMap;
        if (unnamed.Order) {
            out << YAML::Key << "channel_order" << YAML::Value << YAML::Flow << YAML::BeginSeq;
            for (int n : *unnamed.Order)
                out << n;
            out << YAML::EndSeq;
        }
        if (!unnamed.Bytes.isEmpty()) {
            out << YAML::Key << "bytes" << YAML::Value << YAML::BeginSeq;
            for (const auto& [offset, bytes] : unnamed.Bytes)
                out << YAML::Flow << YAML::BeginMap << YAML::Key << "offset" << YAML::Value
                    << OffsetText(offset).toStdString() << YAML::Key << "hex" << YAML::Value
                    << YAML::DoubleQuoted << Hex(bytes).toStdString() << YAML::EndMap;
            out << YAML::EndSeq;
        }
        out << YAML::EndMap;
    }
    out << YAML::EndMap;
    // A document start, as linters of YAML ask by default.
    QByteArray text = "---\n" + FitLines(EscapeUnprintable(QByteArray(out.c_str(), qsizetype(out.size()))));
    text += '\n';
    return text;
}

} // namespace

QByteArray Decode(const Document& d) {
    return Written<YamlWriter>(d);
}

QByteArray DecodeThroughLibrary(const Document& d) {
    return Written<YAML::Emitter>(d);
}

} // namespace CodeplugYaml
