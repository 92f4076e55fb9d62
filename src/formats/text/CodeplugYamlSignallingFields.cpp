// The codeplug text's fields of the signalling: DTMF, 2-tone, 5-tone and the tone tips.
#include "formats/text/CodeplugYamlFieldKinds.h"

namespace CodeplugYamlFields {

namespace {

// Builds the two fields shared by every 24-digit DTMF code record. The 16 code memories and both
// PTT IDs all take this shape, so a change here changes all 18 records at once.
Schema MakeDtmfCodeSchema() {
    // The digits and the count of digits in use are separate fields, with kinds kText24 and
    // k0To24, so the count's kind matches the text's size of 24.
    return {{V("code", "digits (E is *, F is #)", kText24, &DtmfCodeEntry::DtmfCode),
             V("length", "digits in use", k0To24, &DtmfCodeEntry::DtmfCodeLength)}};
}

// Kill and stun codes use this shorter shape: 14 digits, with the count kind k0To14 instead of the
// code memories' k0To24.
Schema MakeDtmfShortSchema() {
    return {{V("code", "digits", kText14, &DtmfShortCode::Code),
             V("length", "digits in use", k0To14, &DtmfShortCode::CodeLength)}};
}

// A function-local static is built on the first call. The language runs that initialization once,
// even across threads, and the same object is returned to every later caller for the rest of the
// program.
const Schema& DtmfCodeSchema() {
    static const Schema s = MakeDtmfCodeSchema();
    return s;
}

const Schema& DtmfShortSchema() {
    static const Schema s = MakeDtmfShortSchema();
    return s;
}

} // namespace

// Unlike the anonymous helpers, this returns a fresh Schema on each call, while the nested record
// schemas inside it still come from the cached statics. Each V binds one text key to a member of
// DtmfData with its kind, and the key may differ from the member (digit_duration is
// SendTimeIndex).
Schema MakeDtmfSchema() {
    using D = DtmfData;
    // Close fields use different range kinds: own_id_length uses k3To5 and separator_digit
    // k10To15. Pre- and post-send delays use k1To250, where first_digit_delay and reset_time use
    // k0To250.
    return {{
        List<D>(
            "code_memories", "code memories M1-M16", DtmfCodeSchema(), 16, true,
            [](D & d) -> auto& { return d.CodeMemory; }),
        Rec<D>(
            "ptt_id_begin", "PTT ID sent at the start", DtmfCodeSchema(),
            [](D & d) -> auto& { return d.PttIdBegin; }),
        Rec<D>(
            "ptt_id_end", "PTT ID sent at the end", DtmfCodeSchema(),
            [](D & d) -> auto& { return d.PttIdEnd; }),
        Rec<D>(
            "kill_code", "kill code", DtmfShortSchema(), [](D & d) -> auto& { return d.KillCode; }),
        Rec<D>(
            "stun_code", "stun code", DtmfShortSchema(), [](D & d) -> auto& { return d.StunCode; }),
        V("ani_mode", "ANI mode", kFlag, &D::AniMode),
        V("digit_duration", "digit duration (in the radio's options)", kDigitDuration, &D::SendTimeIndex),
        V("ptt_id_mode", "PTT ID mode", k0To3, &D::PttIdMode),
        V("own_id_length", "own ID digits in use", k3To5, &D::OwnIdLength),
        V("own_id", "own ID", kDtmfOwnId, &D::OwnId),
        V("separator_digit", "separator digit", k10To15, &D::SeparatorDigit),
        V("group_digit", "group call digit", kDtmfGroupDigit, &D::GroupDigit),
        V("decode_response", "decode response", k0To2, &D::DecodeResponse),
        V("first_digit_delay", "first digit delay", k0To250, &D::FirstDigitDelay),
        V("pre_send_delay", "delay before sending", k1To250, &D::PreSendDelay),
        V("reset_time", "reset time", k0To250, &D::ResetTime),
        V("post_send_delay", "delay after sending", k1To250, &D::PostSendDelay),
        V("pause_time", "pause time", kDtmfPause, &D::PauseTime),
        V("side_tone", "side tone", kFlag, &D::SideTone),
    }};
}

namespace {

// Each of the 32 two-tone encode entries has this shape. The key in_use is tied to the member
// EmptyFlag through the kind kInUse, so how the two relate is left to that kind.
Schema MakeTwoToneEntrySchema() {
    using E = TwoToneEncodeEntry;
    // Both tones use kTenthsHz and both timer counts use k0To65535, while the name has its own
    // kind, kTwoToneName.
    return {{
        V("in_use", "entry in use", kInUse, &E::EmptyFlag),
        V("tone1", "first tone", kTenthsHz, &E::Tone1),
        V("tone2", "second tone", kTenthsHz, &E::Tone2),
        V("count1", "timer count of the first tone", k0To65535, &E::Count1),
        V("count2", "timer count of the second tone", k0To65535, &E::Count2),
        V("name", "entry name", kTwoToneName, &E::Name),
    }};
}

// The same once-built static as for DTMF, handed to the entries list of MakeTwoToneSchema.
const Schema& TwoToneEntrySchema() {
    static const Schema s = MakeTwoToneEntrySchema();
    return s;
}

} // namespace

// The decode-sequence fields come first, then tones A to D. Times 1 to 3 use k5To100, but time 4
// uses k0To250. The 32 encode entries follow as a list built on TwoToneEntrySchema.
Schema MakeTwoToneSchema() {
    using T = TwoToneData;
    return {{
        V("sequence_tone1", "decode sequence, first tone", kTenthsHz, &T::SeqTone1),
        V("sequence_tone2", "decode sequence, second tone", kTenthsHz, &T::SeqTone2),
        V("sequence_index", "decode sequence choice", k0To14, &T::SequenceIndex),
        V("sequence_count1", "decode sequence, first timer count", k0To65535, &T::SeqCount1),
        V("sequence_count2", "decode sequence, second timer count", k0To65535, &T::SeqCount2),
        V("time_tenths4", "time 4 (tenths of a second)", k0To250, &T::TimeTenths4),
        V("decode_response", "decode response", k0To2, &T::DecodeResponse),
        V("side_tone", "side tone", kFlag, &T::SideTone),
        V("tone_a", "tone A", kTenthsHz, &T::ToneA),
        V("tone_b", "tone B", kTenthsHz, &T::ToneB),
        V("tone_c", "tone C", kTenthsHz, &T::ToneC),
        V("tone_d", "tone D", kTenthsHz, &T::ToneD),
        V("time_tenths1", "time 1 (tenths of a second)", k5To100, &T::TimeTenths1),
        V("time_tenths2", "time 2 (tenths of a second)", k5To100, &T::TimeTenths2),
        V("time_tenths3", "time 3 (tenths of a second)", k5To100, &T::TimeTenths3),
        V("step_hundreds", "step (hundreds)", k0To20, &T::StepHundreds),
        List<T>(
            "entries", "the 32 encode entries", TwoToneEntrySchema(), 32, true,
            [](T & t) -> auto& { return t.Entries; }),
    }};
}

namespace {

// One of the 8 five-tone special-function records: a function type, a response option, and a code
// of up to 12 digits held as text (kText12) with its count (k0To12).
Schema MakeFiveToneSpecialSchema() {
    using S = FiveToneSpecialRecord;
    return {{
        V("function", "function type", k0To6, &S::FunctionType),
        V("response", "response option", k0To2, &S::ResponseOption),
        V("length", "code digits in use", k0To12, &S::CodeLength),
        V("code", "code", kText12, &S::Code),
        V("name", "name", kFiveToneSpecialName, &S::Name),
    }};
}

// Shared by both five-tone PTT IDs and all 100 codes. The reserved key carries Reserved2 with kind
// k0To255. A code runs to 40 digits, kText40 with count kind k0To40, and the tone period counts in
// steps of 10 ms per its description.
Schema MakeFiveToneCodeSchema() {
    using E = FiveToneCodeEntry;
    return {{
        V("in_use", "entry in use", kInUse, &E::EmptyFlag),
        V("reserved", "byte kept with the entry", k0To255, &E::Reserved2),
        V("standard", "tone standard", k0To13, &E::StandardIndex),
        V("length", "code digits in use", k0To40, &E::CodeLength),
        V("tone_period", "tone period (10 ms)", kTonePeriod, &E::TonePeriod),
        V("code", "code", kText40, &E::Code),
        V("name", "name", kFiveToneName, &E::Name),
    }};
}

// Once-built statics as for DTMF; both go to the List and Rec members of MakeFiveToneSchema.
const Schema& FiveToneSpecialSchema() {
    static const Schema s = MakeFiveToneSpecialSchema();
    return s;
}

const Schema& FiveToneCodeSchema() {
    static const Schema s = MakeFiveToneCodeSchema();
    return s;
}

} // namespace

// This is fresh on each call, like the other exported builders. own_id uses kText6 with count kind
// k0To6, wider than DTMF's k3To5, and separator_digit here takes k0To15 where DTMF's takes
// k10To15.
Schema MakeFiveToneSchema() {
    using F = FiveToneData;
    // timing5 uses k0To250, while timing4, timing6 and first_tone_delay use k1To255. The specials
    // and codes lists and both PTT IDs come after the block's own fields.
    return {{
        V("reserved", "byte kept with the block", k0To255, &F::Reserved0),
        V("decode_response", "decode response", k0To2, &F::DecodeResponse),
        V("standard", "tone standard", k0To13, &F::StandardIndex),
        V("own_id_length", "own ID digits in use", k0To6, &F::OwnIdLength),
        V("tone_period", "tone period (10 ms)", kTonePeriod, &F::TonePeriod),
        V("own_id", "own ID", kText6, &F::OwnId),
        V("timing5", "timing 5", k0To250, &F::Timing5),
        V("timing4", "timing 4", k1To255, &F::Timing4),
        V("timing6", "timing 6", k1To255, &F::Timing6),
        V("value7", "value 7", kFiveToneValue7, &F::Value7),
        V("first_tone_delay", "first tone delay", k1To255, &F::FirstToneDelay),
        V("pause_time", "pause time", k0To255, &F::PauseTime),
        V("pause_code_digit", "pause code digit", k0To15, &F::PauseCodeDigit),
        V("side_tone", "side tone", kFlag, &F::SideTone),
        V("separator_digit", "separator digit", k0To15, &F::SeparatorDigit),
        List<F>(
            "specials", "the 8 special-function records", FiveToneSpecialSchema(), 8, true,
            [](F & f) -> auto& { return f.SpecialRecords; }),
        Rec<F>(
            "ptt_id_begin", "PTT ID sent at the start", FiveToneCodeSchema(),
            [](F & f) -> auto& { return f.PttIdBegin; }),
        Rec<F>(
            "ptt_id_end", "PTT ID sent at the end", FiveToneCodeSchema(),
            [](F & f) -> auto& { return f.PttIdEnd; }),
        List<F>(
            "codes", "the 100 codes", FiveToneCodeSchema(), 100, true,
            [](F & f) -> auto& { return f.Codes; }),
    }};
}

namespace {

// One step of a tone tip: a frequency, where 0 stands for a pause by the field's description, and
// a length, each with its own kind.
Schema MakeToneSchema() {
    return {{V("hz", "tone (0 is a pause)", kToneHz, &ToneTipTone::Frequency),
             V("ms", "length", kToneMs, &ToneTipTone::Length)}};
}

const Schema& ToneSchema() {
    static const Schema s = MakeToneSchema();
    return s;
}

} // namespace

// The steps list's length comes from kToneTipSteps. The key repeat is stored in RecycleTimes with
// kind kRepeat, and inter_time in InterTime with k0To255.
Schema MakeToneTipSchema() {
    using T = ToneTipItem;
    return {{
        List<T>(
            "tones", "the 14 steps", ToneSchema(), kToneTipSteps, true,
            [](T & t) -> auto& { return t.Tones; }),
        V("repeat", "times played", kRepeat, &T::RecycleTimes),
        V("inter_time", "time between repeats", k0To255, &T::InterTime),
    }};
}

} // namespace CodeplugYamlFields
