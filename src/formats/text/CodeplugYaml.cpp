#include "formats/text/CodeplugYaml.h"

#include "core/CodeplugDocument.h"

#include "core/ChannelRules.h"
#include "document/ChannelRowEdits.h"

#include "core/ModFreDataFun.h"
#include "core/ModFunLang.h"
#include "core/ModInitData.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "core/ModShowFreFun.h"
#include "core/RecordCodec.h"
#include "formats/text/CodeplugYamlFields.h"
#include "formats/text/CodeplugYamlRules.h"
#include "formats/text/YamlTree.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringDecoder>
#include <QStringTokenizer>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <yaml-cpp/yaml.h>

using namespace CodeplugYamlFields;

namespace CodeplugYaml {
namespace {

QString Tr(const char* english, const char* chinese) {
    return ModMain::BilingualText(english, chinese);
}

const char kStoredTag[] = "!stored";
constexpr int kBands = 2;

// ---------------------------------------------------------------- the program's state
// The new document is made by the program's own start-up routines, which work on the
// document and the band of the run; both are put back afterwards. The band limits of the
// text's band are set the same way while its channels are judged.
class RunState {
public:
    RunState()
        : working_(CodeplugDocument::CaptureWorking()), origin_(CodeplugDocument::CaptureOrigin()),
          clipboard_(Codeplug::GridRowClipboard), bookName_(ModPreFile::BookFileName) {}
    ~RunState() {
        CodeplugDocument::RestoreWorking(working_);
        CodeplugDocument::RestoreOrigin(origin_);
        Codeplug::GridRowClipboard = clipboard_;
        ModPreFile::BookFileName = bookName_;
    }
    static void SetBand(int band) {
        ModMain::BandIndex = Integer(band);
        ModMain::BandText = ModPreFile::GetBandText(band);
        ModMain::InitBandLimits();
    }

private:
    CodeplugDocument::Working working_;
    CodeplugDocument::Origin origin_;
    std::array<Integer, 3> clipboard_;
    QString bookName_;
};

// ---------------------------------------------------------------- channels of a document

QList<int> TableNumbers(const Document& d) {
    QList<int> numbers;
    for (int i = 0; i < UsedChannelSlots(d.Header.ChannelCount); ++i)
        numbers << d.Channels[size_t(i)].ChannelNo;
    return numbers;
}

const ChannelRecord* FindRecord(const Document& d, int number) {
    for (int i = 0; i < UsedChannelSlots(d.Header.ChannelCount); ++i)
        if (d.Channels[size_t(i)].ChannelNo == number)
            return &d.Channels[size_t(i)];
    return nullptr;
}

const ChannelRecord* FindProgrammed(const Document& d, int number) {
    const ChannelRecord* r = FindRecord(d, number);
    return r && r->IsProgrammed() ? r : nullptr;
}

// What a channel the text lists starts from: a new channel of its number; the fields the text
// leaves out are a new channel's.
ChannelRecord NewChannel(int number) {
    ChannelRecord r = ModFreDataFun::MakeDefaultChannelRecord(Integer(number));
    r.Used = 1;
    return r;
}

// The record a number the table's order names keeps: the base's, else a new one.
ChannelRecord StartingRecord(const Document& base, int number) {
    const ChannelRecord* r = FindRecord(base, number);
    return r ? *r : ModFreDataFun::MakeDefaultChannelRecord(Integer(number));
}

using Programmed = std::map<int, ChannelRecord>;

// The base's special channels stay where the text does not list them.
void AddBaseSpecials(const Document& base, Programmed& programmed) {
    for (int n = kNormalChannels + 1; n <= kChannelSlots; ++n)
        if (!programmed.count(n))
            if (const ChannelRecord* r = FindProgrammed(base, n))
                programmed[n] = *r;
}

// The document a text's values make: the header as given, the channels in the order asked for
// (else the base's order, new channels behind it in number order), records past the count as
// the base's. A number the order names that is not programmed keeps a record not in use.
Document Layout(const Document& base, const DataFileHeader& header, const Programmed& programmed,
                const QList<int>* order) {
    Document d;
    d.Header = header;
    d.Channels = base.Channels;
    std::set<int> placed;
    int k = 0;
    for (int n : order ? *order : TableNumbers(base)) {
        if (k >= kChannelSlots)
            break;
        if (const auto it = programmed.find(n); it != programmed.end() && !placed.count(n)) {
            d.Channels[size_t(k++)] = it->second;
            placed.insert(n);
        } else if (order) {
            ChannelRecord r = StartingRecord(base, n);
            if (r.IsProgrammed())
                r.Used = 0;
            d.Channels[size_t(k++)] = r;
        }
    }
    for (const auto& [n, record] : programmed)
        if (!placed.count(n) && k < kChannelSlots)
            d.Channels[size_t(k++)] = record;
    d.Header.ChannelCount = Integer(k);
    return d;
}

void CopyValues(const Schema& schema, const void* from, void* to) {
    for (const Member& m : schema.members) {
        switch (m.what) {
        case Member::What::Value:
            m.set(to, m.get(from));
            break;
        case Member::What::Record:
            CopyValues(*m.schema, Inner(m, from, 0), m.inner(to, 0));
            break;
        case Member::What::List:
            for (int i = 0; i < m.count; ++i)
                CopyValues(*m.schema, Inner(m, from, i), m.inner(to, i));
            break;
        }
    }
}

// The channels a document's text lists: the programmed ones the band has.
QList<const ChannelRecord*> ListedChannels(const Document& d) {
    std::map<int, const ChannelRecord*> byNumber;
    for (int i = 0; i < UsedChannelSlots(d.Header.ChannelCount); ++i) {
        const ChannelRecord& r = d.Channels[size_t(i)];
        if (r.IsProgrammed() && CodeplugYamlRules::BandHasChannel(d.Header.BandIndex, r.ChannelNo))
            byNumber.emplace(r.ChannelNo, &r);
    }
    QList<const ChannelRecord*> listed;
    for (const auto& [n, r] : byNumber)
        listed << r;
    return listed;
}

// In a band whose frequencies are fixed a new channel is a copy of one the codeplug holds: the
// fields the band freezes that a text leaves out are those of the channel held on the text's
// frequency, the channel's own first.
void TakeFrozenFields(const Document& base, const std::set<int>& given, ChannelRecord& record) {
    const ChannelRecord* from = FindProgrammed(base, record.ChannelNo);
    for (int i = 0;
         (!from || from->RxFreq != record.RxFreq) && i < UsedChannelSlots(base.Header.ChannelCount); ++i) {
        const ChannelRecord& r = base.Channels[size_t(i)];
        from = r.IsProgrammed() && r.RxFreq == record.RxFreq ? &r : nullptr;
    }
    if (!from || from->RxFreq != record.RxFreq)
        return;
    const auto& members = ChannelSchema().members;
    for (const char* key : {"offset", "duplex", "bandwidth", "power"}) {
        const int i = ChannelMemberIndex(key);
        if (!given.count(i))
            members[size_t(i)].set(&record, members[size_t(i)].get(from));
    }
}

// ---------------------------------------------------------------- the new document

Document MakeNewDocument(int band) {
    RunState keep;
    RunState::SetBand(band);
    ModMain::ModelCode = ModMain::ProgramModelCode;
    ModInitData::NewDefaultData();
    Document d;
    RecordCodec::decodeDataFile(ModPreFile::DataFileBytes(), d.Header, d.Channels);
    return d;
}

// The document with those channels deleted by the window's own Delete, on the program's
// document (the caller keeps the run's state). The records past the count are the base's, as
// everywhere in a document a text makes, not the copies Delete leaves there.
Document DeleteChannels(const Document& d, const QList<int>& numbers, const Document& base) {
    if (numbers.isEmpty())
        return d;
    Codeplug::DataHeaderMain = d.Header;
    Codeplug::ChannelTable = d.Channels;
    ChannelRowEdits::DeleteChannels(numbers);
    Document out{Codeplug::DataHeaderMain, Codeplug::ChannelTable};
    for (int i = UsedChannelSlots(out.Header.ChannelCount); i < kChannelSlots; ++i)
        out.Channels[size_t(i)] = base.Channels[size_t(i)];
    return out;
}

// ---------------------------------------------------------------- what the text leaves unnamed

struct Unnamed {
    std::optional<QList<int>> Order;
    QList<std::pair<int, QByteArray>> Bytes; // offset, bytes
};

// Runs of differing bytes; runs closer than a few bytes are joined.
QList<std::pair<int, QByteArray>> ByteRuns(const QByteArray& canonical, const QByteArray& actual) {
    QList<std::pair<int, QByteArray>> runs;
    constexpr int kJoin = 4;
    int i = 0;
    const int size = int(std::min(canonical.size(), actual.size()));
    while (i < size) {
        if (canonical[i] == actual[i]) {
            ++i;
            continue;
        }
        int end = i + 1;
        for (int j = end; j < size && j < end + kJoin; ++j)
            if (canonical[j] != actual[j])
                end = j + 1;
        while (end < size) {
            int next = end;
            while (next < size && next < end + kJoin && canonical[next] == actual[next])
                ++next;
            if (next < size && next < end + kJoin)
                end = next + 1;
            else
                break;
        }
        runs << std::pair{i, actual.mid(i, end - i)};
        i = end;
    }
    return runs;
}

// The header a document's named values give on the new document of its band.
DataFileHeader NamedHeader(const Document& d, const Document& base) {
    DataFileHeader h = base.Header;
    h.BandIndex = d.Header.BandIndex;
    CopyValues(HeaderSchema(), &d.Header, &h);
    return h;
}

// ---------------------------------------------------------------- channel judgement

using CodeplugYamlRules::Escaped;

// The record judged as unchanged: the held one with the stored values the text gives.
ChannelRecord HeldWithStored(const ChannelRecord& held, const ChannelRecord& wanted, const Escaped& escaped) {
    ChannelRecord r = held;
    const auto& members = ChannelSchema().members;
    for (int i : escaped)
        members[size_t(i)].set(&r, members[size_t(i)].get(&wanted));
    return r;
}

// The fields a decoded channel writes as stored values: those without a person's form, then
// any the judgement would refuse, until it refuses none. A refusal of a field already stored
// comes from the settings judged with it: the channel's changed fields are then all stored.
Escaped EscapedFields(const Document& base, const ChannelRecord& record) {
    Escaped escaped;
    const auto& members = ChannelSchema().members;
    for (int i = 0; i < int(members.size()); ++i)
        if (members[size_t(i)].kind->show(members[size_t(i)].get(&record)).stored)
            escaped.insert(i);
    const ChannelRecord* held = FindProgrammed(base, record.ChannelNo);
    const ChannelRecord start = held ? *held : NewChannel(record.ChannelNo);
    for (std::size_t round = 0; round <= members.size(); ++round) {
        const auto verdicts =
            CodeplugYamlRules::JudgeChannel(HeldWithStored(start, record, escaped), held != nullptr, record,
                                            escaped, base.Channels, base.Header.ChannelCount);
        if (verdicts.isEmpty())
            break;
        bool stuck = false;
        for (const auto& v : verdicts)
            stuck = !escaped.insert(v.Member).second || stuck;
        if (stuck)
            for (int i = 0; i < int(members.size()); ++i)
                if (!(members[size_t(i)].get(&start) == members[size_t(i)].get(&record)))
                    escaped.insert(i);
    }
    return escaped;
}

// ---------------------------------------------------------------- writing

// A value is written as a plain or quoted scalar that every YAML library reads with its
// defaults: a stored value no list holds is its number or its text, with a comment.
void Put(YAML::Emitter& out, const Shown& shown) {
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

void PutRecord(YAML::Emitter& out, const Schema& schema, const void* record, bool flow,
               const Escaped* escaped = nullptr) {
    if (flow)
        out << YAML::Flow;
    out << YAML::BeginMap;
    for (int i = 0; i < int(schema.members.size()); ++i) {
        const Member& m = schema.members[size_t(i)];
        if (escaped && !ChannelFieldWritten(i, *static_cast<const ChannelRecord*>(record), *escaped))
            continue;
        out << YAML::Key << m.key << YAML::Value;
        switch (m.what) {
        case Member::What::Value: {
            const Value v = m.get(record);
            Shown shown = m.kind->show(v);
            if (escaped && escaped->count(i) && !shown.stored)
                shown.comment = Tr("kept as stored", "按原值保留");
            Put(out, shown);
            break;
        }
        case Member::What::Record:
            PutRecord(out, *m.schema, Inner(m, record, 0), false);
            break;
        case Member::What::List:
            out << YAML::BeginSeq;
            for (int k = 0; k < m.count; ++k)
                PutRecord(out, *m.schema, Inner(m, record, k), m.flow);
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
                qsizetype cut = -1;
                for (qsizetype b : breaks)
                    if (b > start && prefix.size() + b - start + room() <= kWidest)
                        cut = b;
                const QString next(opening < 0 ? lead.size() + 2 : opening + 1, QLatin1Char(' '));
                if (cut >= 0) {
                    result << withWords(prefix + body.mid(start, cut - start));
                    start = cut + 1;
                } else {
                    for (qsizetype q : inQuotes)
                        if (q > start + 1 && q < body.size() && prefix.size() + q - start + 1 <= kWidest)
                            cut = q;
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
        const QStringList words = commentAt > 0 ? line.mid(commentAt + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts)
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

QString Hex(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex());
}

QString OffsetText(int offset) {
    return QStringLiteral("0x") + QString::number(offset, 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

Unnamed FindUnnamed(const Document& d, const Document& base) {
    const DataFileHeader header = NamedHeader(d, base);
    Programmed programmed;
    for (const ChannelRecord* r : ListedChannels(d)) {
        ChannelRecord c = NewChannel(r->ChannelNo);
        CopyValues(ChannelSchema(), r, &c);
        programmed[r->ChannelNo] = c;
    }
    AddBaseSpecials(base, programmed);
    Unnamed unnamed;
    const QList<int> actual = TableNumbers(d);
    Document canonical = Layout(base, header, programmed, nullptr);
    if (TableNumbers(canonical) != actual) {
        unnamed.Order = actual;
        canonical = Layout(base, header, programmed, &actual);
    }
    unnamed.Bytes = ByteRuns(DataFileBytes(canonical), DataFileBytes(d));
    return unnamed;
}

// ---------------------------------------------------------------- reading

// A mapping's pair i, read as an iterator's: it->first, it->second.
struct Pair {
    std::pair<YamlTree::Node, YamlTree::Node> pair;
    const std::pair<YamlTree::Node, YamlTree::Node>* operator->() const { return &pair; }
};
Pair PairOf(const YamlTree::Node& map, std::size_t i) {
    return {map.pair(i)};
}

class Reader {
public:
    explicit Reader(ReadResult& result) : problems_(result.Problems), more_(result.MoreProblems) {}

    void Refuse(const YamlTree::Node& node, const QString& path, const QString& message) {
        const YAML::Mark mark = node.Mark();
        Refuse(mark.line < 0 ? 0 : mark.line + 1, mark.column < 0 ? 0 : mark.column + 1, path, message);
    }
    void Refuse(int line, int column, const QString& path, const QString& message) {
        if (problems_.size() < kProblemsListed)
            problems_ << CodeplugYaml::Problem{line, column, EchoedPath(path), message};
        else
            ++more_;
    }
    // Every problem so far, listed or counted.
    int Count() const { return int(problems_.size()) + more_; }

    // A path with each key cut as a value is.
    static QString EchoedPath(const QString& path) {
        if (path.size() <= kEchoedCharacters)
            return path;
        QStringList keys = path.split(QLatin1Char('.'));
        for (QString& key : keys)
            key = Echoed(key);
        return keys.join(QLatin1Char('.'));
    }

    static QString Join(const QString& path, const QString& key) {
        return path.isEmpty() ? key : path + QLatin1Char('.') + key;
    }

    static QString Key(const YamlTree::Node& key) {
        return QString::fromStdString(key.IsScalar() ? key.Scalar() : std::string());
    }

    // A value member from its node; true when given as the stored value itself. A stored value
    // is taken only where it is what the base holds (base: the record the text starts from,
    // else the record itself): a value no person's form holds is kept, never made.
    bool ReadValue(const Member& m, const YamlTree::Node& node, void* record, const QString& path,
                   const void* base = nullptr) {
        if (!node.IsScalar() && !node.IsNull()) {
            Refuse(node, path, Tr("a single value is needed", "需要单个值"));
            return false;
        }
        const QString scalar = node.IsNull() ? QString() : QString::fromStdString(node.Scalar());
        Value v = m.get(record);
        if (node.Tag() == kStoredTag) {
            const Value held = m.get(base ? base : record);
            if (m.kind->textLength()) {
                if (scalar.size() != m.kind->textLength() ||
                    std::any_of(scalar.begin(), scalar.end(), [](QChar c) { return c.unicode() > 0xFF; })) {
                    Refuse(
                        node, path,
                        Tr("a stored text of exactly %1 characters is needed", "需要正好 %1 个字符的原始文本")
                            .arg(m.kind->textLength()));
                    return false;
                }
                v.text = scalar;
            } else {
                bool ok = false;
                const qint64 n = scalar.trimmed().toLongLong(&ok);
                if (!ok || n < m.low || n > m.high) {
                    Refuse(node, path,
                           Tr("a stored number %1 to %2 is needed", "需要 %1 到 %2 的原始数值")
                               .arg(m.low)
                               .arg(m.high));
                    return false;
                }
                v.number = n;
            }
            if (!(v == held)) {
                const Shown shown{m.kind->textLength() ? held.text : QString::number(held.number)};
                Refuse(node, path,
                       Tr("a stored value is kept only as the base holds it (%1): write one of the "
                          "field's values",
                          "原始值只能保持基准文件中的值（%1）：请写该字段的取值之一")
                           .arg(m.kind->textLength() ? QLatin1Char('"') + shown.scalar + QLatin1Char('"')
                                                     : shown.scalar));
                return false;
            }
            m.set(record, v);
            return true;
        }
        if (node.IsNull()) {
            // A text written null, ~ or nothing would become an empty text without a word.
            Refuse(node, path,
                   m.kind->textLength() ? ModFunLang::GetLangText(3708)
                                        : Tr("a value is needed", "需要一个值"));
            return false;
        }
        // A value no person's form holds, written as it is stored, is the base's value kept.
        if (const Value held = m.get(base ? base : record); m.kind->show(held).stored) {
            const std::optional<qint64> number = WholeNumber(scalar);
            if (m.kind->textLength() ? scalar == held.text : number && *number == held.number) {
                m.set(record, held);
                return true;
            }
        }
        const QString reason = m.kind->read(scalar, v);
        if (!reason.isEmpty()) {
            Refuse(node, path, QStringLiteral("%1: %2").arg(Echoed(scalar), reason));
            return false;
        }
        m.set(record, v);
        return false;
    }

    // The members a mapping gives; the others keep what the record holds.
    void ReadRecord(const Schema& schema, const YamlTree::Node& node, void* record, const QString& path,
                    Escaped* escaped = nullptr, std::set<int>* given = nullptr, const void* base = nullptr) {
        if (!node.IsMap()) {
            Refuse(node, path, Tr("a mapping of keys is needed", "需要键值映射"));
            return;
        }
        std::set<QString> seen;
        for (std::size_t i = 0; i < node.size(); ++i) {
            const auto it = PairOf(node, i);
            const QString key = Key(it->first);
            const QString p = Join(path, key);
            if (!seen.insert(key).second) {
                Refuse(it->first, p, Tr("the key is given twice", "键重复"));
                continue;
            }
            const Member* m = schema.find(key);
            if (!m) {
                Refuse(it->first, p, Tr("unknown key", "未知的键"));
                continue;
            }
            const int index = int(m - schema.members.data());
            if (given)
                given->insert(index);
            ReadMember(*m, it->second, record, p, escaped, index, base);
        }
    }

    void ReadMember(const Member& m, const YamlTree::Node& node, void* record, const QString& path,
                    Escaped* escaped = nullptr, int index = -1, const void* base = nullptr) {
        switch (m.what) {
        case Member::What::Value:
            if (ReadValue(m, node, record, path, base) && escaped)
                escaped->insert(index);
            break;
        case Member::What::Record:
            ReadRecord(*m.schema, node, m.inner(record, 0), path);
            break;
        case Member::What::List:
            if (!node.IsSequence()) {
                Refuse(node, path, Tr("a list is needed", "需要列表"));
                break;
            }
            for (std::size_t k = 0; k < node.size(); ++k) {
                const QString p = Join(path, QString::number(k + 1));
                if (int(k) >= m.count) {
                    Refuse(node[k], p, Tr("the list holds %1 entries", "列表只有 %1 项").arg(m.count));
                    break;
                }
                ReadRecord(*m.schema, node[k], m.inner(record, int(k)), p);
            }
            break;
        }
    }

    // Aliases and merge keys (a value is written where it is used), and tags other than
    // "!stored".
    void RefuseAliases(const YamlTree::Node& node, const QString& path) {
        const QString noAliases = Tr("the text does not take aliases or merge keys: write the value itself",
                                     "文本不接受别名或合并键：请直接写出值");
        const std::string& tag = node.Tag();
        if (node.IsAlias()) {
            Refuse(node, path, noAliases);
        } else if (!tag.empty() && tag != "?" && tag != "!" && tag != kStoredTag) {
            Refuse(node, path,
                   Tr("unknown tag %1: the text takes no tags", "未知的标签 %1：文本不接受标签")
                       .arg(QString::fromStdString(tag)));
        } else if (node.IsSequence()) {
            for (std::size_t i = 0; i < node.size(); ++i)
                RefuseAliases(node[i], Join(path, QString::number(i + 1)));
        } else if (node.IsMap()) {
            for (std::size_t i = 0; i < node.size(); ++i) {
                const auto [key, value] = node.pair(i);
                const QString p = Join(path, Key(key));
                if (key.IsAlias() || (key.IsScalar() && key.Tag() == "?" && key.Scalar() == "<<"))
                    Refuse(key, p, noAliases);
                else
                    RefuseAliases(value, p);
            }
        }
    }

    std::optional<qint64> Integer(const YamlTree::Node& node, const QString& path, qint64 low, qint64 high) {
        const std::optional<qint64> whole =
            node.IsScalar() ? WholeNumber(QString::fromStdString(node.Scalar())) : std::nullopt;
        const bool ok = whole.has_value();
        const qint64 n = whole.value_or(0);
        if (!ok || n < low || n > high) {
            Refuse(node, path,
                   Tr("a whole number %1 to %2 is needed", "需要 %1 到 %2 的整数").arg(low).arg(high));
            return std::nullopt;
        }
        return n;
    }

private:
    QList<CodeplugYaml::Problem>& problems_;
    int& more_;
};

std::optional<QString> Utf8Text(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString ChannelPath(int number) {
    return QStringLiteral("channels.%1").arg(number);
}

// ---------------------------------------------------------------- differences

struct Flat {
    QList<std::pair<QString, QString>> Fields; // path, value
};

QString ShownText(const Shown& s) {
    return s.scalar;
}

// A value as it is, quoted only where its edges or the arrow would hide it in a line.
QString LineValue(const QString& value) {
    const QString shown = ModShowFreFun::EscapeControls(value);
    const bool hidden = shown.isEmpty() || shown.startsWith(QLatin1Char(' ')) ||
                        shown.endsWith(QLatin1Char(' ')) || shown.contains(QLatin1String(" -> ")) ||
                        shown != value;
    return hidden ? QLatin1Char('"') + shown + QLatin1Char('"') : shown;
}

void Flatten(const Schema& schema, const void* record, const QString& path, Flat& flat) {
    for (const Member& m : schema.members) {
        const QString p = Reader::Join(path, QLatin1String(m.key));
        switch (m.what) {
        case Member::What::Value: {
            const Value v = m.get(record);
            flat.Fields << std::pair{p, m.kind->fixedText() ? ModShowFreFun::ShownText(v.text)
                                                            : ShownText(m.kind->show(v))};
            break;
        }
        case Member::What::Record:
            Flatten(*m.schema, Inner(m, record, 0), p, flat);
            break;
        case Member::What::List:
            for (int k = 0; k < m.count; ++k)
                Flatten(*m.schema, Inner(m, record, k), Reader::Join(p, QString::number(k + 1)), flat);
            break;
        }
    }
}

// The first named value that differs between two records: its path, else empty.
QString FirstChange(const Schema& schema, const void* a, const void* b, const QString& path) {
    for (const Member& m : schema.members) {
        const QString p = Reader::Join(path, QLatin1String(m.key));
        switch (m.what) {
        case Member::What::Value:
            if (!(m.get(a) == m.get(b)))
                return p;
            break;
        case Member::What::Record:
            if (QString c = FirstChange(*m.schema, Inner(m, a, 0), Inner(m, b, 0), p); !c.isEmpty())
                return c;
            break;
        case Member::What::List:
            for (int k = 0; k < m.count; ++k)
                if (QString c = FirstChange(*m.schema, Inner(m, a, k), Inner(m, b, k),
                                            Reader::Join(p, QString::number(k + 1)));
                    !c.isEmpty())
                    return c;
            break;
        }
    }
    return {};
}

// The first field the text names whose value differs between two documents (the band, a
// header field, a listed channel or one of its fields), else empty: bytes without a name must
// not reach one.
QString FirstNamedChange(const Document& a, const Document& b) {
    if (a.Header.BandIndex != b.Header.BandIndex)
        return QStringLiteral("band");
    if (QString c = FirstChange(HeaderSchema(), &a.Header, &b.Header, QString()); !c.isEmpty())
        return c;
    const QList<const ChannelRecord*> ca = ListedChannels(a), cb = ListedChannels(b);
    for (qsizetype i = 0; i < std::max(ca.size(), cb.size()); ++i) {
        if (i >= ca.size() || i >= cb.size() || ca[i]->ChannelNo != cb[i]->ChannelNo)
            return ChannelPath(i < ca.size() ? ca[i]->ChannelNo : cb[i]->ChannelNo);
        if (QString c = FirstChange(ChannelSchema(), ca[i], cb[i], ChannelPath(ca[i]->ChannelNo));
            !c.isEmpty())
            return c;
    }
    return {};
}

} // namespace

// ---------------------------------------------------------------- public

QByteArray DataFileBytes(const Document& document) {
    return RecordCodec::encodeDataFile(document.Header, document.Channels);
}

Document NewDocument(int band) {
    static std::array<std::optional<Document>, kBands> made;
    const int b = band == 1 ? 1 : 0;
    if (!made[size_t(b)])
        made[size_t(b)] = MakeNewDocument(b);
    return *made[size_t(b)];
}

QByteArray Decode(const Document& d) {
    const Document base = NewDocument(d.Header.BandIndex);
    // The channels are judged within the limits of their band, against its signalling lists.
    RunState keep;
    RunState::SetBand(d.Header.BandIndex);
    Codeplug::SettingsMain = d.Header.Settings;
    YAML::Emitter out;
    out.SetIndent(2);
    out << YAML::BeginMap;
    out << YAML::Key << kFormatKey << YAML::Value << kFormatVersion;
    out << YAML::Key << "band" << YAML::Value << d.Header.BandIndex
        << YAML::Comment(ModPreFile::GetBandText(d.Header.BandIndex).toStdString());
    for (const Member& m : HeaderSchema().members) {
        out << YAML::Key << m.key << YAML::Value;
        if (m.what == Member::What::Value) {
            Put(out, m.kind->show(m.get(&d.Header)));
        } else if (m.what == Member::What::Record) {
            PutRecord(out, *m.schema, Inner(m, &d.Header, 0), false);
        } else {
            out << YAML::BeginSeq;
            for (int k = 0; k < m.count; ++k)
                PutRecord(out, *m.schema, Inner(m, &d.Header, k), m.flow);
            out << YAML::EndSeq;
        }
    }
    out << YAML::Key << "channels" << YAML::Value << YAML::BeginSeq;
    for (const ChannelRecord* r : ListedChannels(d)) {
        const Escaped escaped = EscapedFields(base, *r);
        PutRecord(out, ChannelSchema(), r, false, &escaped);
    }
    out << YAML::EndSeq;
    const Unnamed unnamed = FindUnnamed(d, base);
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

namespace {
// The parser takes a "?" within a flow's plain scalar ({name: A?B}, as YAML tools write it)
// for a key's indicator and stops: such a scalar is put in single quotes, which read the same.
QString WithFlowQuestionMarksQuoted(const QString& text);
} // namespace

ReadResult Encode(QByteArrayView bytes, const Document* givenBase) {
    ReadResult result;
    if (bytes.size() > kLargestText) {
        result.InputError = ModFunLang::GetLangText(3702).arg(kLargestText / (1024 * 1024));
        return result;
    }
    if (bytes.contains('\0') || !Utf8Text(bytes)) {
        result.InputError = Tr("This is not a codeplug text: it is binary data or not UTF-8 text.",
                               "这不是写频数据文本：它是二进制数据或不是 UTF-8 文本。");
        return result;
    }
    Reader reader(result);
    std::unique_ptr<YamlTree::Document> document;
    try {
        const std::string text = bytes.contains('?')
                                     ? WithFlowQuestionMarksQuoted(QString::fromUtf8(bytes)).toStdString()
                                     : std::string(bytes.data(), size_t(bytes.size()));
        document = std::make_unique<YamlTree::Document>(text,
                                                        kMostNodes, StopHook);
    } catch (const YamlTree::Stopped&) {
        result.InputError = ModFunLang::GetLangText(3703);
        return result;
    } catch (const YamlTree::TooLarge& e) {
        result.InputError = e.what == YamlTree::TooLarge::What::Nodes
                                ? ModFunLang::GetLangText(3706).arg(kMostNodes)
                                : ModFunLang::GetLangText(3707).arg(YamlTree::kDeepestFlow);
        return result;
    } catch (const YAML::ParserException& e) {
        reader.Refuse(e.mark.line + 1, e.mark.column + 1, QString(),
                      Tr("not YAML: %1", "不是 YAML：%1").arg(QString::fromStdString(e.msg)));
        return result;
    }
    if (document->HasMore()) {
        const YAML::Mark mark = document->MoreMark();
        reader.Refuse(mark.line + 1, mark.column + 1, QString(),
                      Tr("a second YAML document: a codeplug text is one document",
                         "第二个 YAML 文档：写频数据文本只有一个文档"));
        return result;
    }
    const YamlTree::Node root = document->Root();
    // The program writes the format's key first; a tool that sorts keys moves it, and a
    // mapping's order carries nothing.
    const YamlTree::Node format = root.IsMap() ? root[kFormatKey] : YamlTree::Node();
    if (!format) {
        const QString begins = Tr("a codeplug text begins with \"%1: %2\"", "写频数据文本以 \"%1: %2\" 开头")
                                   .arg(QLatin1String(kFormatKey))
                                   .arg(kFormatVersion);
        if (root)
            reader.Refuse(root.IsMap() && root.size() ? root.pair(0).first : root, QString(), begins);
        else // empty, or comments only
            reader.Refuse(1, 1, QString(), begins);
        return result;
    }
    reader.RefuseAliases(root, QString());
    if (!result.Problems.isEmpty())
        return result;
    if (!reader.Integer(format, QLatin1String(kFormatKey), 1, kFormatVersion))
        return result;

    // The band first: it decides the base, the limits and the channels there are.
    int band = givenBase ? givenBase->Header.BandIndex : 0;
    if (const YamlTree::Node b = root["band"]) {
        if (const auto n = reader.Integer(b, QStringLiteral("band"), 0, kBands - 1)) {
            if (givenBase && *n != givenBase->Header.BandIndex) {
                reader.Refuse(b, QStringLiteral("band"),
                              Tr("band %1 is not the base's band %2", "频段 %1 不是基准文件的频段 %2")
                                  .arg(*n)
                                  .arg(givenBase->Header.BandIndex));
                return result;
            }
            band = int(*n);
        } else {
            return result;
        }
    }
    const Document base = givenBase ? *givenBase : NewDocument(band);
    RunState keep;
    RunState::SetBand(band);

    DataFileHeader header = base.Header;
    header.BandIndex = Integer(band);
    const YamlTree::Node* channelsNode = nullptr;
    const YamlTree::Node* unnamedNode = nullptr;
    YamlTree::Node channels, unnamed;
    std::set<QString> seen;
    for (std::size_t i = 0; i < root.size(); ++i) {
        const auto it = PairOf(root, i);
        const QString key = Reader::Key(it->first);
        if (!seen.insert(key).second) {
            reader.Refuse(it->first, key, Tr("the key is given twice", "键重复"));
            continue;
        }
        if (key == QLatin1String(kFormatKey) || key == QLatin1String("band"))
            continue;
        if (key == QLatin1String("channels")) {
            channels = it->second;
            channelsNode = &channels;
        } else if (key == QLatin1String("unnamed")) {
            unnamed = it->second;
            unnamedNode = &unnamed;
        } else if (const Member* m = HeaderSchema().find(key)) {
            reader.ReadMember(*m, it->second, &header, key);
        } else {
            reader.Refuse(it->first, key, Tr("unknown key", "未知的键"));
        }
    }

    // Channels: a text that lists them lists every normal channel. They are judged against the
    // text's own signalling lists.
    Codeplug::SettingsMain = header.Settings;
    Programmed programmed;
    QList<int> leftOut;
    if (channelsNode && !channels.IsSequence()) {
        reader.Refuse(channels, QStringLiteral("channels"), Tr("a list is needed", "需要列表"));
    } else if (channelsNode) {
        for (std::size_t k = 0; k < channels.size(); ++k) {
            if (StopHook && k % 64 == 0 && StopHook()) {
                result.InputError = ModFunLang::GetLangText(3703);
                return result;
            }
            const YamlTree::Node entry = channels[k];
            const QString entryPath = QStringLiteral("channels.%1").arg(k + 1);
            if (!entry.IsMap() || !entry["number"]) {
                reader.Refuse(entry, entryPath,
                              Tr("a channel is a mapping with its number", "信道是含有编号的映射"));
                continue;
            }
            const YamlTree::Node numberNode = entry["number"];
            const auto number =
                reader.Integer(numberNode, entryPath + QStringLiteral(".number"), 1, kChannelSlots);
            if (!number)
                continue;
            const int n = int(*number);
            const QString path = ChannelPath(n);
            if (!CodeplugYamlRules::BandHasChannel(band, n)) {
                reader.Refuse(numberNode, path + QStringLiteral(".number"),
                              CodeplugYamlRules::NoSuchChannelReason(band, n));
                continue;
            }
            if (programmed.count(n)) {
                reader.Refuse(numberNode, path, Tr("the channel is listed twice", "信道重复列出"));
                continue;
            }
            const ChannelRecord* held = FindProgrammed(base, n);
            ChannelRecord record = NewChannel(n);
            const ChannelRecord start = held ? *held : record;
            Escaped escaped;
            std::set<int> given;
            const int before = reader.Count();
            reader.ReadRecord(ChannelSchema(), entry, &record, path, &escaped, &given, &start);
            if (reader.Count() > before)
                continue;
            if (ChannelRules::FrequenciesFixed(band))
                TakeFrozenFields(base, given, record);
            const auto verdicts =
                CodeplugYamlRules::JudgeChannel(HeldWithStored(start, record, escaped), held != nullptr,
                                                record, escaped, base.Channels, base.Header.ChannelCount);
            for (const auto& v : verdicts) {
                const Member& m = ChannelSchema().members[size_t(v.Member)];
                const YamlTree::Node at = given.count(v.Member) ? entry[m.key] : numberNode;
                // The value as the text gives it, then why the channel editor would not take it.
                const QString value = Echoed(ShownText(m.kind->show(m.get(&record))));
                reader.Refuse(at, path + QLatin1Char('.') + QLatin1String(m.key),
                              value.isEmpty() ? v.Reason : value + QStringLiteral(": ") + v.Reason);
            }
            programmed[n] = record;
        }
        // The radio cannot be without a normal channel: a text that would leave the base without
        // one is refused as the channel editor refuses it.
        Programmed held;
        for (int n = 1; n <= kNormalChannels; ++n)
            if (const ChannelRecord* r = FindProgrammed(base, n))
                held[n] = *r;
        if (result.Problems.isEmpty() &&
            std::none_of(programmed.begin(), programmed.end(),
                         [](const auto& p) { return !ChannelRules::IsSpecialChannel(p.first); }) &&
            !held.empty())
            reader.Refuse(channels, QStringLiteral("channels"), ChannelRules::LeaveOneNormalChannelText());
        // A normal channel the text leaves out is deleted as the window's Delete deletes it: it
        // keeps its place until then.
        for (const auto& [n, r] : held)
            if (!programmed.count(n)) {
                programmed[n] = r;
                leftOut << n;
            }
    } else {
        for (int n = 1; n <= kChannelSlots; ++n)
            if (const ChannelRecord* r = FindProgrammed(base, n))
                programmed[n] = *r;
    }
    AddBaseSpecials(base, programmed);

    // What the text leaves unnamed.
    std::optional<QList<int>> order;
    QList<std::pair<int, QByteArray>> patches;
    QList<std::pair<YamlTree::Node, QString>> patchNodes; // where each run is written
    if (unnamedNode) {
        if (!unnamed.IsMap()) {
            reader.Refuse(unnamed, QStringLiteral("unnamed"),
                          Tr("a mapping of keys is needed", "需要键值映射"));
        } else {
            for (std::size_t i = 0; i < unnamed.size(); ++i) {
                const auto it = PairOf(unnamed, i);
                const QString key = Reader::Key(it->first);
                const QString path = QStringLiteral("unnamed.") + key;
                const YamlTree::Node value = it->second;
                if (key == QLatin1String("channel_order") && value.IsSequence()) {
                    QList<int> numbers;
                    std::set<int> once;
                    for (std::size_t k = 0; k < value.size() && k < kChannelSlots; ++k)
                        if (const auto n = reader.Integer(value[k], path, 1, kChannelSlots)) {
                            if (!once.insert(int(*n)).second)
                                reader.Refuse(value[k], path, Tr("a channel is named twice", "信道重复"));
                            numbers << int(*n);
                        }
                    if (value.size() > kChannelSlots)
                        reader.Refuse(value, path,
                                      Tr("more than %1 channels", "超过 %1 个信道").arg(kChannelSlots));
                    order = numbers;
                } else if (key == QLatin1String("bytes") && value.IsSequence()) {
                    for (std::size_t k = 0; k < value.size(); ++k) {
                        const YamlTree::Node run = value[k];
                        const QString p = path + QLatin1Char('.') + QString::number(k + 1);
                        if (!run.IsMap() || !run["offset"] || !run["hex"] || !run["hex"].IsScalar()) {
                            reader.Refuse(run, p, Tr("a run is {offset, hex}", "字节段为 {offset, hex}"));
                            continue;
                        }
                        const auto offset = reader.Integer(run["offset"], p + QStringLiteral(".offset"), 0,
                                                           RecordCodec::kDataFileSize - 1);
                        const QByteArray hexText = QByteArray::fromStdString(run["hex"].Scalar());
                        const QByteArray data = QByteArray::fromHex(hexText);
                        const bool hexOk = hexText.size() == 2 * data.size() &&
                                           std::all_of(hexText.begin(), hexText.end(), [](char c) {
                                               return std::isxdigit(static_cast<unsigned char>(c));
                                           });
                        if (!hexOk || data.isEmpty()) {
                            // A tool that loaded "0e10" unquoted made the number 0 of it.
                            bool number = false;
                            QString::fromStdString(run["hex"].Scalar()).toDouble(&number);
                            reader.Refuse(run["hex"], p + QStringLiteral(".hex"),
                                          number && run["hex"].Tag() != "!"
                                              ? ModFunLang::GetLangText(3710)
                                              : Tr("not hexadecimal bytes", "不是十六进制字节"));
                            continue;
                        }
                        if (offset && *offset + data.size() > RecordCodec::kDataFileSize) {
                            reader.Refuse(run["hex"], p + QStringLiteral(".hex"),
                                          Tr("runs past the end of the data file", "超出数据文件末尾"));
                            continue;
                        }
                        if (offset) {
                            patches << std::pair{int(*offset), data};
                            patchNodes << std::pair{run, p};
                        }
                    }
                } else if (key == QLatin1String("channel_order") || key == QLatin1String("bytes")) {
                    reader.Refuse(value, path, Tr("a list is needed", "需要列表"));
                } else {
                    reader.Refuse(it->first, path, Tr("unknown key", "未知的键"));
                }
            }
        }
    }
    if (!result.Problems.isEmpty())
        return result;

    const Document laid =
        DeleteChannels(Layout(base, header, programmed, order ? &*order : nullptr), leftOut, base);
    const QByteArray laidBytes = DataFileBytes(laid);
    const auto patched = [&](qsizetype from, qsizetype to) {
        QByteArray file = laidBytes;
        for (qsizetype i = from; i < to; ++i)
            file.replace(patches[i].first, patches[i].second.size(), patches[i].second);
        Document d;
        RecordCodec::decodeDataFile(file, d.Header, d.Channels);
        return d;
    };
    const Document d = patched(0, patches.size());
    // Bytes without a name stay off every named field: what a field holds is said by its key,
    // and judged there.
    if (const QString all = FirstNamedChange(laid, d); !all.isEmpty()) {
        const auto changes = [](const QString& field) {
            return Tr("the bytes change %1, which the text names: write it there",
                      "这些字节改变了文本中有名称的 %1：请在那里填写")
                .arg(field);
        };
        // Each run is judged on its own while problems are listed; past them a run that changes
        // any byte is counted unjudged, so that a text of thousands of runs costs no more than
        // the first hundred.
        std::map<std::pair<int, QByteArray>, QString> judged;
        for (qsizetype i = 0; i < patches.size(); ++i) {
            const auto& [offset, data] = patches[i];
            if (laidBytes.mid(offset, data.size()) == data)
                continue;
            if (reader.Count() >= kProblemsListed) {
                reader.Refuse(patchNodes[i].first, patchNodes[i].second, QString());
                continue;
            }
            auto it = judged.find(patches[i]);
            if (it == judged.end())
                it = judged.emplace(patches[i], FirstNamedChange(laid, patched(i, i + 1))).first;
            if (!it->second.isEmpty())
                reader.Refuse(patchNodes[i].first, patchNodes[i].second, changes(it->second));
        }
        if (result.Problems.isEmpty())
            reader.Refuse(unnamed, QStringLiteral("unnamed.bytes"), changes(all));
        return result;
    }
    // What the bytes leave is judged as File > Open judges a data file.
    if (const QString problem = ModPreFile::ContentProblem(d.Header, d.Channels); !problem.isEmpty()) {
        reader.Refuse(unnamed, QStringLiteral("unnamed.bytes"), problem);
        return result;
    }
    result.Result = d;
    return result;
}

QString Echoed(const QString& text) {
    if (text.size() <= kEchoedCharacters)
        return text;
    const int cut = text[kEchoedCharacters - 1].isHighSurrogate() ? kEchoedCharacters - 1 : kEchoedCharacters;
    return text.left(cut) + QChar(0x2026);
}

QStringList ProblemLines(const ReadResult& result, const QString& fileName) {
    if (!result.InputError.isEmpty())
        return {fileName + QStringLiteral(": ") + result.InputError};
    QStringList lines;
    for (const Problem& p : result.Problems) {
        QString place = fileName;
        if (p.Line > 0)
            place += QStringLiteral(":%1:%2").arg(p.Line).arg(p.Column);
        lines << place + QStringLiteral(": ") +
                     (p.Path.isEmpty() ? QString() : p.Path + QStringLiteral(": ")) + p.Message;
    }
    if (result.MoreProblems > 0)
        lines << Tr("and %1 more", "另有 %1 处").arg(result.MoreProblems);
    return lines;
}

Content ContentOf(QByteArrayView bytes) {
    if (bytes.contains('\0'))
        return bytes.size() == RecordCodec::kDataFileSize ? Content::DataFile : Content::Neither;
    const std::optional<QString> text = Utf8Text(bytes);
    if (!text)
        return Content::Neither;
    // A line of the top mapping names the format: the first one as the program writes it, any
    // one where a tool sorted the keys.
    for (QStringView line : QStringTokenizer(*text, QLatin1Char('\n'))) {
        if (line.startsWith(QChar(0xFEFF)))
            line = line.mid(1);
        line = line.trimmed() == QLatin1String("---") ? QStringView() : line;
        if (line.startsWith(QLatin1String("--- ")))
            line = line.mid(4).trimmed();
        for (const QString& key : {QString::fromLatin1(kFormatKey),
                                   QLatin1Char('"') + QLatin1String(kFormatKey) + QLatin1Char('"'),
                                   QLatin1Char('\'') + QLatin1String(kFormatKey) + QLatin1Char('\'')})
            if (line.startsWith(key) && line.mid(key.size()).trimmed().startsWith(QLatin1Char(':')))
                return Content::Text;
    }
    return Content::Neither;
}

bool IsTextFileName(const QString& path) {
    return path.endsWith(QLatin1String(".yaml"), Qt::CaseInsensitive) ||
           path.endsWith(QLatin1String(".yml"), Qt::CaseInsensitive);
}

bool IsDataFileName(const QString& path) {
    return path.endsWith(QLatin1String(".dat"), Qt::CaseInsensitive);
}

namespace {

// Where a quote or a block indicator at i starts a scalar: first on its line, after an
// indicator (":", "-", "?", ",", "[", "{") and a blank, or after a tag or an anchor. Elsewhere
// it is a character of a plain scalar ("it's").
bool ScalarStartsAt(QStringView text, qsizetype lineStart, qsizetype i) {
    qsizetype j = i - 1;
    while (j >= lineStart && (text[j] == QLatin1Char(' ') || text[j] == QLatin1Char('\t')))
        --j;
    if (j < lineStart || QStringView(u":-?,[{").contains(text[j]))
        return true;
    qsizetype token = j;
    while (token > lineStart && text[token - 1] != QLatin1Char(' ') && text[token - 1] != QLatin1Char('\t'))
        --token;
    return j < i - 1 && (text[token] == QLatin1Char('!') || text[token] == QLatin1Char('&'));
}

// The column a block scalar's lines must pass: that of its key, after any "- " before it.
int BlockIndent(QStringView line) {
    int column = 0;
    while (column < line.size()) {
        if (line[column] == QLatin1Char(' '))
            ++column;
        else if (line[column] == QLatin1Char('-') && column + 1 < line.size() &&
                 line[column + 1] == QLatin1Char(' '))
            column += 2;
        else
            break;
    }
    return column;
}

} // namespace

namespace {

// What each character of a text is to a YAML reader, as far as comments and flows need it:
// within quotes or a block scalar (its quotes too), within a comment (its "#" too), or neither.
enum class Lexeme : char { Other, Quoted, Comment };

std::vector<Lexeme> Lexemes(const QString& text) {
    std::vector<Lexeme> lexemes(size_t(text.size()), Lexeme::Other);
    enum class In { Plain, DoubleQuoted, SingleQuoted } in = In::Plain;
    qsizetype lineStart = 0;
    int blockIndent = -1; // within a block scalar: its lines are those indented past this
    const auto lineEnd = [&text](qsizetype from) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), from);
        return end < 0 ? text.size() : end;
    };
    const auto mark = [&lexemes](qsizetype from, qsizetype to, Lexeme lexeme) {
        std::fill(lexemes.begin() + from, lexemes.begin() + to, lexeme);
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\n')) {
            lineStart = i + 1;
            continue;
        }
        if (i == lineStart && blockIndent >= 0) {
            const QStringView line = QStringView(text).mid(i, lineEnd(i) - i);
            int indent = 0;
            while (indent < line.size() && line[indent] == QLatin1Char(' '))
                ++indent;
            if (line.trimmed().isEmpty() || indent > blockIndent) {
                mark(i, lineEnd(i), Lexeme::Quoted);
                i = lineEnd(i) - 1;
                continue;
            }
            blockIndent = -1;
        }
        if (in == In::DoubleQuoted) {
            lexemes[size_t(i)] = Lexeme::Quoted;
            if (c == QLatin1Char('\\') && i + 1 < text.size() && text[i + 1] != QLatin1Char('\n'))
                lexemes[size_t(++i)] = Lexeme::Quoted;
            else if (c == QLatin1Char('"'))
                in = In::Plain;
            continue;
        }
        if (in == In::SingleQuoted) {
            lexemes[size_t(i)] = Lexeme::Quoted;
            if (c == QLatin1Char('\'') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\''))
                lexemes[size_t(++i)] = Lexeme::Quoted;
            else if (c == QLatin1Char('\''))
                in = In::Plain;
            continue;
        }
        if (c == QLatin1Char('#') &&
            (i == lineStart || text[i - 1] == QLatin1Char(' ') || text[i - 1] == QLatin1Char('\t'))) {
            mark(i, lineEnd(i), Lexeme::Comment);
            i = lineEnd(i) - 1;
            continue;
        }
        if (!QStringView(u"\"'|>").contains(c) || !ScalarStartsAt(text, lineStart, i))
            continue;
        if (c == QLatin1Char('"')) {
            in = In::DoubleQuoted;
            lexemes[size_t(i)] = Lexeme::Quoted;
        } else if (c == QLatin1Char('\'')) {
            in = In::SingleQuoted;
            lexemes[size_t(i)] = Lexeme::Quoted;
        } else {
            // "|", "|-", ">+2" and the like, then nothing but a comment.
            qsizetype k = i + 1;
            while (k < text.size() && QStringView(u"+-0123456789").contains(text[k]))
                ++k;
            const QStringView rest = QStringView(text).mid(k, lineEnd(k) - k).trimmed();
            if (rest.isEmpty() || rest.startsWith(QLatin1Char('#')))
                blockIndent = BlockIndent(QStringView(text).mid(lineStart, i - lineStart));
        }
    }
    return lexemes;
}

} // namespace

QStringList Comments(QByteArrayView bytes) {
    const QString text = QString::fromUtf8(bytes);
    const std::vector<Lexeme> lexemes = Lexemes(text);
    QStringList comments;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (lexemes[size_t(i)] != Lexeme::Comment)
            continue;
        qsizetype end = i;
        while (end < text.size() && lexemes[size_t(end)] == Lexeme::Comment)
            ++end;
        comments << text.mid(i + 1, end - i - 1).trimmed();
        i = end;
    }
    return comments;
}

namespace {

QString WithFlowQuestionMarksQuoted(const QString& text) {
    if (!text.contains(QLatin1Char('?')))
        return text;
    const std::vector<Lexeme> lexemes = Lexemes(text);
    const auto other = [&](qsizetype i) { return i >= 0 && i < text.size() && lexemes[size_t(i)] == Lexeme::Other; };
    const auto blank = [&](qsizetype i) {
        return i >= text.size() || text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t') ||
               text[i] == QLatin1Char('\n') || text[i] == QLatin1Char('\r');
    };
    QString out;
    qsizetype copied = 0;
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!other(i))
            continue;
        const QChar c = text[i];
        if (c == QLatin1Char('{') || c == QLatin1Char('['))
            ++depth;
        else if ((c == QLatin1Char('}') || c == QLatin1Char(']')) && depth > 0)
            --depth;
        // "? " asks for a key; any other "?" in a flow is a character of its plain scalar.
        if (depth == 0 || c != QLatin1Char('?') || blank(i + 1))
            continue;
        const auto ends = [&](qsizetype k) {
            const QChar e = text[k];
            return QStringView(u",[]{}\n\r").contains(e) ||
                   (e == QLatin1Char(':') && (blank(k + 1) || QStringView(u",[]{}").contains(text[k + 1])));
        };
        qsizetype first = i;
        while (other(first - 1) && !ends(first - 1))
            --first;
        while (first < i && (text[first] == QLatin1Char(' ') || text[first] == QLatin1Char('\t')))
            ++first;
        qsizetype last = i + 1;
        while (other(last) && !ends(last))
            ++last;
        while (last > i + 1 && (text[last - 1] == QLatin1Char(' ') || text[last - 1] == QLatin1Char('\t')))
            --last;
        out += QStringView(text).mid(copied, first - copied);
        out += QLatin1Char('\'') +
               text.mid(first, last - first).replace(QLatin1Char('\''), QStringLiteral("''")) +
               QLatin1Char('\'');
        copied = last;
        i = last - 1;
    }
    if (copied == 0)
        return text;
    out += QStringView(text).mid(copied);
    return out;
}

} // namespace

QStringList OwnComments(QByteArrayView text, const Document* base) {
    QStringList own = Comments(text);
    const ReadResult read = Encode(text, base);
    if (read.Accepted())
        for (const QString& comment : Comments(Decode(read.Result)))
            own.removeOne(comment);
    return own;
}

QStringList LostComments(QByteArrayView text, QByteArrayView written, const Document* base) {
    QStringList lost = OwnComments(text, base);
    for (const QString& comment : Comments(written))
        lost.removeOne(comment);
    return lost;
}

QList<Difference> Differences(const Document& a, const Document& b) {
    QList<Difference> out;
    if (a.Header.BandIndex != b.Header.BandIndex)
        out << Difference{QStringLiteral("band"), QString::number(a.Header.BandIndex),
                          QString::number(b.Header.BandIndex)};
    Flat fa, fb;
    Flatten(HeaderSchema(), &a.Header, QString(), fa);
    Flatten(HeaderSchema(), &b.Header, QString(), fb);
    for (qsizetype i = 0; i < fa.Fields.size(); ++i)
        if (fa.Fields[i].second != fb.Fields[i].second)
            out << Difference{fa.Fields[i].first, fa.Fields[i].second, fb.Fields[i].second};

    std::map<int, const ChannelRecord*> ca, cb;
    for (const ChannelRecord* r : ListedChannels(a))
        ca[r->ChannelNo] = r;
    for (const ChannelRecord* r : ListedChannels(b))
        cb[r->ChannelNo] = r;
    std::set<int> numbers;
    for (const auto& [n, r] : ca)
        numbers.insert(n);
    for (const auto& [n, r] : cb)
        numbers.insert(n);
    const QString none = Tr("(none)", "（无）");
    for (int n : numbers) {
        const QString path = ChannelPath(n);
        const auto ia = ca.find(n);
        const auto ib = cb.find(n);
        if (ia == ca.end() || ib == cb.end()) {
            out << Difference{path, ia == ca.end() ? none : Tr("programmed", "已编程"),
                              ib == cb.end() ? none : Tr("programmed", "已编程")};
            continue;
        }
        Flat xa, xb;
        Flatten(ChannelSchema(), ia->second, path, xa);
        Flatten(ChannelSchema(), ib->second, path, xb);
        for (qsizetype i = 0; i < xa.Fields.size(); ++i)
            if (xa.Fields[i].second != xb.Fields[i].second)
                out << Difference{xa.Fields[i].first, xa.Fields[i].second, xb.Fields[i].second};
    }

    // The channels both hold, stored in another order: decode and encode keep the order, so it
    // is a difference of the files.
    const QList<int> orderA = TableNumbers(a);
    const QList<int> orderB = TableNumbers(b);
    const auto common = [](const QList<int>& order, const QList<int>& other) {
        QList<int> kept;
        for (int n : order)
            if (other.contains(n))
                kept << n;
        return kept;
    };
    if (common(orderA, orderB) != common(orderB, orderA)) {
        const auto orderText = [](const QList<int>& numbers) {
            QStringList texts;
            for (int n : numbers)
                texts << QString::number(n);
            return QLatin1Char('[') + texts.join(QStringLiteral(", ")) + QLatin1Char(']');
        };
        out << Difference{QStringLiteral("unnamed.channel_order"), orderText(orderA), orderText(orderB)};
    }

    const Unnamed unnamedA = FindUnnamed(a, NewDocument(a.Header.BandIndex));
    const Unnamed unnamedB = FindUnnamed(b, NewDocument(b.Header.BandIndex));

    // The unnamed bytes of either, where they differ, in runs: differing bytes closer than
    // about a channel record's fields apart are one line, as a record past the count is one.
    constexpr int kJoin = 64;
    const QByteArray bytesA = DataFileBytes(a);
    const QByteArray bytesB = DataFileBytes(b);
    std::set<int> offsets;
    for (const Unnamed* u : {&unnamedA, &unnamedB})
        for (const auto& [offset, run] : u->Bytes)
            for (int i = 0; i < run.size(); ++i)
                if (bytesA[offset + i] != bytesB[offset + i])
                    offsets.insert(offset + i);
    for (auto it = offsets.begin(); it != offsets.end();) {
        const int first = *it;
        int last = first;
        while (++it != offsets.end() && *it - last <= kJoin)
            last = *it;
        out << Difference{QStringLiteral("unnamed.") + OffsetText(first),
                          Hex(bytesA.mid(first, last - first + 1)), Hex(bytesB.mid(first, last - first + 1))};
    }
    return out;
}

QString DifferenceLine(const Difference& d) {
    return QStringLiteral("%1: %2 -> %3").arg(d.Path, LineValue(d.Old), LineValue(d.New));
}

QJsonArray DifferencesJson(const QList<Difference>& differences) {
    QJsonArray array;
    for (const Difference& d : differences)
        array.append(QJsonObject{{QStringLiteral("path"), d.Path},
                                 {QStringLiteral("old"), d.Old},
                                 {QStringLiteral("new"), d.New}});
    return array;
}

} // namespace CodeplugYaml
