#pragma once
// The codeplug: the records of one document and its process-wide instances.
//
// Records are plain values copied whole. Integers are the file's signed 16-bit numbers,
// Bytes unsigned 8-bit. Fixed-length texts are QStrings of exactly their length,
// blank-padded; on disk each character is one Latin-1 byte. The byte encodings live in
// the data-file and radio-image codecs, never in memcpy of these structs.
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>

using Integer = std::int16_t;
using Byte = std::uint8_t;

// The in-memory form of a fixed-length text: cut to its length or filled with blanks.
inline QString FixedText(const QString& text, int length) {
    QString fixed = text.left(length);
    fixed.resize(length, QLatin1Char(' '));
    return fixed;
}

constexpr int kChannelSlots = 203; // 200 normal channels and 201 "VFO1", 202 "VFO2", 203 "RT"
constexpr int kNormalChannels = 200;
// The records a channel count covers: a count from a file or the radio may lie outside the
// table, and loops over the records must not.
inline int UsedChannelSlots(int count) {
    return std::clamp(count, 0, kChannelSlots);
}
constexpr int kFmEntries = 100; // the last one is the FM VFO
constexpr int kBookEntries = 128;
constexpr int kToneTipItems = 8;
constexpr int kToneTipSteps = 14;

// ---------------------------------------------------------------- channel
struct ChannelRecord {
    Integer ChannelNo = 0;
    Integer Used = 0;
    Integer ScanAdd = 1;
    QString RxFreq = QStringLiteral("FFFFFFFFF");     // 9 digits, 10 Hz units
    QString OffsetFreq = QStringLiteral("000000000"); // offset, or TX itself when Direction is 3
    Integer Direction = 0;
    Integer StepIndex = 1;
    Integer Power = 0;
    Integer Talkaround = 0;
    Integer TxInhibit = 0;
    Integer Reverse = 0;
    Integer Bandwidth = 0;
    Integer EncodeType = 0;
    Integer DecodeType = 0;
    Integer DtmfIndex = 0;
    Integer EncodeCtcss = 0;
    Integer DecodeCtcss = 0;
    Integer EncodeDcs = 17;
    Integer DecodeDcs = 17;
    Integer BusyLock = 0;
    Integer DtmfPttId = 0;
    Integer FiveTonePttId = 0;
    Integer SquelchMode = 0;
    Integer OptSignal = 0;
    Integer TwoToneNo = 0;
    Integer FiveToneNo = 0;
    QString Name = QStringLiteral("     "); // 5
    Integer CustomCtcss = 2511;             // 0.1 Hz units
    std::array<Byte, 100> Reserved{};

    // Only 1 marks a programmed channel; any other value a file holds (2, -1, ...) is a channel
    // not programmed: the grid shows no row for it and the radio gets its in-use bit clear.
    bool IsProgrammed() const { return Used == 1; }

    bool operator==(const ChannelRecord&) const = default;
};

using ChannelTableArray = std::array<ChannelRecord, kChannelSlots>;

// ---------------------------------------------------------------- DTMF
struct DtmfCodeEntry {
    QString DtmfCode = QString(24, QLatin1Char(' ')); // hex-digit text, "E" = "*", "F" = "#"
    Integer DtmfCodeLength = 0;
    bool operator==(const DtmfCodeEntry&) const = default;
};

struct DtmfShortCode {
    QString Code = QString(14, QLatin1Char(' '));
    Integer CodeLength = 0;
    bool operator==(const DtmfShortCode&) const = default;
};

struct DtmfData {
    std::array<DtmfCodeEntry, 16> CodeMemory{};
    DtmfCodeEntry PttIdBegin;
    DtmfCodeEntry PttIdEnd;
    DtmfShortCode KillCode;
    DtmfShortCode StunCode;
    Integer AniMode = 0;
    Integer SendTimeIndex = 1; // 30, 50, 100, 200, 300, 500 ms; the one DTMF field in the radio image
    Integer PttIdMode = 3;
    Integer OwnIdLength = 3;
    QString OwnId = QStringLiteral("000") + QChar(0) + QLatin1Char(' '); // 5
    Integer SeparatorDigit = 14;
    Integer GroupDigit = 10;
    Integer DecodeResponse = 0;
    Integer FirstDigitDelay = 20;
    Integer PreSendDelay = 20;
    Integer ResetTime = 0;
    Integer PostSendDelay = 20;
    Integer PauseTime = 10;
    Integer SideTone = 0;
    bool operator==(const DtmfData&) const = default;
};

// ---------------------------------------------------------------- 2-tone
// Two-byte values keep their numeric value here; the codec writes each in the byte order
// the block uses on disk (noted per field).
// The timer count the radio keeps for a 2-tone frequency (Hz): the whole part of
// 9600000 / (divisor x f). Code-list entries use divisor 16, the decode sequence divisor 2.
inline std::uint16_t TwoToneTimerCount(double hz, int divisor) {
    return static_cast<std::uint16_t>(9600000.0 / (divisor * hz));
}

struct TwoToneEncodeEntry {
    Integer EmptyFlag = 1;    // 0 = in use, 1 = empty
    std::uint16_t Count1 = 0; // high byte first
    std::uint16_t Count2 = 0; // high byte first
    std::uint16_t Tone1 = 0;  // 0.1 Hz, high byte first
    std::uint16_t Tone2 = 0;  // 0.1 Hz, high byte first
    QString Name = QString(7, QLatin1Char(' '));
    bool operator==(const TwoToneEncodeEntry&) const = default;
};

struct TwoToneData {
    std::uint16_t SeqTone1 = 3217; // high byte first
    std::uint16_t SeqTone2 = 9281; // high byte first
    Byte SequenceIndex = 0;
    std::uint16_t SeqCount1 = 14920; // high byte first
    std::uint16_t SeqCount2 = 5172;  // high byte first
    Byte TimeTenths4 = 0;
    Byte DecodeResponse = 0;
    Byte SideTone = 0;
    std::uint16_t ToneA = 3217; // 0.1 Hz, low byte first
    std::uint16_t ToneB = 9281;
    std::uint16_t ToneC = 6265;
    std::uint16_t ToneD = 20438;
    Byte TimeTenths1 = 5;
    Byte TimeTenths2 = 5;
    Byte TimeTenths3 = 10;
    Byte StepHundreds = 0;
    std::array<TwoToneEncodeEntry, 32> Entries{};
    bool operator==(const TwoToneData&) const = default;
};

// ---------------------------------------------------------------- 5-tone
struct FiveToneSpecialRecord {
    Byte FunctionType = 0;
    Byte ResponseOption = 0;
    Byte CodeLength = 0;
    QString Code = QChar(0) + QString(11, QLatin1Char(' '));
    QString Name = QString(7, QLatin1Char(' '));
    bool operator==(const FiveToneSpecialRecord&) const = default;
};

struct FiveToneCodeEntry {
    Integer EmptyFlag = 1; // 1 = empty, 0 = in use
    Byte Reserved2 = 0;
    Byte StandardIndex = 0;
    Byte CodeLength = 0; // at most 40
    Byte TonePeriod = 7; // 10 ms units
    QString Code = QString(40, QLatin1Char(' '));
    QString Name = QString(7, QLatin1Char(' '));
    bool operator==(const FiveToneCodeEntry&) const = default;
};

struct FiveToneData {
    Byte Reserved0 = 0;
    Byte DecodeResponse = 0;
    Byte StandardIndex = 0;
    Byte OwnIdLength = 0;
    Byte TonePeriod = 7;
    QString OwnId = QChar(0) + QString(5, QLatin1Char(' '));
    Byte Timing5 = 0;
    Byte Timing4 = 20;
    Byte Timing6 = 20;
    Byte Value7 = 10;
    Integer FirstToneDelay = 20;
    Integer PauseTime = 20;
    Integer PauseCodeDigit = 0;
    Integer SideTone = 0;
    Integer SeparatorDigit = 13;
    std::array<FiveToneSpecialRecord, 8> SpecialRecords{};
    FiveToneCodeEntry PttIdBegin;
    FiveToneCodeEntry PttIdEnd;
    std::array<FiveToneCodeEntry, 100> Codes{};
    bool operator==(const FiveToneData&) const = default;
};

// ---------------------------------------------------------------- options
struct OptionsRecord {
    Integer KeyBeep = 0;
    Integer FreqStepIndex = 1;
    Integer DisplayModeA = 0;
    Integer DisplayModeB = 0; // no editor, not in the image
    Integer SquelchLevelA = 0;
    Integer SquelchLevelB = 0;
    Integer SpeakerVolume = 1;
    Integer PowerOnPasswordOn = 0;
    QString PowerOnPassword = QString(6, QLatin1Char(' '));
    Integer ScanMethod = 0;
    Integer ScanResumeTime = 0;
    Integer AutoPowerOn = 0;
    Integer MainSubDirection = 0;
    Integer ChannelOption = 0;
    Integer BacklightLevel = 0;
    Integer TimeOutTimer = 0;
    Integer AutoPowerOff = 0;
    Integer PilotTone = 0;
    Integer ScreenDirection = 0;
    Integer MicKeyBrightness = 0;
    Integer SpeakerSwitch = 0;
    std::array<Integer, 4> ShortcutKeyCodes{2, 3, 4, 5};
    Integer TailEliminationMode = 0;
    Integer TailEliminationFreq = 0;
    Integer KnobMode = 1;
    Integer TrfEnable = 1;
    Integer PowerOnReset = 0;
    Integer NormalChannelStore = 0;
    Integer ChannelLock = 0;
    Integer SqlKeyFunction = 0;
    std::array<Integer, 12> ModeKeyCodes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    Integer OptionChannelNo1 = 0; // channel number minus 1
    Integer VfoMemoryA = 0;
    Integer OptionChannelNo2 = 0; // channel number minus 1
    Integer VfoMemoryB = 0;
    QString PowerOnText = QChar(0) + QString(7, QLatin1Char(' ')); // 8; 7 reach the image
    std::array<Byte, 100> OptionsReserved{};
    bool operator==(const OptionsRecord&) const = default;
};

// ---------------------------------------------------------------- scan and alert
struct ScanRecord {
    Byte ScanMode = 0;
    Byte PriorityMode = 0;
    Byte RevertChannel = 0;
    Byte LookBackTimeA = 20;
    Byte LookBackTimeB = 30;
    Byte RxResumeDelay = 31;
    Byte TxResumeDelay = 31;
    Byte Byte7 = 0;
    Byte ScanEntryTone = 0;
    Byte Byte9 = 0;
    Byte Byte10 = 0;
    Byte Priority1Group1 = 0;
    Byte Byte12 = 0;
    Byte Priority2Group1 = 1;
    Byte Priority1Group2 = 0;
    Byte Priority2Group2 = 1;
    Byte Priority1Group3 = 0;
    Byte Priority2Group3 = 0; // byte 17: defaults leave it as it was
    bool operator==(const ScanRecord&) const = default;
};

struct AlertRecord {
    Byte AlarmType = 0;
    Byte AlarmIdType = 0; // 0 none, 1 DTMF, 2 5-tone
    Byte AlarmIdCode = 0;
    Byte AlarmTime = 0;
    Byte AlarmTxTime = 0;
    Byte AlarmRxTime = 0;
    Byte AlarmChannelSelect = 0;
    Byte EmergencyChannel = 0;
    Byte AlarmCycle = 0;
    Byte LoneWorkerAutoDetect = 0;
    Byte PreAlertTime = 1;   // byte 10
    Byte LoneWorkerTime = 5; // byte 11
    bool operator==(const AlertRecord&) const = default;
};

struct SettingsRecord {
    DtmfData Dtmf;
    TwoToneData TwoTone;
    FiveToneData FiveTone;
    OptionsRecord Options;
    ScanRecord Scan;
    AlertRecord Alert;
    bool operator==(const SettingsRecord&) const = default;
};

// ---------------------------------------------------------------- rest of the header
struct FmChannelEntry {
    Integer FmNo = 0;
    Integer InUse = 0;
    QString FmFreq = QStringLiteral("00000000"); // 8 digits, 100 Hz units; "FFFFFFFF" = empty
    Integer FmScan = 1;
    bool operator==(const FmChannelEntry&) const = default;
};

struct BookEntry {
    Integer BookNo = 0;
    QString CallId = QChar(0) + QString(4, QLatin1Char(' '));   // 5
    QString BookName = QChar(0) + QString(6, QLatin1Char(' ')); // 7
    bool operator==(const BookEntry&) const = default;
};

struct ToneTipTone {
    Integer Frequency = 0; // 10 Hz units, 0 = pause
    Integer Length = 0;    // 10 ms units
    bool operator==(const ToneTipTone&) const = default;
};

struct ToneTipItem {
    std::array<ToneTipTone, kToneTipSteps> Tones{};
    Integer RecycleTimes = 0;
    Integer InterTime = 0;
    bool operator==(const ToneTipItem&) const = default;
};

using FmChannelTable = std::array<FmChannelEntry, kFmEntries>;
using ContactBook = std::array<BookEntry, kBookEntries>;
using ToneTipsRecord = std::array<ToneTipItem, kToneTipItems>;

struct DataFileHeader {
    QString ModelCode = QStringLiteral("KM290Q  "); // 8
    Integer BandIndex = 0;
    QString Version = QStringLiteral("V100"); // 4
    SettingsRecord Settings;
    Integer ChannelCount = 0;
    Integer Reserved = 0;
    FmChannelTable FmChannels{};
    ContactBook Contacts{};
    ToneTipsRecord ToneTips{};
    bool operator==(const DataFileHeader&) const = default;
};

// ---------------------------------------------------------------- the document
namespace Codeplug {

// The working document and the copy of the last save, load or radio read. The document
// counts as modified when the two differ.
inline DataFileHeader DataHeaderMain;
inline DataFileHeader DataHeaderSaved;
inline ChannelTableArray ChannelTable;
inline ChannelTableArray ChannelTableSaved;

inline SettingsRecord& SettingsMain = DataHeaderMain.Settings;
inline SettingsRecord& SettingsSaved = DataHeaderSaved.Settings;
inline OptionsRecord& OptionsMain = DataHeaderMain.Settings.Options;
// Number of used entries of ChannelTable; entries past it are leftovers kept for the file.
inline Integer& ChannelCount = DataHeaderMain.ChannelCount;

// Editor working copies.
inline SettingsRecord SettingsWork;
inline OptionsRecord OptionsWork;
inline ChannelRecord ChannelEditBuffer;
inline ChannelRecord ChannelClipboard;
// One flag per grid of the main window: set once a row was copied or cut there, so a paste
// acts. Kept here because a new document clears it.
inline std::array<Integer, 3> GridRowClipboard{};

// The main window sets this to rebuild its caption and lists from the document; the core
// calls ShowListByData after it replaced or re-validated the document.
inline std::function<void()> ShowListByDataHook;
inline void ShowListByData() {
    if (ShowListByDataHook)
        ShowListByDataHook();
}

} // namespace Codeplug
