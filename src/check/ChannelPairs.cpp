/*
 * Turns a channel record's stored texts into hertz and compares two channels: same receive
 * frequency, overlapping bandwidths, or one transmitting on the other's receive frequency.
 * FrequenciesOf feeds the three tests; -1 marks a frequency that could not be read, and the tests
 * reject it.
 */
#include "check/ChannelPairs.h"

#include "core/ChannelRules.h"

namespace ChannelPairs {

// Exactly nine digits in units of 10 Hz, e.g. "044000000" gives 440000000 Hz; anything else gives
// -1.
qint64 StoredHz(const QString& stored) {
    if (stored.size() != 9)
        return -1;
    qint64 units = 0;
    for (const QChar c : stored) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        units = units * 10 + (c.unicode() - '0');
    }
    return units * 10;
}

int BandwidthHz(Integer bandwidth) {
    switch (bandwidth) {
    case 0:
        return 12500;
    case 1:
        return 20000;
    case 2:
        return 25000;
    default:
        // An unknown code gives width 0, so Overlapping then counts only the other channel's
        // width.
        return 0;
    }
}

Frequencies FrequenciesOf(const ChannelRecord& record) {
    Frequencies f;
    f.Rx = StoredHz(record.RxFreq);
    f.BandwidthHz = BandwidthHz(record.Bandwidth);
    const qint64 offset = StoredHz(record.OffsetFreq);
    switch (record.Direction) {
    case 1:
        // With either part unreadable the transmit frequency is -1, which keeps Transmits false.
        f.Tx = f.Rx < 0 || offset < 0 ? -1 : f.Rx + offset;
        break;
    case 2:
        f.Tx = f.Rx < 0 || offset < 0 ? -1 : f.Rx - offset;
        break;
    case ChannelRules::kDirectionSplit:
        // In split mode the offset field holds the transmit frequency itself.
        f.Tx = offset;
        break;
    default:
        f.Tx = f.Rx;
        break;
    }
    f.Transmits = f.Tx > 0 && record.TxInhibit == 0;
    return f;
}

bool SameFrequency(const Frequencies& a, const Frequencies& b) {
    return a.Rx > 0 && a.Rx == b.Rx;
}

bool Overlapping(const Frequencies& a, const Frequencies& b) {
    if (a.Rx <= 0 || b.Rx <= 0 || a.Rx == b.Rx)
        return false;
    // E.g. 445000000 and 445012500 Hz at 12500 Hz each: 2 × 12500 = 25000 is not below 25000, so
    // adjacent channels do not overlap.
    const qint64 apart = a.Rx > b.Rx ? a.Rx - b.Rx : b.Rx - a.Rx;
    // Twice the distance against the sum of the widths: no half hertz is lost.
    return 2 * apart < qint64(a.BandwidthHz) + b.BandwidthHz;
}

bool TransmitsOnReceive(const Frequencies& a, const Frequencies& b) {
    // Simplex channels (Tx equal to Rx) are left to SameFrequency.
    return a.Transmits && a.Tx != a.Rx && b.Rx > 0 && a.Tx == b.Rx;
}

} // namespace ChannelPairs
