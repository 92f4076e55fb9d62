#include "formats/text/DifferenceRows.h"

#include "core/CodeplugText.h"
#include "core/ModFunLang.h"
#include "core/ModPreFile.h"
#include "core/ModShowFreFun.h"
#include "formats/text/CodeplugYamlFields.h"

#include <QHash>

using CodeplugYamlFields::Member;
using CodeplugYamlFields::Schema;
using ModFunLang::GetLangText;

namespace DifferenceRows {
namespace {

Group GroupOf(const QString& block) {
    static const std::pair<const char*, Group> blocks[] = {
        {"channels", Group::Channels},  {"options", Group::Options},  {"keys", Group::Keys},
        {"power_on", Group::PowerOn},   {"scan", Group::Scan},        {"alert", Group::Alert},
        {"dtmf", Group::Dtmf},          {"two_tone", Group::TwoTone}, {"five_tone", Group::FiveTone},
        {"tone_tips", Group::ToneTips}, {"fm_channels", Group::Fm},   {"contacts", Group::Contacts},
    };
    for (const auto& [key, group] : blocks)
        if (block == QLatin1String(key))
            return group;
    return Group::File;
}

// The words of the rows, each looked up once: a codeplug of every field changed names the
// same few hundred keys thousands of times.
class Namer {
public:
    QString Joined(const QString& first, const QString& second) const { return joiner_.arg(first, second); }

    // A field of the text by its key ("own_id"); the key itself where the language has no words.
    const QString& Field(const QString& key) {
        auto it = fields_.find(key);
        if (it == fields_.end()) {
            const QString words = ModFunLang::GetIniText(QStringLiteral("FIELD"), key);
            it = fields_.insert(key, words.isEmpty() ? key : words);
        }
        return *it;
    }
    // An entry of a list with its number ("code memory M3").
    QString Entry(const QString& key, const QString& number) {
        const QString& words = Field(key);
        return words.contains(QLatin1String("%1")) ? words.arg(number) : Joined(words, number);
    }
    // A list's or a truth value's word ("high") as the language shows it.
    const QString& Value(const QString& word) {
        auto it = values_.find(word);
        if (it == values_.end()) {
            const QString words =
                word.isEmpty() ? QString() : ModFunLang::GetIniText(QStringLiteral("FIELDVALUE"), word);
            it = values_.insert(word, words.isEmpty() ? ModShowFreFun::EscapeControls(word) : words);
        }
        return *it;
    }
    const QString& Subject(int channelNo) {
        auto it = subjects_.find(channelNo);
        if (it == subjects_.end())
            it = subjects_.insert(channelNo, CodeplugText::ChannelSubject(channelNo));
        return *it;
    }
    const QString& GroupWords(Group group) { return groups_[size_t(group)]; }

    Namer() : joiner_(GetLangText(6201)) {
        for (int g = 0; g < kGroups; ++g)
            groups_[size_t(g)] = GroupName(Group(g));
    }

private:
    QString joiner_;
    QHash<QString, QString> fields_, values_;
    QHash<int, QString> subjects_;
    std::array<QString, kGroups> groups_;
};

// A value as the program shows it: a list's or a truth value's word in the language's words,
// a text with its control characters made visible, anything else as the text writes it.
QString Shown(Namer& namer, const Member* member, const QString& value) {
    if (member && !member->kind->fixedText() && member->kind->textLength() == 0)
        return namer.Value(value);
    return ModShowFreFun::EscapeControls(value);
}

// The place in words of the path's keys from index `at` on, inside `schema`; the member
// reached last is left in `leaf`.
QString PlaceWithin(Namer& namer, const Schema& schema, const QStringList& keys, qsizetype at,
                    const Member*& leaf) {
    QString place;
    const Schema* inside = &schema;
    for (qsizetype i = at; i < keys.size(); ++i) {
        const Member* m = inside ? inside->find(keys[i]) : nullptr;
        QString words;
        if (m && m->what == Member::What::List && i + 1 < keys.size()) {
            words = namer.Entry(keys[i], keys[i + 1]);
            ++i;
        } else {
            words = namer.Field(keys[i]);
        }
        place = place.isEmpty() ? words : namer.Joined(place, words);
        leaf = m;
        inside = m ? m->schema : nullptr;
    }
    return place;
}

Row RowOf(Namer& namer, const CodeplugYaml::Difference& d) {
    Row row;
    row.line = CodeplugYaml::DifferenceLine(d);
    const QStringList keys = d.Path.split(QLatin1Char('.'));
    const QString block = keys.value(0);
    row.group = GroupOf(block);
    const Schema& header = CodeplugYamlFields::HeaderSchema();
    const Member* leaf = nullptr;
    switch (row.group) {
    case Group::Channels: {
        const QString& subject = namer.Subject(keys.value(1).toInt());
        row.place = keys.size() > 2
                        ? namer.Joined(subject,
                                       PlaceWithin(namer, CodeplugYamlFields::ChannelSchema(), keys, 2, leaf))
                        : subject;
        break;
    }
    case Group::File:
        if (block == QLatin1String("unnamed"))
            row.place = keys.value(1).startsWith(QLatin1String("0x")) ? GetLangText(6202).arg(keys.value(1))
                                                                      : namer.Field(keys.value(1));
        else
            row.place = PlaceWithin(namer, header, keys, 0, leaf);
        break;
    case Group::ToneTips:
    case Group::Fm:
    case Group::Contacts:
        // Lists of entries: the entry names the block.
        row.place = PlaceWithin(namer, header, keys, 0, leaf);
        break;
    default:
        if (const Member* record = header.find(block); record && record->schema && keys.size() > 1)
            row.place =
                namer.Joined(namer.GroupWords(row.group), PlaceWithin(namer, *record->schema, keys, 1, leaf));
        else
            row.place = namer.GroupWords(row.group);
        break;
    }
    if (block == QLatin1String("band")) {
        row.left = ModPreFile::GetBandText(d.Old.toInt());
        row.right = ModPreFile::GetBandText(d.New.toInt());
    } else {
        row.left = Shown(namer, leaf, d.Old);
        row.right = Shown(namer, leaf, d.New);
    }
    return row;
}

} // namespace

QString GroupName(Group group) {
    return GetLangText(6210 + int(group));
}

QList<Row> FromDifferences(const QList<CodeplugYaml::Difference>& differences) {
    const ModFunLang::TextCacheScope sameTexts;
    Namer namer;
    QList<Row> rows;
    rows.reserve(differences.size());
    for (const CodeplugYaml::Difference& d : differences)
        rows << RowOf(namer, d);
    return rows;
}

} // namespace DifferenceRows
