// The codeplug text read onto a base document: every problem listed, and nothing taken from a
// text with any problem; and the comments a text loses when it is read and written again.
#include "formats/text/CodeplugYaml.h"

#include "core/ChannelRules.h"
#include "core/ModFunLang.h"
#include "core/ModPreFile.h"
#include "core/RecordCodec.h"
#include "formats/text/CodeplugYamlFields.h"
#include "formats/text/CodeplugYamlParts.h"
#include "formats/text/CodeplugYamlRules.h"
#include "formats/text/YamlTree.h"

#include <map>
#include <memory>
#include <optional>
#include <set>

using namespace CodeplugYamlFields;

namespace CodeplugYaml {
namespace {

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
        const YamlTree::Mark mark = node.Mark();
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

    static QString Key(const YamlTree::Node& key) {
        return QString::fromStdString(key.IsScalar() ? key.Scalar() : std::string());
    }

    // A value member from its node; true when given as the stored value itself. A stored value
    // is taken only where it is what the base holds (base: the record the text starts from,
    // else the record itself): a value no person's form holds is kept, never made.
    bool ReadValue(const Member& m, const YamlTree::Node& node, void* record, const QString& path,
                   const void* base = nullptr) {
        if (!node.IsScalar() && !node.IsNull()) {
            Refuse(node, path, ModFunLang::GetLangText(7601));
            return false;
        }
        const QString scalar = node.IsNull() ? QString() : QString::fromStdString(node.Scalar());
        Value v = m.get(record);
        if (node.Tag() == kStoredTag) {
            const Value held = m.get(base ? base : record);
            if (m.kind->textLength()) {
                if (scalar.size() != m.kind->textLength() ||
                    std::any_of(scalar.begin(), scalar.end(), [](QChar c) { return c.unicode() > 0xFF; })) {
                    Refuse(node, path, ModFunLang::GetLangText(7602).arg(m.kind->textLength()));
                    return false;
                }
                v.text = scalar;
            } else {
                bool ok = false;
                const qint64 n = scalar.trimmed().toLongLong(&ok);
                if (!ok || n < m.low || n > m.high) {
                    Refuse(node, path, ModFunLang::GetLangText(7603).arg(m.low).arg(m.high));
                    return false;
                }
                v.number = n;
            }
            if (!(v == held)) {
                const Shown shown{m.kind->textLength() ? held.text : QString::number(held.number)};
                Refuse(node, path,
                       ModFunLang::GetLangText(7604).arg(
                           m.kind->textLength() ? QLatin1Char('"') + shown.scalar + QLatin1Char('"')
                                                : shown.scalar));
                return false;
            }
            m.set(record, v);
            return true;
        }
        if (node.IsNull()) {
            // A text written null, ~ or nothing would become an empty text without a word.
            Refuse(node, path,
                   m.kind->textLength() ? ModFunLang::GetLangText(3708) : ModFunLang::GetLangText(7605));
            return false;
        }
        // A value decode kept as the file held it comes back while it is the value marked.
        if (const auto mark = kept_.find(path); mark != kept_.end()) {
            Value read = v;
            if (m.kind->read(scalar, read).isEmpty() && KeptMark(band_, path, read) == mark->second) {
                m.set(record, read);
                return true;
            }
            if (const std::optional<Value> stored = StoredValue(m, scalar, v);
                stored && KeptMark(band_, path, *stored) == mark->second) {
                m.set(record, *stored);
                return true;
            }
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

    // The values decode kept, by path, and the band their marks were made for.
    void Keep(const YamlTree::Node& node, int band) {
        band_ = band;
        if (!node.IsMap()) {
            Refuse(node, QLatin1String(kKeptKey), ModFunLang::GetLangText(7606));
            return;
        }
        for (std::size_t i = 0; i < node.size(); ++i) {
            const auto [key, value] = node.pair(i);
            if (!value.IsScalar())
                Refuse(value, JoinPath(QLatin1String(kKeptKey), Key(key)), ModFunLang::GetLangText(7601));
            else
                kept_[Key(key)] = QString::fromStdString(value.Scalar());
        }
    }

    // A scalar read as a field's stored value itself: a whole number within its storage, a text of
    // its length.
    static std::optional<Value> StoredValue(const Member& m, const QString& scalar, Value v) {
        if (m.kind->textLength()) {
            if (scalar.size() != m.kind->textLength() ||
                std::any_of(scalar.begin(), scalar.end(), [](QChar c) { return c.unicode() > 0xFF; }))
                return std::nullopt;
            v.text = scalar;
            return v;
        }
        const std::optional<qint64> n = WholeNumber(scalar);
        if (!n || *n < m.low || *n > m.high)
            return std::nullopt;
        v.number = *n;
        return v;
    }

    // Whether decode kept the value at path as it is.
    bool Kept(const QString& path, const Value& value) const {
        const auto mark = kept_.find(path);
        return mark != kept_.end() && KeptMark(band_, path, value) == mark->second;
    }

    // The members a mapping gives; the others keep what the record holds.
    void ReadRecord(const Schema& schema, const YamlTree::Node& node, void* record, const QString& path,
                    Escaped* escaped = nullptr, std::set<int>* given = nullptr, const void* base = nullptr) {
        if (!node.IsMap()) {
            Refuse(node, path, ModFunLang::GetLangText(7606));
            return;
        }
        std::set<QString> seen;
        for (std::size_t i = 0; i < node.size(); ++i) {
            const auto it = PairOf(node, i);
            const QString key = Key(it->first);
            const QString p = JoinPath(path, key);
            if (!seen.insert(key).second) {
                Refuse(it->first, p, ModFunLang::GetLangText(7607));
                continue;
            }
            const Member* m = schema.find(key);
            if (!m) {
                Refuse(it->first, p, ModFunLang::GetLangText(7608));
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
                Refuse(node, path, ModFunLang::GetLangText(7609));
                break;
            }
            for (std::size_t k = 0; k < node.size(); ++k) {
                const QString p = JoinPath(path, QString::number(k + 1));
                if (int(k) >= m.count) {
                    Refuse(node[k], p, ModFunLang::GetLangText(7610).arg(m.count));
                    break;
                }
                ReadRecord(*m.schema, node[k], m.inner(record, int(k)), p);
            }
            break;
        }
    }

    // Aliases and merge keys (a value is written where it is used), and tags other than
    // "!stored". A text has thousands of nodes and few problems: a node's path and message are
    // made only for a node refused.
    void RefuseAliases(const YamlTree::Node& root) { RefuseAliases(root, nullptr); }

private:
    // Where a node sits: its key or entry number within its parent's place.
    struct Place {
        const Place* parent;
        YamlTree::Node key; // a mapping's key, else an entry of a sequence
        std::size_t entry;
        QString Path() const {
            const QString own = key ? Key(key) : QString::number(entry + 1);
            return parent ? JoinPath(parent->Path(), own) : own;
        }
    };
    static QString PathOf(const Place* place) { return place ? place->Path() : QString(); }

    void RefuseAliases(const YamlTree::Node& node, const Place* place) {
        const std::string& tag = node.Tag();
        if (node.IsAlias()) {
            Refuse(node, PathOf(place), ModFunLang::GetLangText(7611));
        } else if (!tag.empty() && tag != "?" && tag != "!" && tag != kStoredTag) {
            Refuse(node, PathOf(place), ModFunLang::GetLangText(7612).arg(QString::fromStdString(tag)));
        } else if (node.IsSequence()) {
            for (std::size_t i = 0; i < node.size(); ++i) {
                const Place entry{place, {}, i};
                RefuseAliases(node[i], &entry);
            }
        } else if (node.IsMap()) {
            for (std::size_t i = 0; i < node.size(); ++i) {
                const auto [key, value] = node.pair(i);
                const Place pair{place, key, 0};
                if (key.IsAlias() || (key.IsScalar() && key.Tag() == "?" && key.Scalar() == "<<"))
                    Refuse(key, pair.Path(), ModFunLang::GetLangText(7611));
                else
                    RefuseAliases(value, &pair);
            }
        }
    }

public:
    std::optional<qint64> Integer(const YamlTree::Node& node, const QString& path, qint64 low, qint64 high) {
        const std::optional<qint64> whole =
            node.IsScalar() ? WholeNumber(QString::fromStdString(node.Scalar())) : std::nullopt;
        const bool ok = whole.has_value();
        const qint64 n = whole.value_or(0);
        if (!ok || n < low || n > high) {
            Refuse(node, path, ModFunLang::GetLangText(7613).arg(low).arg(high));
            return std::nullopt;
        }
        return n;
    }

private:
    QList<CodeplugYaml::Problem>& problems_;
    int& more_;
    std::map<QString, QString> kept_;
    int band_ = 0;
};

ReadResult EncodeText(QByteArrayView bytes, const Document* givenBase, bool changesOnly);

// Whether the text gives that key of its options.
bool SelectionGiven(const YamlTree::Node& root, const char* key) {
    const YamlTree::Node options = root["options"];
    return options && options.IsMap() && options[key];
}

} // namespace

ReadResult Encode(QByteArrayView bytes, const Document* givenBase) {
    return EncodeText(bytes, givenBase, false);
}

ReadResult EncodeChanges(QByteArrayView bytes, const Document& base) {
    return EncodeText(bytes, &base, true);
}

namespace {

ReadResult EncodeText(QByteArrayView bytes, const Document* givenBase, bool changesOnly) {
    const ModFunLang::TextCacheScope texts;
    ReadResult result;
    if (bytes.size() > kLargestText) {
        result.InputError = ModFunLang::GetLangText(3702).arg(kLargestText / (1024 * 1024));
        return result;
    }
    if (bytes.contains('\0') || !Utf8Text(bytes)) {
        result.InputError = ModFunLang::GetLangText(7614);
        return result;
    }
    Reader reader(result);
    std::unique_ptr<YamlTree::Document> document;
    try {
        const std::string text = bytes.contains('?')
                                     ? WithFlowQuestionMarksQuoted(QString::fromUtf8(bytes)).toStdString()
                                     : std::string(bytes.data(), size_t(bytes.size()));
        document = std::make_unique<YamlTree::Document>(text, kMostNodes, StopHook);
    } catch (const YamlTree::Stopped&) {
        result.InputError = ModFunLang::GetLangText(3703);
        return result;
    } catch (const YamlTree::TooLarge& e) {
        result.InputError = e.what == YamlTree::TooLarge::What::Nodes
                                ? ModFunLang::GetLangText(3706).arg(kMostNodes)
                            : e.what == YamlTree::TooLarge::What::Depth
                                ? ModFunLang::GetLangText(3707).arg(YamlTree::kDeepestFlow)
                                : ModFunLang::GetLangText(7880).arg(YamlTree::kDeepest);
        return result;
    } catch (const YamlTree::SyntaxError& e) {
        reader.Refuse(e.mark.line + 1, e.mark.column + 1, QString(),
                      ModFunLang::GetLangText(7615).arg(QString::fromStdString(e.message)));
        return result;
    }
    if (document->HasMore()) {
        const YamlTree::Mark mark = document->MoreMark();
        reader.Refuse(mark.line + 1, mark.column + 1, QString(), ModFunLang::GetLangText(7616));
        return result;
    }
    const YamlTree::Node root = document->Root();
    // The program writes the format's key first; a tool that sorts keys moves it, and a
    // mapping's order carries nothing.
    const YamlTree::Node format = root.IsMap() ? root[kFormatKey] : YamlTree::Node();
    if (!format) {
        const QString begins =
            ModFunLang::GetLangText(7617).arg(QLatin1String(kFormatKey)).arg(kFormatVersion);
        if (root)
            reader.Refuse(root.IsMap() && root.size() ? root.pair(0).first : root, QString(), begins);
        else // empty, or comments only
            reader.Refuse(1, 1, QString(), begins);
        return result;
    }
    reader.RefuseAliases(root);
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
                              ModFunLang::GetLangText(7618).arg(*n).arg(givenBase->Header.BandIndex));
                return result;
            }
            band = int(*n);
        } else {
            return result;
        }
    }
    // A text of changes is read once a row of a fleet table: the given base is not copied.
    std::optional<Document> made;
    const Document& base = givenBase ? *givenBase : made.emplace(NewDocument(band));
    RunState keep;
    RunState::SetBand(band);

    if (const YamlTree::Node k = root[kKeptKey])
        reader.Keep(k, band);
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
            reader.Refuse(it->first, key, ModFunLang::GetLangText(7607));
            continue;
        }
        if (key == QLatin1String(kFormatKey) || key == QLatin1String("band") ||
            key == QLatin1String(kKeptKey))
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
            reader.Refuse(it->first, key, ModFunLang::GetLangText(7608));
        }
    }

    // Channels: a text that lists them lists every normal channel. They are judged against the
    // text's own signalling lists.
    Codeplug::SettingsMain = header.Settings;
    Programmed programmed;
    std::set<int> givenChannels; // the channels the text names: all where it lists none
    QList<int> leftOut;
    if (channelsNode && !channels.IsSequence()) {
        reader.Refuse(channels, QStringLiteral("channels"), ModFunLang::GetLangText(7609));
    } else if (channelsNode) {
        for (std::size_t k = 0; k < channels.size(); ++k) {
            if (StopHook && k % 64 == 0 && StopHook()) {
                result.InputError = ModFunLang::GetLangText(3703);
                return result;
            }
            const YamlTree::Node entry = channels[k];
            const QString entryPath = QStringLiteral("channels.%1").arg(k + 1);
            if (!entry.IsMap() || !entry["number"]) {
                reader.Refuse(entry, entryPath, ModFunLang::GetLangText(7619));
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
                reader.Refuse(numberNode, path, ModFunLang::GetLangText(7620));
                continue;
            }
            const ChannelRecord* held = FindProgrammed(base, n);
            // A text of changes starts a channel the base holds from what it holds.
            ChannelRecord record = changesOnly && held ? *held : NewChannel(n);
            const ChannelRecord start = held ? *held : record;
            Escaped escaped;
            std::set<int> given;
            const int before = reader.Count();
            reader.ReadRecord(ChannelSchema(), entry, &record, path, &escaped, &given, &start);
            if (reader.Count() > before)
                continue;
            if (ChannelRules::FrequenciesFixed(band) && !(changesOnly && held))
                TakeFrozenFields(base, given, record);
            if (!given.count(ChannelMemberIndex("scan")))
                record = WithUnnamedOf(record, start);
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
            givenChannels.insert(n);
        }
        // The radio cannot be without a normal channel: a text that would leave the base without
        // one is refused as the channel editor refuses it.
        Programmed held;
        for (int n = 1; n <= kNormalChannels; ++n)
            if (const ChannelRecord* r = FindProgrammed(base, n))
                held[n] = *r;
        if (result.Problems.isEmpty() && !changesOnly &&
            std::none_of(programmed.begin(), programmed.end(),
                         [](const auto& p) { return !ChannelRules::IsSpecialChannel(p.first); }) &&
            !held.empty() && !reader.Kept(QStringLiteral("channels"), Value{}))
            reader.Refuse(channels, QStringLiteral("channels"), ChannelRules::LeaveOneNormalChannelText());
        // A normal channel the text leaves out is deleted as the window's Delete deletes it: it
        // keeps its place until then.
        for (const auto& [n, r] : held)
            if (!programmed.count(n)) {
                programmed[n] = r;
                if (!changesOnly)
                    leftOut << n;
            }
    } else {
        for (int n = 1; n <= kChannelSlots; ++n) {
            if (const ChannelRecord* r = FindProgrammed(base, n))
                programmed[n] = *r;
            givenChannels.insert(n);
        }
    }
    AddBaseSpecials(base, programmed);

    // What the text leaves unnamed.
    std::optional<QList<int>> order;
    QList<std::pair<int, QByteArray>> patches;
    QList<std::pair<YamlTree::Node, QString>> patchNodes; // where each run is written
    if (unnamedNode) {
        if (!unnamed.IsMap()) {
            reader.Refuse(unnamed, QStringLiteral("unnamed"), ModFunLang::GetLangText(7606));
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
                                reader.Refuse(value[k], path, ModFunLang::GetLangText(7621));
                            numbers << int(*n);
                        }
                    if (value.size() > kChannelSlots)
                        reader.Refuse(value, path, ModFunLang::GetLangText(7622).arg(kChannelSlots));
                    order = numbers;
                } else if (key == QLatin1String("bytes") && value.IsSequence()) {
                    for (std::size_t k = 0; k < value.size(); ++k) {
                        const YamlTree::Node run = value[k];
                        const QString p = path + QLatin1Char('.') + QString::number(k + 1);
                        if (!run.IsMap() || !run["offset"] || !run["hex"] || !run["hex"].IsScalar()) {
                            reader.Refuse(run, p, ModFunLang::GetLangText(7623));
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
                                          number && run["hex"].Tag() != "!" ? ModFunLang::GetLangText(3710)
                                                                            : ModFunLang::GetLangText(7624));
                            continue;
                        }
                        if (offset && *offset + data.size() > RecordCodec::kDataFileSize) {
                            reader.Refuse(run["hex"], p + QStringLiteral(".hex"),
                                          ModFunLang::GetLangText(7625));
                            continue;
                        }
                        if (offset) {
                            patches << std::pair{int(*offset), data};
                            patchNodes << std::pair{run, p};
                        }
                    }
                } else if (key == QLatin1String("channel_order") || key == QLatin1String("bytes")) {
                    reader.Refuse(value, path, ModFunLang::GetLangText(7609));
                } else {
                    reader.Refuse(it->first, path, ModFunLang::GetLangText(7608));
                }
            }
        }
    }
    if (!result.Problems.isEmpty())
        return result;
    // The order places the channels the text gives; a number it names that the text does not
    // give keeps its record only where decode kept one there (a record not in use, one of a
    // channel the band does not show): a channel deleted from the text is gone.
    if (order) {
        // A record decode kept in the order is the file's, not a channel the text deletes.
        leftOut.removeIf([&](int n) {
            const bool kept = order->contains(n) && reader.Kept(OrderPath(n), Value{n, {}});
            if (kept)
                programmed.erase(n);
            return kept;
        });
        order->removeIf([&](int n) {
            return !programmed.count(n) && !reader.Kept(OrderPath(n), Value{n, {}});
        });
    }

    Document laid = Layout(base, header, programmed, order ? &*order : nullptr);
    if (!leftOut.isEmpty())
        laid = DeleteChannels(
            laid, leftOut, base,
            {SelectionGiven(root, "memory_channel_a"), SelectionGiven(root, "memory_channel_b")});
    const QByteArray laidBytes = DataFileBytes(laid);
    const auto patched = [&](qsizetype from, qsizetype to) {
        QByteArray file = laidBytes;
        for (qsizetype i = from; i < to; ++i)
            file.replace(patches[i].first, patches[i].second.size(), patches[i].second);
        Document d;
        RecordCodec::decodeDataFile(file, d.Header, d.Channels);
        return d;
    };
    Document d = patched(0, patches.size());
    // Bytes without a name stay off every named field: what a field holds is said by its key,
    // and judged there.
    if (const QString all = FirstNamedChange(laid, d, givenChannels); !all.isEmpty()) {
        const auto changes = [](const QString& field) { return ModFunLang::GetLangText(7626).arg(field); };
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
                it = judged.emplace(patches[i], FirstNamedChange(laid, patched(i, i + 1), givenChannels))
                         .first;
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
    result.Result = std::move(d);
    return result;
}

// `from` without each of `comments` (as many times as given).
QStringList Without(QStringList from, const QStringList& comments) {
    for (const QString& comment : comments)
        from.removeOne(comment);
    return from;
}

// The comments the program writes in the text of what `text` holds; none where it is refused.
QStringList ProgramsComments(QByteArrayView text, const Document* base) {
    const ReadResult read = Encode(text, base);
    return read.Accepted() ? Comments(Decode(read.Result)) : QStringList();
}

} // namespace

QStringList OwnComments(QByteArrayView text, const Document* base) {
    return Without(Comments(text), ProgramsComments(text, base));
}

QStringList LostComments(QByteArrayView text, QByteArrayView written, const Document* base) {
    const QStringList lost = Without(Comments(text), Comments(written));
    // Mostly the text written over holds every comment of the old one: then none is lost, and
    // the old text need not be read to tell which of them the program wrote.
    return lost.isEmpty() ? lost : Without(lost, ProgramsComments(text, base));
}

} // namespace CodeplugYaml
