#pragma once
// The process-wide settings that start-up (src/app) prepares before any window exists, and
// the settings files behind them.
#include <QString>
#include <array>
#include <cstdint>

namespace ModMain {

inline std::int16_t NoEchoFlag = 0;  // 0: every radio reply follows the echo of the request
inline std::int16_t BuildSwitch = 0; // never changed
inline std::int16_t SkipResetConfirm = 0;
inline std::int32_t UserLcid = 0;
inline QString SavedDecimalSeparator;  // the user's separator as found at start
inline std::int16_t LanguageIndex = 1; // 1 English, 2 Chinese
inline QString LanguageFileName = QStringLiteral("english.ini");
inline QString LanguageFilePath = QStringLiteral("\\language\\english.ini"); // relative to the program folder
inline std::int16_t CurrentChannelNumber = 0;
inline QString TypedPassword;
inline double FmLowLimit = 76.0;
inline double FmHighLimit = 108.0;
// The model this program is built for; ModelCode follows the document and the radio.
inline const QString ProgramModelCode = QStringLiteral("KM290Q");
inline QString ModelCode = ProgramModelCode;
inline QString BandText = QStringLiteral("UHF{Rx(476 - 478 MHz) Tx(476 - 478 MHz)}");
inline std::int16_t BandIndex = 0;
inline QString ProgramVersionText = QStringLiteral("V100");
inline QString ModelDisplayText;
inline std::int32_t ReadBlockSize = 16;
inline std::int32_t WriteBlockSize = 16;
inline std::int16_t IsNT60 = 0;
inline std::int16_t FirstRunFlag = 0;
inline std::int16_t ComPortNumber = 0;
inline std::int16_t Handshaking = 0;
inline std::int16_t StopBit = 0;
inline QString Skin;
inline std::int16_t FactoryFresFlag = 0;

// The menu flags of the signalling editors, from "\Setting.ini"; forced to 0 at start.
inline std::int16_t ShowFiveToneFlag = 0;
inline std::int16_t ShowTwoToneFlag = 0;
inline std::int16_t ShowDtmfFlag = 0;
inline std::int16_t ReservedFlag = 0;

// Band limits; both slots always hold the same range.
inline std::array<QString, 2> RxRangeText;
inline std::array<QString, 2> TxRangeText;
inline std::array<double, 2> RxBandLow{};
inline std::array<double, 2> RxBandHigh{};
inline std::array<double, 2> TxBandLow{};
inline std::array<double, 2> TxBandHigh{};

// In-place grid edit positions of the main window.
inline int GridEditRow = 0;
inline int GridEditCol = 0;
inline int Grid2EditRow = 0;
inline int Grid2EditCol = 0;

// A built-in text in both languages (the link and file messages, the caption pairs), indexed by
// LanguageIndex ([1] English, [2] Chinese, [0] empty). Every other text is looked up by its key.
using Bilingual = std::array<QString, 3>;
inline Bilingual MakeBilingual(const char* english, const char* chinese) {
    return {QString(), QString::fromUtf8(english), QString::fromUtf8(chinese)};
}
// Chinese when that is the language, English for any other index.
inline const QString& BilingualText(const Bilingual& text) {
    return text[LanguageIndex == 2 ? 2 : 1];
}

// The bilingual messages of the link and file commands. Each entry is indexed by
// LanguageIndex (1 English, 2 Chinese; index 0 stays empty); LinkTitle first by link
// operation (1 read, 2 write, 4 and 5 the reset transfers).
struct CommMessages {
    using Pair = Bilingual;
    std::array<Pair, 6> LinkTitle;
    Pair ProgressLabel;
    Pair ReadConfirm;
    Pair WriteConfirm;
    Pair ModelWrongMessage;
    Pair RadioKilledMessage;
    Pair RadioStunnedMessage;
    Pair VersionWrongMessage;
    Pair BandErrorMessage;
    Pair ResetWarning;
    Pair FileErrorMessage;
    Pair OverwriteConfirm;
    Pair SaveModifiedPrompt;
    Pair DataFileLabel;
    Pair FreqClearWarning;
    Pair WarningTitle;
};
inline CommMessages CommMessageTable;

// Start-up's parts that every program of the project takes, with windows or without: the
// run's constants (numbers with ".", the system's language, model, band 0 with its limits,
// block sizes), then the document (the default codeplug, radio-information defaults and
// the message table).
void PrepareConstants();
void PrepareDocument();
// The system language decides the language of the interface (Chinese for the Chinese locale).
void ChooseLanguage();
// The six keys of the set-up file "\language\mysetup.ini" into their settings.
void ReadSetupFile();
// Writes "IsFirstRun" back as "0" when it was true at start, then ComPortNumber.
void WriteSetupFile();
// "\Setting.ini": the four menu flags as four little-endian 16-bit numbers (8 bytes).
// Reading creates the file (empty) when it is missing; a short or unreadable file reads as 0.
void ReadSettingFlags();
// Writes the four flags over the first 8 bytes. A file that cannot be written stays as it
// was, with a message naming it and the reason; the result is then false.
bool WriteSettingFlags();
// Writes one key of section "language" of the set-up file "mysetup.ini"; as above when it
// cannot be written.
bool WriteSetupValue(const QString& key, const QString& value);
// Writes ComPortNumber to "comPort" of the set-up file.
void WriteComPort();
void ClearGridEditState();
// Parses BandText into both band slots. A text without a band description changes nothing.
void InitBandLimits();
void ParseBandRange(const QString& text, int slot);
void InitCommMessages();

} // namespace ModMain
