#pragma once
// The production export: its flags, and the block flags and channel list gathered while
// the image codec builds the radio image for it.
#include "core/Codeplug.h"
#include <QByteArray>
#include <QString>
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
// Lets the link's image build and transfers consult the export and the test-data mode
// (called by start-up).
void ConnectServiceTools();

// ---- production data gathered while the image is built
constexpr int kAutoTestBlocks = 810; // one flag per 16-byte block of the radio image
constexpr int kAutoTestFields = 9;   // fields of one channel entry
constexpr int kAutoTestListSize = 4096;

inline std::array<Byte, kAutoTestBlocks> AutoTestBlockFlags{};
inline std::array<QString, kAutoTestListSize> AutoTestList;
inline std::int16_t AutoTestCount = 0;

void ClearAutoTestBuffer();
// Flags every block from start / 16 to (start + length - 1) / 16 that lies in the image.
void MarkAutoTestBlocks(long start, long length);
// Appends the channel entry of the record. Texts come from a copy: the record is never changed.
void BuildAutoTestList(const ChannelRecord& record, int displayOffset, int memoryOffset);
void JoinAutoTestLine(int fieldIndex, const QString& label, const QString& value);
// The ".EPM" file: count line, channel fields, block flags, image bytes; CR LF lines,
// GBK text. Written through a temporary file; false when it cannot be written, with the
// reason in reason when given.
bool WriteEPMFile(const QString& fileName, QString* reason = nullptr);
// The file's bytes as WriteEPMFile writes them.
QByteArray BuildEPMText();

} // namespace Mod_AutoTest
