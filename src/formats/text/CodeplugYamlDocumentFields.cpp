// The document's fields: the blocks gathered under their keys, and the list of every key.
#include "formats/text/CodeplugYamlFields.h"

#include "formats/text/CodeplugYamlFieldKinds.h"

namespace CodeplugYamlFields {
namespace {

// Each schema is made on the first call and kept in a function-local static, so later calls return
// the same object and the references that Rec and List store to inner schemas stay valid for the
// whole run.
template <Schema (*Make)()> const Schema& Once() {
    static const Schema s = Make();
    return s;
}

// The order of these members is the order in which Flatten, FirstChange and AddRows walk the
// header. It therefore decides the order of difference lines, which header field is reported
// first, and the order of key rows.
Schema MakeHeaderSchema() {
    using H = DataFileHeader;
    return {{
        V("model", "model code", kText8, &H::ModelCode),
        V("version", "version text", kText4, &H::Version),
        Rec<H>(
            "options", "general options", Once<MakeOptionsSchema>(),
            [](H & h) -> auto& { return h.Settings.Options; }),
        Rec<H>(
            "keys", "programmable keys", Once<MakeKeysSchema>(),
            [](H & h) -> auto& { return h.Settings.Options; }),
        Rec<H>(
            "power_on", "power-on text and password", Once<MakePowerOnSchema>(),
            [](H & h) -> auto& { return h.Settings.Options; }),
        Rec<H>(
            "scan", "scan settings", Once<MakeScanSchema>(), [](H & h) -> auto& { return h.Settings.Scan; }),
        Rec<H>(
            "alert", "emergency alert", Once<MakeAlertSchema>(),
            [](H & h) -> auto& { return h.Settings.Alert; }),
        Rec<H>(
            "dtmf", "DTMF signalling", Once<MakeDtmfSchema>(),
            [](H & h) -> auto& { return h.Settings.Dtmf; }),
        Rec<H>(
            "two_tone", "2-tone signalling", Once<MakeTwoToneSchema>(),
            [](H & h) -> auto& { return h.Settings.TwoTone; }),
        Rec<H>(
            "five_tone", "5-tone signalling", Once<MakeFiveToneSchema>(),
            [](H & h) -> auto& { return h.Settings.FiveTone; }),
        List<H>(
            "tone_tips", "the 8 tone tips", Once<MakeToneTipSchema>(), kToneTipItems, false,
            [](H & h) -> auto& { return h.ToneTips; }),
        List<H>(
            "fm_channels", "the 100 broadcast FM entries (the last is the FM VFO)", Once<MakeFmSchema>(),
            kFmEntries, true, [](H & h) -> auto& { return h.FmChannels; }),
        List<H>(
            "contacts", "the 128 contacts", Once<MakeContactSchema>(), kBookEntries, true,
            [](H & h) -> auto& { return h.Contacts; }),
    }};
}

// The walk is depth first: a record or list gets its own row, followed by the rows of its inner
// members. A record adds "." to the key and a list adds "[]."; a list member "x" of count 8
// becomes "x" with type "list of 8", and its inner key "y" becomes "x[].y".
void AddRows(QList<KeyRow>& rows, const Schema& schema, const QString& prefix) {
    for (const Member& m : schema.members) {
        const QString key = prefix + QLatin1String(m.key);
        switch (m.what) {
        case Member::What::Value:
            // A value's row shows the values its kind accepts, while records and lists show their
            // shape instead.
            rows << KeyRow{key, m.kind->values(), QString::fromUtf8(m.meaning)};
            break;
        case Member::What::Record:
            rows << KeyRow{key, QStringLiteral("mapping"), QString::fromUtf8(m.meaning)};
            AddRows(rows, *m.schema, key + QLatin1Char('.'));
            break;
        case Member::What::List:
            rows << KeyRow{key, QStringLiteral("list of %1").arg(m.count), QString::fromUtf8(m.meaning)};
            AddRows(rows, *m.schema, key + QStringLiteral("[]."));
            break;
        }
    }
}

} // namespace

// Callers get the one shared header schema, so a member's address and index stay stable between
// calls.
const Schema& HeaderSchema() {
    return Once<MakeHeaderSchema>();
}

const Schema& ChannelSchema() {
    return Once<MakeChannelSchema>();
}

// The search is linear and compares keys exactly. The result is the member's position in
// ChannelSchema().members, the same index ReadRecord puts in its given set. It returns -1 when no
// member has the key, and -1 is never in a given set.
int ChannelMemberIndex(const char* key) {
    const auto& members = ChannelSchema().members;
    for (int i = 0; i < int(members.size()); ++i)
        if (qstrcmp(members[size_t(i)].key, key) == 0)
            return i;
    return -1;
}

// The format key, band, channels, kept and unnamed rows are written by hand because no schema
// holds them; only the rows from AddRows follow the schemas. A member added to a schema therefore
// appears here with no change to this function.
QList<KeyRow> KeyRows() {
    QList<KeyRow> rows;
    // The format key comes first, matching the rule in its meaning text.
    rows << KeyRow{QLatin1String(kFormatKey), QString::number(kFormatVersion),
                   QStringLiteral("the format and its version; the first key")};
    rows << KeyRow{QStringLiteral("band"), QStringLiteral("0, 1"),
                   QStringLiteral("0 UHF 476-478 MHz (80 channels), 1 UHF 400-490 MHz")};
    AddRows(rows, HeaderSchema(), QString());
    rows << KeyRow{
        QStringLiteral("channels"), QStringLiteral("list"),
        QStringLiteral("the programmed channels in channel order; a text that has this key lists every "
                       "normal channel (one it leaves out is deleted), the special channels it leaves out "
                       "are the base's")};
    // Channel member rows come after the "channels" row, with the "channels[]." prefix that marks
    // them as fields of each list entry.
    AddRows(rows, ChannelSchema(), QStringLiteral("channels[]."));
    rows << KeyRow{
        QStringLiteral("kept"), QStringLiteral("mapping of path: mark"),
        QStringLiteral("values the file held that the rules do not take, each taken as it is while "
                       "it is the value marked")};
    rows << KeyRow{QStringLiteral("unnamed"), QStringLiteral("mapping"),
                   QStringLiteral("what the program has no name for, where it differs from a new document")};
    rows << KeyRow{QStringLiteral("unnamed.channel_order"), QStringLiteral("list of channel numbers"),
                   QStringLiteral("the order of the records in the file's channel table")};
    rows << KeyRow{QStringLiteral("unnamed.bytes"), QStringLiteral("list of {offset, hex}"),
                   QStringLiteral("bytes of the data file, at their offsets, written last")};
    return rows;
}

} // namespace CodeplugYamlFields
