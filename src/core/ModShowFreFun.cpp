/*
 * Converts between the megahertz texts a user types or sees and the fixed-length digit texts a
 * channel or FM record stores, corrects frequencies against the band tables and FM limits held in
 * ModMain, and repairs stored references into the channel table and the 2-tone and 5-tone lists. A
 * stored text goes through FixStrToText, then a numeric check, then FormatFixed, which does all
 * rounding and zero-filling. The band checks share RxSlotOf and TxSlotOf, which assume the low and
 * high arrays of each direction are the same length. A correction that changes a frequency shows
 * the band message before it returns the replacement.
 */
#include "core/ModShowFreFun.h"

#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModPubFun.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <cmath>

namespace ModShowFreFun {
namespace {

// The nine-digit stored form for "no frequency". Read back, it gives an empty text, the same as an
// empty field.
const QString kNoFreq = QStringLiteral("FFFFFFFFF");
// The eight-digit FM counterpart. FMFreqTextToStored also writes it for a text that is no number.
const QString kNoFmFreq = QStringLiteral("FFFFFFFF");

void ShowNotNumeric() {
    MessageBox::show(QStringLiteral("Not IsNumeric"), MessageBox::Buttons::Ok, MessageBox::Icon::None);
}

double Num(const QString& text) {
    return ModPubFun::GetNumValue(text, 0.0);
}

// The first band slot whose receive (or transmit) band holds f, -1 for none.
int RxSlotOf(double f) {
    // Slots are tried in order, so where ranges overlap the lowest slot wins. RxBandHigh must have
    // at least as many entries as RxBandLow.
    for (int slot = 0; slot < int(ModMain::RxBandLow.size()); ++slot)
        if (IsFreqInRange(ModMain::RxBandLow[slot], ModMain::RxBandHigh[slot], f))
            return slot;
    return -1;
}

int TxSlotOf(double f) {
    for (int slot = 0; slot < int(ModMain::TxBandLow.size()); ++slot)
        if (IsFreqInRange(ModMain::TxBandLow[slot], ModMain::TxBandHigh[slot], f))
            return slot;
    return -1;
}

// A typed offset may carry a minus sign; the rest must be a number.
bool ParseSigned(const QString& text, double& value) {
    // Only one leading minus is taken off, after surrounding blanks are trimmed: "-5" gives -5 and
    // " 5 " gives 5.
    QString t = text.trimmed();
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (negative)
        t.remove(0, 1);
    if (!ModPubFun::IsNumeric(t))
        return false;
    value = negative ? -Num(t) : Num(t);
    return true;
}

} // namespace

// ---------------------------------------------------------------- stored texts
QString FixStrToText(const QString& fixed) {
    // Trailing blanks go first, so blanks that come before a NUL survive: "AB " followed by NULs
    // gives "AB ", whereas ShownText gives "AB".
    qsizetype end = fixed.size();
    while (end > 0 && fixed.at(end - 1) == QLatin1Char(' '))
        --end;
    QString text = fixed.left(end);
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

QString ShownText(const QString& fixed) {
    const qsizetype nul = fixed.indexOf(QChar(0));
    qsizetype end = nul < 0 ? fixed.size() : nul;
    while (end > 0 && fixed.at(end - 1) == QLatin1Char(' '))
        --end;
    return fixed.left(end);
}

QString EscapeControls(const QString& text) {
    // C0 and C1 controls and DEL: what a terminal would act on rather than show.
    const auto control = [](QChar c) {
        // Characters from U+00A0 up pass unchanged; only these ranges are escaped.
        return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0);
    };
    // With nothing to escape, the input comes back as it is and no new string is built.
    if (std::none_of(text.begin(), text.end(), control))
        return text;
    QString escaped;
    for (QChar c : text) {
        // Each control becomes exactly two upper-case hex digits: ESC shows as \x1B and NUL as
        // \x00.
        if (control(c))
            escaped += QStringLiteral("\\x") +
                       QString::number(c.unicode(), 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            escaped += c;
    }
    return escaped;
}

QString FormatFixed(double value, int intDigits, int decimals) {
    // Worked: (476.125, 3, 5) gives scale 100000, scaled 47612500 and unit 100000, so the integer
    // part is "476", the fraction "12500" and the text "476.12500". (5, 4, 0) gives "0005".
    const double scale = std::pow(10.0, decimals);
    const long long scaled = std::llround(std::fabs(value) * scale); // halves away from zero, as Format
    const long long unit = std::llround(scale);
    QString text = QString::number(scaled / unit).rightJustified(intDigits, QLatin1Char('0'));
    if (decimals > 0)
        text += QLatin1Char('.') + QString::number(scaled % unit).rightJustified(decimals, QLatin1Char('0'));
    // A value that rounds to zero shows no sign: -0.000001 with five decimals gives "0.00000", not
    // "-0.00000".
    if (value < 0 && scaled != 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

QString FreqTextToStored(const QString& text) {
    QString t = text.trimmed();
    if (t.isEmpty() || !ModPubFun::IsNumeric(t))
        return QString();
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        // Decimals past the fifth are cut off, not rounded, before scaling: "476.1256789" is taken
        // as "476.12567" and gives "047612567".
        t = t.left(dot + 1 + 5);
        return FormatFixed(Num(t) * 100000.0, 9, 0);
    }
    // A whole number of up to three digits is the MHz part: "476" gives "0476" + "00000" =
    // "047600000".
    if (t.size() <= 3)
        return FormatFixed(Num(t), 4, 0) + QStringLiteral("00000");
    // Longer whole numbers keep only their first three digits, so "4761" also gives "047600000".
    return QStringLiteral("0") + t.left(3) + QStringLiteral("00000");
}

bool IsStoredFreqNumeric(const QString& stored) {
    const QString s = FixStrToText(stored);
    if (s.isEmpty() || s == kNoFreq)
        return true;
    // The second test reads the digits as MHz with the point after the fourth: "047612500" becomes
    // "0476.12500".
    return ModPubFun::IsNumeric(s) && ModPubFun::IsNumeric(s.left(4) + QLatin1Char('.') + s.mid(4));
}

QString StoredFreqToText(const QString& stored, NotNumeric notNumeric) {
    const QString s = FixStrToText(stored);
    if (s.isEmpty() || s == kNoFreq)
        return QString();
    if (!IsStoredFreqNumeric(s)) {
        if (notNumeric == NotNumeric::Message)
            ShowNotNumeric();
        return QString();
    }
    // "047612500" gives 476.125, which is shown with at least one integer digit as "476.12500".
    return FormatFixed(Num(s.left(4) + QLatin1Char('.') + s.mid(4)), 1, 5);
}

QString GetTxFreqText(const ChannelRecord& record, NotNumeric notNumeric) {
    const QString rx = StoredFreqToText(record.RxFreq, notNumeric);
    if (rx.isEmpty() || !ModPubFun::IsNumeric(rx))
        return QString();
    // 1 adds the offset and 2 subtracts it. 3 takes the offset field as the transmit frequency
    // itself. Any other value transmits on the receive frequency.
    switch (record.Direction) {
    case 1:
    case 2: {
        const QString offset = StoredFreqToText(record.OffsetFreq, notNumeric);
        // An offset that is missing or no number comes back as its own text, usually "", so the
        // cell shows nothing instead of a sum.
        if (!ModPubFun::IsNumeric(offset))
            return offset;
        // Worked: RX "476.12500", offset "5.00000" and direction 2 give 471.125, shown as
        // "471.12500". Below 100 MHz the three integer digits are zero-filled.
        const double tx = record.Direction == 1 ? Num(rx) + Num(offset) : Num(rx) - Num(offset);
        return FormatFixed(tx, 3, 5);
    }
    case 3:
        return StoredFreqToText(record.OffsetFreq, notNumeric);
    default:
        return rx;
    }
}

QString FMFreqTextToStored(const QString& text) {
    if (text.isEmpty())
        return QString();
    // A text that is no number is stored as the "none" marker, not rejected.
    if (!ModPubFun::IsNumeric(text))
        return kNoFmFreq;
    // MHz times 10000 gives 100 Hz units: "88.5" becomes 885000, zero-filled to "00885000".
    return FormatFixed(Num(text) * 10000.0, 8, 0);
}

bool IsStoredFMFreqNumeric(const QString& stored) {
    const QString s = FixStrToText(stored);
    return s.isEmpty() || s == kNoFmFreq || ModPubFun::IsNumeric(s);
}

QString StoredFMFreqToText(const QString& stored, NotNumeric notNumeric) {
    const QString s = FixStrToText(stored);
    if (s.isEmpty() || s == kNoFmFreq)
        return QString();
    if (!IsStoredFMFreqNumeric(s)) {
        // Blank returns before the message, so grids that redraw often stay quiet. Message shows
        // the message and falls back to the lower FM limit.
        if (notNumeric == NotNumeric::Blank)
            return QString();
        ShowNotNumeric();
        return FormatFixed(ModMain::FmLowLimit, 1, 4);
    }
    // Only an eight-digit text without a point is read with the point after its fourth digit.
    // Anything else is taken as MHz already.
    if (s.contains(QLatin1Char('.')) || s.size() != 8)
        return FormatFixed(Num(s), 1, 2);
    // "00885000" becomes "0088.5000", which is 88.5 and shows as "88.50".
    return FormatFixed(Num(s.left(4) + QLatin1Char('.') + s.right(4)), 1, 2);
}

// ---------------------------------------------------------------- band checks
void ShowBandMessage() {
    MessageBox::show(ModFunLang::GetLangText(2001), MessageBox::Buttons::Ok, MessageBox::Icon::Warning);
}

bool IsFreqInRange(double low, double high, double f) {
    // Both ends are inclusive, so a frequency equal to a band edge is in band.
    return low <= f && f <= high;
}

QString CheckRxFreqText(const QString& text, const QString& previousStored) {
    // The stored frequency is only the fallback: one that is no number gives none, quietly (the
    // box that shows it blank has said so).
    const QString previousText = StoredFreqToText(previousStored, NotNumeric::Blank);
    // Zero stands for "no fallback" in CheckRxFreqInBand and RxFreqOutOfBand.
    const double previous = ModPubFun::IsNumeric(previousText) ? Num(previousText) : 0.0;
    if (ModPubFun::IsNumeric(text))
        return FormatFixed(CheckRxFreqInBand(Num(text), previous), 3, 5);
    return FormatFixed(RxFreqOutOfBand(previous), 3, 5);
}

bool IsRxFreqInBand(double f) {
    return RxSlotOf(f) >= 0;
}

bool IsTxFreqInBand(double tx, double rx) {
    const int slot = RxSlotOf(rx);
    // Only the transmit range of the slot holding rx counts, not any transmit range. An rx that
    // lies outside every band fails.
    return slot >= 0 && IsFreqInRange(ModMain::TxBandLow[slot], ModMain::TxBandHigh[slot], tx);
}

double CheckRxFreqInBand(double f, double fallback) {
    if (IsRxFreqInBand(f))
        return f;
    ShowBandMessage();
    // The stored frequency wins over the nearest edge, so a bad typed value restores the last good
    // one.
    if (fallback != 0)
        return fallback;
    // Without a fallback, the result is the nearest edge of the first two receive slots, so at
    // least two slots must exist. With slot 0 at 400-470 and slot 1 at 136-174, 480 gives 470.
    const double edges[] = {ModMain::RxBandLow[0], ModMain::RxBandHigh[0], ModMain::RxBandLow[1],
                            ModMain::RxBandHigh[1]};
    return NearestValue(edges, f);
}

double RxFreqOutOfBand(double fallback) {
    ShowBandMessage();
    // Without a fallback, the low edge of the first receive slot is used.
    return fallback != 0 ? fallback : ModMain::RxBandLow[0];
}

double CheckTxFreqInBand(double tx, double rx) {
    const int slot = RxSlotOf(rx);
    // An rx in no band leaves nothing to check against, so tx is replaced by rx and no message is
    // shown.
    if (slot < 0)
        return rx;
    if (IsTxFreqInBand(tx, rx))
        return tx;
    ShowBandMessage();
    const double edges[] = {ModMain::TxBandLow[slot], ModMain::TxBandHigh[slot]};
    return NearestValue(edges, tx);
}

double NearestValue(std::span<const double> values, double x) {
    if (values.empty())
        return x;
    double best = values.front();
    // Because the starting distance is 999, a value farther away than that never replaces the
    // first one.
    double bestDistance = 999;
    for (double v : values) {
        const double distance = std::fabs(v - x);
        // The test is strictly less, so among equally near values the first one listed wins.
        if (distance < bestDistance) {
            best = v;
            bestDistance = distance;
        }
    }
    return best;
}

bool IsRxTxSameBand(const QString& rxText, const QString& txText) {
    if (!ModPubFun::IsNumeric(rxText) || !ModPubFun::IsNumeric(txText))
        return false;
    const int rxSlot = RxSlotOf(Num(rxText));
    const int txSlot = TxSlotOf(Num(txText));
    // Each text is matched to the first slot in its own direction's table, and both must land on
    // the same slot number.
    return rxSlot >= 0 && txSlot >= 0 && rxSlot == txSlot;
}

QString CalcOffsetFreqText(const QString& offsetText, const QString& rxText, Integer& direction) {
    // A box left empty or holding no number counts as no offset, so the result can be stored.
    double offset = 0;
    if (!ParseSigned(offsetText, offset))
        offset = 0;
    double result = std::fabs(offset); // the stored offset carries no sign
    if ((direction == 1 || direction == 2) && ModPubFun::IsNumeric(rxText)) {
        const double rx = Num(rxText);
        double tx = direction == 1 ? rx + offset : rx - offset;
        // Rounding through the five-decimal text makes the band check and the difference below use
        // the same value that will be shown.
        tx = Num(FormatFixed(tx, 1, 5));
        tx = CheckTxFreqInBand(tx, rx);
        // The sign of the result sets the direction. With RX 476.125, a typed "-5" and direction
        // 1, tx is 471.125; if that is in band, the direction turns to 2 and the offset becomes
        // "5.00000". An equal tx leaves the direction unchanged.
        if (tx > rx)
            direction = 1;
        else if (tx < rx)
            direction = 2;
        result = std::fabs(tx - rx);
    }
    // Offsets above 90 are capped at "90.00000". For directions other than 1 and 2, the typed
    // magnitude is used as it is.
    return result > 90 ? QStringLiteral("90.00000") : FormatFixed(result, 1, 5);
}

// ---------------------------------------------------------------- broadcast FM
QString CheckFMFreqText(const QString& value) {
    if (ModPubFun::IsNumeric(value))
        return FormatFixed(CheckFMFreqRange(Num(value)), 1, 4);
    return FormatFixed(FMFreqNotNumeric(), 1, 4);
}

double CheckFMFreqRange(double f) {
    // Out-of-range values are clamped to the limit itself, and the limit is not rounded to the
    // 0.05 MHz grid.
    if (f < ModMain::FmLowLimit) {
        ShowBandMessage();
        return ModMain::FmLowLimit;
    }
    if (f > ModMain::FmHighLimit) {
        ShowBandMessage();
        return ModMain::FmHighLimit;
    }
    return RoundFMFreq(f);
}

double RoundFMFreq(double f) {
    // The value is first taken to hundredths, with ties to even under the default rounding mode.
    // The remainder mod 5 then snaps it to a multiple of 0.05 MHz.
    long long n = static_cast<long long>(std::nearbyint(f * 100.0)); // ties to even
    const long long r = n % 5;
    // Worked: 88.57 gives 8857 with remainder 2, so 8855 and 88.55. 88.58 gives remainder 3, so
    // 8860 and 88.6.
    if (r == 1 || r == 2)
        n -= r;
    else if (r == 3 || r == 4)
        n = n - r + 5;
    return double(n) / 100.0;
}

double FMFreqNotNumeric() {
    ShowBandMessage();
    return ModMain::FmLowLimit;
}

// ---------------------------------------------------------------- CTCSS
const QStringList& CtcssToneTexts() {
    // The list is built once, on the first call. Its 51 entries are the indexes 0-50 that
    // kCtcssToneCount names, and index 51 (the custom tone) must be handled before this list is
    // indexed.
    static const QStringList tones =
        QStringLiteral("62.5 67.0 69.3 71.9 74.4 77.0 79.7 82.5 85.4 88.5 91.5 94.8 97.4 100.0 103.5 107.2 "
                       "110.9 114.8 118.8 123.0 127.3 131.8 136.5 141.3 146.2 151.4 156.7 159.8 162.2 165.5 "
                       "167.9 171.3 173.8 177.3 179.9 183.5 186.2 189.9 192.8 196.6 199.5 203.5 206.5 210.7 "
                       "218.1 225.7 229.1 233.6 241.8 250.3 254.1")
            .split(QLatin1Char(' '));
    return tones;
}

// ---------------------------------------------------------------- channel numbers
QStringList TenthItems(int first, int last) {
    QStringList items;
    for (int n = first; n <= last; ++n)
        items << FormatFixed(n / 10.0, 1, 1);
    return items;
}

QStringList NumberItems(int first, int last, int factor) {
    QStringList items;
    for (int i = first; i <= last; ++i)
        items << QString::number(i * factor);
    return items;
}

QStringList ChannelNoListItems() {
    QList<int> numbers;
    const int count = UsedChannelSlots(Codeplug::ChannelCount);
    for (int i = 0; i < count; ++i) {
        const int no = Codeplug::ChannelTable[i].ChannelNo;
        // Only numbers 1..kNormalChannels are listed, and duplicates are kept.
        if (no >= 1 && no <= kNormalChannels)
            numbers.append(no);
    }
    std::stable_sort(numbers.begin(), numbers.end());
    QStringList items;
    for (int no : numbers)
        items.append(QString::number(no));
    if (items.isEmpty())
        items.append(QStringLiteral("1"));
    return items;
}

QString GetChannelLabel(int number) {
    switch (number) {
    case 201:
        return QStringLiteral("VFO1");
    case 202:
        return QStringLiteral("VFO2");
    case 203:
        return QStringLiteral("RT");
    default:
        // Numbers below 201, negative ones included, come back as their decimal text.
        return number < 201 ? QString::number(number) : QString();
    }
}

// ---------------------------------------------------------------- re-validation
Integer FindValidChannelNo(Integer index) {
    // The index is zero-based: channel number N is index N-1.
    Integer last = 0;
    const int count = UsedChannelSlots(Codeplug::ChannelCount);
    for (int i = 0; i < count; ++i) {
        const Integer no = Codeplug::ChannelTable[i].ChannelNo;
        if (no < 1 || no > kNormalChannels)
            continue;
        // The index is kept when some used row carries the number index+1.
        if (no - 1 == index)
            return index;
        // Otherwise the result is the last valid row met in table order, not the highest number.
        // With rows numbered 7 then 3, a missing index gives 2; with no valid row, the result is
        // 0.
        last = Integer(no - 1);
    }
    return last;
}

void FixChannelSelections() {
    OptionsRecord& options = Codeplug::OptionsMain;
    // Both option channel slots hold zero-based indexes into the channel numbering.
    options.OptionChannelNo1 = FindValidChannelNo(options.OptionChannelNo1);
    options.OptionChannelNo2 = FindValidChannelNo(options.OptionChannelNo2);
}

namespace {
// n when entry n is in use, else the first entry in use, else 0. A number outside the
// list is never used as an index.
template <typename Entries, typename InUse>
Integer FindValidEntry(const Entries& entries, Integer n, InUse inUse) {
    // An n out of range fails the bounds test before inUse sees it.
    if (n >= 0 && n < Integer(entries.size()) && inUse(entries[n]))
        return n;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (inUse(entries[i]))
            return Integer(i);
    // When no entry is in use, 0 is returned even though entry 0 is empty.
    return 0;
}
} // namespace

Integer FindValid2ToneNo(Integer n) {
    return FindValidEntry(Codeplug::SettingsMain.TwoTone.Entries, n,
                          [](const TwoToneEncodeEntry& e) { return e.EmptyFlag == 0; });
}

Integer FindValid5ToneNo(Integer n) {
    return FindValidEntry(Codeplug::SettingsMain.FiveTone.Codes, n,
                          [](const FiveToneCodeEntry& e) { return e.EmptyFlag == 0; });
}

void FixChannelToneRefs() {
    const int count = UsedChannelSlots(Codeplug::ChannelCount);
    for (int i = 0; i < count; ++i) {
        ChannelRecord& c = Codeplug::ChannelTable[i];
        // Only signalling type 2 refers to a 2-tone entry and only type 3 to a 5-tone entry. Other
        // channels keep their numbers.
        if (c.OptSignal == 2)
            c.TwoToneNo = FindValid2ToneNo(c.TwoToneNo);
        else if (c.OptSignal == 3)
            c.FiveToneNo = FindValid5ToneNo(c.FiveToneNo);
    }
    // The redraw comes after every row is fixed, so the grid shows the corrected numbers.
    Codeplug::ShowListByData();
}

void Fix5ToneSettingRef() {
    AlertRecord& alert = Codeplug::SettingsMain.Alert;
    // Alarm ID type 2 holds a 5-tone code index, and the fixed index is stored back as a Byte.
    if (alert.AlarmIdType == 2)
        alert.AlarmIdCode = Byte(FindValid5ToneNo(alert.AlarmIdCode));
}

} // namespace ModShowFreFun
