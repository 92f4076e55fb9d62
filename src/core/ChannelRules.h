#pragma once
// What a channel may hold, as the channel editor lets a user set it: the characters of its
// boxes, the custom tone's range, the squelch modes a tone and a signalling offer, the
// settings some channels do not have, and what band 0 freezes. The editor and every import
// (channel lists, codeplug texts) judge by these, so no file can store what the editor would
// not.
//
// A change is judged by value, field by field: JudgeChange compares the record asked for with
// the one it replaces, so a value written another way ("1" for "1.000000") is no change, and a
// field left as it was is never refused, an odd stored value included.
#include "core/Codeplug.h"
#include "core/FieldRules.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace ChannelRules {

// The characters the frequency boxes and the name boxes let in; a name's small letters
// "a" to "z" become capitals.
const QString& FrequencyCharacters();
const QString& NameCharacters();
constexpr int kNameLength = FieldRules::kChannelNameLength;

// The direction that makes the offset field the TX frequency itself.
constexpr Integer kDirectionSplit = 3;
// The largest offset the editor keeps (MHz).
constexpr double kMaxOffsetMHz = 90.0;

// The custom CTCSS tone: 50.0 to 260.0 Hz in tenths; a box holding no number gives 251.1.
constexpr double kCustomToneLowHz = 50.0;
constexpr double kCustomToneHighHz = 260.0;
constexpr Integer kCustomToneDefault = 2511;
// The typed text as the custom tone box keeps it: clamped into the range, "#0.0".
QString CheckCustomToneText(const QString& text);

// The optional signalling's list texts by record number (0 none): "", "DTMF", "2Tone", "5Tone".
const std::array<QString, 4>& SignalItems();
// The record number of a list text; 0 for any other.
int SignalNumber(const QString& item);

// The squelch modes (0 carrier, 1 tone, 2 signalling, 3 tone and signalling, 4 tone or
// signalling) the list offers, in order, for a channel with or without a tone and an optional
// signalling. The tone is the decode tone, or the encode tone when the channel is reversed.
QList<int> SquelchModesOffered(bool tone, bool signalling);
int SquelchToneType(const ChannelRecord& record);

// Talkaround: not on "RT" (203), nor with a separate TX frequency.
bool TalkaroundSettable(int channelNo, int direction);
// Scan membership: normal channels only.
bool ScanSettable(int channelNo);
// The special channels (VFO1, VFO2, RT) always exist.
bool IsSpecialChannel(int channelNo);

// A name turned into what the radio holds: small letters to capitals, cut to its length.
struct RadioName {
    QString Name; // at most kNameLength characters, not padded
    bool Capitalised = false;
    bool Cut = false;
    QString Refused; // the characters no name may hold, each once; "" when none
};
RadioName MakeRadioName(const QString& text);
// Why a name with those characters is refused, the characters shown (a control one escaped).
QString NameCharactersReason(const QString& refused);

// Band 0 (476-478 MHz): 80 channels of fixed frequencies. The editor shows channels 1-80 only,
// lets no frequency, offset, bandwidth or power be typed, offers duplex off or "+" only, and
// on channels 1-8 and 41-48 only.
bool ChannelShown(int band, int channelNo);
bool FrequenciesFixed(int band);
bool DuplexSettable(int band, int channelNo);
// How many of the directions (off, "+", "-", the TX frequency) the duplex list offers.
int DirectionsOffered(int band);

// The settings a refusal names.
enum class Field {
    Channel,
    Name,
    RxFreq,
    Duplex, // direction and TX inhibit
    Offset, // or the TX frequency, for the direction kDirectionSplit
    ToneType,
    EncodeCtcss,
    DecodeCtcss,
    EncodeDcs,
    DecodeDcs,
    CustomTone,
    Step,
    Scan,
    Power,
    Bandwidth,
    Talkaround,
    Reverse,
    BusyLock,
    SquelchMode,
    OptSignal,
    DtmfEntry,
    DtmfPttId,
    FiveTonePttId,
    TwoToneEntry,
    FiveToneEntry
};

struct Refusal {
    Field What;
    QString Reason; // in the chosen language, as the editor would say it
};

// The refusals of changing channel after.ChannelNo of the table (its first count records) from
// before to after, in the band of the codeplug (ModMain::BandIndex and its limits). isNew: the
// channel is not in the table yet and before is what the editor makes for it; its frequencies
// are judged whatever they are. Only fields whose values differ are judged otherwise. Empty:
// the editor would let a user make this change.
QList<Refusal> JudgeChange(const ChannelRecord& before, const ChannelRecord& after, bool isNew,
                           const ChannelTableArray& table, int count);

// Whether the squelch list offers the record's mode with its tone and signalling (a reverse
// neither on nor off, or a mode outside the list, is not judged here).
bool SquelchModeOffered(const ChannelRecord& record);

// The texts of the limits a refusal names, and the reason of a custom tone outside them.
QString CustomToneReason();
QString RxLimitsText();
QString TxLimitsText();

// "Leave at least one normal channel!" in the chosen language: the radio needs a normal channel,
// so a change that would clear the last one is refused with it.
QString LeaveOneNormalChannelText();
// "1-3, 7, VFO1": channel numbers as labels, runs joined.
QString ChannelNumbersText(const QList<int>& numbers);

} // namespace ChannelRules
