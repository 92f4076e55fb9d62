// The codeplug text's common parts: the channels of a document, the new document, the bytes the
// text leaves unnamed, the channels' judgement, the lexer that finds comments, and what tells a
// text from a data file. Decoding, encoding and differences stand in files of their own
// (CodeplugYamlDecode.cpp, CodeplugYamlEncode.cpp, CodeplugYamlDifferences.cpp).
#include "formats/text/CodeplugYaml.h"

#include "core/ChannelRules.h"
#include "core/ModFreDataFun.h"
#include "core/ModFunLang.h"
#include "core/ModInitData.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "core/RecordCodec.h"
#include "document/ChannelRowEdits.h"
#include "formats/text/CodeplugYamlFields.h"
#include "formats/text/CodeplugYamlParts.h"
#include "formats/text/CodeplugYamlRules.h"

#include <QCryptographicHash>
#include <QStringDecoder>
#include <QStringTokenizer>
#include <map>
#include <optional>
#include <set>

using namespace CodeplugYamlFields;

namespace CodeplugYaml {
namespace {

const ChannelRecord* FindRecord(const Document& d, int number) {
    for (int i = 0; i < UsedChannelSlots(d.Header.ChannelCount); ++i)
        if (d.Channels[size_t(i)].ChannelNo == number)
            return &d.Channels[size_t(i)];
    return nullptr;
}

// The record a number the table's order names keeps: the base's, else a new one.
ChannelRecord StartingRecord(const Document& base, int number) {
    const ChannelRecord* r = FindRecord(base, number);
    return r ? *r : ModFreDataFun::MakeDefaultChannelRecord(Integer(number));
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

// ---------------------------------------------------------------- channels of a document

QList<int> TableNumbers(const Document& d) {
    QList<int> numbers;
    for (int i = 0; i < UsedChannelSlots(d.Header.ChannelCount); ++i)
        numbers << d.Channels[size_t(i)].ChannelNo;
    return numbers;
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

bool ChannelFieldNamed(int member, int number) {
    static const int scan = ChannelMemberIndex("scan");
    return member != scan || ChannelRules::ScanSettable(number);
}

ChannelRecord WithUnnamedOf(ChannelRecord record, const ChannelRecord& held) {
    if (!ChannelRules::ScanSettable(record.ChannelNo))
        record.ScanAdd = held.ScanAdd;
    return record;
}

// The document with those channels deleted by the window's own Delete, on the program's
// document (the caller keeps the run's state). The records past the count are the base's, as
// everywhere in a document a text makes, not the copies Delete leaves there.
Document DeleteChannels(const Document& d, const QList<int>& numbers, const Document& base,
                        const std::array<bool, 2>& selectionsGiven) {
    if (numbers.isEmpty())
        return d;
    Codeplug::DataHeaderMain = d.Header;
    Codeplug::ChannelTable = d.Channels;
    ChannelRowEdits::DeleteChannels(numbers);
    Document out{Codeplug::DataHeaderMain, Codeplug::ChannelTable};
    // A memory-channel selection the text gives is the text's: the window's Delete moves one
    // that names a deleted channel, which would undo the text's value without a word.
    OptionsRecord& options = out.Header.Settings.Options;
    if (selectionsGiven[0])
        options.OptionChannelNo1 = d.Header.Settings.Options.OptionChannelNo1;
    if (selectionsGiven[1])
        options.OptionChannelNo2 = d.Header.Settings.Options.OptionChannelNo2;
    for (int i = UsedChannelSlots(out.Header.ChannelCount); i < kChannelSlots; ++i)
        out.Channels[size_t(i)] = base.Channels[size_t(i)];
    return out;
}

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
Escaped EscapedFields(const Document& base, const ChannelRecord& wanted) {
    Escaped escaped;
    const auto& members = ChannelSchema().members;
    for (int i = 0; i < int(members.size()); ++i)
        if (ChannelFieldNamed(i, wanted.ChannelNo) &&
            members[size_t(i)].kind->show(members[size_t(i)].get(&wanted)).stored)
            escaped.insert(i);
    const ChannelRecord* held = FindProgrammed(base, wanted.ChannelNo);
    const ChannelRecord start = held ? *held : NewChannel(wanted.ChannelNo);
    const ChannelRecord named = WithUnnamedOf(wanted, start);
    for (std::size_t round = 0; round <= members.size(); ++round) {
        const auto verdicts =
            CodeplugYamlRules::JudgeChannel(HeldWithStored(start, named, escaped), held != nullptr, named,
                                            escaped, base.Channels, base.Header.ChannelCount);
        if (verdicts.isEmpty())
            break;
        bool stuck = false;
        for (const auto& v : verdicts)
            stuck = !escaped.insert(v.Member).second || stuck;
        if (stuck)
            for (int i = 0; i < int(members.size()); ++i)
                if (!(members[size_t(i)].get(&start) == members[size_t(i)].get(&named)))
                    escaped.insert(i);
    }
    return escaped;
}

QString KeptMark(int band, const QString& path, const Value& value) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayView("km290q-kept"));
    hash.addData(QByteArray::number(band) + '\0' + path.toUtf8() + '\0' + QByteArray::number(value.number) +
                 '\0' + value.text.toUtf8());
    return QString::fromLatin1(hash.result().left(4).toHex());
}

QString OrderPath(int number) {
    return QStringLiteral("unnamed.channel_order.%1").arg(number);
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
        const ChannelRecord* held = FindProgrammed(base, r->ChannelNo);
        programmed[r->ChannelNo] = WithUnnamedOf(c, held ? *held : NewChannel(r->ChannelNo));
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

// A key's path under its parent's ("channels.7" and "rx" give "channels.7.rx").
QString JoinPath(const QString& path, const QString& key) {
    return path.isEmpty() ? key : path + QLatin1Char('.') + key;
}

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

QString ShownText(const Shown& s) {
    return s.scalar;
}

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
        lines << ModFunLang::GetLangText(7627).arg(result.MoreProblems);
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

QString WithFlowQuestionMarksQuoted(const QString& text) {
    if (!text.contains(QLatin1Char('?')))
        return text;
    const std::vector<Lexeme> lexemes = Lexemes(text);
    const auto other = [&](qsizetype i) {
        return i >= 0 && i < text.size() && lexemes[size_t(i)] == Lexeme::Other;
    };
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

} // namespace CodeplugYaml
