// The differences between two documents, one line a field, as the text names its fields.
#include "formats/text/CodeplugYaml.h"

#include "core/ChannelRules.h"
#include "core/ModFunLang.h"
#include "core/ModShowFreFun.h"
#include "formats/text/CodeplugYamlFields.h"
#include "formats/text/CodeplugYamlParts.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <map>
#include <set>

using namespace CodeplugYamlFields;

namespace CodeplugYaml {
namespace {

// ---------------------------------------------------------------- differences

struct Flat {
    QList<std::pair<QString, QString>> Fields; // path, value
};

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
        const QString p = JoinPath(path, QLatin1String(m.key));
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
                Flatten(*m.schema, Inner(m, record, k), JoinPath(p, QString::number(k + 1)), flat);
            break;
        }
    }
}

// The first named value that differs between two records: its path within them, else empty.
// The path is made only for the value found: a text of changes compares whole documents.
QString FirstChange(const Schema& schema, const void* a, const void* b) {
    for (const Member& m : schema.members) {
        const QLatin1String key(m.key);
        switch (m.what) {
        case Member::What::Value:
            if (!(m.get(a) == m.get(b)))
                return key;
            break;
        case Member::What::Record:
            if (QString c = FirstChange(*m.schema, Inner(m, a, 0), Inner(m, b, 0)); !c.isEmpty())
                return JoinPath(key, c);
            break;
        case Member::What::List:
            for (int k = 0; k < m.count; ++k)
                if (QString c = FirstChange(*m.schema, Inner(m, a, k), Inner(m, b, k)); !c.isEmpty())
                    return JoinPath(JoinPath(key, QString::number(k + 1)), c);
            break;
        }
    }
    return {};
}

// A channel as a radio holds it, where the radio holds a setting the same way whatever the file
// says: no scan flag for VFO1, VFO2 and RT, and RT's transmit frequency as the bytes its offset
// field gives, whatever the duplex.
ChannelRecord AsRadioHolds(ChannelRecord r) {
    if (!ChannelRules::ScanSettable(r.ChannelNo))
        r.ScanAdd = 0;
    if (r.ChannelNo == kChannelSlots) {
        const QString tx = r.OffsetFreq.trimmed();
        const bool number = !tx.isEmpty() && std::all_of(tx.begin(), tx.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
        r.Direction = number ? ChannelRules::kDirectionSplit : 0;
    }
    return r;
}

Document AsRadioHolds(Document d) {
    for (int i = 0; i < UsedChannelSlots(d.Header.ChannelCount); ++i)
        d.Channels[size_t(i)] = AsRadioHolds(d.Channels[size_t(i)]);
    return d;
}

} // namespace

// The first field the text names whose value differs between two documents (the band, a
// header field, a channel the text gives or one of its fields, a channel only b holds), else
// empty: bytes without a name must not reach one. A channel the text does not give (a special
// channel taken from the base) is no field of it.
QString FirstNamedChange(const Document& a, const Document& b, const std::set<int>& given) {
    if (a.Header.BandIndex != b.Header.BandIndex)
        return QStringLiteral("band");
    if (QString c = FirstChange(HeaderSchema(), &a.Header, &b.Header); !c.isEmpty())
        return c;
    std::map<int, const ChannelRecord*> ca, cb;
    for (const ChannelRecord* r : ListedChannels(a))
        ca[r->ChannelNo] = r;
    for (const ChannelRecord* r : ListedChannels(b))
        cb[r->ChannelNo] = r;
    for (int n = 1; n <= kChannelSlots; ++n) {
        const auto ia = ca.find(n), ib = cb.find(n);
        const bool inA = ia != ca.end(), inB = ib != cb.end();
        if (!given.count(n)) {
            if (inB && !inA)
                return ChannelPath(n);
            continue;
        }
        if (inA != inB)
            return ChannelPath(n);
        if (!inA)
            continue;
        const ChannelRecord other = WithUnnamedOf(*ib->second, *ia->second);
        if (QString c = FirstChange(ChannelSchema(), ia->second, &other); !c.isEmpty())
            return JoinPath(ChannelPath(n), c);
    }
    return {};
}

QList<Difference> Differences(const Document& first, const Document& second) {
    const ModFunLang::TextCacheScope texts;
    const Document a = AsRadioHolds(first), b = AsRadioHolds(second);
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
    const QString none = ModFunLang::GetLangText(7628);
    for (int n : numbers) {
        const QString path = ChannelPath(n);
        const auto ia = ca.find(n);
        const auto ib = cb.find(n);
        if (ia == ca.end() || ib == cb.end()) {
            out << Difference{path, ia == ca.end() ? none : ModFunLang::GetLangText(7629),
                              ib == cb.end() ? none : ModFunLang::GetLangText(7629)};
            continue;
        }
        Flat xa, xb;
        Flatten(ChannelSchema(), ia->second, path, xa);
        Flatten(ChannelSchema(), ib->second, path, xb);
        for (qsizetype i = 0; i < xa.Fields.size(); ++i)
            if (xa.Fields[i].second != xb.Fields[i].second)
                out << Difference{xa.Fields[i].first, xa.Fields[i].second, xb.Fields[i].second};
    }

    // The order the channels are stored in is no setting: the window never shows it and a radio
    // holds each channel in its own place, so the same channels in another order are no
    // difference.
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
