/*
 * Sets the band index and text first, since InitBandLimits reads the limits from that text.
 */
#include "support/BandFixture.h"

#include "core/ModMain.h"
#include "core/ModPreFile.h"

void UseBand(int band) {
    ModMain::BandIndex = std::int16_t(band);
    ModMain::BandText = ModPreFile::GetBandText(band);
    ModMain::InitBandLimits();
}
