/*
 * Builds the chart's list of pairs by comparing every normal channel with every other one through
 * the check's context and its pair tests, then sorting the list into channel order.
 */
#include "report/ChartPairs.h"

#include "check/CheckContext.h"

#include <algorithm>
#include <tuple>

namespace ChartPairs {

QList<Pair> Find(const CodeplugYaml::Document& document) {
    const CodeplugCheck::Context context = CodeplugCheck::MakeContext(document, nullptr);
    QList<Pair> pairs;
    for (const CodeplugCheck::Channel& a : context.Channels) {
        if (a.Special)
            continue;
        for (const CodeplugCheck::Channel& b : context.Channels) {
            if (b.Special || b.Number == a.Number)
                continue;
            // The symmetric tests run only when a comes first, so each pair is recorded once. A
            // same-frequency pair is not also counted as too close.
            if (a.Number < b.Number) {
                if (ChannelPairs::SameFrequency(a.Air, b.Air) && !a.SameAir(b))
                    pairs.append({Kind::SameFrequency, a.Number, b.Number});
                else if (ChannelPairs::Overlapping(a.Air, b.Air))
                    pairs.append({Kind::TooClose, a.Number, b.Number});
            }
            // Transmitting on the other's receive frequency is directional, so it is tested in
            // both orders, with a as the transmitter.
            if (ChannelPairs::TransmitsOnReceive(a.Air, b.Air))
                pairs.append({Kind::TransmitOnReceive, a.Number, b.Number});
        }
    }
    std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) {
        return std::tie(x.first, x.second, x.kind) < std::tie(y.first, y.second, y.kind);
    });
    return pairs;
}

} // namespace ChartPairs
