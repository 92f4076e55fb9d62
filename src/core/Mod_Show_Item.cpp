/*
 * Turns coded channel and setting values into the texts that the grids and editors show.
 * GetChannelCellText passes the record's tone fields by reference to ToneText, so drawing a cell
 * also resets an out-of-range CTCSS index or DCS code to 0 in the record itself. Fixed lists are
 * indexed directly, and any value outside them gives an empty text.
 */
#include "core/Mod_Show_Item.h"

#include "core/ModFunLang.h"
#include "core/ModShowFreFun.h"

namespace Mod_Show_Item {
namespace {

// An index or code out of range is reset to 0 in the record it came from.
QString ToneText(Integer type, Integer& ctcss, Integer& dcs, Integer customCtcss) {
    switch (type) {
    case 1:
        // Index 51 is let through here because it selects the channel's own tone, not an entry of
        // the 51-tone list.
        if (ctcss < 0 || ctcss > ModShowFreFun::kCustomCtcssIndex)
            ctcss = 0;
        if (ctcss == ModShowFreFun::kCustomCtcssIndex)
            return ModShowFreFun::FormatFixed(customCtcss / 10.0, 1, 1);
        return ModShowFreFun::CtcssToneTexts().at(ctcss);
    case 2:
        if (dcs < 0 || dcs >= 1024)
            dcs = 0;
        // The code holds 0-1023. The low nine bits give the three octal digits and the next bit
        // picks N or I, so 19 gives "D023N" and 531 (512 + 19) gives "D023I".
        return QStringLiteral("D") + DCSCodeText(dcs % 512, 3) +
               (dcs / 512 == 0 ? QStringLiteral("N") : QStringLiteral("I"));
    default:
        return ModFunLang::GetLangText(1206);
    }
}

} // namespace

QString GetItemShowText(const QString& kind, int value) {
    if (kind == QLatin1String("Step")) {
        static const char* const steps[] = {"2.5K", "5K",  "6.25K", "10K", "12.5K",
                                            "20K",  "25K", "30K",   "50K"};
        // Indexes 0-8 map to the nine step texts. Anything else, negative values included, gives
        // "".
        return value >= 0 && value < 9 ? QString::fromLatin1(steps[value]) : QString();
    }
    if (kind == QLatin1String("WN")) {
        static const char* const widths[] = {"12.5KHz", "20KHz", "25KHz"};
        return value >= 0 && value < 3 ? QString::fromLatin1(widths[value]) : QString();
    }
    if (kind == QLatin1String("Scan")) {
        switch (value) {
        case 0:
            return ModFunLang::GetLangText(1144);
        case 1:
            return ModFunLang::GetLangText(1145);
        }
        return QString();
    }
    if (kind == QLatin1String("Power")) {
        switch (value) {
        case 0:
            return ModFunLang::GetLangText(1205);
        case 1:
            return ModFunLang::GetLangText(1221);
        case 2:
            return ModFunLang::GetLangText(1204);
        }
        return QString();
    }
    if (kind == QLatin1String("OptSig")) {
        switch (value) {
        case 0:
            return ModFunLang::GetLangText(1206);
        case 1:
            return QStringLiteral("DTMF");
        // Values other than 0, 1 and 3 give an empty text.
        case 3:
            return QStringLiteral("5tone");
        }
        return QString();
    }
    if (kind == QLatin1String("TxForbid")) {
        switch (value) {
        case 0:
            return ModFunLang::GetLangText(1755);
        case 1:
            return ModFunLang::GetLangText(1756);
        }
        return QString();
    }
    return QString();
}

QString GetChannelCellText(const QString& kind, ChannelRecord& record) {
    if (kind == QLatin1String("Encode"))
        return ToneText(record.EncodeType, record.EncodeCtcss, record.EncodeDcs, record.CustomCtcss);
    if (kind == QLatin1String("Decode"))
        return ToneText(record.DecodeType, record.DecodeCtcss, record.DecodeDcs, record.CustomCtcss);
    if (kind == QLatin1String("OptSig")) {
        switch (record.OptSignal) {
        case 1:
            // The DTMF index is zero-based but shown one-based: index 0 gives "DTMF M1".
            return QStringLiteral("DTMF M") + QString::number(record.DtmfIndex + 1);
        case 3:
            // The 5-tone number is shown as stored, with no one added.
            return QStringLiteral("5tone ") + QString::number(record.FiveToneNo);
        default:
            return ModFunLang::GetLangText(1206);
        }
    }
    return QString();
}

QString DCSCodeText(int value, int digits) {
    const QString octal = QString::number(value, 8);
    // When there are too many octal digits, only the rightmost are kept: 600 is octal 1130, so
    // three digits give "130". 19 is octal 23 and gives "023".
    if (octal.size() > digits)
        return octal.right(digits);
    return octal.rightJustified(digits, QLatin1Char('0'));
}

} // namespace Mod_Show_Item
