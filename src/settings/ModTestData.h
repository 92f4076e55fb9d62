#pragma once
// The radio's test values and the factory mode.
#include <QByteArray>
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

// Clears the test values and decides the factory mode from the marker file.
void InitTestMode();

// ---- .ted files
constexpr int kTedFileSize = 128;

// The name of the last ".ted" file loaded or saved.
inline QString TedFileName;

enum class TedResult { Ok, CannotRead, TooShort, CannotWrite };

// Value i at offset 4 * i, 32-bit two's complement, least significant byte first.
QByteArray EncodeTed(const TestValues& values);
TestValues DecodeTed(const QByteArray& bytes); // bytes holds at least 128

// Loading checks the file before it changes record; a file shorter than 128 bytes is
// refused. Saving writes exactly 128 bytes through a temporary file. Both remember the
// name on success only. A file that cannot be read or written leaves the system's reason in
// reason when given.
TedResult LoadTedFile(const QString& fileName, TestValues& record, QString* reason = nullptr);
TedResult SaveTedFile(const QString& fileName, const TestValues& record, QString* reason = nullptr);

} // namespace ModTestData
