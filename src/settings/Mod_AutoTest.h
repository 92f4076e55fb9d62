#pragma once
// The production export's flags.
#include "core/Codeplug.h"
#include <array>
#include <cstdint>

namespace Mod_AutoTest {

// True (-1) while the production-export dialog is open.
inline std::int16_t AutoTestMode = 0;
// The export dialog's twelve check boxes (0 or 1); 0 is the channels, 4 the radio functions.
inline std::array<std::int16_t, 12> AutoTestChecks{};
// The test-data mode (1 = on); nothing in the program switches it on.
inline std::int16_t TestMode = 0;

// Channels checked, everything else not.
void InitAutoTestFlags();

// Hooks of the radio-image encoders while the export dialog is open. The export is not
// built yet: they record nothing.
void ClearAutoTestBuffer();
void MarkAutoTestBlocks(long start, long length);
void BuildAutoTestList(const ChannelRecord& record, int displayOffset, int memoryOffset);

} // namespace Mod_AutoTest
