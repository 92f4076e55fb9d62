/*
 * Connects the codeplug text's channels to the channel rules the editor uses. BandHasChannel and
 * NoSuchChannelReason answer which channel numbers a band shows. JudgeChannel runs
 * ChannelRules::JudgeChange on a held and a wanted record. It then names each refusal by its
 * position in ChannelSchema, found through the text key that MemberKey gives the rules' field.
 */
#include "formats/text/CodeplugYamlRules.h"

#include "core/ChannelRules.h"
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "formats/text/CodeplugYamlFields.h"

namespace CodeplugYamlRules {
namespace {

// The text's field that holds each setting the channel rules name.
const char* MemberKey(ChannelRules::Field field) {
    using F = ChannelRules::Field;
    switch (field) {
    case F::Channel:
        return "number";
    case F::Name:
        return "name";
    case F::RxFreq:
        return "rx";
    case F::Duplex:
        return "duplex";
    case F::Offset:
        return "offset";
    case F::ToneType:
        return "decode_type";
    case F::EncodeCtcss:
        return "encode_ctcss";
    case F::DecodeCtcss:
        return "decode_ctcss";
    case F::EncodeDcs:
        return "encode_dcs";
    case F::DecodeDcs:
        return "decode_dcs";
    case F::CustomTone:
        return "custom_ctcss";
    case F::Step:
        return "step";
    case F::Scan:
        return "scan";
    case F::Power:
        return "power";
    case F::Bandwidth:
        return "bandwidth";
    case F::Talkaround:
        return "talkaround";
    case F::Reverse:
        return "reverse";
    case F::BusyLock:
        return "busy_lock";
    case F::SquelchMode:
        return "squelch_mode";
    case F::OptSignal:
        return "signal";
    case F::DtmfEntry:
        return "dtmf_memory";
    case F::DtmfPttId:
        return "dtmf_ptt_id";
    case F::FiveTonePttId:
        return "five_tone_ptt_id";
    case F::TwoToneEntry:
        return "two_tone_entry";
    case F::FiveToneEntry:
        return "five_tone_entry";
    }
    // A field value outside the switch's cases gets here and is named by the channel number field.
    return "number";
}

} // namespace

// A band has a channel exactly when the rules show it, so the text lists the same channels the
// editor does.
bool BandHasChannel(int band, int number) {
    return ChannelRules::ChannelShown(band, number);
}

QString NoSuchChannelReason(int band, int number) {
    // Counts the shown channels from 1 upward and stops at the first one not shown or at
    // kNormalChannels. If a band shows 1 to 99 but not 100, last is 99; if channel 1 is not shown,
    // last stays 0.
    int last = 0;
    while (last < kNormalChannels && ChannelRules::ChannelShown(band, last + 1))
        ++last;
    // The arguments fill the language text's placeholders in order: band, then the last shown
    // channel, then the number asked for.
    return ModFunLang::GetLangText(7646).arg(band).arg(last).arg(number);
}

QList<Verdict> JudgeChannel(const ChannelRecord& held, bool exists, const ChannelRecord& wanted,
                            const Escaped& escaped, const ChannelTableArray& table, int count) {
    // A field given as stored is taken as it is: a new channel with one is judged as one the
    // table holds, by what differs from a new channel with those values.
    const bool isNew = !exists && escaped.empty();
    QList<Verdict> verdicts;
    // The rules see the channel as new only when it was not programmed and no field was given as
    // stored.
    for (const ChannelRules::Refusal& r : ChannelRules::JudgeChange(held, wanted, isNew, table, count)) {
        // The refusal's rules field becomes a text key, and that key becomes its position in
        // ChannelSchema, the same positions Escaped uses.
        const int member = CodeplugYamlFields::ChannelMemberIndex(MemberKey(r.What));
        // Only the first refusal of a field is kept, so a field refused twice by the rules gets
        // one verdict with the first reason.
        if (std::none_of(verdicts.begin(), verdicts.end(),
                         [&](const Verdict& v) { return v.Member == member; }))
            verdicts << Verdict{member, r.Reason};
    }
    // Empty when the rules refuse nothing.
    return verdicts;
}

} // namespace CodeplugYamlRules
