#pragma once
// What the check's rules share (internal to the folder): the document's programmed channels
// prepared once, and the way a rule adds a finding.
#include "check/ChannelPairs.h"
#include "check/CodeplugCheck.h"

#include <unordered_map>
#include <vector>

namespace CodeplugCheck {

// A tone as the air carries it: its kind (0 none, 1 CTCSS, 2 DCS, another stored value as it is)
// and its value (CTCSS in 0.1 Hz, the channel's custom tone included; the DCS code). A CTCSS
// index no list holds keeps the index as its value, apart from every real tone.
struct Tone {
    int Type = 0;
    int Value = 0;
    bool OffList = false;
    bool Set() const { return Type != 0; }
    bool operator==(const Tone&) const = default;
};

struct Channel {
    const ChannelRecord* Record = nullptr;
    int Number = 0;
    bool Special = false; // VFO1, VFO2, RT: scratch channels, not judged against others
    ChannelPairs::Frequencies Air;
    Tone Encode;
    Tone Decode;
    QString Name; // as the program shows it

    // Everything two channels are compared by: frequencies, tones and bandwidth.
    bool SameAir(const Channel& other) const;
};

struct Context {
    const CodeplugYaml::Document& Document;
    const Radio* OnPort = nullptr;
    std::vector<Channel> Channels; // the programmed channels the band has, by number
    int ScanChannels = 0;          // normal channels in the scan list
    // The normal channels (positions in Channels, by number) on each receive frequency, and all
    // of them by receive frequency: the pair rules look only where a pair can be.
    std::unordered_map<qint64, std::vector<size_t>> OnRx;
    std::vector<size_t> ByRx;
    bool Holds(int number) const;
    const Channel* Find(int number) const;
};

Context MakeContext(const CodeplugYaml::Document& document, const Radio* radio);

// "channels.7.rx"
QString ChannelPlace(int number, const char* field);
// "88.5 Hz", "D023N", "no tone"
QString ToneText(const Tone& tone);
QString MHzText(qint64 hz);

// The rules, each adding its findings.
using RuleFunction = void (*)(const Context&, QList<Finding>&);
const std::vector<RuleFunction>& Rules();

} // namespace CodeplugCheck
