#include "fleet/FleetTable.h"

#include "core/ModFunLang.h"
#include "core/ModPreFile.h"
#include "core/ModShowFreFun.h"
#include "formats/csv/ChannelCsvColumns.h"
#include "formats/csv/CsvTokenizer.h"
#include "formats/text/CodeplugYamlFields.h"

#include <QFile>
#include <QHash>
#include <map>
#include <yaml-cpp/yaml.h>

namespace FleetTable {
namespace {

using CodeplugYamlFields::Member;
using CodeplugYamlFields::Schema;

QString Lang(long key) {
    return ModFunLang::GetLangText(key);
}

// One step of a key of the header: the member and, in a list, the entry (from 1).
struct Step {
    const Member* member = nullptr;
    int index = 0;
};

// The steps of a header key down to its value; empty with the reason when it names none.
QList<Step> HeaderSteps(const QStringList& parts, QString* why) {
    QList<Step> steps;
    const Schema* schema = &CodeplugYamlFields::HeaderSchema();
    for (int i = 0; i < parts.size(); ++i) {
        const Member* m = schema ? schema->find(parts[i]) : nullptr;
        if (!m)
            break;
        Step step{m, 0};
        if (m->what == Member::What::Value) {
            if (i + 1 != parts.size())
                break;
            steps << step;
            return steps;
        }
        if (m->what == Member::What::List) {
            bool ok = false;
            step.index = parts.value(++i).toInt(&ok);
            if (!ok || step.index < 1 || step.index > m->count) {
                *why = Lang(5609).arg(parts.mid(0, i).join(QLatin1Char('.'))).arg(m->count);
                return {};
            }
        }
        steps << step;
        schema = m->schema;
    }
    *why = Lang(5608);
    return {};
}

// A channel's key: "channels.N.field", N the channel's number.
struct ChannelKey {
    int number = 0;
    QString field;
};

std::optional<ChannelKey> ChannelKeyOf(const QStringList& parts, QString* why) {
    bool ok = false;
    const int number = parts.value(1).toInt(&ok);
    if (parts.size() != 3 || !ok || number < 1 || number > kChannelSlots) {
        *why = Lang(5610).arg(kChannelSlots);
        return std::nullopt;
    }
    const Member* m = CodeplugYamlFields::ChannelSchema().find(parts[2]);
    if (!m || m->what != Member::What::Value || parts[2] == QLatin1String("number")) {
        *why = Lang(5608);
        return std::nullopt;
    }
    return ChannelKey{number, parts[2]};
}

bool IsChannelKey(const QString& key) {
    return key.startsWith(QLatin1String("channels."));
}

// The member a column's key names down to its value; nullptr for none.
const Member* ValueMember(const QString& key) {
    QString why;
    const QStringList parts = key.split(QLatin1Char('.'));
    if (IsChannelKey(key)) {
        const auto channel = ChannelKeyOf(parts, &why);
        return channel ? CodeplugYamlFields::ChannelSchema().find(channel->field) : nullptr;
    }
    const QList<Step> steps = HeaderSteps(parts, &why);
    return steps.isEmpty() ? nullptr : steps.last().member;
}

// A text cell a spreadsheet may have rewritten when the table was opened in it: it holds a
// number (or a date) that was typed as text, "0005" saved as "5", "1E5" for "100000".
bool SpreadsheetMayHaveMade(const QString& cell) {
    const bool leadingZero = cell.size() > 1 && cell[0] == QLatin1Char('0') && cell[1].isDigit();
    return !leadingZero && (ChannelCsv::SpreadsheetNumber(cell) || ChannelCsv::LooksLikeDate(cell));
}

// The header's part of a row as nested mappings and lists, written as a codeplug text.
struct TextNode {
    QString value;
    bool leaf = false;
    bool list = false;
    std::map<QString, TextNode> keys;
    std::map<int, TextNode> entries;

    void put(YAML::Emitter& out) const {
        if (leaf) {
            // Quoted, the text is read as the characters given: never as a null or a number.
            out << YAML::DoubleQuoted << value.toStdString();
        } else if (list) {
            // An entry before the one given is an empty mapping: it keeps what it holds.
            out << YAML::BeginSeq;
            const int last = entries.empty() ? 0 : entries.rbegin()->first;
            for (int i = 1; i <= last; ++i) {
                if (const auto it = entries.find(i); it != entries.end())
                    it->second.put(out);
                else
                    out << YAML::Flow << YAML::BeginMap << YAML::EndMap;
            }
            out << YAML::EndSeq;
        } else {
            out << YAML::BeginMap;
            for (const auto& [key, node] : keys) {
                out << YAML::Key << key.toStdString() << YAML::Value;
                node.put(out);
            }
            out << YAML::EndMap;
        }
    }
};

// A value as the program shows it: a fixed text up to its first NUL, trailing blanks trimmed
// (a name a radio gives back ends in a NUL), a number in its person's form.
QString Shown(const Member& m, const void* record) {
    const QString scalar = m.kind->show(m.get(record)).scalar;
    return m.kind->fixedText() ? ModShowFreFun::FixStrToText(scalar) : scalar;
}

// Why a table past the limit is not read; a size of -1 is one not known (a pipe).
QString TooLargeText(qint64 size) {
    const long mib = long(kLargestFile / (1024 * 1024));
    return size < 0 ? Lang(7315).arg(kLargestFile).arg(mib) : Lang(7314).arg(size).arg(kLargestFile).arg(mib);
}

QString RowText(int row, const QString& problem) {
    return Lang(5606).arg(row).arg(problem);
}

QString CellText(int row, const QString& column, const QString& problem) {
    return Lang(5605).arg(row).arg(column, problem);
}

// The column a problem of the text read from a row belongs to: the one its path names, or
// lies within; "" for a problem of the row as a whole.
QString ColumnOfProblem(const QString& path, const Values& values) {
    for (const auto& [key, value] : values)
        if (path == key || path.startsWith(key + QLatin1Char('.')))
            return key;
    for (const auto& [key, value] : values)
        if (key.startsWith(path + QLatin1Char('.')))
            return key;
    return QString();
}

} // namespace

bool SecretColumn(const QString& key) {
    return key.section(QLatin1Char('.'), -1) == QLatin1String("password");
}

bool AnySecret(const QStringList& keys) {
    return std::any_of(keys.cbegin(), keys.cend(), SecretColumn);
}

QString ColumnRefusal(const QString& key) {
    if (key == QLatin1String(kSerialColumn))
        return QString();
    const QStringList parts = key.split(QLatin1Char('.'));
    QString why;
    if (parts.first() == QLatin1String("channels"))
        ChannelKeyOf(parts, &why);
    else
        HeaderSteps(parts, &why);
    return why;
}

// The channel of this number the document holds; nullptr when it holds none.
const ChannelTableArray::value_type* HeldChannel(const CodeplugYaml::Document& document, int number) {
    for (int i = 0; i < UsedChannelSlots(document.Header.ChannelCount); ++i)
        if (document.Channels[size_t(i)].ChannelNo == number)
            return &document.Channels[size_t(i)];
    return nullptr;
}

QString ShownValue(const CodeplugYaml::Document& document, const QString& key) {
    QString why;
    const QStringList parts = key.split(QLatin1Char('.'));
    if (IsChannelKey(key)) {
        const auto channel = ChannelKeyOf(parts, &why);
        const Member* m = channel ? CodeplugYamlFields::ChannelSchema().find(channel->field) : nullptr;
        const auto* held = channel ? HeldChannel(document, channel->number) : nullptr;
        return m && held ? Shown(*m, held) : QString();
    }
    const QList<Step> steps = HeaderSteps(parts, &why);
    if (steps.isEmpty())
        return QString();
    const void* record = &document.Header;
    for (const Step& step : steps) {
        const Member& m = *step.member;
        if (m.what == Member::What::Value)
            return Shown(m, record);
        record = CodeplugYamlFields::Inner(m, record, std::max(0, step.index - 1));
    }
    return QString();
}

// A column's key taken apart once: a channel's number and field, or the header's steps.
struct Target {
    std::optional<ChannelKey> channel;
    QList<Step> steps;
};

struct Applier::Prepared {
    mutable QHash<QString, Target> targets; // by column key
    const Target& target(const QString& key) const {
        if (const auto it = targets.constFind(key); it != targets.cend())
            return *it;
        const QStringList parts = key.split(QLatin1Char('.'));
        QString why;
        Target t;
        if (IsChannelKey(key))
            t.channel = ChannelKeyOf(parts, &why);
        else
            t.steps = HeaderSteps(parts, &why);
        return *targets.insert(key, t);
    }
};

Applier::Applier(const CodeplugYaml::Document& base)
    : m_base(base), m_prepared(std::make_unique<Prepared>()) {}

Applier::~Applier() = default;

CodeplugYaml::ReadResult Applier::Apply(const Values& values) const {
    // The row is a text of its changes only: a few fields, judged as the text judges them,
    // onto the base's image, whatever the base holds besides.
    TextNode header;
    std::map<int, std::map<std::string, QString>> channels; // number -> field -> value
    for (const auto& [key, value] : values) {
        const Target& target = m_prepared->target(key);
        if (IsChannelKey(key)) {
            if (target.channel)
                channels[target.channel->number][target.channel->field.toStdString()] = value;
            continue;
        }
        TextNode* node = &header;
        for (const Step& step : target.steps) {
            node = &node->keys[QLatin1String(step.member->key)];
            if (step.member->what == Member::What::List) {
                node->list = true;
                node = &node->entries[step.index];
            }
        }
        if (node != &header) {
            node->leaf = true;
            node->value = value;
        }
    }
    YAML::Emitter out;
    out << YAML::BeginMap << YAML::Key << CodeplugYamlFields::kFormatKey << YAML::Value
        << CodeplugYamlFields::kFormatVersion;
    for (const auto& [key, node] : header.keys) {
        out << YAML::Key << key.toStdString() << YAML::Value;
        node.put(out);
    }
    if (!channels.empty()) {
        out << YAML::Key << "channels" << YAML::Value << YAML::BeginSeq;
        for (const auto& [number, given] : channels) {
            out << YAML::BeginMap << YAML::Key << "number" << YAML::Value << number;
            for (const auto& [field, value] : given)
                out << YAML::Key << field << YAML::Value << YAML::DoubleQuoted << value.toStdString();
            out << YAML::EndMap;
        }
        out << YAML::EndSeq;
    }
    out << YAML::EndMap;
    return CodeplugYaml::EncodeChanges(QByteArrayView(out.c_str(), qsizetype(out.size())), m_base);
}

ReadResult Read(QByteArrayView csv, const CodeplugYaml::Document& base, const RadioKeeps& keeps) {
    ReadResult result;
    QStringList& problems = result.Problems;
    int more = 0;
    const auto refuse = [&](const QString& problem) {
        if (problems.size() < kProblemsListed)
            problems << problem;
        else
            ++more;
    };
    if (csv.size() > kLargestFile) {
        problems << TooLargeText(csv.size());
        return result;
    }
    CsvTokenizer::TextEncoding encoding;
    const std::optional<QString> text = CsvTokenizer::DecodeText(csv, encoding);
    if (!text) {
        problems << Lang(5601);
        return result;
    }
    CsvTokenizer::Reader reader(*text, CsvTokenizer::FindSeparator(*text), kMostRows, kMostColumns);
    QStringList header;
    while (reader.Next(header) && CsvTokenizer::HoldsNothing(header)) {
    }
    const auto damaged = [&] {
        problems << CsvTokenizer::FaultText(*reader.Fault());
        return result;
    };
    if (reader.Fault())
        return damaged();
    if (header.isEmpty() || CsvTokenizer::HoldsNothing(header)) {
        problems << Lang(5603);
        return result;
    }
    Table& table = result.Result;
    int serialAt = -1;
    QList<int> keyAt;   // the file's column of each of table.Columns
    QList<bool> textAt; // whether each of table.Columns holds a text
    int warningsMore = 0;
    for (int i = 0; i < header.size(); ++i) {
        const QString key = header[i].trimmed();
        if (key.isEmpty())
            continue;
        const QString shown = ModShowFreFun::EscapeControls(CodeplugYaml::Echoed(key));
        if (const QString why = ColumnRefusal(key); !why.isEmpty()) {
            refuse(Lang(5604).arg(i + 1).arg(shown, why));
        } else if (table.Columns.contains(key) || (key == QLatin1String(kSerialColumn) && serialAt >= 0)) {
            refuse(Lang(5604).arg(i + 1).arg(shown, Lang(5607)));
        } else if (key == QLatin1String(kSerialColumn)) {
            serialAt = i;
        } else {
            table.Columns << key;
            keyAt << i;
            const Member* member = ValueMember(key);
            textAt << (member && member->kind->fixedText());
        }
    }
    if (table.Columns.isEmpty() && problems.isEmpty())
        refuse(Lang(5613));
    if (!problems.isEmpty())
        return result;

    const Applier applier(base);
    QHash<QString, int> serials;
    QStringList fields;
    // A long table stops at Ctrl+C as a whole, not as a refusal of each row after it.
    const auto stopped = [&] {
        if (!CodeplugYaml::StopHook || !CodeplugYaml::StopHook())
            return false;
        problems.clear();
        result.Stopped = true;
        return true;
    };
    while (reader.Next(fields)) {
        const int row = reader.Row();
        if (stopped())
            return result;
        if (std::all_of(fields.cbegin(), fields.cend(),
                        [](const QString& f) { return f.trimmed().isEmpty(); }))
            continue;
        Row r;
        r.Number = row;
        r.Serial = fields.value(serialAt).trimmed();
        for (int c = 0; c < table.Columns.size(); ++c) {
            // Blanks at the ends are a spreadsheet's, not the value's: a text field of the
            // radio is blank-padded anyway.
            const QString value = fields.value(keyAt[c]).trimmed();
            if (!value.isEmpty())
                r.Cells.append({table.Columns[c], value});
            if (textAt[c] && SpreadsheetMayHaveMade(value)) {
                if (result.Warnings.size() < kProblemsListed)
                    result.Warnings << CellText(row, table.Columns[c],
                                                Lang(7316).arg(ModShowFreFun::EscapeControls(value)));
                else
                    ++warningsMore;
            }
        }
        if (!r.Serial.isEmpty()) {
            if (const int other = serials.value(r.Serial); other > 0)
                refuse(CellText(
                    row, QLatin1String(kSerialColumn),
                    Lang(5611).arg(ModShowFreFun::EscapeControls(r.Serial), QString::number(other))));
            else
                serials.insert(r.Serial, row);
        }
        const CodeplugYaml::ReadResult applied = applier.Apply(r.Cells);
        if (!applied.InputError.isEmpty())
            refuse(RowText(row, applied.InputError));
        // A field given to a channel the base lacks makes a channel of that field alone, whose
        // problems are those of the channel, not of any column.
        const bool unplaced = std::any_of(
            applied.Problems.cbegin(), applied.Problems.cend(),
            [&](const CodeplugYaml::Problem& p) { return ColumnOfProblem(p.Path, r.Cells).isEmpty(); });
        QString lacking;
        for (const auto& [key, value] : unplaced ? r.Cells : Values()) {
            QString why;
            if (const auto channel =
                    IsChannelKey(key) ? ChannelKeyOf(key.split(QLatin1Char('.')), &why) : std::nullopt;
                channel && !HeldChannel(base, channel->number)) {
                lacking = key;
                refuse(CellText(row, key, Lang(5682).arg(channel->number).arg(channel->field)));
                break;
            }
        }
        for (const CodeplugYaml::Problem& problem : applied.Problems) {
            const QString column = ColumnOfProblem(problem.Path, r.Cells);
            if (column.isEmpty() && !lacking.isEmpty())
                continue;
            refuse(column.isEmpty() ? RowText(row, problem.Message) : CellText(row, column, problem.Message));
        }
        if (applied.Accepted() && keeps) {
            const CodeplugYaml::Document kept = keeps(applied.Result, base);
            for (const auto& [key, value] : r.Cells) {
                const QString held = ShownValue(kept, key);
                if (held != ShownValue(applied.Result, key))
                    refuse(CellText(row, key,
                                    Lang(5615).arg(ModShowFreFun::EscapeControls(CodeplugYaml::Echoed(value)),
                                                   ModShowFreFun::EscapeControls(held))));
            }
        }
        table.Rows << r;
    }
    if (stopped())
        return result;
    if (reader.Fault()) {
        problems.clear();
        return damaged();
    }
    if (table.Rows.isEmpty() && problems.isEmpty())
        problems << Lang(5603);
    if (more > 0)
        problems << Lang(5614).arg(more);
    if (warningsMore > 0)
        result.Warnings << Lang(5614).arg(warningsMore);
    return result;
}

ReadResult ReadFile(const QString& path, const CodeplugYaml::Document& base, const RadioKeeps& keeps) {
    QFile file(path);
    QByteArray bytes;
    ReadResult result;
    // A file past the limit is refused by its size unread; one whose size is not known ahead
    // (a pipe) is read one byte past it.
    if (file.open(QIODevice::ReadOnly)) {
        if (!file.isSequential() && file.size() > kLargestFile) {
            result.Problems << TooLargeText(file.size());
            return result;
        }
        bytes = file.read(kLargestFile + 1);
    }
    if (file.error() != QFileDevice::NoError) {
        result.Problems << ModPreFile::FileReadErrorMessage(path, file.errorString());
        return result;
    }
    if (file.isSequential() && bytes.size() > kLargestFile) {
        result.Problems << TooLargeText(-1);
        return result;
    }
    return Read(bytes, base, keeps);
}

QJsonArray ValuesJson(const Values& values) {
    QJsonArray array;
    for (const auto& [key, value] : values)
        array.append(QJsonArray{key, value});
    return array;
}

Values ValuesFromJson(const QJsonArray& json) {
    Values values;
    for (const QJsonValue& pair : json)
        values.append({pair.toArray().at(0).toString(), pair.toArray().at(1).toString()});
    return values;
}

} // namespace FleetTable
