/*
 * Converts a channel record to the text cells of one channel-list row, and parses such cells back
 * for import. ExportCells fills each column through small helpers that turn stored numbers into
 * list texts, MHz texts, tone texts and DCS codes. Any value the lists do not hold becomes a blank
 * cell. The tone mode and the cross mode are derived together from both tone types by
 * ToneModeTexts. The Record column carries the whole record as prefixed hex, which StoredRecord
 * turns back into a record, or marks as damaged.
 */
#include "core/ChannelCsvColumns.h"

#include "core/ModPubFun.h"
#include "core/ModShowFreFun.h"
#include "core/Mod_Show_Item.h"
#include "core/RecordCodec.h"

#include <cmath>

namespace ChannelCsv {

using ModMain::MakeBilingual;

// Columns whose blank cell says nothing (the channel keeps its value): their own values are
// never blank. Everywhere else a blank is a value ("" simplex, no tone, not skipped, no name).
bool BlankKeeps(int column) {
    return column == Mode || column == TStep || column == Power || column == Comment ||
           (column >= Bandwidth && column < Record);
}

// An index outside the list, negative included, gives a blank cell rather than an out-of-range
// read, so an odd stored value exports as blank.
QString ListText(const QStringList& texts, int value) {
    return value >= 0 && value < texts.size() ? texts[value] : QString();
}

// Matching ignores case, so "fm" finds "FM". When a text is listed twice the first index wins, and
// -1 means no entry matched.
int ListIndex(const QStringList& texts, const QString& text) {
    for (int i = 0; i < texts.size(); ++i)
        if (texts[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Each text is wrapped in double quotes and the results are joined with ", ": {Off, On} gives
// "Off", "On".
QString Quoted(const QStringList& texts) {
    QStringList quoted;
    for (const QString& t : texts)
        quoted << QLatin1Char('"') + t + QLatin1Char('"');
    return quoted.join(QStringLiteral(", "));
}

// A non-empty shown frequency gets one extra trailing zero. A stored value that is not numeric
// stays blank, with no zero added.
QString MHz6(const QString& stored) {
    const QString text = ModShowFreFun::StoredFreqToText(stored, ModShowFreFun::NotNumeric::Blank);
    return text.isEmpty() ? text : text + QLatin1Char('0');
}

// A standard index gives that tone's text. The custom index shows the custom value, which is
// stored in tenths of a hertz (2511 gives 251.1). Any other index gives a blank.
QString CtcssText(Integer index, Integer custom) {
    if (index >= 0 && index < ModShowFreFun::kCtcssToneCount)
        return ModShowFreFun::CtcssToneTexts().at(index);
    if (index == ModShowFreFun::kCustomCtcssIndex)
        return ModShowFreFun::FormatFixed(custom / 10.0, 1, 1);
    return QString();
}

// The range is 0 to 1023: the value modulo 512 is the code, and a value of 512 or more carries the
// other polarity.
bool DcsValid(Integer value) {
    return value >= 0 && value < 1024;
}

// Only the code part is shown, so 530 and 18 give the same text. The polarity goes to its own
// column.
QString DcsText(Integer value) {
    return DcsValid(value) ? Mod_Show_Item::DCSCodeText(value % 512, 3) : QString();
}

// 0 to 511 gives 'N' and 512 to 1023 gives 'R'. Callers check DcsValid first.
QChar PolarityLetter(Integer value) {
    return value / 512 == 0 ? QLatin1Char('N') : QLatin1Char('R');
}

bool ToneTypeValid(Integer type) {
    return type >= kNoTone && type <= kDcs;
}

// The tone mode and cross mode that show the record's tone types and values.
std::pair<QString, QString> ToneModeTexts(const ChannelRecord& r) {
    const Integer e = r.EncodeType;
    const Integer d = r.DecodeType;
    // An unknown tone type on either side leaves the tone mode blank.
    if (!ToneTypeValid(e) || !ToneTypeValid(d))
        return {QString(), kCrossModes[0]};
    if (e == kNoTone && d == kNoTone)
        return {kToneModes[0], kCrossModes[0]};
    if (e == kCtcss && d == kNoTone)
        return {kToneModes[1], kCrossModes[0]};
    // The two tones are compared by their shown text, so a custom tone and a standard index that
    // print alike count as the same tone.
    if (e == kCtcss && d == kCtcss &&
        CtcssText(r.EncodeCtcss, r.CustomCtcss) == CtcssText(r.DecodeCtcss, r.CustomCtcss))
        return {kToneModes[2], kCrossModes[0]};
    // The codes are compared modulo 512, so differing polarities still count as one code. The
    // DtcsPolarity cell shows the polarities.
    if (e == kDcs && d == kDcs && DcsValid(r.EncodeDcs) && DcsValid(r.DecodeDcs) &&
        r.EncodeDcs % 512 == r.DecodeDcs % 512)
        return {kToneModes[3], kCrossModes[0]};
    // Every other pair of types is looked up in kCrossTypes, and position i picks cross mode i, so
    // the two lists must stay aligned.
    for (int i = 0; i < int(kCrossTypes.size()); ++i)
        if (kCrossTypes[i] == std::pair{e, d})
            return {kToneModes[4], kCrossModes[i]};
    return {QString(), kCrossModes[0]};
}

// toHex gives lowercase digits after the prefix. StoredRecord compares against that same form.
QString RecordText(const ChannelRecord& r) {
    return kRecordPrefix + QString::fromLatin1(RecordCodec::encodeChannel(r).toHex());
}

Cells ExportCells(const ChannelRecord& r) {
    Cells c;
    c[Location] = QString::number(r.ChannelNo);
    c[Name] = ModShowFreFun::FixStrToText(r.Name);
    // As the channel editor shows it: a record stored unused has no frequency.
    c[Frequency] = r.IsProgrammed() ? MHz6(r.RxFreq) : QString();
    // TX inhibit overrides the direction and always exports as duplex off.
    c[Duplex] = r.TxInhibit == 1 ? kDuplexOff : ListText(kDuplexTexts, r.Direction);
    c[Offset] = MHz6(r.OffsetFreq);
    const auto [toneMode, crossMode] = ToneModeTexts(r);
    c[Tone] = toneMode;
    c[CrossMode] = crossMode;
    c[RToneFreq] = CtcssText(r.EncodeCtcss, r.CustomCtcss);
    c[CToneFreq] = CtcssText(r.DecodeCtcss, r.CustomCtcss);
    c[DtcsCode] = DcsText(r.EncodeDcs);
    c[RxDtcsCode] = DcsText(r.DecodeDcs);
    // The polarity is written only when both codes are valid. Otherwise the cell keeps its default
    // empty text.
    if (DcsValid(r.EncodeDcs) && DcsValid(r.DecodeDcs))
        c[DtcsPolarity] = QString(PolarityLetter(r.EncodeDcs)) + PolarityLetter(r.DecodeDcs);
    // Bandwidth 0 is NFM, and 1 and 2 both give FM. Any other value leaves Mode blank.
    c[Mode] = r.Bandwidth == 0                       ? QStringLiteral("NFM")
              : r.Bandwidth == 1 || r.Bandwidth == 2 ? QStringLiteral("FM")
                                                     : QString();
    c[TStep] = r.StepIndex >= 0 && r.StepIndex < int(kStepsKHz.size())
                   ? ModShowFreFun::FormatFixed(kStepsKHz[r.StepIndex], 1, 2)
                   : QString();
    c[Skip] = ListText(kSkipTexts, r.ScanAdd);
    c[Power] = ListText(kPowerTexts, r.Power);
    c[Bandwidth] = ListText(kBandwidthTexts, r.Bandwidth);
    // The custom tone is written even when neither side uses it.
    c[CustomTone] = ModShowFreFun::FormatFixed(r.CustomCtcss / 10.0, 1, 1);
    c[Talkaround] = ListText(kOffOn, r.Talkaround);
    c[Reverse] = ListText(kOffOn, r.Reverse);
    c[BusyLock] = ListText(kBusyLockTexts, r.BusyLock);
    c[SquelchMode] = ListText(kSquelchTexts, r.SquelchMode);
    c[OptSignal] = ListText(kSignalTexts, r.OptSignal);
    // Entries are shown counting from one: index 0 gives "M1".
    c[DtmfCode] = r.DtmfIndex >= 0 && r.DtmfIndex < kDtmfEntries ? QStringLiteral("M%1").arg(r.DtmfIndex + 1)
                                                                 : QString();
    c[DtmfPttId] = ListText(kPttIdTexts, r.DtmfPttId);
    c[FiveTonePttId] = ListText(kPttIdTexts, r.FiveTonePttId);
    // These numbers are written without any range check.
    c[TwoToneNo] = QString::number(r.TwoToneNo);
    c[FiveToneNo] = QString::number(r.FiveToneNo);
    c[Record] = RecordText(r);
    return c;
}

QString Text(const ModMain::Bilingual& text) {
    return ModMain::BilingualText(text);
}

// Both ends are formatted the same way and joined by '-', with " MHz" after them.
QString MHzRange(double low, double high) {
    return ModShowFreFun::FormatFixed(low, 1, 5) + QLatin1Char('-') + ModShowFreFun::FormatFixed(high, 1, 5) +
           QStringLiteral(" MHz");
}

QString RxLimits() {
    return MHzRange(ModMain::RxBandLow[0], ModMain::RxBandHigh[0]);
}

QString TxLimits() {
    return MHzRange(ModMain::TxBandLow[0], ModMain::TxBandHigh[0]);
}

// Text that is not numeric gives nullopt rather than a 0 that could pass as a value.
std::optional<double> Number(const QString& text) {
    if (!ModPubFun::IsNumeric(text))
        return std::nullopt;
    return ModPubFun::GetNumValue(text, 0);
}

// A value within 1e-4 of an integer counts as whole, which absorbs float error after scaling:
// 14652000.00003 passes.
bool Whole(double scaled) {
    return std::fabs(scaled - std::round(scaled)) < 1e-4;
}

// MHz times 100000 gives tens of hertz: 146.52 becomes 14652000, written as the nine-digit stored
// form.
QString StoredMHz(double mhz) {
    return ModShowFreFun::FormatFixed(mhz * 100000.0, 9, 0);
}

// The value is read through the shown text, so it reads the frequency as the editor shows it.
double StoredValue(const QString& stored) {
    return ModPubFun::GetNumValue(ModShowFreFun::StoredFreqToText(stored, ModShowFreFun::NotNumeric::Blank),
                                  0);
}

bool StoredIsNumber(const QString& stored) {
    return ModPubFun::IsNumeric(ModShowFreFun::StoredFreqToText(stored, ModShowFreFun::NotNumeric::Blank));
}

// The channel number of a Location cell: 1-203, or a special channel's label.
int LocationNumber(const QString& text) {
    const QString t = text.trimmed();
    // Special-channel labels are tried before digits, over the slots above kNormalChannels.
    for (int n = kNormalChannels + 1; n <= kChannelSlots; ++n)
        if (t.compare(ModShowFreFun::GetChannelLabel(n), Qt::CaseInsensitive) == 0)
            return n;
    bool ok = false;
    const int n = t.toInt(&ok);
    // A non-number, or a number outside 1 to kChannelSlots, gives -1.
    return ok && n >= 1 && n <= kChannelSlots ? n : -1;
}

// A blank cell means no record, with damaged false. A cell that fails the prefix, length or hex
// checks sets damaged.
std::optional<ChannelRecord> StoredRecord(const QString& cell, bool& damaged) {
    damaged = false;
    const QString t = cell.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // The bytes are decoded before the prefix is checked, but they are used only after every check
    // passes.
    const QByteArray bytes = QByteArray::fromHex(t.mid(kRecordPrefix.size()).toLatin1());
    // fromHex skips characters that are not hex digits. Re-encoding and comparing with the
    // lowercased text catches those, and an odd digit count, while still accepting uppercase hex.
    if (!t.startsWith(kRecordPrefix) || bytes.size() != RecordCodec::kChannelRecordSize ||
        bytes.toHex() != t.mid(kRecordPrefix.size()).toLower().toLatin1()) {
        damaged = true;
        return std::nullopt;
    }
    return RecordCodec::decodeChannel(bytes);
}

} // namespace ChannelCsv
