#pragma once
// How two channels of a codeplug stand to each other on the air: one frequency, bands that
// overlap, one transmitting where the other listens. The check's pair findings and the band
// chart of the printed report both judge channels by these plain functions, so the two never
// disagree about which channels collide.
#include "core/Codeplug.h"

#include <QString>

namespace ChannelPairs {

// A channel's frequencies in Hz (-1 where the record holds none or no number) and the width
// of its channel in Hz (0 for a bandwidth no list holds).
struct Frequencies {
    qint64 Rx = -1;
    qint64 Tx = -1;
    int BandwidthHz = 0;
    // Whether the channel may transmit at all: a TX frequency, and transmit not inhibited.
    bool Transmits = false;
};
Frequencies FrequenciesOf(const ChannelRecord& record);
// A stored nine-digit frequency (10 Hz units) in Hz; -1 for none ("FFFFFFFFF") or no number.
qint64 StoredHz(const QString& stored);
// The channel width of a stored bandwidth (12.5, 20 or 25 kHz) in Hz; 0 for another value.
int BandwidthHz(Integer bandwidth);

// Both receive on one frequency.
bool SameFrequency(const Frequencies& a, const Frequencies& b);
// Their receive frequencies differ by less than half of each one's width added together: each
// hears the other's traffic. Equal frequencies are SameFrequency, not this.
bool Overlapping(const Frequencies& a, const Frequencies& b);
// a transmits on b's receive frequency while a itself is a duplex channel (its TX differs from
// its RX): a repeater's input and output, or a pair meant to talk to each other.
bool TransmitsOnReceive(const Frequencies& a, const Frequencies& b);

} // namespace ChannelPairs
