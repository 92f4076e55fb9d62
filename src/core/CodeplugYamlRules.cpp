/*
 * Decides which channel numbers a band holds, and judges a channel read from the codeplug text
 * against the editor's rules. JudgeChannel builds a Judge over the held record, the wanted record,
 * the set of escaped fields and the settings. Run then goes through the checks in a fixed order
 * and keeps at most one Verdict per field. A field counts as changed only when it is not escaped
 * and either the channel is new or the schema's getter reads different values from the two
 * records. The band-0 checks look at ModMain::BandIndex, not at the band given to BandHasChannel,
 * and messages show the limits held at index 0 of ModMain's band arrays.
 */
#include "core/CodeplugYamlRules.h"

#include "core/ChannelRules.h"
#include "core/CodeplugYamlFields.h"
#include "core/ModMain.h"
#include "core/ModShowFreFun.h"

#include <cmath>

namespace CodeplugYamlRules {
namespace {

QString Tr(const char* english, const char* chinese) {
    return ModMain::BilingualText(english, chinese);
}

// The last ordinary channel of band 0; every other band goes up to kNormalChannels.
constexpr int kBand0Channels = 80;

// A stored frequency must be exactly nine digits; an empty, shorter or longer text counts as
// missing.
bool IsDigits(const QString& s) {
    return s.size() == 9 && std::all_of(s.begin(), s.end(), [](QChar c) { return c.isDigit(); });
}

// The stored text counts tens of hertz: "047600625" reads as 47600625 / 100000 = 476.00625 MHz.
double MHz(const QString& stored) {
    return stored.toLongLong() / 100000.0;
}

QString MHzText(double mhz) {
    return ModShowFreFun::FormatFixed(mhz, 1, 5);
}

QString RxLimits() {
    return QStringLiteral("%1-%2 MHz").arg(MHzText(ModMain::RxBandLow[0]), MHzText(ModMain::RxBandHigh[0]));
}

QString TxLimits() {
    return QStringLiteral("%1-%2 MHz").arg(MHzText(ModMain::TxBandLow[0]), MHzText(ModMain::TxBandHigh[0]));
}

// Band 0 lets the direction be chosen on these channels only, and only none or "+".
bool Band0DuplexSettable(int number) {
    return (number >= 1 && number <= 8) || (number >= 41 && number <= 48);
}

class Judge {
public:
    Judge(const ChannelRecord& held, bool exists, const ChannelRecord& wanted, const Escaped& escaped,
          const SettingsRecord& settings)
        : held_(held), exists_(exists), w_(wanted), escaped_(escaped), settings_(settings) {}

    // The checks run in a fixed order, and Refuse keeps only the first reason for a field. A
    // band-0 refusal of rx or offset therefore outranks the frequency checks, and no later check
    // replaces a reason already given.
    QList<Verdict> Run() {
        const int no = w_.ChannelNo;
        const bool band0 = ModMain::BandIndex == 0;
        const bool freqChanged = Changed("rx") || Changed("duplex") || Changed("offset");
        // On band 0 an existing channel's frequency and offset cannot move, but a new channel may
        // set them.
        if (band0 && exists_) {
            if (Changed("rx") && w_.RxFreq != held_.RxFreq)
                Refuse("rx", Tr("band 0 frequencies are fixed", "频段 0 的频率是固定的"));
            if (Changed("offset") && w_.OffsetFreq != held_.OffsetFreq)
                Refuse("offset", Tr("band 0 offsets are fixed", "频段 0 的频差是固定的"));
        }
        // Only directions 0 and 1 pass here, which the message calls none and plus; any change of
        // direction on another channel is refused.
        if (band0 && Changed("duplex") && w_.Direction != held_.Direction &&
            (!Band0DuplexSettable(no) || w_.Direction > 1))
            Refuse("duplex", Tr("band 0 has duplex none or plus on channels 1-8 and 41-48 only",
                                "频段 0 只有信道 1-8 和 41-48 可设双工，且只能为无或 +"));
        // The frequency checks run only while nothing has been refused yet, which here means no
        // band-0 refusal. A band-0 frequency that is fixed is then not judged a second time
        // against the band limits.
        if (freqChanged && verdicts_.isEmpty())
            JudgeFrequencies();

        // A name that only needs capitals is still refused, because the text must give it as the
        // radio stores it.
        if (Changed("name") && w_.Name != held_.Name) {
            const ChannelRules::RadioName name = ChannelRules::MakeRadioName(w_.Name);
            if (!name.Refused.isEmpty())
                Refuse("name",
                       Tr("a name holds only the characters %1 (not %2)", "名称只能包含字符 %1（不能有 %2）")
                           .arg(ChannelRules::NameCharacters(), name.Refused));
            else if (name.Capitalised)
                Refuse("name", Tr("the radio shows capitals only", "对讲机只显示大写字母"));
        }
        if (Changed("scan") && w_.ScanAdd != held_.ScanAdd && !ChannelRules::ScanSettable(no))
            Refuse("scan",
                   Tr("%1 has no scan setting", "%1 没有扫描设置").arg(ModShowFreFun::GetChannelLabel(no)));
        // The refusal names whichever of the two fields the text changed, and talkaround when both
        // changed.
        if ((Changed("talkaround") || Changed("reverse")) && w_.Talkaround == 1 && w_.Reverse == 1)
            Refuse(Changed("talkaround") ? "talkaround" : "reverse",
                   Tr("talkaround and reverse exclude each other", "对讲与反向不能同时打开"));
        if (Changed("talkaround") && w_.Talkaround == 1 &&
            !ChannelRules::TalkaroundSettable(no, w_.Direction))
            Refuse("talkaround", Tr("no talkaround on RT or with a separate TX frequency",
                                    "RT 信道和单独发射频率的信道没有对讲"));
        if ((Changed("dtmf_ptt_id") || Changed("five_tone_ptt_id")) && w_.DtmfPttId > 0 &&
            w_.FiveTonePttId > 0)
            Refuse(Changed("dtmf_ptt_id") ? "dtmf_ptt_id" : "five_tone_ptt_id",
                   Tr("DTMF and 5-tone PTT IDs exclude each other", "DTMF 与五音 PTT ID 不能同时使用"));
        JudgeEntry("two_tone_entry", w_.TwoToneNo, held_.TwoToneNo, settings_.TwoTone.Entries);
        JudgeEntry("five_tone_entry", w_.FiveToneNo, held_.FiveToneNo, settings_.FiveTone.Codes);

        // Squelch modes are checked when anything they depend on changes. A reverse of 2, or a
        // mode outside 0-4, is left unjudged here.
        const bool squelchTouched = Changed("squelch_mode") || Changed("decode_type") ||
                                    Changed("encode_type") || Changed("reverse") || Changed("signal");
        if (squelchTouched && w_.Reverse != 2 && w_.SquelchMode >= 0 && w_.SquelchMode <= 4) {
            const QList<int> offered =
                ChannelRules::SquelchModesOffered(ChannelRules::SquelchToneType(w_) > 0, w_.OptSignal > 0);
            if (!offered.contains(w_.SquelchMode))
                Refuse("squelch_mode",
                       Tr("not offered with this tone and signalling", "此亚音和信令下不可选"));
        }
        return verdicts_;
    }

private:
    // An escaped field is given as stored and never counts as changed. On a new channel every
    // other field counts as changed, so all of them are judged.
    bool Changed(const char* key) const {
        const int i = CodeplugYamlFields::ChannelMemberIndex(key);
        if (escaped_.count(i))
            return false;
        if (!exists_)
            return true;
        const auto& m = CodeplugYamlFields::ChannelSchema().members[size_t(i)];
        return !(m.get(&held_) == m.get(&w_));
    }

    // Only the first verdict for a field is kept, so the earlier checks decide which reason is
    // shown.
    void Refuse(const char* key, const QString& reason) {
        const int i = CodeplugYamlFields::ChannelMemberIndex(key);
        for (const Verdict& v : verdicts_)
            if (v.Member == i)
                return;
        verdicts_ << Verdict{i, reason};
    }

    // What a changed frequency, direction or offset makes of the channel; a refusal names the
    // field that was changed.
    void JudgeFrequencies() {
        // Without a nine-digit RX frequency nothing further can be computed, so the checks stop.
        // The gap is refused only if the text changed rx.
        const bool rxChanged = Changed("rx");
        const bool shiftChanged = Changed("offset") || Changed("duplex");
        if (!IsDigits(w_.RxFreq)) {
            if (rxChanged)
                Refuse("rx", Tr("a frequency is needed", "需要频率"));
            return;
        }
        const double rx = MHz(w_.RxFreq);
        if (rxChanged && !ModShowFreFun::IsRxFreqInBand(rx)) {
            Refuse("rx", Tr("%1 MHz is outside %2", "%1 MHz 超出 %2").arg(MHzText(rx), RxLimits()));
            return;
        }
        if (!IsDigits(w_.OffsetFreq)) {
            if (Changed("offset"))
                Refuse("offset", Tr("a frequency is needed", "需要频率"));
            return;
        }
        const double offset = MHz(w_.OffsetFreq);
        // With a split direction the offset field holds the TX frequency itself, and that
        // frequency is held to the RX band limits.
        if (w_.Direction == ChannelRules::kDirectionSplit) {
            if (shiftChanged && !ModShowFreFun::IsRxFreqInBand(offset))
                Refuse(Changed("offset") ? "offset" : "duplex",
                       Tr("the TX frequency %1 MHz is outside %2", "发射频率 %1 MHz 超出 %2")
                           .arg(MHzText(offset), RxLimits()));
            return;
        }
        // In every other direction the offset is a shift, capped at ChannelRules::kMaxOffsetMHz.
        if (shiftChanged && offset > ChannelRules::kMaxOffsetMHz) {
            Refuse(Changed("offset") ? "offset" : "duplex",
                   Tr("more than the radio's largest offset (%1 MHz)", "超过对讲机的最大频差（%1 MHz）")
                       .arg(MHzText(ChannelRules::kMaxOffsetMHz)));
            return;
        }
        // Direction 1 adds the shift and direction 2 subtracts it: RX 476.00625 with offset
        // 0.75000 and direction 1 gives TX 476.75625, which must pass IsTxFreqInBand for that RX.
        // The refusal names the first field the text changed, looking at offset, then duplex, then
        // rx.
        if (w_.Direction == 1 || w_.Direction == 2) {
            const double tx = w_.Direction == 1 ? rx + offset : rx - offset;
            if (!ModShowFreFun::IsTxFreqInBand(tx, rx))
                Refuse(Changed("offset")   ? "offset"
                       : Changed("duplex") ? "duplex"
                                           : "rx",
                       Tr("the TX frequency %1 MHz is outside %2", "发射频率 %1 MHz 超出 %2")
                           .arg(MHzText(tx), TxLimits()));
        }
    }

    template <typename Entries>
    void JudgeEntry(const char* key, Integer n, Integer heldNumber, const Entries& entries) {
        // An unchanged number on an existing channel, or 0 on a new channel, is let through even
        // if its entry is unused.
        if (!Changed(key) || (exists_ && n == heldNumber) || (!exists_ && n == 0))
            return;
        // The number must index an entry whose EmptyFlag is 0; with ten entries the message reads
        // 0-9.
        if (n < 0 || n >= Integer(entries.size()) || entries[size_t(n)].EmptyFlag != 0)
            Refuse(key, Tr("not an entry in use (0-%1)", "不是已使用的条目（0-%1）").arg(entries.size() - 1));
    }

    const ChannelRecord& held_;
    bool exists_;
    const ChannelRecord& w_;
    const Escaped& escaped_;
    const SettingsRecord& settings_;
    QList<Verdict> verdicts_;
};

} // namespace

// The special channels exist in every band; otherwise band 0 stops at 80 and any other band stops
// at kNormalChannels.
bool BandHasChannel(int band, int number) {
    if (ChannelRules::IsSpecialChannel(number))
        return true;
    return number >= 1 && number <= (band == 0 ? kBand0Channels : kNormalChannels);
}

QString NoSuchChannelReason(int band, int number) {
    return Tr("band %1 has no channel %2 (1-%3, 201-203)", "频段 %1 没有信道 %2（1-%3、201-203）")
        .arg(band)
        .arg(number)
        .arg(band == 0 ? kBand0Channels : kNormalChannels);
}

// A fresh Judge is made for each call, so verdicts never carry over from one channel to the next.
QList<Verdict> JudgeChannel(const ChannelRecord& held, bool exists, const ChannelRecord& wanted,
                            const Escaped& escaped, const SettingsRecord& settings) {
    return Judge(held, exists, wanted, escaped, settings).Run();
}

} // namespace CodeplugYamlRules
