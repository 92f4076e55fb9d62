#pragma once
// The pairs of channels the band chart points out, judged as the check judges them (one
// frequency with other settings, closer than their bandwidths, one transmitting where the other
// receives), but every pair named with both its channels, so that both marks stand out.
#include "formats/text/CodeplugYaml.h"

#include <QList>

namespace ChartPairs {

enum class Kind { SameFrequency, TooClose, TransmitOnReceive };

struct Pair {
    Kind kind;
    int first;  // channel numbers; for TransmitOnReceive the channel that transmits
    int second; // and the one that receives there
    bool operator==(const Pair&) const = default;
};

// Every such pair among the normal channels (1-200), each once, in channel order.
QList<Pair> Find(const CodeplugYaml::Document& document);

} // namespace ChartPairs
