// The rules of the check, one function each, in the order of the findings they add.
#include "check/CheckContext.h"
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "core/ModShowFreFun.h"
#include "formats/text/CodeplugYamlFields.h"

#include <QHash>
#include <array>

namespace CodeplugCheck {
namespace {

QString T(long key) {
    return ModFunLang::GetLangText(key);
}

void Add(QList<Finding>& out, Rule what, Severity level, const QString& place, const QString& message,
         const QString& advice) {
    out.append({what, level, place, message, advice});
}

// The channels judged against each other are the normal ones: VFO1, VFO2 and RT are scratch
// channels that may hold any channel's frequency. A channel is reported once, against the
// first channel (by number) it repeats or collides with.

void duplicateChannels(const Context& c, QList<Finding>& out) {
    // The map's order is arbitrary; Check's sort by place makes the output independent of it.
    for (const auto& [rx, onRx] : c.OnRx) {
        // The first channel on a frequency is never reported. Example: channels 3, 7 and 9 on one
        // frequency, with 9 alike to 3: 7 gets SameFrequency against 3, and 9 gets
        // DuplicateChannel against 3.
        for (size_t k = 1; k < onRx.size(); ++k) {
            const Channel& later = c.Channels[onRx[k]];
            const Channel* copied = nullptr;
            for (size_t i = 0; i < k && !copied; ++i)
                if (later.SameAir(c.Channels[onRx[i]]))
                    copied = &c.Channels[onRx[i]];
            if (copied)
                Add(out, Rule::DuplicateChannel, Severity::Warning, ChannelPlace(later.Number, "rx"),
                    T(7653).arg(later.Number).arg(copied->Number), T(7654));
            else
                Add(out, Rule::SameFrequency, Severity::Warning, ChannelPlace(later.Number, "rx"),
                    T(7655).arg(later.Number).arg(MHzText(rx)).arg(c.Channels[onRx[0]].Number), T(7656));
        }
    }
}

void overlappingChannels(const Context& c, QList<Finding>& out) {
    // No channel is wider than 25 kHz: a channel overlaps only those less than that apart.
    constexpr qint64 kWidest = 25000;
    // ByRx is sorted by receive frequency, so the candidates near a channel sit next to it in that
    // list.
    const auto rxAt = [&](size_t at) { return c.Channels[c.ByRx[at]].Air.Rx; };
    for (size_t k = 0; k < c.ByRx.size(); ++k) {
        const Channel& later = c.Channels[c.ByRx[k]];
        const Channel* first = nullptr;
        const auto look = [&](size_t at) {
            const Channel& other = c.Channels[c.ByRx[at]];
            // Only channels numbered below the one judged count, and the lowest such number wins,
            // so each overlapping pair is reported once, at the higher-numbered channel.
            if (other.Number < later.Number && ChannelPairs::Overlapping(other.Air, later.Air) &&
                (!first || other.Number < first->Number))
                first = &other;
        };
        // Walks down from k while the gap stays under 25 kHz; "at-- > 0" stops at index 0 without
        // unsigned wraparound. Equal frequencies are passed to Overlapping too, which leaves them
        // to the duplicate rule.
        for (size_t at = k; at-- > 0 && later.Air.Rx - rxAt(at) < kWidest;)
            look(at);
        for (size_t at = k + 1; at < c.ByRx.size() && rxAt(at) - later.Air.Rx < kWidest; ++at)
            look(at);
        if (!first)
            continue;
        // Example: 145.5000 and 145.5125 MHz are 12500 Hz apart, shown as "12.50" kHz.
        const qint64 apart = std::abs(first->Air.Rx - later.Air.Rx);
        Add(out, Rule::OverlappingChannels, Severity::Warning, ChannelPlace(later.Number, "rx"),
            T(7657)
                .arg(later.Number)
                .arg(MHzText(later.Air.Rx))
                .arg(QString::number(apart / 1000.0, 'f', 2))
                .arg(first->Number)
                .arg(MHzText(first->Air.Rx)),
            T(7658));
    }
}

// A channel that transmits where another listens must send the tone the other listens for.
void repeaterPairs(const Context& c, QList<Finding>& out) {
    for (const Channel& sender : c.Channels) {
        if (sender.Special || !sender.Air.Transmits)
            continue;
        // OnRx only holds normal channels with a receive frequency, so only those can be
        // listeners.
        const auto listeners = c.OnRx.find(sender.Air.Tx);
        if (listeners == c.OnRx.end())
            continue;
        for (size_t at : listeners->second) {
            const Channel& listener = c.Channels[at];
            // Skips the sender itself, pairs that are not a duplex channel transmitting on the
            // listener's receive frequency, and pairs whose tones already match exactly, kind and
            // value.
            if (listener.Number == sender.Number ||
                !ChannelPairs::TransmitsOnReceive(sender.Air, listener.Air) ||
                sender.Encode == listener.Decode)
                continue;
            // One-sided when exactly one of the two tones is set; two different set tones are
            // RepeaterTones.
            const bool oneSided = sender.Encode.Set() != listener.Decode.Set();
            Add(out, oneSided ? Rule::RepeaterOneSidedTone : Rule::RepeaterTones, Severity::Warning,
                ChannelPlace(sender.Number, "encode_type"),
                T(7659)
                    .arg(sender.Number)
                    .arg(MHzText(sender.Air.Tx))
                    .arg(listener.Number)
                    .arg(ToneText(sender.Encode), ToneText(listener.Decode)),
                oneSided ? T(7661) : T(7660));
            // One finding per sender: the first mismatched listener, in channel-number order.
            break;
        }
    }
}

// Channels come in number order, so each name's list holds earlier channels first.
void names(const Context& c, QList<Finding>& out) {
    QHash<QString, std::vector<const Channel*>> byName;
    for (const Channel& ch : c.Channels) {
        if (ch.Special || ch.Name.isEmpty())
            continue;
        std::vector<const Channel*>& same = byName[ch.Name];
        for (const Channel* first : same) {
            // A channel is reported against the first earlier same-named channel whose air
            // differs; one that matches every earlier channel of its name gets no SameName finding
            // here.
            if (!ch.SameAir(*first)) {
                Add(out, Rule::SameName, Severity::Warning, ChannelPlace(ch.Number, "name"),
                    T(7663).arg(ch.Number).arg(first->Number).arg(ModShowFreFun::EscapeControls(ch.Name)),
                    T(7664));
                break;
            }
        }
        same.push_back(&ch);
    }
    // Counts the named normal channels; with none named at all, no channel is reported as unnamed.
    int named = 0;
    for (const Channel& ch : c.Channels)
        named += !ch.Special && !ch.Name.isEmpty();
    if (named == 0)
        return;
    for (const Channel& ch : c.Channels)
        if (!ch.Special && ch.Name.isEmpty())
            Add(out, Rule::Unnamed, Severity::Note, ChannelPlace(ch.Number, "name"),
                T(7665).arg(ch.Number).arg(named), T(7666));
}

// ---------------------------------------------------------------- a channel's own settings

// The entries a channel's optional signalling or an alarm ID may point to.
bool DtmfMemorySet(const SettingsRecord& s, int index) {
    // Each check bounds the index against the list first, so a negative or too-large stored index
    // counts as empty instead of being read.
    return index >= 0 && index < int(s.Dtmf.CodeMemory.size()) &&
           s.Dtmf.CodeMemory[size_t(index)].DtmfCodeLength > 0;
}
bool TwoToneSet(const SettingsRecord& s, int index) {
    return index >= 0 && index < int(s.TwoTone.Entries.size()) &&
           s.TwoTone.Entries[size_t(index)].EmptyFlag == 0;
}
bool FiveToneSet(const SettingsRecord& s, int index) {
    return index >= 0 && index < int(s.FiveTone.Codes.size()) &&
           s.FiveTone.Codes[size_t(index)].EmptyFlag == 0;
}

void signallingEntries(const Context& c, QList<Finding>& out) {
    const SettingsRecord& s = c.Document.Header.Settings;
    for (const Channel& ch : c.Channels) {
        const ChannelRecord& r = *ch.Record;
        // OptSignal picks one kind: 1 DTMF memory, 2 two-tone, 3 five-tone. The DTMF index is
        // shown one higher than stored, the two- and five-tone numbers as stored.
        if (r.OptSignal == 1 && !DtmfMemorySet(s, r.DtmfIndex))
            Add(out, Rule::EmptyEntry, Severity::Warning, ChannelPlace(ch.Number, "dtmf_memory"),
                T(7675).arg(T(7693).arg(r.DtmfIndex + 1)), T(7676));
        else if (r.OptSignal == 2 && !TwoToneSet(s, r.TwoToneNo))
            Add(out, Rule::EmptyEntry, Severity::Warning, ChannelPlace(ch.Number, "two_tone_entry"),
                T(7675).arg(T(7694).arg(r.TwoToneNo)), T(7676));
        else if (r.OptSignal == 3 && !FiveToneSet(s, r.FiveToneNo))
            Add(out, Rule::EmptyEntry, Severity::Warning, ChannelPlace(ch.Number, "five_tone_entry"),
                T(7675).arg(T(7695).arg(r.FiveToneNo)), T(7676));
    }
}

// PTT ID: 1 at the start, 2 at the end, 3 both.
void pttIds(const Context& c, QList<Finding>& out) {
    const SettingsRecord& s = c.Document.Header.Settings;
    // Index 0 is the begin ID and 1 the end ID, matching the mode values 1 and 2 through "1 +
    // end".
    const std::array<bool, 2> dtmfEmpty = {s.Dtmf.PttIdBegin.DtmfCodeLength <= 0,
                                           s.Dtmf.PttIdEnd.DtmfCodeLength <= 0};
    const std::array<bool, 2> fiveEmpty = {s.FiveTone.PttIdBegin.EmptyFlag != 0,
                                           s.FiveTone.PttIdEnd.EmptyFlag != 0};
    for (const Channel& ch : c.Channels) {
        const ChannelRecord& r = *ch.Record;
        // A channel that cannot transmit gets no PTT ID finding here.
        if (r.TxInhibit == 1)
            continue; // said by the idle settings' rule
        const auto judge = [&](Integer mode, const std::array<bool, 2>& empty, const char* field,
                               const QString& kind) {
            for (int end = 0; end < 2; ++end) {
                if ((mode == 1 + end || mode == 3) && empty[size_t(end)]) {
                    Add(out, Rule::EmptyPttId, Severity::Warning, ChannelPlace(ch.Number, field),
                        T(7677).arg(ch.Number).arg(kind, end == 0 ? T(7696) : T(7697)), T(7678));
                    // Stops at the first empty end, so mode 3 with both IDs empty gives one
                    // finding, for the begin ID.
                    return;
                }
            }
        };
        // DTMF and five-tone are judged separately, so one channel can get two findings.
        judge(r.DtmfPttId, dtmfEmpty, "dtmf_ptt_id", QStringLiteral("DTMF"));
        judge(r.FiveTonePttId, fiveEmpty, "five_tone_ptt_id", T(7698));
    }
}

// Notes settings that have no effect where they stand: transmit tones and PTT IDs on a channel
// with transmit inhibited, and a squelch tone with squelch mode 0.
void idleSettings(const Context& c, QList<Finding>& out) {
    for (const Channel& ch : c.Channels) {
        const ChannelRecord& r = *ch.Record;
        if (r.TxInhibit == 1) {
            if (ch.Encode.Set())
                Add(out, Rule::IdleSetting, Severity::Note, ChannelPlace(ch.Number, "encode_type"),
                    T(7679).arg(ch.Number), T(7680));
            if (r.DtmfPttId != 0)
                Add(out, Rule::IdleSetting, Severity::Note, ChannelPlace(ch.Number, "dtmf_ptt_id"),
                    T(7681).arg(ch.Number), T(7680));
            if (r.FiveTonePttId != 0)
                Add(out, Rule::IdleSetting, Severity::Note, ChannelPlace(ch.Number, "five_tone_ptt_id"),
                    T(7681).arg(ch.Number), T(7680));
        }
        // The tone the squelch listens for is the receive tone, the transmit tone when reversed.
        const bool squelchTone = (r.Reverse == 1 ? ch.Encode : ch.Decode).Set();
        if (squelchTone && r.SquelchMode == 0)
            Add(out, Rule::IdleSetting, Severity::Note, ChannelPlace(ch.Number, "squelch_mode"),
                T(7682).arg(ch.Number), T(7683));
    }
}

// ---------------------------------------------------------------- options naming channels

void channelSelections(const Context& c, QList<Finding>& out) {
    const ScanRecord& scan = c.Document.Header.Settings.Scan;
    const OptionsRecord& o = c.Document.Header.Settings.Options;
    const AlertRecord& alert = c.Document.Header.Settings.Alert;
    const auto judge = [&](const char* place, int number, Severity level) {
        // 0 is the stored "none": there is no channel to add.
        if (number == 0)
            Add(out, Rule::MissingChannel, level, QLatin1String(place), T(7970), T(7971));
        else if (!c.Holds(number) || number > kNormalChannels)
            Add(out, Rule::MissingChannel, level, QLatin1String(place), T(7667).arg(number),
                T(7668).arg(number));
    };
    // The side the radio shows a memory channel on starts on it.
    judge("options.memory_channel_a", o.OptionChannelNo1 + 1,
          o.VfoMemoryA == 1 ? Severity::Error : Severity::Warning);
    judge("options.memory_channel_b", o.OptionChannelNo2 + 1,
          o.VfoMemoryB == 1 ? Severity::Error : Severity::Warning);
    // Priority channels count only while the scan uses them.
    if (scan.ScanMode == 1) {
        // Priority mode 1 uses the first priority channels, 2 the second, and 3 both.
        if (scan.PriorityMode == 1 || scan.PriorityMode == 3) {
            judge("scan.priority1_group1", scan.Priority1Group1 + 1, Severity::Warning);
            judge("scan.priority1_group2", scan.Priority1Group2 + 1, Severity::Warning);
            judge("scan.priority1_group3", scan.Priority1Group3 + 1, Severity::Warning);
        }
        if (scan.PriorityMode == 2 || scan.PriorityMode == 3) {
            judge("scan.priority2_group1", scan.Priority2Group1 + 1, Severity::Warning);
            judge("scan.priority2_group2", scan.Priority2Group2 + 1, Severity::Warning);
            judge("scan.priority2_group3", scan.Priority2Group3 + 1, Severity::Warning);
        }
    }
    // An alarm on its emergency channel goes out there.
    if (alert.AlarmType != 0 && alert.AlarmChannelSelect == 0)
        judge("alert.emergency_channel", alert.EmergencyChannel, Severity::Warning);
    const SettingsRecord& s = c.Document.Header.Settings;
    // The DTMF alarm ID is shown one higher than stored, like a channel's DTMF memory.
    if (alert.AlarmType != 0 && alert.AlarmIdType == 1 && !DtmfMemorySet(s, alert.AlarmIdCode))
        Add(out, Rule::EmptyEntry, Severity::Warning, QStringLiteral("alert.alarm_id_code"),
            T(7675).arg(T(7693).arg(alert.AlarmIdCode + 1)), T(7676));
    if (alert.AlarmType != 0 && alert.AlarmIdType == 2 && !FiveToneSet(s, alert.AlarmIdCode))
        Add(out, Rule::EmptyEntry, Severity::Warning, QStringLiteral("alert.alarm_id_code"),
            T(7675).arg(T(7695).arg(alert.AlarmIdCode)), T(7676));
}

// ---------------------------------------------------------------- keys and scan

constexpr Integer kScanKey = 8;
constexpr Integer kCallKey = 9;

void keys(const Context& c, QList<Finding>& out) {
    const SettingsRecord& s = c.Document.Header.Settings;
    bool anyEntry = false;
    // Scans fixed counts of entries; the Set functions bound each index, so shorter lists are read
    // safely.
    for (int i = 0; i < 32 && !anyEntry; ++i)
        anyEntry = TwoToneSet(s, i);
    for (int i = 0; i < 100 && !anyEntry; ++i)
        anyEntry = FiveToneSet(s, i);
    for (int i = 0; i < 16 && !anyEntry; ++i)
        anyEntry = DtmfMemorySet(s, i);
    // The key list's order is the codes' order in the record: the 12 key-mode keys, then the 4
    // shortcut keys; the places are the text's own keys.
    const CodeplugYamlFields::Member* keysMember =
        CodeplugYamlFields::HeaderSchema().find(QStringLiteral("keys"));
    const OptionsRecord& o = s.Options;
    for (int k = 0; k < 16; ++k) {
        // Relies on the schema's keys member listing at least 16 members in the order of these
        // codes.
        const Integer code = k < 12 ? o.ModeKeyCodes[size_t(k)] : o.ShortcutKeyCodes[size_t(k - 12)];
        const QString place =
            QStringLiteral("keys.") + QLatin1String(keysMember->schema->members[size_t(k)].key);
        // A key is judged by one rule only: a scan key needs a normal channel in the scan list, a
        // call key needs any nonempty two-tone, five-tone or DTMF entry.
        if (code == kScanKey && c.ScanChannels == 0)
            Add(out, Rule::KeyScanWithoutChannels, Severity::Warning, place, T(7669), T(7670));
        else if (code == kCallKey && !anyEntry)
            Add(out, Rule::KeyCallWithoutEntries, Severity::Warning, place, T(7671), T(7672));
    }
}

void scanChannels(const Context& c, QList<Finding>& out) {
    const ScanRecord& scan = c.Document.Header.Settings.Scan;
    const OptionsRecord& o = c.Document.Header.Settings.Options;
    const bool scanKey =
        std::find(o.ModeKeyCodes.begin(), o.ModeKeyCodes.end(), kScanKey) != o.ModeKeyCodes.end() ||
        std::find(o.ShortcutKeyCodes.begin(), o.ShortcutKeyCodes.end(), kScanKey) != o.ShortcutKeyCodes.end();
    // No channel at all under a scan key is the key's finding.
    if (c.ScanChannels < 2 && (scan.ScanMode == 1 || (scanKey && c.ScanChannels == 1)))
        Add(out, Rule::TooFewScanChannels, Severity::Warning, QStringLiteral("scan.scan_mode"),
            T(7673).arg(c.ScanChannels), T(7674));
}

// ---------------------------------------------------------------- power-on and the radio

void password(const Context& c, QList<Finding>& out) {
    const OptionsRecord& o = c.Document.Header.Settings.Options;
    if (o.PowerOnPasswordOn != 1)
        return;
    // An empty password with the option on is a warning at the password itself; a set one is a
    // note at the switch.
    if (ModShowFreFun::ShownText(o.PowerOnPassword).isEmpty())
        Add(out, Rule::PasswordEmpty, Severity::Warning, QStringLiteral("power_on.password"), T(7686),
            T(7687));
    else
        Add(out, Rule::PasswordSet, Severity::Note, QStringLiteral("power_on.password_on"), T(7684), T(7685));
}

void radio(const Context& c, QList<Finding>& out) {
    // Without a radio on a port, no finding of this rule is made.
    if (!c.OnPort)
        return;
    const Radio& r = *c.OnPort;
    if (r.Model != ModMain::ProgramModelCode)
        Add(out, Rule::RadioModel, Severity::Error, QStringLiteral("model"),
            T(7688).arg(r.Port, ModShowFreFun::EscapeControls(r.Model), ModMain::ProgramModelCode), T(7689));
    const int band = c.Document.Header.BandIndex;
    // The band stored in the document's header is compared with the band the radio reports, and
    // both bands are named in the message.
    if (r.Band != band)
        Add(out, Rule::RadioBand, Severity::Error, QStringLiteral("band"),
            T(7690)
                .arg(r.Port)
                .arg(r.Band)
                .arg(ModPreFile::GetBandText(r.Band))
                .arg(band)
                .arg(ModPreFile::GetBandText(band)),
            T(7691));
}

} // namespace

// The order here decides the order of findings that share a place, because Check's sort is stable.
const std::vector<RuleFunction>& Rules() {
    static const std::vector<RuleFunction> rules = {
        duplicateChannels, overlappingChannels, repeaterPairs, names,        signallingEntries, pttIds,
        idleSettings,      channelSelections,   keys,          scanChannels, password,          radio,
    };
    return rules;
}

} // namespace CodeplugCheck
