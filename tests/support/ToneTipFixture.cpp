/*
 * Fills one tone tip of the document from a compact text, for tests.
 */
#include "support/ToneTipFixture.h"

#include <QStringList>

ToneTipItem& SetToneTip(int item, const QString& tones, int recycleTimes, int interTime) {
    // item counts from 1, so item 1 is ToneTips[0].
    ToneTipItem& tip = Codeplug::DataHeaderMain.ToneTips[std::size_t(item - 1)];
    tip = ToneTipItem{};
    const QStringList parts = tones.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Tones past kToneTipSteps are dropped; "100/50 80/30" sets Tones[0] to 100 and 50, and
    // Tones[1] to 80 and 30.
    for (qsizetype j = 0; j < parts.size() && j < kToneTipSteps; ++j) {
        // toInt gives 0 for a missing part, so "100" sets Length 0.
        tip.Tones[std::size_t(j)].Frequency = Integer(parts[j].section(QLatin1Char('/'), 0, 0).toInt());
        tip.Tones[std::size_t(j)].Length = Integer(parts[j].section(QLatin1Char('/'), 1, 1).toInt());
    }
    tip.RecycleTimes = Integer(recycleTimes);
    tip.InterTime = Integer(interTime);
    return tip;
}
