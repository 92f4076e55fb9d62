#pragma once
// What a channel may hold, as the channel editor lets a user set it: the characters of its
// boxes, the custom tone's range, the squelch modes a tone and a signalling offer, and the
// settings some channels do not have. The editor and the channel-list import both judge by
// these, so a list cannot store what the editor would not.
#include "core/Codeplug.h"

#include <QList>
#include <QString>
#include <array>

namespace ChannelRules {

// The characters the frequency boxes and the name boxes let in; a name's small letters
// "a" to "z" become capitals.
const QString& FrequencyCharacters();
const QString& NameCharacters();
constexpr int kNameLength = 5;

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

} // namespace ChannelRules
