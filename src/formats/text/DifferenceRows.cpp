#include "formats/text/DifferenceRows.h"

#include "core/CodeplugText.h"
#include "core/ModFunLang.h"
#include "core/ModPreFile.h"
#include "core/ModShowFreFun.h"
#include "formats/text/CodeplugYamlFields.h"

using CodeplugYamlFields::Member;
using CodeplugYamlFields::Schema;
using ModFunLang::GetLangText;

namespace DifferenceRows {
namespace {

const QString kFieldSection = QStringLiteral("FIELD");
const QString kValueSection = QStringLiteral("FIELDVALUE");

QString Joined(const QString& first, const QString& second) {
    return GetLangText(6201).arg(first, second);
}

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

// A value as the program shows it: a list's or a truth value's word in the language's words,
// a text with its control characters made visible, anything else as the text writes it.
QString Shown(const Member* member, const QString& value) {
    if (member && !member->kind->fixedText() && member->kind->textLength() == 0)
        return ValueWords(value);
    return ModShowFreFun::EscapeControls(value);
}

// The place in words of the path's keys from index `at` on, inside `schema`; the member
// reached last is left in `leaf`.
QString PlaceWithin(const Schema& schema, const QStringList& keys, qsizetype at, const Member*& leaf) {
    QString place;
    const Schema* inside = &schema;
    for (qsizetype i = at; i < keys.size(); ++i) {
        const Member* m = inside ? inside->find(keys[i]) : nullptr;
        QString words;
        if (m && m->what == Member::What::List && i + 1 < keys.size()) {
            words = EntryWords(keys[i], keys[i + 1].toInt());
            ++i;
        } else {
            words = FieldWords(keys[i]);
        }
        place = place.isEmpty() ? words : Joined(place, words);
        leaf = m;
        inside = m ? m->schema : nullptr;
    }
    return place;
}

Row RowOf(const CodeplugYaml::Difference& d) {
    Row row;
    row.line = CodeplugYaml::DifferenceLine(d);
    const QStringList keys = d.Path.split(QLatin1Char('.'));
    const QString block = keys.value(0);
    row.group = GroupOf(block);
    const Member* leaf = nullptr;
    switch (row.group) {
    case Group::Channels: {
        const QString subject = CodeplugText::ChannelSubject(keys.value(1).toInt());
        row.place = keys.size() > 2
                        ? Joined(subject, PlaceWithin(CodeplugYamlFields::ChannelSchema(), keys, 2, leaf))
                        : subject;
        break;
    }
    case Group::File:
        if (block == QLatin1String("unnamed"))
            row.place = keys.value(1).startsWith(QLatin1String("0x")) ? GetLangText(6202).arg(keys.value(1))
                                                                      : FieldWords(keys.value(1));
        else
            row.place = PlaceWithin(CodeplugYamlFields::HeaderSchema(), keys, 0, leaf);
        break;
    case Group::ToneTips:
    case Group::Fm:
    case Group::Contacts:
        row.place = PlaceWithin(CodeplugYamlFields::HeaderSchema(), keys, 0, leaf);
        break;
    default: {
        const Member* record = CodeplugYamlFields::HeaderSchema().find(block);
        row.place = Joined(GroupName(row.group), PlaceWithin(*record->schema, keys, 1, leaf));
        break;
    }
    }
    if (block == QLatin1String("band")) {
        row.left = ModPreFile::GetBandText(d.Old.toInt());
        row.right = ModPreFile::GetBandText(d.New.toInt());
    } else {
        row.left = Shown(leaf, d.Old);
        row.right = Shown(leaf, d.New);
    }
    return row;
}

} // namespace

QString GroupName(Group group) {
    return GetLangText(6210 + int(group));
}

QList<Row> FromDifferences(const QList<CodeplugYaml::Difference>& differences) {
    const ModFunLang::TextCacheScope sameTexts;
    QList<Row> rows;
    rows.reserve(differences.size());
    for (const CodeplugYaml::Difference& d : differences)
        rows << RowOf(d);
    return rows;
}

QString FieldWords(const QString& key) {
    const QString words = ModFunLang::GetIniText(kFieldSection, key);
    return words.isEmpty() ? key : words;
}

QString EntryWords(const QString& key, int number) {
    const QString words = ModFunLang::GetIniText(kFieldSection, key);
    return words.contains(QLatin1String("%1")) ? words.arg(number)
                                               : QStringLiteral("%1 %2").arg(key).arg(number);
}

QString ValueWords(const QString& word) {
    const QString words = word.isEmpty() ? QString() : ModFunLang::GetIniText(kValueSection, word);
    return words.isEmpty() ? ModShowFreFun::EscapeControls(word) : words;
}

} // namespace DifferenceRows
