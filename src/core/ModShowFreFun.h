#pragma once
// Conversions between what the user types or sees (megahertz texts) and what the codeplug
// stores (fixed-length digit texts), band checks, the CTCSS tone list, channel-number lists
// and the re-validation of references into the channel table and the signalling lists.
#include "core/Codeplug.h"

#include <QString>
#include <QStringList>
#include <span>

class QComboBox;

namespace ModShowFreFun {

// ---------------------------------------------------------------- stored texts
// Trailing blanks removed, then cut before the first NUL (blanks before it stay).
QString FixStrToText(const QString& fixed);
// A fixed text as it is judged and compared: up to its first NUL, trailing blanks removed. Two
// stored texts that give the same are the same text to a person ("NEW9" and "NEW9" + NUL, as
// a radio gives a short name back).
QString ShownText(const QString& fixed);
// The text with each control character written as \xNN, for a message, a terminal line or a
// log: a NUL or an escape sequence from a file or a radio is seen, not acted on.
QString EscapeControls(const QString& text);
// MHz text to the nine-digit form in 10 Hz units ("476.125" -> "047612500"); "" for "".
QString FreqTextToStored(const QString& text);
// What a stored frequency that is no number gives besides its text: the "Not IsNumeric"
// message, or nothing (the grids, which redraw often and show such a cell blank; opening the
// file has said so once).
enum class NotNumeric { Message, Blank };
// True for a stored channel frequency that StoredFreqToText can show: none, "FFFFFFFFF" or
// a number.
bool IsStoredFreqNumeric(const QString& stored);
// Nine-digit form to "#0.00000" MHz; "" for none ("FFFFFFFFF").
QString StoredFreqToText(const QString& stored, NotNumeric notNumeric = NotNumeric::Message);
QString GetTxFreqText(const ChannelRecord& record, NotNumeric notNumeric = NotNumeric::Message);
// Broadcast FM: MHz text to eight digits in 100 Hz units and back.
QString FMFreqTextToStored(const QString& text);
bool IsStoredFMFreqNumeric(const QString& stored);
// A text that is no number gives the lower FM limit with the message, "" when Blank.
QString StoredFMFreqToText(const QString& stored, NotNumeric notNumeric = NotNumeric::Message);
// A number as VB's Format with "0" integer digits and a fixed number of decimals, the
// integer part zero-filled to intDigits ("000.00000" is (v, 3, 5), "#0.00000" is (v, 1, 5)).
QString FormatFixed(double value, int intDigits, int decimals);
// The tenths n/10 for n = first..last with one decimal ("0.0", "0.1" ...), as time lists show them.
QStringList TenthItems(int first, int last);
// The decimal texts of first..last, each times the factor ("0", "10", "20" ... with 10).
QStringList NumberItems(int first, int last, int factor = 1);

// ---------------------------------------------------------------- band checks
// Out-of-band corrections show the band message first; it is also the one for a receive
// frequency that is missing or no number.
void ShowBandMessage();
bool IsFreqInRange(double low, double high, double f);
// The judgements behind the corrections, without a message: RX in one of the band's receive
// ranges; TX in the transmit range of the band that holds rx.
bool IsRxFreqInBand(double f);
bool IsTxFreqInBand(double tx, double rx);
QString CheckRxFreqText(const QString& text, const QString& previousStored);
double CheckRxFreqInBand(double f, double fallback);
double RxFreqOutOfBand(double fallback);
double CheckTxFreqInBand(double tx, double rx);
double NearestValue(std::span<const double> values, double x);
bool IsRxTxSameBand(const QString& rxText, const QString& txText);
// The offset for a typed offset and RX text; may turn the direction to "+" or "-".
QString CalcOffsetFreqText(const QString& offsetText, const QString& rxText, Integer& direction);

// ---------------------------------------------------------------- broadcast FM
QString CheckFMFreqText(const QString& value);
double CheckFMFreqRange(double f);
double RoundFMFreq(double f);
double FMFreqNotNumeric();

// ---------------------------------------------------------------- CTCSS
constexpr int kCtcssToneCount = 51;   // channel indexes 0-50
constexpr int kCustomCtcssIndex = 51; // the channel's own tone in CustomCtcss
// "62.5" ... "254.1", the one list of tone texts.
const QStringList& CtcssToneTexts();

// ---------------------------------------------------------------- channel numbers
// The numbers 1-200 of the table, ascending; "1" alone when there is none.
QStringList ChannelNoListItems();
void FillChannelNoCombo(QComboBox* combo, int group = 0);
// "VFO1", "VFO2", "RT" for 201-203, the number below, "" above.
QString GetChannelLabel(int number);

// ---------------------------------------------------------------- re-validation
Integer FindValidChannelNo(Integer index);
void FixChannelSelections();
Integer FindValid2ToneNo(Integer n);
Integer FindValid5ToneNo(Integer n);
// Points every channel's 2-tone / 5-tone number at an entry in use, then redraws.
void FixChannelToneRefs();
void Fix5ToneSettingRef();

} // namespace ModShowFreFun
