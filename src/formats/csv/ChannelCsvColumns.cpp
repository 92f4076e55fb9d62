/*
 * Turns a ChannelRecord into the text of each CSV column (ExportCells) and helps read those
 * columns back. CanonicalCell maps other spellings of a cell onto the exact text ExportCells
 * writes for the same value, so the two must change together. Number and SpreadsheetNumber parse
 * cells in the forms spreadsheets write, and SpreadsheetMade spots cells a spreadsheet rewrote on
 * its own. LocationNumber and StoredRecord decode the Location and Record columns; RecordText and
 * StoredRecord are each other's inverse.
 */
#include "formats/csv/ChannelCsvColumns.h"

#include "core/ModFunLang.h"
#include "core/ModPubFun.h"
#include "core/ModShowFreFun.h"
#include "core/Mod_Show_Item.h"
#include "core/RecordCodec.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ChannelCsv {

// Columns whose blank cell says nothing (the channel keeps its value): their own values are
// never blank. Everywhere else a blank is a value ("" simplex, no tone, not skipped, no name).
bool BlankKeeps(int column) {
    // Column ids are compared by their order, so every column from Bandwidth up to, but not
    // including, Record counts here.
    return column == Mode || column == TStep || column == Power || column == Comment ||
           (column >= Bandwidth && column < Record);
}

// An index outside the list gives a blank cell, so a stored value the editor's list lacks exports
// as "".
QString ListText(const QStringList& texts, int value) {
    return value >= 0 && value < texts.size() ? texts[value] : QString();
}

// Case-insensitive; the first match wins, and -1 means the text is not in the list.
int ListIndex(const QStringList& texts, const QString& text) {
    for (int i = 0; i < texts.size(); ++i)
        if (texts[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Each text in double quotes, joined by ", ": {Off, On} gives "Off", "On".
QString Quoted(const QStringList& texts) {
    QStringList quoted;
    for (const QString& t : texts)
        quoted << QLatin1Char('"') + t + QLatin1Char('"');
    return quoted.join(QStringLiteral(", "));
}

// A stored value that is not a number gives a blank cell; otherwise one zero is appended to the
// text StoredFreqToText writes.
QString MHz6(const QString& stored) {
    const QString text = ModShowFreFun::StoredFreqToText(stored, ModShowFreFun::NotNumeric::Blank);
    return text.isEmpty() ? text : text + QLatin1Char('0');
}

// A standard index gives that tone's text; the custom index gives the custom value in tenths of Hz
// with one decimal (885 gives "88.5"); anything else is blank.
QString CtcssText(Integer index, Integer custom) {
    if (index >= 0 && index < ModShowFreFun::kCtcssToneCount)
        return ModShowFreFun::CtcssToneTexts().at(index);
    if (index == ModShowFreFun::kCustomCtcssIndex)
        return ModShowFreFun::FormatFixed(custom / 10.0, 1, 1);
    return QString();
}

// A DCS value holds the code in value % 512 and the polarity in value / 512: 530 is code 18 with
// polarity R.
bool DcsValid(Integer value) {
    return value >= 0 && value < 1024;
}

QString DcsText(Integer value) {
    return DcsValid(value) ? Mod_Show_Item::DCSCodeText(value % 512, 3) : QString();
}

QChar PolarityLetter(Integer value) {
    return value / 512 == 0 ? QLatin1Char('N') : QLatin1Char('R');
}

// Relies on kNoTone to kDcs being one contiguous range of tone types.
bool ToneTypeValid(Integer type) {
    return type >= kNoTone && type <= kDcs;
}

// The tone mode and cross mode that show the record's tone types and values.
std::pair<QString, QString> ToneModeTexts(const ChannelRecord& r) {
    const Integer e = r.EncodeType;
    const Integer d = r.DecodeType;
    // Either type out of range gives a blank tone mode, which carries no value.
    if (!ToneTypeValid(e) || !ToneTypeValid(d))
        return {QString(), kCrossModes[0]};
    if (e == kNoTone && d == kNoTone)
        return {kToneModes[0], kCrossModes[0]};
    if (e == kCtcss && d == kNoTone)
        return {kToneModes[1], kCrossModes[0]};
    if (e == kCtcss && d == kCtcss &&
        CtcssText(r.EncodeCtcss, r.CustomCtcss) == CtcssText(r.DecodeCtcss, r.CustomCtcss))
        return {kToneModes[2], kCrossModes[0]};
    // Only the codes must match; differing polarities still give this mode and show up in
    // DtcsPolarity.
    if (e == kDcs && d == kDcs && DcsValid(r.EncodeDcs) && DcsValid(r.DecodeDcs) &&
        r.EncodeDcs % 512 == r.DecodeDcs % 512)
        return {kToneModes[3], kCrossModes[0]};
    // kCrossTypes and kCrossModes are read at the same position, so the two lists must stay
    // aligned.
    for (int i = 0; i < int(kCrossTypes.size()); ++i)
        if (kCrossTypes[i] == std::pair{e, d})
            return {kToneModes[4], kCrossModes[i]};
    return {QString(), kCrossModes[0]};
}

// The prefix followed by the encoded bytes in lowercase hex, which StoredRecord reads back.
QString RecordText(const ChannelRecord& r) {
    return kRecordPrefix + QString::fromLatin1(RecordCodec::encodeChannel(r).toHex());
}

// Every cell depends on the record alone, so exporting the same record twice gives identical text.
Cells ExportCells(const ChannelRecord& r) {
    Cells c;
    c[Location] = QString::number(r.ChannelNo);
    c[Name] = ModShowFreFun::FixStrToText(r.Name);
    // As the channel editor shows it: a record stored unused has no frequency.
    c[Frequency] = r.IsProgrammed() ? MHz6(r.RxFreq) : QString();
    // TxInhibit set overrides whatever Direction holds.
    c[Duplex] = r.TxInhibit == 1 ? kDuplexOff : ListText(kDuplexTexts, r.Direction);
    c[Offset] = MHz6(r.OffsetFreq);
    const auto [toneMode, crossMode] = ToneModeTexts(r);
    c[Tone] = toneMode;
    c[CrossMode] = crossMode;
    c[RToneFreq] = CtcssText(r.EncodeCtcss, r.CustomCtcss);
    c[CToneFreq] = CtcssText(r.DecodeCtcss, r.CustomCtcss);
    c[DtcsCode] = DcsText(r.EncodeDcs);
    c[RxDtcsCode] = DcsText(r.DecodeDcs);
    // Polarity is written only when both codes are valid; otherwise the cell stays blank.
    if (DcsValid(r.EncodeDcs) && DcsValid(r.DecodeDcs))
        c[DtcsPolarity] = QString(PolarityLetter(r.EncodeDcs)) + PolarityLetter(r.DecodeDcs);
    // Bandwidth 0 is NFM, 1 or 2 is FM; any other value gives a blank Mode, which import reads as
    // "keep".
    c[Mode] = r.Bandwidth == 0                       ? QStringLiteral("NFM")
              : r.Bandwidth == 1 || r.Bandwidth == 2 ? QStringLiteral("FM")
                                                     : QString();
    c[TStep] = r.StepIndex >= 0 && r.StepIndex < int(kStepsKHz.size())
                   ? ModShowFreFun::FormatFixed(kStepsKHz[r.StepIndex], 1, 2)
                   : QString();
    c[Skip] = ListText(kSkipTexts, r.ScanAdd);
    c[Power] = ListText(kPowerTexts, r.Power);
    c[Bandwidth] = ListText(kBandwidthTexts, r.Bandwidth);
    c[CustomTone] = ModShowFreFun::FormatFixed(r.CustomCtcss / 10.0, 1, 1);
    c[Talkaround] = ListText(kOffOn, r.Talkaround);
    c[Reverse] = ListText(kOffOn, r.Reverse);
    c[BusyLock] = ListText(kBusyLockTexts, r.BusyLock);
    c[SquelchMode] = ListText(kSquelchTexts, r.SquelchMode);
    c[OptSignal] = ListText(kSignalTexts, r.OptSignal);
    // DtmfIndex counts from 0 while the cell counts from 1: index 0 is written "M1".
    c[DtmfCode] = r.DtmfIndex >= 0 && r.DtmfIndex < kDtmfEntries ? QStringLiteral("M%1").arg(r.DtmfIndex + 1)
                                                                 : QString();
    c[DtmfPttId] = ListText(kPttIdTexts, r.DtmfPttId);
    c[FiveTonePttId] = ListText(kPttIdTexts, r.FiveTonePttId);
    // Written as stored, with no range check.
    c[TwoToneNo] = QString::number(r.TwoToneNo);
    c[FiveToneNo] = QString::number(r.FiveToneNo);
    c[Record] = RecordText(r);
    return c;
}

QString RowText() {
    return ModFunLang::GetLangText(7059);
}

// The part before any "e" must be numeric; the exponent may carry a sign and has one to three
// digits. "4.461E2" gives 446.1; a result that overflows to infinity is refused here.
std::optional<double> Number(const QString& text) {
    const QString t = text.trimmed();
    // Spreadsheets write small and large numbers in E-notation ("1E-05", "4.461E2").
    const qsizetype e = t.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    if (!ModPubFun::IsNumeric(e < 0 ? t : t.left(e)))
        return std::nullopt;
    if (e < 0)
        return ModPubFun::GetNumValue(t, 0);
    QStringView exponent = QStringView(t).mid(e + 1);
    if (exponent.startsWith(QLatin1Char('+')) || exponent.startsWith(QLatin1Char('-')))
        exponent = exponent.mid(1);
    if (exponent.isEmpty() || exponent.size() > 3 ||
        !std::all_of(exponent.begin(), exponent.end(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

std::optional<double> SpreadsheetNumber(const QString& text) {
    // A single comma becomes the decimal point before the minus sign is looked at; the size check
    // keeps a lone "-" from being read as a sign.
    QString t = WithDecimalPoint(text.trimmed());
    // A minus before the number, or after it ("12-" is read as -12).
    const bool negative = t.size() > 1 && (t.startsWith(QLatin1Char('-')) || t.endsWith(QLatin1Char('-')));
    if (negative)
        t = t.startsWith(QLatin1Char('-')) ? t.mid(1) : t.chopped(1);
    const double sign = negative ? -1.0 : 1.0;
    // Past the largest number a double holds ("1E400"), one spreadsheet writes that largest
    // number and another the E-notation: both are taken as infinite.
    constexpr double kLargest = 1.797693134862e308;
    // Values at or above the largest double become infinite, so "1.797693134862E308" and "1E400"
    // compare equal.
    if (const auto v = Number(t))
        return sign * (*v >= kLargest ? HUGE_VAL : *v);
    // Only a positive exponent of three digits reaches this point; strtod must overflow to
    // infinity, and any finite result is refused.
    static const QRegularExpression large(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)[eE]\\+?\\d{3}$"));
    if (!large.match(t).hasMatch())
        return std::nullopt;
    const double v = std::strtod(t.toLatin1().constData(), nullptr);
    return std::isinf(v) ? std::optional<double>(sign * v) : std::nullopt;
}

bool NumberColumn(int column) {
    return column == Frequency || column == Offset || column == RToneFreq || column == CToneFreq ||
           column == TStep || column == CustomTone;
}

// Only a cell with exactly one comma and no point is changed: "446,1" becomes "446.1", while
// "1,234.5" and "1,2,3" stay as they are.
QString WithDecimalPoint(const QString& cell) {
    if (cell.count(QLatin1Char(',')) != 1 || cell.contains(QLatin1Char('.')))
        return cell;
    return QString(cell).replace(QLatin1Char(','), QLatin1Char('.'));
}

// Matches "12/3", "1.2.2024" and "2024-03-12"; the back-reference makes both separators of the
// first form the same.
bool LooksLikeDate(const QString& text) {
    static const QRegularExpression date(
        QStringLiteral("^(\\d{1,4}([/.])\\d{1,2}(\\2\\d{1,4})?|\\d{4}-\\d{1,2}-\\d{1,2})$"));
    return date.match(text.trimmed()).hasMatch();
}

// True when the cell differs from the recorded text only in a way a spreadsheet produces by
// itself. Recorded "446.006250" against cell "446.00625" gives true, and "0446.00625" gives false.
bool SpreadsheetMade(const QString& cell, const QString& recorded) {
    const QString c = cell.trimmed();
    if (c.isEmpty() || c.compare(recorded, Qt::CaseInsensitive) == 0)
        return false;
    // A number written another way; a spreadsheet drops leading zeros, it never adds them.
    const auto was = SpreadsheetNumber(recorded);
    const auto is = SpreadsheetNumber(c);
    if (was && is)
        return !(c.size() > 1 && c[0] == QLatin1Char('0') && c[1].isDigit()) &&
               (*was == *is || std::fabs(*was - *is) <= 1e-9 * std::max(1.0, std::fabs(*was)));
    // A truth value in the spreadsheet's language.
    static const QStringList truths{
        QStringLiteral("TRUE"),   QStringLiteral("FALSE"),  QStringLiteral("WAHR"),
        QStringLiteral("FALSCH"), QStringLiteral("VRAI"),   QStringLiteral("FAUX"),
        QStringLiteral("VERO"),   QStringLiteral("FALSO"),  QStringLiteral("VERDADERO"),
        QStringLiteral("WAAR"),   QStringLiteral("ONWAAR"), QStringLiteral("SANT"),
        QStringLiteral("FALSK"),  QStringLiteral("PRAWDA"), QStringLiteral("FAŁSZ"),
        QStringLiteral("ИСТИНА"), QStringLiteral("ЛОЖЬ")};
    // Only a recorded TRUE or FALSE may come back as a truth word of another language.
    if ((recorded.compare(truths[0], Qt::CaseInsensitive) == 0 ||
         recorded.compare(truths[1], Qt::CaseInsensitive) == 0) &&
        truths.contains(c, Qt::CaseInsensitive))
        return true;
    return LooksLikeDate(c);
}

// Tolerates the rounding left after scaling: 446.00625 * 100000 is not exactly 44600625 as a
// double.
bool Whole(double scaled) {
    return std::fabs(scaled - std::round(scaled)) < 1e-4;
}

// MHz times 100000 with no decimals: 446.00625 gives 44600625.
QString StoredMHz(double mhz) {
    return ModShowFreFun::FormatFixed(mhz * 100000.0, 9, 0);
}

double StoredValue(const QString& stored) {
    return ModPubFun::GetNumValue(ModShowFreFun::StoredFreqToText(stored, ModShowFreFun::NotNumeric::Blank),
                                  0);
}

bool StoredIsNumber(const QString& stored) {
    return ModPubFun::IsNumeric(ModShowFreFun::StoredFreqToText(stored, ModShowFreFun::NotNumeric::Blank));
}

// Text that is not recognised comes back untrimmed and unchanged. polarity is in/out: a DCS code
// with a letter sets its side of it, starting from "NN".
QString CanonicalCell(int column, const QString& text, QString& polarity) {
    const QString t = text.trimmed();
    auto fromList = [&](const QStringList& texts) {
        const int i = ListIndex(texts, t);
        return i >= 0 ? texts[i] : text;
    };
    auto fixed = [&](double scale, int decimals, double below) {
        const auto v = Number(t);
        if (!v || !Whole(*v * scale) || *v < 0 || *v >= below)
            return text;
        return ModShowFreFun::FormatFixed(*v, 1, decimals);
    };
    switch (column) {
    case Frequency:
    case Offset: {
        const auto v = Number(t);
        // Accepted only when whole in units of 10 Hz and within 0 to 10000 MHz; the text is
        // rebuilt through StoredMHz and MHz6, the same way export writes it.
        return v && Whole(*v * 100000.0) && *v >= 0 && *v < 10000.0 ? MHz6(StoredMHz(*v)) : text;
    }
    case RToneFreq:
    case CToneFreq:
    case CustomTone:
        return fixed(10.0, 1, 10000.0);
    case TStep:
        return fixed(100.0, 2, 10000.0);
    case Duplex:
        // kDuplexOff is matched separately because it is not one of kDuplexTexts.
        return t.compare(kDuplexOff, Qt::CaseInsensitive) == 0 ? kDuplexOff : fromList(kDuplexTexts);
    case Tone:
        return fromList(kToneModes);
    case CrossMode:
        return fromList(kCrossModes);
    case Mode:
        return fromList({QStringLiteral("FM"), QStringLiteral("NFM")});
    case Skip:
        return fromList(kSkipTexts);
    case Power:
        return fromList(kPowerTexts);
    case Bandwidth: {
        // Also accepts a text that lacks the list's "KHz" ending.
        const int i =
            std::max(ListIndex(kBandwidthTexts, t), ListIndex(kBandwidthTexts, t + QStringLiteral("KHz")));
        return i >= 0 ? kBandwidthTexts[i] : text;
    }
    case Talkaround:
    case Reverse:
        return fromList(kOffOn);
    case BusyLock:
        return fromList(kBusyLockTexts);
    case SquelchMode:
        return fromList(kSquelchTexts);
    case OptSignal:
        return fromList(kSignalTexts);
    case DtmfPttId:
    case FiveTonePttId:
        return fromList(kPttIdTexts);
    case DtmfCode:
        // Only a lowercase "m" is upper-cased; a cell that already starts with "M" is returned as
        // written.
        return t.size() >= 2 && t.startsWith(QLatin1Char('m')) ? t.toUpper() : text;
    case TwoToneNo:
    case FiveToneNo: {
        bool ok = false;
        const int n = t.toInt(&ok);
        // Leading zeros drop out: "007" becomes "7".
        return ok ? QString::number(n) : text;
    }
    case DtcsPolarity:
        return t.toUpper();
    case DtcsCode:
    case RxDtcsCode: {
        // "D023R" in RxDtcsCode gives "023" and sets the second polarity letter to R; "I" is taken
        // as R, and "23" is padded to "023".
        static const QRegularExpression code(QStringLiteral("^D?([0-7]{1,3})([NRI]?)$"),
                                             QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = code.match(t);
        if (!m.hasMatch())
            return text;
        if (!m.captured(2).isEmpty()) {
            const int side = column == DtcsCode ? 0 : 1;
            if (polarity.size() != 2)
                polarity = QStringLiteral("NN");
            polarity[side] =
                m.captured(2).toUpper() == QLatin1String("N") ? QLatin1Char('N') : QLatin1Char('R');
        }
        return m.captured(1).rightJustified(3, QLatin1Char('0'));
    }
    default:
        return text;
    }
}

// The channel number of a Location cell: 1-203, or a special channel's label.
int LocationNumber(const QString& text) {
    const QString t = text.trimmed();
    // Special labels are tried first; anything that is neither a label nor a number from 1 to
    // kChannelSlots gives -1.
    for (int n = kNormalChannels + 1; n <= kChannelSlots; ++n)
        if (t.compare(ModShowFreFun::GetChannelLabel(n), Qt::CaseInsensitive) == 0)
            return n;
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok && n >= 1 && n <= kChannelSlots ? n : -1;
}

std::optional<ChannelRecord> StoredRecord(const QString& cell, bool& damaged) {
    damaged = false;
    const QString t = cell.trimmed();
    // A blank cell gives no record, and it is not counted as damaged.
    if (t.isEmpty())
        return std::nullopt;
    const QByteArray bytes = QByteArray::fromHex(t.mid(kRecordPrefix.size()).toLatin1());
    // Hex must decode to exactly one record and encode back to the same digits, so odd lengths and
    // stray characters count as damaged; uppercase hex is accepted.
    if (!t.startsWith(kRecordPrefix) || bytes.size() != RecordCodec::kChannelRecordSize ||
        bytes.toHex() != t.mid(kRecordPrefix.size()).toLower().toLatin1()) {
        damaged = true;
        return std::nullopt;
    }
    return RecordCodec::decodeChannel(bytes);
}

} // namespace ChannelCsv
