/*
 * Converts the channel table to and from a CSV channel list. On export, ExportCells turns each
 * record into one text cell per column, and AppendRow quotes those cells into rows; the Record
 * column carries the whole record as hex behind a prefix. On import, the bytes are decoded as
 * UTF-8 or GB18030 and tokenized, and header names are matched to columns. Each row then goes
 * through a RowReader, which compares every cell with the text the held channel, and any stored
 * record, would export: an equal cell keeps that record's field, and any other cell is parsed and
 * judged. Accepted rows are merged into a copy of the table, and Replace mode clears unlisted
 * normal channels. StoreInCodeplug is the one step here that writes the shared Codeplug table, and
 * only for an accepted result that changes something.
 */
#include "core/ChannelCsv.h"

#include "core/ChannelRules.h"
#include "core/CsvTokenizer.h"
#include "core/ModFreDataFun.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "core/ModPubFun.h"
#include "core/ModShowFreFun.h"
#include "core/Mod_Show_Item.h"
#include "core/RecordCodec.h"
#include "platform/SafeFile.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace ChannelCsv {
namespace {

using ModMain::MakeBilingual;

// ---------------------------------------------------------------- columns

enum Column {
    // The enum's order is the order of kColumnNames, of every Cells array and of the exported
    // columns. BlankKeeps takes Bandwidth up to Record as a range, so a column added among those
    // takes the same blank rule.
    Location,
    Name,
    Frequency,
    Duplex,
    Offset,
    Tone,
    RToneFreq,
    CToneFreq,
    DtcsCode,
    DtcsPolarity,
    RxDtcsCode,
    CrossMode,
    Mode,
    TStep,
    Skip,
    Power,
    Comment,
    // Ours: the channel editor's settings the common layout lacks.
    Bandwidth,
    CustomTone,
    Talkaround,
    Reverse,
    BusyLock,
    SquelchMode,
    OptSignal,
    DtmfCode,
    DtmfPttId,
    FiveTonePttId,
    TwoToneNo,
    FiveToneNo,
    Record,
    // Not a column but their count: it sizes kColumnNames, Cells and the per-column arrays of
    // sources, presence and positions.
    ColumnCount
};

// One name per Column in enum order. Export writes these as the header row, and import matches
// header cells against them without regard to case.
const std::array<const char*, ColumnCount> kColumnNames{
    "Location",   "Name",       "Frequency",     "Duplex",       "Offset",      "Tone",
    "rToneFreq",  "cToneFreq",  "DtcsCode",      "DtcsPolarity", "RxDtcsCode",  "CrossMode",
    "Mode",       "TStep",      "Skip",          "Power",        "Comment",     "Bandwidth",
    "CustomTone", "Talkaround", "Reverse",       "BusyLock",     "SquelchMode", "OptSignal",
    "DtmfCode",   "DtmfPttId",  "FiveTonePttId", "TwoToneNo",    "FiveToneNo",  "Record"};

// Columns whose blank cell says nothing (the channel keeps its value): their own values are
// never blank. Everywhere else a blank is a value ("" simplex, no tone, not skipped, no name).
bool BlankKeeps(int column) {
    // A blank Power cell, for example, leaves the channel's power as it is, while a blank Duplex
    // cell asks for simplex and a blank Tone cell asks for no tone.
    return column == Mode || column == TStep || column == Power || column == Comment ||
           (column >= Bandwidth && column < Record);
}

using Cells = std::array<QString, ColumnCount>;

// The texts of a list column, by the field's value.
const QStringList kSkipTexts{QStringLiteral("S"), QString()}; // ScanAdd 0 skips
// In each list the index is the stored field value, as ListText and ListIndex use it: Power 0
// exports as "High", and a cell reading "low" comes back as 2.
const QStringList kPowerTexts{QStringLiteral("High"), QStringLiteral("Middle"), QStringLiteral("Low")};
// Serves both Talkaround and Reverse: 0 is "Off" and 1 is "On".
const QStringList kOffOn{QStringLiteral("Off"), QStringLiteral("On")};
const QStringList kBusyLockTexts{QStringLiteral("Off"), QStringLiteral("Repeater"), QStringLiteral("Busy")};
// SquelchMode values 0-4. JudgeSettings falls back to entry 0 when a squelch mode the row kept is
// no longer offered.
const QStringList kSquelchTexts{
    QStringLiteral("Carrier"), QStringLiteral("CTCSS/DCS"), QStringLiteral("Optional Signal"),
    QStringLiteral("CTCSS/DCS and Optional Signal"), QStringLiteral("CTCSS/DCS or Optional Signal")};
const QStringList kSignalTexts{QStringLiteral("None"), QStringLiteral("DTMF"), QStringLiteral("2Tone"),
                               QStringLiteral("5Tone")};
const QStringList kPttIdTexts{QStringLiteral("Off"), QStringLiteral("BOT"), QStringLiteral("EOT"),
                              QStringLiteral("Both")};
// Bandwidth 0 is the narrow one, which the Mode column shows as "NFM"; 1 and 2 both show as "FM".
const QStringList kBandwidthTexts{QStringLiteral("12.5KHz"), QStringLiteral("20KHz"),
                                  QStringLiteral("25KHz")};
// StepIndex picks one of these. A typed step must equal an entry to within 1e-6 kHz, so "6.25"
// reads as index 2.
constexpr std::array<double, 9> kStepsKHz{2.5, 5, 6.25, 10, 12.5, 20, 25, 30, 50};
// DtmfIndex 0-15, shown to the user as M1-M16.
constexpr int kDtmfEntries = 16;
// Indexed by Direction. JudgeFrequencies adds the offset for 1 ("+") and subtracts it for 2 ("-");
// the blank entry is simplex.
const QStringList kDuplexTexts{QString(), QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("split")};
// Not a Direction: it sets TxInhibit, and the direction is kept underneath it.
const QString kDuplexOff = QStringLiteral("off");
// The index is the mode that ReadTones switches on: 1 encodes CTCSS only, 2 uses one CTCSS tone
// both ways, 3 one DCS code both ways, and 4 reads the CrossMode cell.
const QStringList kToneModes{QString(), QStringLiteral("Tone"), QStringLiteral("TSQL"),
                             QStringLiteral("DTCS"), QStringLiteral("Cross")};
// Each index here is also the index of the same mode's pair in kCrossTypes.
const QStringList kCrossModes{QStringLiteral("Tone->Tone"), QStringLiteral("Tone->DTCS"),
                              QStringLiteral("DTCS->Tone"), QStringLiteral("->Tone"),
                              QStringLiteral("->DTCS"),     QStringLiteral("DTCS->"),
                              QStringLiteral("DTCS->DTCS")};
// Marks a Record cell. StoredRecord refuses a cell that is not blank and lacks it.
const QString kRecordPrefix = QStringLiteral("km1:");

// These three are the values of EncodeType and DecodeType. ToneTypeValid accepts only these three.
constexpr Integer kNoTone = 0;
constexpr Integer kCtcss = 1;
constexpr Integer kDcs = 2;

// What each cross mode sets: the encode (transmit) and decode (receive) tone types.
constexpr std::array<std::pair<Integer, Integer>, 7> kCrossTypes{{{kCtcss, kCtcss},
                                                                  {kCtcss, kDcs},
                                                                  {kDcs, kCtcss},
                                                                  {kNoTone, kCtcss},
                                                                  {kNoTone, kDcs},
                                                                  {kDcs, kNoTone},
                                                                  {kDcs, kDcs}}};

// An out-of-range value exports as a blank cell. For instance, a Power of 7 gives "", which a
// re-import then treats as "keep".
QString ListText(const QStringList& texts, int value) {
    return value >= 0 && value < texts.size() ? texts[value] : QString();
}

// Finds the first entry equal to the text, ignoring case, or returns -1. Callers trim the text
// first. An empty text finds an empty entry, so a blank Skip cell reads as ScanAdd 1.
int ListIndex(const QStringList& texts, const QString& text) {
    for (int i = 0; i < texts.size(); ++i)
        if (texts[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Wraps each entry in double quotes and joins them with ", ", for the lists of choices in problem
// messages.
QString Quoted(const QStringList& texts) {
    QStringList quoted;
    for (const QString& t : texts)
        quoted << QLatin1Char('"') + t + QLatin1Char('"');
    return quoted.join(QStringLiteral(", "));
}

// ---------------------------------------------------------------- record to cells

QString MHz6(const QString& stored) {
    // Gives a stored frequency in MHz as StoredFreqToText writes it, with one '0' appended. A
    // stored value that is not a number gives a blank cell, not a zero.
    const QString text = ModShowFreFun::StoredFreqToText(stored, ModShowFreFun::NotNumeric::Blank);
    return text.isEmpty() ? text : text + QLatin1Char('0');
}

// An index inside the tone table gives the table's text. The custom index gives CustomCtcss, which
// is in tenths of Hz, so 1000 is shown as 100 Hz with one decimal. Any other index gives a blank.
QString CtcssText(Integer index, Integer custom) {
    if (index >= 0 && index < ModShowFreFun::kCtcssToneCount)
        return ModShowFreFun::CtcssToneTexts().at(index);
    if (index == ModShowFreFun::kCustomCtcssIndex)
        return ModShowFreFun::FormatFixed(custom / 10.0, 1, 1);
    return QString();
}

// The code is the value modulo 512 and the inverted polarity adds 512, so 0-1023 covers every code
// in both polarities.
bool DcsValid(Integer value) {
    return value >= 0 && value < 1024;
}

// The polarity bit is dropped here: 531 and 19 give the same code text, and PolarityLetter carries
// the difference.
QString DcsText(Integer value) {
    return DcsValid(value) ? Mod_Show_Item::DCSCodeText(value % 512, 3) : QString();
}

// Called only for valid values: 0-511 gives 'N' and 512-1023 gives 'R'.
QChar PolarityLetter(Integer value) {
    return value / 512 == 0 ? QLatin1Char('N') : QLatin1Char('R');
}

bool ToneTypeValid(Integer type) {
    return type >= kNoTone && type <= kDcs;
}

// The tone mode and cross mode that show the record's tone types and values.
std::pair<QString, QString> ToneModeTexts(const ChannelRecord& r) {
    // The reverse of ReadTones, and the order of the tests matters. Two CTCSS sides count as
    // "TSQL" only when both show the same tone text; with different tones they fall through to
    // Cross "Tone->Tone". Encode none with decode CTCSS becomes Cross "->Tone". Invalid types, or
    // a pair no mode covers, give a blank tone mode.
    const Integer e = r.EncodeType;
    const Integer d = r.DecodeType;
    if (!ToneTypeValid(e) || !ToneTypeValid(d))
        return {QString(), kCrossModes[0]};
    if (e == kNoTone && d == kNoTone)
        return {kToneModes[0], kCrossModes[0]};
    if (e == kCtcss && d == kNoTone)
        return {kToneModes[1], kCrossModes[0]};
    if (e == kCtcss && d == kCtcss &&
        CtcssText(r.EncodeCtcss, r.CustomCtcss) == CtcssText(r.DecodeCtcss, r.CustomCtcss))
        return {kToneModes[2], kCrossModes[0]};
    if (e == kDcs && d == kDcs && DcsValid(r.EncodeDcs) && DcsValid(r.DecodeDcs) &&
        r.EncodeDcs % 512 == r.DecodeDcs % 512)
        return {kToneModes[3], kCrossModes[0]};
    for (int i = 0; i < int(kCrossTypes.size()); ++i)
        if (kCrossTypes[i] == std::pair{e, d})
            return {kToneModes[4], kCrossModes[i]};
    return {QString(), kCrossModes[0]};
}

// The whole record as lowercase hex from encodeChannel, behind the prefix. StoredRecord reverses
// this.
QString RecordText(const ChannelRecord& r) {
    return kRecordPrefix + QString::fromLatin1(RecordCodec::encodeChannel(r).toHex());
}

// Besides export, this is the yardstick for import. RowReader exports the held and the stored
// record and compares every cell with those texts, so changing any text here changes which cells
// count as unchanged.
Cells ExportCells(const ChannelRecord& r) {
    Cells c;
    c[Location] = QString::number(r.ChannelNo);
    c[Name] = ModShowFreFun::FixStrToText(r.Name);
    // As the channel editor shows it: a record stored unused has no frequency.
    c[Frequency] = r.IsProgrammed() ? MHz6(r.RxFreq) : QString();
    // TxInhibit 1 shows as "off" whatever the direction is. The Offset cell is still written, so
    // the direction's offset survives a round trip.
    c[Duplex] = r.TxInhibit == 1 ? kDuplexOff : ListText(kDuplexTexts, r.Direction);
    c[Offset] = MHz6(r.OffsetFreq);
    const auto [toneMode, crossMode] = ToneModeTexts(r);
    c[Tone] = toneMode;
    c[CrossMode] = crossMode;
    c[RToneFreq] = CtcssText(r.EncodeCtcss, r.CustomCtcss);
    c[CToneFreq] = CtcssText(r.DecodeCtcss, r.CustomCtcss);
    c[DtcsCode] = DcsText(r.EncodeDcs);
    c[RxDtcsCode] = DcsText(r.DecodeDcs);
    // Transmit letter first, then receive, and only when both codes are valid; otherwise the cell
    // stays blank.
    if (DcsValid(r.EncodeDcs) && DcsValid(r.DecodeDcs))
        c[DtcsPolarity] = QString(PolarityLetter(r.EncodeDcs)) + PolarityLetter(r.DecodeDcs);
    // Bandwidth 0 gives NFM, and 1 or 2 give FM. Any other value leaves Mode blank, which a
    // re-import keeps.
    c[Mode] = r.Bandwidth == 0                       ? QStringLiteral("NFM")
              : r.Bandwidth == 1 || r.Bandwidth == 2 ? QStringLiteral("FM")
                                                     : QString();
    c[TStep] = r.StepIndex >= 0 && r.StepIndex < int(kStepsKHz.size())
                   ? ModShowFreFun::FormatFixed(kStepsKHz[r.StepIndex], 1, 2)
                   : QString();
    c[Skip] = ListText(kSkipTexts, r.ScanAdd);
    c[Power] = ListText(kPowerTexts, r.Power);
    c[Bandwidth] = ListText(kBandwidthTexts, r.Bandwidth);
    // Written even when no side uses the custom tone, so the channel's custom value makes the
    // round trip.
    c[CustomTone] = ModShowFreFun::FormatFixed(r.CustomCtcss / 10.0, 1, 1);
    c[Talkaround] = ListText(kOffOn, r.Talkaround);
    c[Reverse] = ListText(kOffOn, r.Reverse);
    c[BusyLock] = ListText(kBusyLockTexts, r.BusyLock);
    c[SquelchMode] = ListText(kSquelchTexts, r.SquelchMode);
    c[OptSignal] = ListText(kSignalTexts, r.OptSignal);
    // DtmfIndex 0 is written "M1", and an index outside 0-15 gives a blank.
    c[DtmfCode] = r.DtmfIndex >= 0 && r.DtmfIndex < kDtmfEntries ? QStringLiteral("M%1").arg(r.DtmfIndex + 1)
                                                                 : QString();
    c[DtmfPttId] = ListText(kPttIdTexts, r.DtmfPttId);
    c[FiveTonePttId] = ListText(kPttIdTexts, r.FiveTonePttId);
    c[TwoToneNo] = QString::number(r.TwoToneNo);
    c[FiveToneNo] = QString::number(r.FiveToneNo);
    c[Record] = RecordText(r);
    return c;
}

// ---------------------------------------------------------------- CSV text

bool NeedsQuotes(const QString& field, QChar separator) {
    // Leading or trailing spaces are quoted so that readers which trim keep them. The separator, a
    // quote and any control character, CR and LF among them, need quotes as well.
    if (field.startsWith(QLatin1Char(' ')) || field.endsWith(QLatin1Char(' ')))
        return true;
    for (QChar ch : field)
        if (ch == separator || ch == QLatin1Char('"') || ch.unicode() < 0x20)
            return true;
    return false;
}

// Quotes inside a quoted field are doubled, so a"b is written as "a""b". Each row ends with CR LF.
void AppendRow(QString& out, const QStringList& fields, QChar separator) {
    for (int i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += separator;
        const QString& f = fields[i];
        if (NeedsQuotes(f, separator)) {
            out += QLatin1Char('"');
            out += QString(f).replace(QLatin1Char('"'), QStringLiteral("\"\""));
            out += QLatin1Char('"');
        } else {
            out += f;
        }
    }
    out += QStringLiteral("\r\n");
}

// A row of nothing but whitespace cells counts as blank; import skips such rows, before the header
// and after it.
bool RowBlank(const QStringList& row) {
    return std::all_of(row.begin(), row.end(), [](const QString& f) { return f.trimmed().isEmpty(); });
}

// The file's text: UTF-8 (a byte-order mark dropped), else GB18030, what Chinese spreadsheets
// save (gb18030 then says so). Binary data (a NUL byte) or bytes neither decodes give no text.
std::optional<QString> DecodeText(QByteArrayView bytes, bool& gb18030) {
    // The NUL test comes first, so binary data is refused before any decoding. Strict UTF-8 is
    // tried first, so a plain ASCII file is never reported as GB18030. The GB18030 decoder can be
    // unavailable, which isValid catches.
    gb18030 = false;
    if (!bytes.isEmpty() && std::memchr(bytes.data(), 0, size_t(bytes.size())))
        return std::nullopt;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder chinese("GB18030");
    text = chinese(bytes);
    if (!chinese.isValid() || chinese.hasError())
        return std::nullopt;
    gb18030 = true;
    return text;
}

// ---------------------------------------------------------------- messages

QString Text(const ModMain::Bilingual& text) {
    return ModMain::BilingualText(text);
}

// The refusal of the whole file: a fixed first line, then the reason on a line of its own.
QString NotAListMessage(const QString& reason) {
    return Text(MakeBilingual("This file is not a CSV channel list; nothing was changed.",
                              "此文件不是 CSV 信道列表；未做任何更改。")) +
           QStringLiteral("\n") + reason;
}

// Both ends of the range are written with five decimals and followed by " MHz".
QString MHzRange(double low, double high) {
    return ModShowFreFun::FormatFixed(low, 1, 5) + QLatin1Char('-') + ModShowFreFun::FormatFixed(high, 1, 5) +
           QStringLiteral(" MHz");
}

// Both limit messages quote the first band entry only, while IsRxFreqInBand and IsTxFreqInBand
// make the actual test.
QString RxLimits() {
    return MHzRange(ModMain::RxBandLow[0], ModMain::RxBandHigh[0]);
}

QString TxLimits() {
    return MHzRange(ModMain::TxBandLow[0], ModMain::TxBandHigh[0]);
}

// ---------------------------------------------------------------- numbers in cells

std::optional<double> Number(const QString& text) {
    // Only text that ModPubFun::IsNumeric accepts is parsed; anything else gives nothing, which
    // callers report as the cell's problem.
    if (!ModPubFun::IsNumeric(text))
        return std::nullopt;
    return ModPubFun::GetNumValue(text, 0);
}

// The value is already scaled to the radio's unit. 145.00001 MHz times 100000 is 14500001, which
// is whole, while 145.000005 gives 14500000.5 and is refused. The 1e-4 allowance absorbs binary
// rounding.
bool Whole(double scaled) {
    return std::fabs(scaled - std::round(scaled)) < 1e-4;
}

// Stored frequencies count steps of 10 Hz, so 145.5 MHz becomes the digits of 14550000, formatted
// with no decimals.
QString StoredMHz(double mhz) {
    return ModShowFreFun::FormatFixed(mhz * 100000.0, 9, 0);
}

// Goes back through the display text, so a stored value and a typed one are compared in MHz.
double StoredValue(const QString& stored) {
    return ModPubFun::GetNumValue(ModShowFreFun::StoredFreqToText(stored, ModShowFreFun::NotNumeric::Blank),
                                  0);
}

// Used before StoredValue, so that a record holding non-numeric digits is refused rather than read
// as zero.
bool StoredIsNumber(const QString& stored) {
    return ModPubFun::IsNumeric(ModShowFreFun::StoredFreqToText(stored, ModShowFreFun::NotNumeric::Blank));
}

// ---------------------------------------------------------------- one row

enum class Source { Held, Stored, Typed };

// Reads one CSV row against one channel. Each column gets a Source: Held when its text equals what
// the held channel exports, Stored when it equals what the row's stored record exports, and Typed
// otherwise. Held and Stored fields are copied from that record without parsing, and only Typed
// cells are parsed. Problems make Read return nothing, while warnings still let the row through.
// Both lists belong to the caller and are appended to.
class RowReader {
public:
    RowReader(int rowNumber, const Cells& cells, const std::array<bool, ColumnCount>& present,
              const ChannelRecord& held, bool exists, const std::optional<ChannelRecord>& stored,
              QStringList& problems, QStringList& warnings)
        : row_(rowNumber), cells_(cells), held_(held), exists_(exists), hasStored_(stored.has_value()),
          stored_(stored ? *stored : held), problems_(problems), warnings_(warnings) {
        // Without a stored record, or with one equal to the held channel, storedCells_ repeats
        // heldCells_. Every cell that matches is then Held, because Held is tested first.
        heldCells_ = ExportCells(held_);
        storedCells_ = stored && !(*stored == held_) ? ExportCells(stored_) : heldCells_;
        // A column the file lacks, and a blank cell that says nothing, keep the channel's value.
        for (int c = 0; c < ColumnCount; ++c) {
            // Present and blank keeps the channel's value only in BlankKeeps columns. Elsewhere a
            // blank cell stays blank and is read as a value, such as no tone or simplex.
            if (!present[c] || (BlankKeeps(c) && cells_[c].trimmed().isEmpty()))
                cells_[c] = heldCells_[c];
            // Held is tested before Stored, so a cell that matches both keeps the channel's own
            // field.
            sources_[c] = cells_[c] == heldCells_[c]     ? Source::Held
                          : cells_[c] == storedCells_[c] ? Source::Stored
                                                         : Source::Typed;
        }
    }

    // The record the row asks for, or nothing when it is refused.
    std::optional<ChannelRecord> Read() {
        // Problems are counted from here because the list may already hold others. Only this row's
        // new ones refuse it.
        const int before = int(problems_.size());
        // Fields no column shows (the reserved bytes among them) stay the channel's; a new
        // channel takes them from the row's stored record.
        r_ = exists_ ? held_ : stored_;
        // The number always comes from the held channel, even when the stored record was copied
        // from another channel.
        r_.ChannelNo = held_.ChannelNo;
        // Each step records its problems and goes on, so a single pass reports every faulty cell
        // of the row. Bandwidth is read before the lists, and all fields are in place before
        // JudgeSettings looks at them together.
        ReadName();
        ReadFrequencies();
        ReadTones();
        ReadBandwidth();
        ReadList(
            TStep, &ChannelRecord::StepIndex, [](const QString& t) { return StepIndex(t); },
            [] { return StepReason(); });
        ReadList(
            Skip, &ChannelRecord::ScanAdd,
            [](const QString& t) { return ListIndex(kSkipTexts, t.trimmed()); },
            [] { return ListReason(kSkipTexts); });
        ReadList(
            Power, &ChannelRecord::Power,
            [](const QString& t) { return ListIndex(kPowerTexts, t.trimmed()); },
            [] { return PowerReason(); });
        ReadList(Talkaround, &ChannelRecord::Talkaround, OffOn, [] { return ListReason(kOffOn); });
        ReadList(Reverse, &ChannelRecord::Reverse, OffOn, [] { return ListReason(kOffOn); });
        ReadList(
            BusyLock, &ChannelRecord::BusyLock,
            [](const QString& t) { return ListIndex(kBusyLockTexts, t.trimmed()); },
            [] { return ListReason(kBusyLockTexts); });
        ReadList(
            SquelchMode, &ChannelRecord::SquelchMode,
            [](const QString& t) { return ListIndex(kSquelchTexts, t.trimmed()); },
            [] { return ListReason(kSquelchTexts); });
        ReadList(
            OptSignal, &ChannelRecord::OptSignal,
            [](const QString& t) { return ListIndex(kSignalTexts, t.trimmed()); },
            [] { return ListReason(kSignalTexts); });
        ReadList(DtmfCode, &ChannelRecord::DtmfIndex, DtmfEntry, [] {
            return Text(MakeBilingual("not a DTMF code memory (M1-M16)", "不是 DTMF 码存储（M1-M16）"));
        });
        ReadList(
            DtmfPttId, &ChannelRecord::DtmfPttId,
            [](const QString& t) { return ListIndex(kPttIdTexts, t.trimmed()); },
            [] { return ListReason(kPttIdTexts); });
        ReadList(
            FiveTonePttId, &ChannelRecord::FiveTonePttId,
            [](const QString& t) { return ListIndex(kPttIdTexts, t.trimmed()); },
            [] { return ListReason(kPttIdTexts); });
        ReadList(TwoToneNo, &ChannelRecord::TwoToneNo, EntryNumber, NotANumber);
        ReadList(FiveToneNo, &ChannelRecord::FiveToneNo, EntryNumber, NotANumber);
        // Refused before judging: the Judge steps would otherwise judge fields that a failed read
        // left at the base record's values.
        if (int(problems_.size()) > before)
            return std::nullopt;
        // JudgeSettings can still refuse the row, and it can rewrite SquelchMode with a warning.
        // SetUsed then fixes the used flag from the sources.
        JudgeSettings();
        SetUsed();
        if (int(problems_.size()) > before)
            return std::nullopt;
        return r_;
    }

private:
    // ------------------------------------------------ sources

    Source SourceOf(int c) const { return sources_[c]; }

    // A group of columns counts as Held only when every cell is Held. It counts as Stored when
    // every cell equals the stored text. If some cells match only the held channel and others only
    // the stored record, the group counts as Typed and is parsed from its cells.
    Source SourceOf(std::initializer_list<int> columns) const {
        if (std::all_of(columns.begin(), columns.end(), [&](int c) { return sources_[c] == Source::Held; }))
            return Source::Held;
        if (std::all_of(columns.begin(), columns.end(), [&](int c) { return cells_[c] == storedCells_[c]; }))
            return Source::Stored;
        return Source::Typed;
    }

    // With no stored record, stored_ is a copy of the held channel, so Stored and Held give the
    // same fields.
    const ChannelRecord& From(Source s) const { return s == Source::Held ? held_ : stored_; }

    // A value longer than 40 characters is cut to 37 plus "...". An identical message is added
    // once only: a DTCS code that both sides read, with the same bad polarity, would otherwise
    // appear twice.
    void Problem(int column, const QString& reason) {
        QString value = cells_[column];
        if (value.size() > 40)
            value = value.left(37) + QStringLiteral("...");
        const QString problem =
            Text(MakeBilingual("row %1, %2 \"%3\": %4", "第 %1 行，%2 \"%3\"：%4"))
                .arg(QString::number(row_), QLatin1String(kColumnNames[column]), value, reason);
        // A cell both sides read (a DTCS code) is named once.
        if (!problems_.contains(problem))
            problems_ << problem;
    }

    // Unlike Problem, the value is neither shortened nor de-duplicated.
    void Warning(int column, const QString& what) {
        warnings_ << Text(MakeBilingual("row %1, %2 \"%3\": %4", "第 %1 行，%2 \"%3\"：%4"))
                         .arg(QString::number(row_), QLatin1String(kColumnNames[column]), cells_[column],
                              what);
    }

    // An empty choice is listed as the word "blank", so a message such as the one for Skip shows
    // how to write its empty value.
    static QString ListReason(const QStringList& texts) {
        QStringList shown;
        for (const QString& t : texts)
            shown << (t.isEmpty() ? Text(MakeBilingual("blank", "空白"))
                                  : QLatin1Char('"') + t + QLatin1Char('"'));
        return Text(MakeBilingual("not one of the channel's choices (%1)", "不是信道的可选值（%1）"))
            .arg(shown.join(QStringLiteral(", ")));
    }

    static QString StepReason() {
        QStringList steps;
        for (double s : kStepsKHz)
            steps << ModShowFreFun::FormatFixed(s, 1, 2);
        return Text(MakeBilingual("not one of the radio's steps (%1 kHz)", "不是对讲机的步进（%1 kHz）"))
            .arg(steps.join(QStringLiteral(", ")));
    }

    static QString PowerReason() {
        return Text(
            MakeBilingual("not one of the radio's power levels (\"High\", \"Middle\", \"Low\"; the radio's "
                          "levels have no watts)",
                          "不是对讲机的功率档（\"High\"、\"Middle\"、\"Low\"；对讲机的功率档没有瓦数）"));
    }

    // "6.25" gives 2. "6.3", or a step that is not a number, gives -1, which ReadList reports with
    // StepReason.
    static int StepIndex(const QString& text) {
        const auto v = Number(text);
        if (!v)
            return -1;
        for (int i = 0; i < int(kStepsKHz.size()); ++i)
            if (std::fabs(*v - kStepsKHz[i]) < 1e-6)
                return i;
        return -1;
    }

    static int OffOn(const QString& t) { return ListIndex(kOffOn, t.trimmed()); }

    static QString NotANumber() { return Text(MakeBilingual("not a number", "不是数字")); }

    // The letter may be in either case, so "m3" gives index 2. "M0", "M17" and "M" alone give -1.
    static int DtmfEntry(const QString& t) {
        const QString s = t.trimmed();
        if (!s.startsWith(QLatin1Char('M'), Qt::CaseInsensitive))
            return -1;
        bool ok = false;
        const int n = s.mid(1).toInt(&ok);
        return ok && n >= 1 && n <= kDtmfEntries ? n - 1 : -1;
    }

    // Only the form is checked here, 0-999. Whether the number names an entry in use is judged
    // later by judgeEntry, and only when the number changes.
    static int EntryNumber(const QString& t) {
        bool ok = false;
        const int n = t.trimmed().toInt(&ok);
        return ok && n >= 0 && n < 1000 ? n : -1;
    }

    // ------------------------------------------------ one column, one field

    // The reason is built only for a refusal: most rows have none.
    template <typename Parse, typename Reason>
    void ReadList(int column, Integer ChannelRecord::*field, Parse parse, Reason reason) {
        // A Held or Stored field is copied without a range check. An out-of-range value is caught
        // by judgeRange only when the column changed, so a channel that already holds one passes
        // through unchanged.
        const Source s = SourceOf(column);
        if (s != Source::Typed) {
            r_.*field = From(s).*field;
            return;
        }
        const int value = parse(cells_[column]);
        if (value < 0) {
            Problem(column, reason());
            return;
        }
        r_.*field = Integer(value);
    }

    // ------------------------------------------------ name

    void ReadName() {
        // A Held name keeps the channel's stored bytes exactly. A Stored name is judged again,
        // from the stored record's text.
        const Source s = SourceOf(Name);
        if (s == Source::Held) {
            r_.Name = held_.Name;
            return;
        }
        // The stored name as it is: a NUL or trailing blanks it holds belong to the judgement.
        const QString text = s == Source::Stored ? stored_.Name : cells_[Name];
        // A refused character stops the name. Capitals and cutting go through with a warning that
        // shows the resulting name.
        const ChannelRules::RadioName name = ChannelRules::MakeRadioName(text);
        if (!name.Refused.isEmpty()) {
            Problem(Name, Text(MakeBilingual("a name holds only the characters %1 (not %2)",
                                             "名称只能包含字符 %1（不能有 %2）"))
                              .arg(ChannelRules::NameCharacters(), name.Refused));
            return;
        }
        if (name.Capitalised)
            Warning(Name, Text(MakeBilingual("small letters become capitals", "小写字母改为大写")));
        if (name.Cut)
            Warning(Name, Text(MakeBilingual("cut to the radio's %1 characters: \"%2\"",
                                             "截为对讲机的 %1 个字符：\"%2\""))
                              .arg(ChannelRules::kNameLength)
                              .arg(name.Name));
        // The judged name is stored at the radio's fixed length kNameLength.
        r_.Name = FixedText(name.Name, ChannelRules::kNameLength);
    }

    // ------------------------------------------------ frequencies

    // A frequency cell in MHz as the stored digits, or a problem.
    std::optional<QString> TypedMHz(int column) {
        // The checks run in order: a number, then a multiple of 10 Hz, then below 10000 MHz.
        // 145.123456 is refused as finer than 10 Hz. The band itself is judged later in
        // JudgeFrequencies, against the whole record.
        const auto v = Number(cells_[column]);
        if (!v) {
            Problem(column, cells_[column].trimmed().isEmpty()
                                ? Text(MakeBilingual("a frequency is needed", "需要频率"))
                                : Text(MakeBilingual("not a frequency in MHz", "不是以 MHz 为单位的频率")));
            return std::nullopt;
        }
        if (!Whole(*v * 100000.0)) {
            Problem(column, Text(MakeBilingual("finer than the radio's 10 Hz", "比对讲机的 10 Hz 更精细")));
            return std::nullopt;
        }
        if (*v >= 10000.0) {
            Problem(
                column,
                Text(MakeBilingual("outside the band's limits (%1)", "超出频段范围（%1）")).arg(RxLimits()));
            return std::nullopt;
        }
        return StoredMHz(*v);
    }

    void ReadFrequencies() {
        const Source rxSource = SourceOf(Frequency);
        const Source duplexSource = SourceOf(Duplex);
        // The offset cell means the TX frequency under "split": read again when the duplex changes.
        const Source offsetSource = duplexSource == Source::Typed ? Source::Typed : SourceOf(Offset);

        if (rxSource == Source::Typed) {
            // When the typed value fails, RxFreq keeps the base record's value, but the recorded
            // problem already refuses the row.
            if (auto stored = TypedMHz(Frequency))
                r_.RxFreq = *stored;
        } else {
            r_.RxFreq = From(rxSource).RxFreq;
        }

        if (duplexSource == Source::Typed) {
            const QString d = cells_[Duplex].trimmed();
            // "off" inhibits transmit and keeps the direction of the stored record, which is the
            // held one when the row has none. "OFF" works as well.
            if (d.compare(kDuplexOff, Qt::CaseInsensitive) == 0) {
                r_.TxInhibit = 1;
                r_.Direction = stored_.Direction;
            } else if (const int direction = ListIndex(kDuplexTexts, d); direction >= 0) {
                r_.TxInhibit = 0;
                r_.Direction = Integer(direction);
            } else {
                // The choices listed are the non-blank directions plus "off"; the blank choice is
                // written as the word "blank".
                QStringList shown = kDuplexTexts.mid(1);
                shown << kDuplexOff;
                Problem(Duplex, Text(MakeBilingual("not a duplex the radio has (blank, %1)",
                                                   "不是对讲机的双工方式（空白、%1）"))
                                    .arg(Quoted(shown)));
            }
        } else {
            // Direction and TxInhibit are taken together from one record, so "off" and its hidden
            // direction stay paired.
            r_.Direction = From(duplexSource).Direction;
            r_.TxInhibit = From(duplexSource).TxInhibit;
        }

        if (offsetSource == Source::Typed) {
            // Under "off" the offset keeps the direction it had; an empty offset is none.
            if (cells_[Offset].trimmed().isEmpty() && r_.Direction != ChannelRules::kDirectionSplit)
                r_.OffsetFreq = StoredMHz(0);
            else if (auto stored = TypedMHz(Offset))
                r_.OffsetFreq = *stored;
        } else {
            r_.OffsetFreq = From(offsetSource).OffsetFreq;
        }
        // Also true for a new channel, so its frequencies are always judged, even when every cell
        // was left blank.
        frequenciesChanged_ = !exists_ || rxSource != Source::Held || duplexSource != Source::Held ||
                              offsetSource != Source::Held;
    }

    void JudgeFrequencies() {
        // Stops at the first fault: a reported RX problem keeps the offset, which depends on RX,
        // from being judged as well.
        if (!StoredIsNumber(r_.RxFreq)) {
            Problem(Frequency, Text(MakeBilingual("a frequency is needed", "需要频率")));
            return;
        }
        const double rx = StoredValue(r_.RxFreq);
        if (!ModShowFreFun::IsRxFreqInBand(rx)) {
            Problem(
                Frequency,
                Text(MakeBilingual("outside the band's limits (%1)", "超出频段范围（%1）")).arg(RxLimits()));
            return;
        }
        // TxInhibit must be 0 or 1, and Direction must lie between simplex and split. A stored
        // record read as Stored can hold other values.
        if (r_.Direction < 0 || r_.Direction > ChannelRules::kDirectionSplit || r_.TxInhibit < 0 ||
            r_.TxInhibit > 1) {
            Problem(Duplex, Text(MakeBilingual("not a duplex the radio has", "不是对讲机的双工方式")));
            return;
        }
        if (!StoredIsNumber(r_.OffsetFreq)) {
            Problem(Offset, Text(MakeBilingual("not a frequency in MHz", "不是以 MHz 为单位的频率")));
            return;
        }
        const double offset = StoredValue(r_.OffsetFreq);
        // Under split, the offset holds the TX frequency itself, judged against the RX band and
        // not against the largest offset.
        if (r_.Direction == ChannelRules::kDirectionSplit) {
            if (!ModShowFreFun::IsRxFreqInBand(offset))
                Problem(Offset, Text(MakeBilingual("the TX frequency is outside the band's limits (%1)",
                                                   "发射频率超出频段范围（%1）"))
                                    .arg(RxLimits()));
            return;
        }
        // Checked for every non-split direction, simplex included, since the offset is stored even
        // where it is not used.
        if (offset > ChannelRules::kMaxOffsetMHz) {
            Problem(Offset, Text(MakeBilingual("more than the radio's largest offset (%1 MHz)",
                                               "超过对讲机的最大频差（%1 MHz）"))
                                .arg(ModShowFreFun::FormatFixed(ChannelRules::kMaxOffsetMHz, 1, 5)));
            return;
        }
        // For example, RX 145.000 with offset 0.600 and direction 2 gives a TX of 144.400, checked
        // with IsTxFreqInBand. Simplex has no TX derived here to judge.
        if (r_.Direction == 1 || r_.Direction == 2) {
            const double tx = r_.Direction == 1 ? rx + offset : rx - offset;
            if (!ModShowFreFun::IsTxFreqInBand(tx, rx))
                Problem(Offset,
                        Text(MakeBilingual("the TX frequency %1 MHz is outside the band's limits (%2)",
                                           "发射频率 %1 MHz 超出频段范围（%2）"))
                            .arg(ModShowFreFun::FormatFixed(tx, 1, 5), TxLimits()));
        }
    }

    // ------------------------------------------------ tones

    // A tone cell in Hz: its list index, or 51 with the tone for the custom tone; nothing (and
    // a problem) for a text that is no tone.
    struct ToneChoice {
        // The tone table's index, or kCustomCtcssIndex for a tone taken from Custom.
        Integer Index = 0;
        Integer Custom = 0; // tenths of Hz, when Index is the custom one
    };

    // A cell that shows exactly the channel's own tone text, untrimmed, keeps the index it had.
    // Other text must be a number of Hz with at most one decimal. It is formatted and looked up in
    // the tone table, and if it is absent it becomes the custom index with the tone in tenths:
    // "123.45" is refused, and a "100" missing from the table gives custom 1000.
    std::optional<ToneChoice> TypedTone(int column, Integer keptIndex, Integer keptCustom) {
        const QString text = cells_[column];
        // The tone the channel's own index shows is kept as that index (the custom tone too).
        if (keptIndex >= 0 && keptIndex <= ModShowFreFun::kCustomCtcssIndex &&
            text == CtcssText(keptIndex, keptCustom))
            return ToneChoice{keptIndex, keptCustom};
        const auto v = Number(text);
        if (!v || !Whole(*v * 10.0)) {
            Problem(column, Text(MakeBilingual("not a CTCSS tone in Hz with at most one decimal",
                                               "不是最多一位小数、以 Hz 为单位的亚音频率")));
            return std::nullopt;
        }
        const int listIndex =
            int(ModShowFreFun::CtcssToneTexts().indexOf(ModShowFreFun::FormatFixed(*v, 1, 1)));
        if (listIndex >= 0)
            return ToneChoice{Integer(listIndex), 0};
        return ToneChoice{ModShowFreFun::kCustomCtcssIndex, Integer(std::lround(*v * 10.0))};
    }

    // One to three octal digits, so "23" is code 19 and "8" is refused. polarityLetter picks the
    // transmit (0) or receive (1) letter of DtcsPolarity, and an R adds 512: receive "NR" with
    // "23" gives 531.
    std::optional<Integer> TypedDcs(int column, int polarityLetter) {
        const QString code = cells_[column].trimmed();
        bool ok = code.size() >= 1 && code.size() <= 3;
        for (QChar ch : code)
            ok = ok && ch >= QLatin1Char('0') && ch <= QLatin1Char('7');
        if (!ok) {
            Problem(column, Text(MakeBilingual("not a DCS code (three octal digits, 000-777)",
                                               "不是数字码（三位八进制数，000-777）")));
            return std::nullopt;
        }
        // The polarity cell is read again for each DCS side. A bad cell therefore yields the same
        // problem twice, and Problem keeps only one.
        const QString polarity = cells_[DtcsPolarity].trimmed().toUpper();
        const bool polarityOk =
            polarity.size() == 2 && std::all_of(polarity.begin(), polarity.end(), [](QChar ch) {
                return ch == QLatin1Char('N') || ch == QLatin1Char('R');
            });
        if (!polarityOk) {
            Problem(DtcsPolarity,
                    Text(MakeBilingual("not two letters N (normal) or R (inverted), transmit then receive",
                                       "不是两个字母 N（正常）或 R（反相），先发射后接收")));
            return std::nullopt;
        }
        const int inverted = polarity[polarityLetter] == QLatin1Char('R') ? 512 : 0;
        return Integer(code.toInt(nullptr, 8) + inverted);
    }

    void ReadTones() {
        // The eight tone columns are read as one setting. If any cell in them is typed, every side
        // is taken from the cells; otherwise all seven fields come together from one record.
        const Source s =
            SourceOf({Tone, RToneFreq, CToneFreq, DtcsCode, DtcsPolarity, RxDtcsCode, CrossMode, CustomTone});
        tonesChanged_ = !exists_ || s != Source::Held;
        if (s != Source::Typed) {
            const ChannelRecord& from = From(s);
            r_.EncodeType = from.EncodeType;
            r_.DecodeType = from.DecodeType;
            r_.EncodeCtcss = from.EncodeCtcss;
            r_.DecodeCtcss = from.DecodeCtcss;
            r_.EncodeDcs = from.EncodeDcs;
            r_.DecodeDcs = from.DecodeDcs;
            r_.CustomCtcss = from.CustomCtcss;
            return;
        }
        // Sides that the new mode does not use keep the stored record's values, which are the held
        // ones when the row has none.
        const ChannelRecord& base = stored_;
        const int mode = ListIndex(kToneModes, cells_[Tone].trimmed());
        if (mode < 0) {
            Problem(Tone, Text(MakeBilingual("not a tone mode the radio has (blank, %1)",
                                             "不是对讲机的亚音方式（空白、%1）"))
                              .arg(Quoted(kToneModes.mid(1))));
            return;
        }
        Integer encodeType = kNoTone;
        Integer decodeType = kNoTone;
        int encodeColumn = RToneFreq; // where each side's tone or code comes from
        int decodeColumn = CToneFreq;
        // Mode 0 leaves both types none. Modes 1 and 2 read CTCSS from rToneFreq and cToneFreq,
        // and TSQL takes both sides from cToneFreq. Mode 3 reads DCS, and mode 4 takes the types
        // from the cross mode's pair.
        switch (mode) {
        case 1:
            encodeType = kCtcss;
            break;
        case 2:
            encodeType = decodeType = kCtcss;
            encodeColumn = CToneFreq;
            break;
        case 3:
            encodeType = decodeType = kDcs;
            break;
        case 4: {
            const int cross = ListIndex(kCrossModes, cells_[CrossMode].trimmed());
            if (cross < 0) {
                Problem(CrossMode, Text(MakeBilingual("not a cross mode the radio has (%1)",
                                                      "不是对讲机的交叉方式（%1）"))
                                       .arg(Quoted(kCrossModes)));
                return;
            }
            std::tie(encodeType, decodeType) = kCrossTypes[cross];
            break;
        }
        default:
            break;
        }
        // DTCS takes its one code from DtcsCode for both sides. A cross mode reads the receive
        // code from RxDtcsCode.
        if (encodeType == kDcs)
            encodeColumn = DtcsCode;
        if (decodeType == kDcs)
            decodeColumn = mode == 3 ? DtcsCode : RxDtcsCode;

        // The one custom tone: typed in its own column, or taken by a tone the list lacks.
        const Source customSource = SourceOf(CustomTone);
        std::optional<Integer> custom;
        // A typed CustomTone must be a number in tenths within kCustomToneLowHz-kCustomToneHighHz,
        // and it then claims the custom tone before either side is read.
        if (customSource == Source::Typed) {
            const auto v = Number(cells_[CustomTone]);
            if (!v || !Whole(*v * 10.0) || *v < ChannelRules::kCustomToneLowHz ||
                *v > ChannelRules::kCustomToneHighHz) {
                Problem(CustomTone, CustomToneReason());
                return;
            }
            custom = Integer(std::lround(*v * 10.0));
        }
        // customTakenBy names the column that fixed the one custom tone, so that a second,
        // different off-table tone can be refused with that column's name.
        Integer customValue = custom ? *custom : From(customSource).CustomCtcss;
        int customTakenBy = custom ? CustomTone : -1;

        // For example: with CustomTone typed as 100.0, an rToneFreq of "99.9" that the table lacks
        // needs custom 999, which differs from 1000, so it is refused naming CustomTone. Without a
        // typed CustomTone, the first off-table tone sets the custom value itself.
        auto takeTone = [&](int column, Integer keptIndex, Integer& index) {
            const auto choice = TypedTone(column, keptIndex, base.CustomCtcss);
            if (!choice)
                return;
            if (choice->Index == ModShowFreFun::kCustomCtcssIndex && choice->Custom != customValue) {
                if (customTakenBy >= 0) {
                    Problem(column,
                            Text(MakeBilingual(
                                     "neither in the radio's tone list nor the channel's one "
                                     "custom tone (%1 Hz, for %2)",
                                     "既不在对讲机的亚音表中，也不是信道唯一的自定义亚音（%1 Hz，用于 %2）"))
                                .arg(ModShowFreFun::FormatFixed(customValue / 10.0, 1, 1),
                                     QLatin1String(kColumnNames[customTakenBy])));
                    return;
                }
                // A custom tone that comes from a tone cell must lie within the same range as a
                // typed CustomTone.
                if (choice->Custom < ChannelRules::kCustomToneLowHz * 10 ||
                    choice->Custom > ChannelRules::kCustomToneHighHz * 10) {
                    Problem(column, CustomToneReason());
                    return;
                }
                customValue = choice->Custom;
            }
            // A side that uses the custom tone claims it even when its value equals the current
            // custom value, so a later, different tone names this column.
            if (choice->Index == ModShowFreFun::kCustomCtcssIndex && customTakenBy < 0)
                customTakenBy = column;
            index = choice->Index;
        };
        auto takeDcs = [&](int column, int polarityLetter, Integer& value) {
            if (const auto code = TypedDcs(column, polarityLetter))
                value = *code;
        };

        r_.EncodeType = encodeType;
        r_.DecodeType = decodeType;
        // Both index pairs start from base, so the side a mode leaves unused keeps its old tone
        // and code.
        r_.EncodeCtcss = base.EncodeCtcss;
        r_.DecodeCtcss = base.DecodeCtcss;
        r_.EncodeDcs = base.EncodeDcs;
        r_.DecodeDcs = base.DecodeDcs;
        // The encode side is read first, so with two different off-table tones the transmit tone
        // takes the custom slot and the receive tone is refused.
        if (encodeType == kCtcss)
            takeTone(encodeColumn, base.EncodeCtcss, r_.EncodeCtcss);
        else if (encodeType == kDcs)
            takeDcs(encodeColumn, 0, r_.EncodeDcs);
        if (decodeType == kCtcss)
            takeTone(decodeColumn, base.DecodeCtcss, r_.DecodeCtcss);
        else if (decodeType == kDcs)
            takeDcs(decodeColumn, 1, r_.DecodeDcs);
        r_.CustomCtcss = customValue;
    }

    static QString CustomToneReason() {
        return Text(MakeBilingual("the custom tone holds %1-%2 Hz in tenths",
                                  "自定义亚音为 %1-%2 Hz，精确到 0.1"))
            .arg(ModShowFreFun::FormatFixed(ChannelRules::kCustomToneLowHz, 1, 1),
                 ModShowFreFun::FormatFixed(ChannelRules::kCustomToneHighHz, 1, 1));
    }

    // Judges the record that results, which also catches out-of-range tone fields copied from a
    // stored record.
    void JudgeTones() {
        const ChannelRecord& r = r_;
        if (!ToneTypeValid(r.EncodeType) || !ToneTypeValid(r.DecodeType)) {
            Problem(Tone, Text(MakeBilingual("not a tone setting the radio has", "不是对讲机的亚音设置")));
            return;
        }
        // A CTCSS index may run from 0 up to the custom index. The custom index also needs
        // CustomCtcss within range, and that problem is reported on CustomTone. A DCS side needs a
        // value in 0-1023.
        auto judgeSide = [&](Integer type, Integer ctcss, Integer dcs, int toneColumn, int dcsColumn) {
            if (type == kCtcss) {
                if (ctcss < 0 || ctcss > ModShowFreFun::kCustomCtcssIndex)
                    Problem(toneColumn, Text(MakeBilingual("not a CTCSS tone", "不是亚音频率")));
                else if (ctcss == ModShowFreFun::kCustomCtcssIndex &&
                         (r.CustomCtcss < ChannelRules::kCustomToneLowHz * 10 ||
                          r.CustomCtcss > ChannelRules::kCustomToneHighHz * 10))
                    Problem(CustomTone, CustomToneReason());
            } else if (type == kDcs && !DcsValid(dcs)) {
                Problem(dcsColumn, Text(MakeBilingual("not a DCS code (three octal digits, 000-777)",
                                                      "不是数字码（三位八进制数，000-777）")));
            }
        };
        judgeSide(r.EncodeType, r.EncodeCtcss, r.EncodeDcs, RToneFreq, DtcsCode);
        judgeSide(r.DecodeType, r.DecodeCtcss, r.DecodeDcs, CToneFreq, RxDtcsCode);
    }

    // ------------------------------------------------ bandwidth: Mode and Bandwidth

    void ReadBandwidth() {
        // A Bandwidth cell reading "20" is also tried as "20KHz", so it gives 1, and case does not
        // matter.
        const Source widthSource = SourceOf(Bandwidth);
        const Source modeSource = SourceOf(Mode);
        if (widthSource == Source::Typed) {
            QString t = cells_[Bandwidth].trimmed();
            int width = ListIndex(kBandwidthTexts, t);
            if (width < 0)
                width = ListIndex(kBandwidthTexts, t + QStringLiteral("KHz"));
            if (width < 0) {
                Problem(Bandwidth, ListReason(kBandwidthTexts));
                return;
            }
            r_.Bandwidth = Integer(width);
        } else {
            r_.Bandwidth = From(widthSource).Bandwidth;
        }
        // An untouched Mode never overrides Bandwidth: it is compared only when typed.
        if (modeSource != Source::Typed)
            return;
        const QString mode = cells_[Mode].trimmed();
        const bool narrow = mode.compare(QLatin1String("NFM"), Qt::CaseInsensitive) == 0;
        if (!narrow && mode.compare(QLatin1String("FM"), Qt::CaseInsensitive) != 0) {
            Problem(Mode,
                    Text(MakeBilingual("the radio has the modes \"FM\" (wide) and \"NFM\" (narrow) only",
                                       "对讲机只有 \"FM\"（宽带）和 \"NFM\"（窄带）两种模式")));
            return;
        }
        // Mode and Bandwidth must agree. If both were typed and they differ, Mode is refused.
        // Otherwise Mode wins: a held Bandwidth of 0 with Mode typed "FM" becomes 2, and "NFM"
        // always gives 0.
        const bool fits = narrow ? r_.Bandwidth == 0 : r_.Bandwidth == 1 || r_.Bandwidth == 2;
        if (fits)
            return;
        if (widthSource == Source::Typed) {
            Problem(Mode,
                    Text(MakeBilingual("says otherwise than Bandwidth \"%1\"", "与 Bandwidth \"%1\" 不符"))
                        .arg(cells_[Bandwidth]));
            return;
        }
        r_.Bandwidth = narrow ? 0 : 2;
    }

    // ------------------------------------------------ settings judged together

    bool Changed(int column) const { return !exists_ || SourceOf(column) != Source::Held; }

    // Each value is judged only when the row changes it. A channel kept as it stands therefore
    // passes even with a value the radio lacks, while a change to it is held to the radio's rules.
    void JudgeSettings() {
        // A record that is not programmed, where any other column changed, must gain valid
        // frequencies; so must a new channel, through frequenciesChanged_.
        if (frequenciesChanged_ || (!r_.IsProgrammed() && AnyChange()))
            JudgeFrequencies();
        if (tonesChanged_)
            JudgeTones();
        // A column the row leaves Held is not judged, even when its value is out of range.
        auto judgeRange = [&](int column, Integer value, int size) {
            if (Changed(column) && (value < 0 || value >= size))
                Problem(column, Text(MakeBilingual("not a value the radio has", "不是对讲机的取值")));
        };
        judgeRange(TStep, r_.StepIndex, int(kStepsKHz.size()));
        judgeRange(Skip, r_.ScanAdd, kSkipTexts.size());
        judgeRange(Power, r_.Power, kPowerTexts.size());
        judgeRange(Bandwidth, r_.Bandwidth, kBandwidthTexts.size());
        judgeRange(Talkaround, r_.Talkaround, kOffOn.size());
        judgeRange(Reverse, r_.Reverse, kOffOn.size());
        judgeRange(BusyLock, r_.BusyLock, kBusyLockTexts.size());
        judgeRange(SquelchMode, r_.SquelchMode, kSquelchTexts.size());
        judgeRange(OptSignal, r_.OptSignal, kSignalTexts.size());
        judgeRange(DtmfCode, r_.DtmfIndex, kDtmfEntries);
        judgeRange(DtmfPttId, r_.DtmfPttId, kPttIdTexts.size());
        judgeRange(FiveTonePttId, r_.FiveTonePttId, kPttIdTexts.size());

        const int no = r_.ChannelNo;
        // A scan value is refused only when it actually differs from the held one, so a row for a
        // channel without a scan setting may repeat its value.
        if (Changed(Skip) && r_.ScanAdd != held_.ScanAdd && !ChannelRules::ScanSettable(no))
            Problem(Skip, Text(MakeBilingual("%1 has no scan setting", "%1 没有扫描设置"))
                              .arg(ModShowFreFun::GetChannelLabel(no)));
        // The problem is named on a changed column, preferring Talkaround when both changed.
        if ((Changed(Talkaround) || Changed(Reverse)) && r_.Talkaround == 1 && r_.Reverse == 1)
            Problem(
                Changed(Talkaround) ? Talkaround : Reverse,
                Text(MakeBilingual("talkaround and reverse exclude each other", "对讲与反向不能同时打开")));
        // Judged on the direction that results, so a row changing the duplex to split while
        // turning talkaround on is refused.
        if (Changed(Talkaround) && r_.Talkaround == 1 && !ChannelRules::TalkaroundSettable(no, r_.Direction))
            Problem(Talkaround, Text(MakeBilingual("no talkaround on RT or with a separate TX frequency",
                                                   "RT 信道和单独发射频率的信道没有对讲")));
        if ((Changed(DtmfPttId) || Changed(FiveTonePttId)) && r_.DtmfPttId > 0 && r_.FiveTonePttId > 0)
            Problem(Changed(DtmfPttId) ? DtmfPttId : FiveTonePttId,
                    Text(MakeBilingual("DTMF and 5-tone PTT IDs exclude each other",
                                       "DTMF 与五音 PTT ID 不能同时使用")));
        // An entry number is judged only when it changes: a new channel's 0 names no entry either.
        auto judgeEntry = [&](int column, Integer n, Integer heldNumber, const auto& entries) {
            // An unchanged number passes even when it names no entry in use, as a new channel's
            // default 0 may do.
            if (n == heldNumber)
                return;
            // An entry is in use when its EmptyFlag is 0; the range shown is 0 to the list's last
            // index.
            if (n < 0 || n >= Integer(entries.size()) || entries[n].EmptyFlag != 0)
                Problem(column, Text(MakeBilingual("not an entry in use (0-%1)", "不是已使用的条目（0-%1）"))
                                    .arg(entries.size() - 1));
        };
        // Reads the shared Codeplug settings, so the result depends on the two-tone and five-tone
        // entries loaded at the time of the import.
        judgeEntry(TwoToneNo, r_.TwoToneNo, held_.TwoToneNo, Codeplug::SettingsMain.TwoTone.Entries);
        judgeEntry(FiveToneNo, r_.FiveToneNo, held_.FiveToneNo, Codeplug::SettingsMain.FiveTone.Codes);

        // The squelch list offers only the modes the tone and the signalling allow.
        const bool squelchTouched =
            Changed(SquelchMode) || tonesChanged_ || Changed(Reverse) || Changed(OptSignal);
        // Judged only when something that limits the squelch choice changed. SquelchModesOffered
        // is given whether the tone gives a squelch tone type above 0, and whether an optional
        // signal is set.
        if (squelchTouched && r_.Reverse != 2 && r_.SquelchMode >= 0 &&
            r_.SquelchMode < int(kSquelchTexts.size())) {
            const QList<int> offered =
                ChannelRules::SquelchModesOffered(ChannelRules::SquelchToneType(r_) > 0, r_.OptSignal > 0);
            if (!offered.contains(r_.SquelchMode)) {
                // A mode the row typed is refused. One the row kept, but which a tone or
                // signalling change left off the offered list, is set to "Carrier" with a warning.
                if (Changed(SquelchMode)) {
                    Problem(SquelchMode, Text(MakeBilingual("not offered with this tone and signalling",
                                                            "此亚音和信令下不可选")));
                } else {
                    r_.SquelchMode = 0;
                    Warning(SquelchMode,
                            Text(MakeBilingual("becomes \"%1\": the tone and signalling offer no other",
                                               "改为 \"%1\"：此亚音和信令下没有其他选择"))
                                .arg(kSquelchTexts[0]));
                }
            }
        }
    }

    // Location, Comment and Record are not channel settings, so changing only them counts as no
    // change.
    bool AnyChange() const {
        for (int c = 0; c < ColumnCount; ++c)
            if (c != Location && c != Comment && c != Record && SourceOf(c) != Source::Held)
                return true;
        return false;
    }

    // A changed channel is a programmed one; one the row leaves as it was keeps its flag, and so
    // does a copy of a stored record.
    void SetUsed() {
        // Any typed cell marks the channel used. A new channel with no typed cell takes the stored
        // record's flag, or 1 without a record. An existing channel takes the stored flag when
        // some cell came from the stored record, and keeps its own otherwise.
        bool typed = false;
        bool stored = false;
        for (int c = 0; c < ColumnCount; ++c) {
            if (c == Location || c == Comment || c == Record)
                continue;
            const Source s = SourceOf(c);
            typed = typed || s == Source::Typed;
            stored = stored || s == Source::Stored;
        }
        if (typed)
            r_.Used = 1;
        else if (!exists_)
            r_.Used = hasStored_ ? stored_.Used : Integer(1);
        else
            r_.Used = stored ? stored_.Used : held_.Used;
    }

    // The CSV row number, used only in messages.
    int row_;
    // The row's cells after the constructor filled missing and keeping-blank cells with the held
    // channel's text.
    Cells cells_;
    // What the held channel exports; a cell equal to this is Held.
    Cells heldCells_;
    // What the stored record exports, or heldCells_ again when there is none or it equals the held
    // channel.
    Cells storedCells_;
    std::array<Source, ColumnCount> sources_{};
    // The channel as the table has it, or a default record for a number the table lacks.
    ChannelRecord held_;
    // Whether the table had this channel. When it did not, every column counts as changed and is
    // judged.
    bool exists_;
    // Whether the row's Record cell gave a record; SetUsed needs this because stored_ falls back
    // to held_.
    bool hasStored_;
    // The row's decoded Record, or a copy of held_. New values for an unused tone side, and for a
    // new channel's unshown fields, come from here.
    ChannelRecord stored_;
    // Owned by the caller and cleared before each row. Problem only appends to them.
    QStringList& problems_;
    QStringList& warnings_;
    // The record being built by Read, and returned only when no problem was added.
    ChannelRecord r_;
    // Set by ReadFrequencies and ReadTones, then read by JudgeSettings; Read must therefore run
    // the reads first.
    bool frequenciesChanged_ = false;
    bool tonesChanged_ = false;
};

// The channel number of a Location cell: 1-203, or a special channel's label.
int LocationNumber(const QString& text) {
    // Special slots after the normal channels are matched by label, ignoring case, and then any
    // number from 1 to kChannelSlots is taken. Anything else, "0" among it, gives -1.
    const QString t = text.trimmed();
    for (int n = kNormalChannels + 1; n <= kChannelSlots; ++n)
        if (t.compare(ModShowFreFun::GetChannelLabel(n), Qt::CaseInsensitive) == 0)
            return n;
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok && n >= 1 && n <= kChannelSlots ? n : -1;
}

// A blank cell means no stored record and is not damage. Otherwise the cell needs the prefix,
// exactly one record's worth of bytes, and hex digits that re-encode to the same text ignoring
// case, so any stray character marks it damaged.
std::optional<ChannelRecord> StoredRecord(const QString& cell, bool& damaged) {
    damaged = false;
    const QString t = cell.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const QByteArray bytes = QByteArray::fromHex(t.mid(kRecordPrefix.size()).toLatin1());
    if (!t.startsWith(kRecordPrefix) || bytes.size() != RecordCodec::kChannelRecordSize ||
        bytes.toHex() != t.mid(kRecordPrefix.size()).toLower().toLatin1()) {
        damaged = true;
        return std::nullopt;
    }
    return RecordCodec::decodeChannel(bytes);
}

} // namespace

// Built once on first use and shared; its order is the Column order.
const QStringList& ColumnNames() {
    static const QStringList names = [] {
        QStringList n;
        for (const char* name : kColumnNames)
            n << QLatin1String(name);
        return n;
    }();
    return names;
}

// Writes the first UsedChannelSlots(count) records in ascending ChannelNo, a stable order, with
// the header first. The result is UTF-8 without a byte-order mark. The reserve is an estimate of
// about 600 characters per row.
QByteArray ExportChannels(const ChannelTableArray& table, int count, QChar separator) {
    std::vector<const ChannelRecord*> records;
    for (int i = 0; i < UsedChannelSlots(count); ++i)
        records.push_back(&table[i]);
    std::stable_sort(records.begin(), records.end(), [](const ChannelRecord* a, const ChannelRecord* b) {
        return a->ChannelNo < b->ChannelNo;
    });
    QString out;
    out.reserve(int(records.size() + 1) * 600);
    AppendRow(out, ColumnNames(), separator);
    QStringList fields;
    for (const ChannelRecord* r : records) {
        const Cells cells = ExportCells(*r);
        fields.clear();
        for (const QString& c : cells)
            fields << c;
        AppendRow(out, fields, separator);
    }
    return out.toUtf8();
}

// The message is written only on failure, and only when the pointer is given.
bool ExportChannelsToFile(const QString& path, const ChannelTableArray& table, int count, QString* message) {
    QString reason;
    if (SafeFile::write(path, ExportChannels(table, count), &reason))
        return true;
    if (message)
        *message = ModPreFile::FileWriteErrorMessage(path, reason);
    return false;
}

namespace {

// Lists past these are no channel lists (a few hundred rows of some thirty columns); they are
// refused before they cost time or memory.
constexpr qint64 kLargestFile = 4 * 1024 * 1024;
// Passed to the tokenizer, which reports a fault past these limits; ImportChannels turns that
// fault into a damaged-file message.
constexpr int kMostRows = 10000;
constexpr int kMostColumns = 200;
// Problems and warnings listed; the rest are counted.
constexpr int kMostListed = 100;

// Like NotAListMessage, the fixed line comes first and the tokenizer's reason follows on its own
// line.
QString DamagedMessage(const QString& reason) {
    return Text(MakeBilingual("This CSV file is damaged; nothing was changed.",
                              "此 CSV 文件已损坏；未做任何更改。")) +
           QStringLiteral("\n") + reason;
}

// The limit is shown in whole MiB, which is 4 for the present kLargestFile.
QString TooLargeMessage() {
    return NotAListMessage(Text(MakeBilingual("It is larger than %1 MiB; a channel list is far smaller.",
                                              "它大于 %1 MiB；信道列表要小得多。"))
                               .arg(kLargestFile / (1024 * 1024)));
}

// Lines added to a list while it is short; the others only counted, for "and N more".
class CappedLines {
public:
    // Writes straight into the result's list. After Finish, a list that reached kMostListed ends
    // with one "and N more" line.
    explicit CappedLines(QStringList& lines) : lines_(lines) {}
    void Add(const QString& line) {
        if (lines_.size() < kMostListed)
            lines_ << line;
        else
            ++more_;
    }
    void Finish(const ModMain::Bilingual& andMore) {
        if (more_ > 0)
            lines_ << Text(andMore).arg(more_);
    }

private:
    QStringList& lines_;
    int more_ = 0;
};

// The columns whose cells are numbers: with ";" or tab between cells, a decimal comma is
// read as the point.
bool NumberColumn(int column) {
    // The only columns whose cells are numbers with decimals; a comma in any other column is left
    // as written.
    return column == Frequency || column == Offset || column == RToneFreq || column == CToneFreq ||
           column == TStep || column == CustomTone;
}

// Only a cell with one comma and no point changes, so "145,500" becomes "145.500", while "1,234.5"
// and "1,2,3" stay as written and are then refused as numbers.
QString WithDecimalPoint(const QString& cell) {
    if (cell.count(QLatin1Char(',')) != 1 || cell.contains(QLatin1Char('.')))
        return cell;
    return QString(cell).replace(QLatin1Char(','), QLatin1Char('.'));
}

// The header as it was split, for a message about it.
QString HeaderRead(const QStringList& header, QChar separator) {
    // Shows each header cell quoted, as the tokenizer split it, with the name of the separator
    // that was found.
    QStringList shown;
    for (const QString& cell : header)
        shown << QLatin1Char('"') + cell + QLatin1Char('"');
    return Text(MakeBilingual("The first row read, split at each %1: %2", "读到的第一行（按%1分隔）：%2"))
        .arg(CsvTokenizer::SeparatorName(separator), shown.join(QLatin1Char(' ')));
}

// The same pattern as Problem's, for problems found outside RowReader.
QString RowText() {
    return Text(MakeBilingual("row %1, %2 \"%3\": %4", "第 %1 行，%2 \"%3\"：%4"));
}

} // namespace

// Never changes the table it is given; the result carries a changed copy. A FileError refuses the
// whole file. Row problems refuse their rows, and once any problem is listed the result is reset
// to the input table at the end.
ImportResult ImportChannels(QByteArrayView csv, const ChannelTableArray& table, int count,
                            const ImportOptions& options) {
    ImportResult result;
    // ImportChannelsFromFile reads one byte past the limit, so a file too large arrives here and
    // is refused before decoding.
    if (csv.size() > kLargestFile) {
        result.FileError = TooLargeMessage();
        return result;
    }
    bool gb18030 = false;
    const std::optional<QString> text = DecodeText(csv, gb18030);
    if (!text) {
        result.FileError =
            NotAListMessage(Text(MakeBilingual("It is text in neither UTF-8 nor GB18030; save it as UTF-8.",
                                               "它既不是 UTF-8 也不是 GB18030 文本；请将它另存为 UTF-8。")));
        return result;
    }
    QStringList problems;
    QStringList warnings;
    CappedLines problemLines(result.Problems);
    CappedLines warningLines(result.Warnings);
    // Added before any other line, so the encoding warning heads the list.
    if (gb18030)
        warningLines.Add(Text(MakeBilingual("The file is not UTF-8; it was read as GB18030 (Chinese).",
                                            "文件不是 UTF-8；已按 GB18030（中文）读取。")));

    // With ';' or a tab between cells, a comma cannot separate cells, so NumberColumn cells may
    // use it as the decimal point.
    const QChar separator = CsvTokenizer::FindSeparator(*text);
    const bool decimalComma = separator != QLatin1Char(',');
    CsvTokenizer::Reader reader(*text, separator, kMostRows, kMostColumns);
    QStringList fields;
    // The header is the first row that holds anything.
    while (reader.Next(fields) && RowBlank(fields)) {
    }
    // Checked before emptiness, so a fault in the first rows reports damage and not an empty file.
    if (reader.Fault()) {
        result.FileError = DamagedMessage(CsvTokenizer::FaultText(*reader.Fault()));
        return result;
    }
    if (fields.isEmpty() || RowBlank(fields)) {
        result.FileError = NotAListMessage(Text(MakeBilingual("It is empty.", "文件是空的。")));
        return result;
    }
    const QStringList header = fields;

    std::array<int, ColumnCount> columnAt;
    columnAt.fill(-1);
    QStringList ignored;
    // A row must have a cell for each column up to the header's last name.
    int headerCells = 0;
    for (int i = 0; i < header.size(); ++i) {
        const QString name = header[i].trimmed();
        if (!name.isEmpty())
            headerCells = i + 1;
        int known = -1;
        // Header names match without regard to case. For a repeated name, the first column is
        // taken and the later one only warned about.
        for (int k = 0; k < ColumnCount && known < 0; ++k)
            if (name.compare(QLatin1String(kColumnNames[k]), Qt::CaseInsensitive) == 0)
                known = k;
        if (known < 0) {
            if (!name.isEmpty())
                ignored << name;
        } else if (columnAt[known] < 0) {
            columnAt[known] = i;
        } else {
            warningLines.Add(Text(MakeBilingual("The column \"%1\" appears twice; the first one counts.",
                                                "列 \"%1\" 出现两次；以第一列为准。"))
                                 .arg(QLatin1String(kColumnNames[known])));
        }
    }
    // A header that names none of the columns is refused; the message lists only the common
    // columns, those before Comment.
    if (std::all_of(columnAt.begin(), columnAt.end(), [](int at) { return at < 0; })) {
        result.FileError = NotAListMessage(
            Text(MakeBilingual("Its first row names none of the columns of a channel list (%1).",
                               "它的第一行没有信道列表的任何列名（%1）。"))
                .arg(ColumnNames().mid(0, Comment).join(QStringLiteral(", "))) +
            QStringLiteral("\n") + HeaderRead(header, separator));
        return result;
    }
    // With FromChannel set, rows go to consecutive channels and the Location column is not read,
    // so a list with no Location column can still be imported.
    const bool placed = options.FromChannel > 0;
    if (columnAt[Location] < 0 && !placed) {
        result.FileError = NotAListMessage(Text(MakeBilingual(
            "Its first row names no \"Location\" column, which gives each row's channel number.",
            "它的第一行没有 \"Location\" 列（每行的信道号）。")));
        return result;
    }
    if (!ignored.isEmpty())
        warningLines.Add(Text(MakeBilingual("Columns ignored: %1.", "忽略的列：%1。"))
                             .arg(ignored.join(QStringLiteral(", "))));

    std::array<bool, ColumnCount> present{};
    for (int c = 0; c < ColumnCount; ++c)
        present[c] = columnAt[c] >= 0;
    // Marked absent so that RowReader puts the held channel's number text in the cell, which
    // equals the number placed there.
    if (placed)
        present[Location] = false;

    // The rows, read against the channels as they are.
    std::map<int, ChannelRecord> wanted;
    std::map<int, int> rowOf;
    int nextPlace = options.FromChannel;
    while (reader.Next(fields)) {
        if (RowBlank(fields))
            continue;
        const int rowNumber = reader.Row();
        // A short row is refused, not padded. A missing cell would otherwise stand for a blank
        // value, such as simplex or no tone.
        if (fields.size() < headerCells) {
            problemLines.Add(
                Text(MakeBilingual("row %1 has %2 cells, the header %3: a missing cell is not a "
                                   "blank one (a row needs its separators up to the last column)",
                                   "第 %1 行有 %2 格，标题行有 %3 格：缺少的格不是空白格"
                                   "（每行都要写到最后一列的分隔符）"))
                    .arg(rowNumber)
                    .arg(fields.size())
                    .arg(headerCells));
            continue;
        }
        // Cells past the header are allowed only when they are blank, as trailing separators leave
        // them.
        if (std::any_of(fields.begin() + headerCells, fields.end(),
                        [](const QString& f) { return !f.trimmed().isEmpty(); })) {
            problemLines.Add(
                Text(MakeBilingual("row %1 has %2 cells, the header %3: the cells past the header "
                                   "have no column (a separator inside a cell needs quotes)",
                                   "第 %1 行有 %2 格，标题行有 %3 格：超出标题的格没有列"
                                   "（格内的分隔符要加引号）"))
                    .arg(rowNumber)
                    .arg(fields.size())
                    .arg(headerCells));
            continue;
        }
        // Columns the header lacks stay empty here; RowReader fills them with the held channel's
        // text.
        Cells cells;
        for (int c = 0; c < ColumnCount; ++c)
            if (present[c])
                cells[c] = decimalComma && NumberColumn(c) ? WithDecimalPoint(fields[columnAt[c]])
                                                           : fields[columnAt[c]];
        int no = -1;
        if (placed) {
            // Places run only through the normal channels. With FromChannel 199, rows go to 199
            // and 200, and every later row is refused.
            no = nextPlace <= kNormalChannels ? nextPlace++ : -1;
            cells[Location] = QString::number(no);
            if (no < 0) {
                problemLines.Add(Text(MakeBilingual("row %1: no channel is left after %2 for this row",
                                                    "第 %1 行：%2 之后没有可放这一行的信道"))
                                     .arg(rowNumber)
                                     .arg(kNormalChannels));
                continue;
            }
        } else {
            no = LocationNumber(cells[Location]);
        }
        // A Location of "0" adds a hint, since numbering from 0 suggests the placing option.
        if (no < 0) {
            problemLines.Add(RowText().arg(
                QString::number(rowNumber), QStringLiteral("Location"), cells[Location],
                Text(MakeBilingual("no such channel (1-200, 201 VFO1, 202 VFO2, 203 RT)",
                                   "没有这个信道（1-200、201 VFO1、202 VFO2、203 RT）")) +
                    (cells[Location].trimmed() == QLatin1String("0")
                         ? Text(MakeBilingual("; a list numbered from 0 goes in with the option \"place the "
                                              "rows in order from channel N\" (--from N on the command line)",
                                              "；从 0 编号的列表请用选项“从信道 N 起按顺序放置各行”"
                                              "（命令行 --from N）"))
                         : QString())));
            continue;
        }
        // The first row for a channel stands, and later rows for it are refused with that row's
        // number.
        if (rowOf.count(no)) {
            problemLines.Add(
                RowText().arg(QString::number(rowNumber), QStringLiteral("Location"), cells[Location],
                              Text(MakeBilingual("channel %1 is already in row %2", "信道 %1 已在第 %2 行"))
                                  .arg(ModShowFreFun::GetChannelLabel(no))
                                  .arg(rowOf[no])));
            continue;
        }
        // Recorded before RowReader judges the row, so that Replace does not clear a channel whose
        // row was refused.
        rowOf[no] = rowNumber;
        bool damaged = false;
        std::optional<ChannelRecord> stored;
        // The Record column is read only when the header names it; otherwise the row has no stored
        // record.
        if (present[Record])
            stored = StoredRecord(cells[Record], damaged);
        if (damaged) {
            problemLines.Add(RowText().arg(
                QString::number(rowNumber), QStringLiteral("Record"),
                cells[Record].left(37) + (cells[Record].size() > 40 ? QStringLiteral("...") : QString()),
                Text(MakeBilingual("not a channel record this program wrote (clear the cell to "
                                   "leave it out)",
                                   "不是本程序写出的信道记录（清空此格即可不用它）"))));
            continue;
        }
        // The record takes this row's channel number, so a Record cell copied from another row's
        // channel lands on this one.
        if (stored)
            stored->ChannelNo = Integer(no);
        const int at = ModFreDataFun::FindChannelIndex(table, count, Integer(no));
        // A channel the table lacks is read against a default record and counts as new.
        const ChannelRecord held = at >= 0 ? table[at] : ModFreDataFun::MakeDefaultChannelRecord(Integer(no));
        // Cleared for each row, then copied into the capped lists after the row is read.
        problems.clear();
        warnings.clear();
        RowReader rowReader(rowNumber, cells, present, held, at >= 0, stored, problems, warnings);
        if (auto record = rowReader.Read())
            wanted[no] = *record;
        for (const QString& p : problems)
            problemLines.Add(p);
        for (const QString& w : warnings)
            warningLines.Add(w);
    }
    // A fault after some rows discards everything: the result starts again and carries only the
    // damage message.
    if (reader.Fault()) {
        result = ImportResult();
        result.FileError = DamagedMessage(CsvTokenizer::FaultText(*reader.Fault()));
        return result;
    }

    // The new table: rows over their channels in place, new channels after the others.
    result.Table = table;
    result.Count = Integer(UsedChannelSlots(count));
    // wanted is ordered by channel number, so new channels are appended in ascending order.
    for (const auto& [no, record] : wanted) {
        const int at = ModFreDataFun::FindChannelIndex(result.Table, result.Count, Integer(no));
        if (at >= 0) {
            // A row that matches its channel exactly is counted but not listed among the channels
            // set.
            if (result.Table[at] == record) {
                ++result.UnchangedRows;
            } else {
                result.Table[at] = record;
                result.SetChannels << no;
            }
        } else if (ModFreDataFun::AppendChannel(result.Table, result.Count, record)) {
            result.AddedChannels << no;
        }
    }
    // Replace clears every channel that no row named, whether the row was accepted or refused,
    // except the special channels, which stay with a warning.
    if (options.Mode == ImportMode::Replace) {
        QList<int> kept;
        for (int i = 0; i < UsedChannelSlots(count); ++i) {
            const int no = table[i].ChannelNo;
            if (wanted.count(no) || rowOf.count(no))
                continue;
            if (ChannelRules::IsSpecialChannel(no))
                kept << no;
            else
                result.ClearedChannels << no;
        }
        for (int no : result.ClearedChannels)
            ModFreDataFun::DeleteChannel(result.Table, result.Count, Integer(no));
        std::sort(kept.begin(), kept.end());
        std::sort(result.ClearedChannels.begin(), result.ClearedChannels.end());
        if (!kept.isEmpty())
            warningLines.Add(Text(MakeBilingual("%1 stay as they are: the radio cannot be without them.",
                                                "%1 保持不变：对讲机不能没有它们。"))
                                 .arg(ChannelNumbersText(kept)));
        // Counts only the normal channels left in the result table after clearing.
        const bool normalLeft = std::any_of(
            result.Table.begin(), result.Table.begin() + result.Count,
            [](const ChannelRecord& r) { return r.ChannelNo >= 1 && r.ChannelNo <= kNormalChannels; });
        // Judged on the rows that can be taken: with refused rows the table is not what it would be.
        if (result.Problems.isEmpty() && !result.ClearedChannels.isEmpty() && !normalLeft) {
            // rowOf is ordered by channel number, so the rows are listed in that order along with
            // the channels they hold.
            QStringList rows;
            QList<int> listed;
            for (const auto& [no, row] : rowOf) {
                rows << QString::number(row);
                listed << no;
            }
            problemLines.Add(
                Text(MakeBilingual("Leave at least one normal channel!", "请至少保留一个普通信道！")) +
                Text(MakeBilingual(" (the list's rows %1 hold only %2; Replace would clear channels %3)",
                                   "（列表第 %1 行只有 %2；替换会清除信道 %3）"))
                    .arg(rows.join(QStringLiteral(", ")), ChannelNumbersText(listed),
                         ChannelNumbersText(result.ClearedChannels)));
        }
    }
    // Each capped list ends with its count of the lines left out.
    problemLines.Finish(MakeBilingual("and %1 more problems", "另有 %1 个问题"));
    warningLines.Finish(MakeBilingual("and %1 more warnings", "另有 %1 个警告"));
    // What ImportResult counts as accepted decides this; when it is not, the change lists are
    // emptied and the table and count returned to the input, so nothing can be stored.
    if (!result.Accepted()) {
        result.SetChannels.clear();
        result.AddedChannels.clear();
        result.ClearedChannels.clear();
        result.Table = table;
        result.Count = Integer(count);
    }
    return result;
}

ImportResult ImportChannelsFromFile(const QString& path, const ChannelTableArray& table, int count,
                                    const ImportOptions& options) {
    // A file that cannot be opened or read becomes a FileError that names the path; nothing is
    // imported.
    QFile file(path);
    ImportResult result;
    if (!file.open(QIODevice::ReadOnly)) {
        result.FileError = ModPreFile::FileReadErrorMessage(path, file.errorString());
        return result;
    }
    // Read no more than the largest list and one byte: a larger file is refused unread.
    const QByteArray bytes = file.read(kLargestFile + 1);
    // A read error found after reading is reported the same way as a failed open.
    if (file.error() != QFileDevice::NoError) {
        result.FileError = ModPreFile::FileReadErrorMessage(path, file.errorString());
        return result;
    }
    return ImportChannels(bytes, table, count, options);
}

// Writes the shared Codeplug table and count, then FixChannelSelections. An import that was
// refused, or that changes nothing, leaves Codeplug untouched.
void StoreInCodeplug(const ImportResult& result) {
    if (!result.Accepted() || !result.ChangesSomething())
        return;
    Codeplug::ChannelTable = result.Table;
    Codeplug::ChannelCount = result.Count;
    ModShowFreFun::FixChannelSelections();
}

// Sorts the numbers and joins consecutive normal channels. Channels 1, 2, 3, 5, 7, 8 give a range
// from 1 to 3, then 5, then 7 and 8 apart, each written with GetChannelLabel. A run stops before
// any special channel.
QString ChannelNumbersText(const QList<int>& numbers) {
    QList<int> sorted = numbers;
    std::sort(sorted.begin(), sorted.end());
    QStringList parts;
    for (qsizetype i = 0; i < sorted.size();) {
        qsizetype j = i;
        // Runs of normal channels only: "VFO1-RT" would say nothing.
        while (j + 1 < sorted.size() && sorted[j + 1] == sorted[j] + 1 && sorted[j + 1] <= kNormalChannels)
            ++j;
        const QString first = ModShowFreFun::GetChannelLabel(sorted[i]);
        parts << (j > i + 1    ? first + QLatin1Char('-') + ModShowFreFun::GetChannelLabel(sorted[j])
                  : j == i + 1 ? first + QStringLiteral(", ") + ModShowFreFun::GetChannelLabel(sorted[j])
                               : first);
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}

// One line per non-empty change list, giving its count and channels. When all three are empty, a
// single "Nothing changes" line stands instead. Each warning follows, behind a "Warning:" prefix.
QStringList SummaryLines(const ImportResult& result) {
    QStringList lines;
    auto line = [&](const ModMain::Bilingual& what, const QList<int>& numbers) {
        if (!numbers.isEmpty())
            lines << Text(what).arg(numbers.size()).arg(ChannelNumbersText(numbers));
    };
    line(MakeBilingual("Channels set (%1): %2", "更改的信道（%1）：%2"), result.SetChannels);
    line(MakeBilingual("Channels added (%1): %2", "新增的信道（%1）：%2"), result.AddedChannels);
    line(MakeBilingual("Channels cleared (%1): %2", "清除的信道（%1）：%2"), result.ClearedChannels);
    if (lines.isEmpty())
        lines << Text(MakeBilingual("Nothing changes: the list says what the channels already hold.",
                                    "没有更改：列表与信道现有内容相同。"));
    for (const QString& w : result.Warnings)
        lines << Text(MakeBilingual("Warning: %1", "警告：%1")).arg(w);
    return lines;
}

} // namespace ChannelCsv
