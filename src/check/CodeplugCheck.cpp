/*
 * Builds the shared context the rules read, runs the rules, then sorts and renders their findings.
 * MakeContext turns the document's channel records into Channel entries sorted by number, with
 * tones resolved to what goes on the air and two indexes of the normal channels by receive
 * frequency. Check builds that context once, passes it to each function of Rules() in turn and
 * stable-sorts the collected findings with PlaceLess. The remaining functions turn findings into
 * severity words, an exit status, one text line or a JSON object.
 */
#include "check/CodeplugCheck.h"

#include "check/CheckContext.h"
#include "core/ChannelRules.h"
#include "core/ModFunLang.h"
#include "core/ModShowFreFun.h"
#include "core/Mod_Show_Item.h"

#include <QJsonArray>
#include <QStringList>
#include <algorithm>
#include <map>

namespace CodeplugCheck {
namespace {

// The CTCSS list in 0.1 Hz, read once from the one list of tone texts.
const std::vector<int>& CtcssTenths() {
    // Built on first use by a static initializer, so the texts are parsed once per process; "88.5"
    // becomes 885 through qRound(88.5 * 10).
    static const std::vector<int> tenths = [] {
        std::vector<int> values;
        for (const QString& text : ModShowFreFun::CtcssToneTexts())
            values.push_back(qRound(text.toDouble() * 10));
        return values;
    }();
    return tenths;
}

// Resolves a stored tone to its air value: with type 1, an index inside the CTCSS list gives that
// list's tenths (index 0 gives the first entry), the custom index gives the channel's custom tone,
// and any other index is kept as its own value with OffList set, so it never equals a listed tone.
// Type 2 keeps the DCS code, and an unknown type keeps only its type.
Tone MakeTone(Integer type, Integer ctcss, Integer dcs, Integer custom) {
    switch (type) {
    case 0:
        return {};
    case 1: {
        const std::vector<int>& tones = CtcssTenths();
        if (ctcss >= 0 && ctcss < int(tones.size()))
            return {1, tones[size_t(ctcss)]};
        if (ctcss == ModShowFreFun::kCustomCtcssIndex)
            return {1, custom};
        return {1, ctcss, true};
    }
    case 2:
        return {2, dcs};
    default:
        return {type, 0};
    }
}

} // namespace

// Compares the stored bandwidth as well as its width in Hz, because BandwidthHz is 0 for every
// unlisted value and would otherwise make two different unlisted bandwidths look alike.
bool Channel::SameAir(const Channel& other) const {
    return Air.Rx == other.Air.Rx && Air.Tx == other.Air.Tx && Air.BandwidthHz == other.Air.BandwidthHz &&
           Encode == other.Encode && Decode == other.Decode && Record->Bandwidth == other.Record->Bandwidth;
}

bool Context::Holds(int number) const {
    return Find(number) != nullptr;
}

// Binary search; it needs Channels ascending by Number with one entry per number, which
// MakeContext gets by building from a std::map.
const Channel* Context::Find(int number) const {
    const auto at = std::lower_bound(Channels.begin(), Channels.end(), number,
                                     [](const Channel& c, int n) { return c.Number < n; });
    return at != Channels.end() && at->Number == number ? &*at : nullptr;
}

Context MakeContext(const CodeplugYaml::Document& document, const Radio* radio) {
    // Document is a reference member, so the aggregate has to be built with it in place rather
    // than assigned afterwards.
    Context context{document, radio, {}, 0, {}, {}};
    const int band = document.Header.BandIndex;
    // The first record of a number is the channel, as the text and the grid take it.
    std::map<int, const ChannelRecord*> byNumber;
    // emplace leaves an existing key untouched, so a later record with the same number never
    // replaces the first.
    for (int i = 0; i < UsedChannelSlots(document.Header.ChannelCount); ++i) {
        const ChannelRecord& r = document.Channels[size_t(i)];
        if (r.IsProgrammed() && r.ChannelNo >= 1 && r.ChannelNo <= kChannelSlots &&
            ChannelRules::ChannelShown(band, r.ChannelNo))
            byNumber.emplace(r.ChannelNo, &r);
    }
    context.Channels.reserve(byNumber.size());
    for (const auto& [number, r] : byNumber) {
        Channel c;
        c.Record = r;
        c.Number = number;
        c.Special = ChannelRules::IsSpecialChannel(number);
        c.Air = ChannelPairs::FrequenciesOf(*r);
        c.Encode = MakeTone(r->EncodeType, r->EncodeCtcss, r->EncodeDcs, r->CustomCtcss);
        c.Decode = MakeTone(r->DecodeType, r->DecodeCtcss, r->DecodeDcs, r->CustomCtcss);
        c.Name = ModShowFreFun::ShownText(r->Name);
        // Only normal channels count toward the scan list; a special channel with ScanAdd set is
        // left out.
        if (!c.Special && r->ScanAdd == 1)
            ++context.ScanChannels;
        context.Channels.push_back(c);
    }
    for (size_t i = 0; i < context.Channels.size(); ++i) {
        const Channel& c = context.Channels[i];
        // Special channels and those with no usable receive frequency (-1 or 0) stay out of both
        // indexes, so the pair rules never see them; each OnRx list fills in channel-number order.
        if (c.Special || c.Air.Rx <= 0)
            continue;
        context.OnRx[c.Air.Rx].push_back(i);
        context.ByRx.push_back(i);
    }
    // A stable sort keeps channels on one receive frequency in number order, which the overlap
    // rule's search relies on.
    std::stable_sort(context.ByRx.begin(), context.ByRx.end(), [&](size_t a, size_t b) {
        return context.Channels[a].Air.Rx < context.Channels[b].Air.Rx;
    });
    return context;
}

QString ChannelPlace(int number, const char* field) {
    return QStringLiteral("channels.%1.%2").arg(number).arg(QLatin1String(field));
}

QString ToneText(const Tone& tone) {
    switch (tone.Type) {
    case 0:
        return ModFunLang::GetLangText(7692);
    case 1:
        return tone.OffList ? QString::number(tone.Value)
                            : QString::number(tone.Value / 10.0, 'f', 1) + QStringLiteral(" Hz");
    case 2:
        // Values 0 to 511 are normal codes and 512 to 1023 inverted ones, e.g. 531 is shown as
        // code 19 with "I"; any other value is printed as a bare number.
        if (tone.Value >= 0 && tone.Value < 1024)
            return QStringLiteral("D") + Mod_Show_Item::DCSCodeText(tone.Value % 512, 3) +
                   (tone.Value < 512 ? QStringLiteral("N") : QStringLiteral("I"));
        return QString::number(tone.Value);
    default:
        return QString::number(tone.Type);
    }
}

QString MHzText(qint64 hz) {
    return ModShowFreFun::FormatFixed(double(hz) / 1e6, 1, 5);
}

QList<Finding> Check(const CodeplugYaml::Document& document, const Radio* radio) {
    // A rule found many times asks for its texts as many times: read the language file once.
    const ModFunLang::TextCacheScope sameTexts;
    const Context context = MakeContext(document, radio);
    QList<Finding> findings;
    for (RuleFunction rule : Rules())
        rule(context, findings);
    // Stable, so findings at one place keep the order of Rules() and of each rule's own loop.
    std::stable_sort(findings.begin(), findings.end(),
                     [](const Finding& a, const Finding& b) { return PlaceLess(a.Place, b.Place); });
    return findings;
}

bool PlaceLess(const QString& a, const QString& b) {
    const QStringList pa = a.split(QLatin1Char('.'));
    const QStringList pb = b.split(QLatin1Char('.'));
    // Example: "channels.9.rx" against "channels.10.rx" compares 9 with 10 as numbers; a number
    // against a word, as "10" against "rx", compares as text.
    for (qsizetype i = 0; i < std::min(pa.size(), pb.size()); ++i) {
        bool na = false, nb = false;
        const int ia = pa[i].toInt(&na);
        const int ib = pb[i].toInt(&nb);
        if (na && nb) {
            if (ia != ib)
                return ia < ib;
        } else if (pa[i] != pb[i]) {
            return pa[i] < pb[i];
        }
    }
    // With every shared part equal, the shorter place comes first: "channels.7" sorts before
    // "channels.7.rx".
    return pa.size() < pb.size();
}

int ChannelOfPlace(const QString& place) {
    const QStringList parts = place.split(QLatin1Char('.'));
    if (parts.size() < 2 || parts[0] != QLatin1String("channels"))
        return 0;
    // A second part that is not a number, as in "channels.x", also gives 0 through toInt.
    return parts[1].toInt();
}

QString SeverityWord(Severity level) {
    switch (level) {
    case Severity::Error:
        return QStringLiteral("error");
    case Severity::Warning:
        return QStringLiteral("warning");
    case Severity::Note:
        // Note breaks out to the final return, which also answers for any value outside the three
        // listed.
        break;
    }
    return QStringLiteral("note");
}

QString SeverityText(Severity level) {
    switch (level) {
    case Severity::Error:
        return ModFunLang::GetLangText(7650);
    case Severity::Warning:
        return ModFunLang::GetLangText(7651);
    case Severity::Note:
        break;
    }
    return ModFunLang::GetLangText(7652);
}

Severity Worst(const QList<Finding>& findings) {
    Severity worst = Severity::Note;
    // Relies on the enum's order Note < Warning < Error; an empty list stays at Note.
    for (const Finding& f : findings)
        worst = std::max(worst, f.Level);
    return worst;
}

int ExitStatus(const QList<Finding>& findings) {
    switch (Worst(findings)) {
    case Severity::Error:
        return 2;
    case Severity::Warning:
        return 1;
    case Severity::Note:
        break;
    }
    return 0;
}

QString Line(const Finding& f) {
    // The advice follows the message after a single space, even when the advice is empty.
    return f.Place + QStringLiteral(": ") + SeverityWord(f.Level) + QStringLiteral(": ") + f.Message +
           QLatin1Char(' ') + f.Advice;
}

QJsonObject Json(const QList<Finding>& findings) {
    QJsonArray list;
    for (const Finding& f : findings)
        list.append(QJsonObject{{QStringLiteral("severity"), SeverityWord(f.Level)},
                                {QStringLiteral("place"), f.Place},
                                {QStringLiteral("message"), f.Message},
                                {QStringLiteral("advice"), f.Advice}});
    return QJsonObject{{QStringLiteral("findings"), list}};
}

} // namespace CodeplugCheck
