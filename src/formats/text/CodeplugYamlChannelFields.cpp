// The codeplug text's fields of a channel, of the broadcast FM entries and of the contacts.
#include "formats/text/CodeplugYamlFieldKinds.h"

namespace CodeplugYamlFields {

// ---------------------------------------------------------------- schemas

Schema MakeChannelSchema() {
    using C = ChannelRecord;
    // The members' order here is the order PutRecord writes a channel's keys in. Each V pairs a
    // text key and its description with the kind that shows and reads the value and with the
    // ChannelRecord field it holds.
    Schema s{{
        V("number", "channel number: 1-200, 201 VFO1, 202 VFO2, 203 RT", kChannelNumber, &C::ChannelNo),
        V("name", "channel name", kText5, &C::Name),
        V("rx", "receive frequency", kFreq, &C::RxFreq),
        V("duplex", "transmit shift: none, plus, minus, or split (tx below)", kDuplex, &C::Direction),
        V("offset", "transmit offset, or the transmit frequency itself under duplex split", kFreq,
          &C::OffsetFreq),
        V("tx_inhibit", "transmit inhibited", kBool, &C::TxInhibit),
        V("step", "frequency step", kStep, &C::StepIndex),
        V("power", "transmit power", kPower, &C::Power),
        V("bandwidth", "bandwidth: narrow 12.5 kHz, medium 20 kHz, wide 25 kHz", kBandwidth, &C::Bandwidth),
        V("scan", "member of the scan", kBool, &C::ScanAdd),
        V("talkaround", "talkaround", kBool, &C::Talkaround),
        V("reverse", "reverse", kBool, &C::Reverse),
        V("decode_type", "receive tone type", kToneType, &C::DecodeType),
        V("decode_ctcss", "receive CTCSS tone", kCtcss, &C::DecodeCtcss),
        V("decode_dcs", "receive DCS code", kDcs, &C::DecodeDcs),
        V("encode_type", "transmit tone type", kToneType, &C::EncodeType),
        V("encode_ctcss", "transmit CTCSS tone", kCtcss, &C::EncodeCtcss),
        V("encode_dcs", "transmit DCS code", kDcs, &C::EncodeDcs),
        V("custom_ctcss", "the channel's custom CTCSS tone", kCustomTone, &C::CustomCtcss),
        V("busy_lock", "busy channel lock-out", kBusyLock, &C::BusyLock),
        V("squelch_mode", "squelch opens on", kSquelch, &C::SquelchMode),
        V("signal", "optional signalling", kSignal, &C::OptSignal),
        V("dtmf_memory", "DTMF code memory M1-M16", kDtmfMemory, &C::DtmfIndex),
        V("two_tone_entry", "2-tone list entry", kEntry, &C::TwoToneNo),
        V("five_tone_entry", "5-tone list entry", kEntry, &C::FiveToneNo),
        V("dtmf_ptt_id", "DTMF PTT ID", kPttId, &C::DtmfPttId),
        V("five_tone_ptt_id", "5-tone PTT ID", kPttId, &C::FiveTonePttId),
    }};
    // What a person looks for in every channel.
    for (Member& m : s.members)
        for (const char* key : {"number", "name", "rx"})
            m.always = m.always || qstrcmp(m.key, key) == 0;
    // number, name and rx are now marked always, so ChannelFieldWritten writes them for every
    // channel it names. Each other field is written only where it differs from a new channel's
    // value, is escaped, or is the tone its tone type selects (decode_ctcss under DecodeType 1,
    // decode_dcs under 2).
    return s;
}

// A broadcast FM entry has four fields, and none is marked always. That mark is only looked at for
// channels.
Schema MakeFmSchema() {
    using E = FmChannelEntry;
    // PutRecord, called without an escaped set, writes every member of an entry in this order,
    // whether or not it differs from a new entry's.
    return {{
        V("number", "stored entry number", kFmNumber, &E::FmNo),
        V("in_use", "in use", kBool, &E::InUse),
        V("freq", "frequency", kFmFreq, &E::FmFreq),
        V("scan", "scanned", kBool, &E::FmScan),
    }};
}

// The contact schema works the same way: three keys, each written for every contact in this order.
Schema MakeContactSchema() {
    using B = BookEntry;
    return {{
        V("number", "stored entry number", k0To127, &B::BookNo),
        V("call_id", "call ID", kContactCallId, &B::CallId),
        V("name", "name", kContactName, &B::BookName),
    }};
}

} // namespace CodeplugYamlFields
