#pragma once
// Sets a tone tip of the document: tones as "frequency/length ..." in the record's units
// (10 Hz, 10 ms) from tone 1 on; the other tones are cleared.
#include "core/Codeplug.h"

#include <QString>

ToneTipItem& SetToneTip(int item, const QString& tones, int recycleTimes, int interTime);
