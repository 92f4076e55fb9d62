#include "settings/Mod_AutoTest.h"

namespace Mod_AutoTest {

void InitAutoTestFlags() {
    AutoTestChecks.fill(0);
    AutoTestChecks[0] = 1;
}

} // namespace Mod_AutoTest

namespace Mod_AutoTest {

void ClearAutoTestBuffer() {}
void MarkAutoTestBlocks(long, long) {}
void BuildAutoTestList(const ChannelRecord&, int, int) {}

} // namespace Mod_AutoTest
