#include "settings/Mod_AutoTest.h"

namespace Mod_AutoTest {

void InitAutoTestFlags() {
    AutoTestChecks.fill(0);
    AutoTestChecks[0] = 1;
}

} // namespace Mod_AutoTest
