#pragma once
// The radio's test values and the factory mode.
#include <QString>
#include <array>
#include <cstdint>

namespace ModTestData {

using TestValues = std::array<std::int32_t, 32>;

// The factory-mode marker: "\TestData.ini" in the program folder holding this access code.
inline constexpr char kFactoryMarkerText[] = "KQ7F-29XM-4RT8-WD3N-6BZH-P5VJ-2L";
static_assert(sizeof(kFactoryMarkerText) - 1 == 32, "the access code has 32 characters");

// True (-1) only when the marker file was found at start.
inline std::int16_t FactoryMode = 0;
inline TestValues TestDataRecord{};
// The values as they were at start-up.
inline TestValues TestDataStart{};

// Clears the test values and decides the factory mode from the marker file.
void InitTestMode();

} // namespace ModTestData
