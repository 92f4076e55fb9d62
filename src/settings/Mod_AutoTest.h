#pragma once
// The production export's flags.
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

} // namespace Mod_AutoTest
