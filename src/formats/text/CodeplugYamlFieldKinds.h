/*
 * Defines the value kinds that turn a record's stored numbers or texts into the scalars of the
 * codeplug text and back, fixed instances of them, and templates that make a schema's members from
 * a record's fields. Each kind offers show (stored Value to shown text, with quoting and, for a
 * value outside the kind, its raw form plus a reason), read (scalar to Value, returning an empty
 * string on success or a reason) and values (the accepted values, used in those reasons). A Member
 * keeps a pointer to one of the constant kinds below, plus get and set lambdas that move a field
 * of a record in and out of a Value. Rec and List members reach nested records through an inner
 * function. The kinds are inline constants, so every member that points at one shares the same
 * object.
 */
#pragma once
// What the field tables of the codeplug text's blocks share (CodeplugYaml*Fields.cpp in this
// folder include it; nothing else does): the kinds of values, the kinds in use, the builders
// of a schema's members, and the blocks' schemas that the document's schema gathers.
#include "formats/text/CodeplugYamlFields.h"

#include "core/CodeplugText.h"
#include "core/FieldRules.h"
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModShowFreFun.h"
#include "core/Mod_Show_Item.h"

#include <QStringList>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

namespace CodeplugYamlFields {

// ---------------------------------------------------------------- kinds

inline std::optional<double> Number(const QString& scalar) {
    // Whole numbers go through WholeNumber first; anything else is trimmed and parsed as a double,
    // and a non-finite result such as an infinity is refused.
    if (const auto whole = WholeNumber(scalar))
        return double(*whole);
    bool ok = false;
    const double v = scalar.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

// With no decimals the value is rounded to the nearest integer (2.5 gives "3"); otherwise
// fixed-point, so 88.5 with one decimal gives "88.5".
inline QString Decimal(double value, int decimals) {
    return decimals == 0 ? QString::number(std::llround(value)) : QString::number(value, 'f', decimals);
}

// A number a person reads as (stored + add) x factor, between low and high.
class NumberKind : public Kind {
public:
    using Span = std::pair<double, double>;
    // With kCustomTone (factor 0.1, one decimal), stored 885 is shown as (885 + 0) x 0.1 = 88.5,
    // which lies between 50 and 260.
    NumberKind(double low, double high, int add = 0, double factor = 1, int decimals = 0, QString unit = {})
        : spans_{{low, high}}, add_(add), factor_(factor), decimals_(decimals), unit_(std::move(unit)) {}
    // A whole number in one of the spans ("0, 5-75").
    NumberKind(std::initializer_list<Span> spans) : spans_(spans) {}
    // The range check is on the shown value. With kDtmfMemory (add 1), stored 0 shows as 1. A
    // stored value outside every span comes back as its raw number with the range reason.
    Shown show(const Value& v) const override {
        const double shown = double(v.number + add_) * factor_;
        if (!Holds(shown))
            return {QString::number(v.number), false, true, Range()};
        return {Decimal(shown, decimals_)};
    }
    QString read(const QString& scalar, Value& v) const override {
        const auto n = Number(scalar);
        if (!n)
            return ModFunLang::GetLangText(7033);
        // This inverts show. For kDtmfMemory, "16" gives 16 / 1 - 1 = 15. For kCustomTone, "88.5"
        // gives 88.5 / 0.1 = 885.
        const double stored = *n / factor_ - add_;
        // A value the stored units cannot hold is refused before the range test: for kCustomTone,
        // "88.55" would need 885.5.
        if (std::fabs(stored - std::round(stored)) > 1e-6)
            return ModFunLang::GetLangText(7630).arg(values());
        // The spans bound the written number, not the stored one, matching the check in show.
        if (!Holds(*n))
            return Range();
        v.number = std::llround(stored);
        return {};
    }
    // Each span is listed in the kind's decimals, with a single point for equal ends. kDtmfPause
    // gives "0, 5-75"; kCustomTone gives "50.0-260.0 Hz".
    QString values() const override {
        QStringList spans;
        for (const auto& [low, high] : spans_)
            spans << (low == high ? Decimal(low, decimals_)
                                  : Decimal(low, decimals_) + QLatin1Char('-') + Decimal(high, decimals_));
        return spans.join(QStringLiteral(", ")) + (unit_.isEmpty() ? QString() : QLatin1Char(' ') + unit_);
    }

private:
    // The 1e-9 slack lets a product such as stored x 0.1, which floating point can leave a hair
    // past a bound, still count as inside.
    bool Holds(double shown) const {
        return std::any_of(spans_.begin(), spans_.end(), [shown](const Span& s) {
            return shown >= s.first - 1e-9 && shown <= s.second + 1e-9;
        });
    }
    QString Range() const { return ModFunLang::GetLangText(7631).arg(values()); }
    std::vector<Span> spans_;
    int add_ = 0;
    double factor_ = 1;
    int decimals_ = 0;
    QString unit_;
};

// Texts by stored value, from first on.
class ListKind : public Kind {
public:
    // quoted_ runs parallel to items_, one flag per item, and is read by index in show.
    ListKind(QStringList items, int first = 0) : items_(std::move(items)), first_(first) {
        // An item a YAML reader would take for a null or a truth value is written quoted.
        for (const QString& item : items_)
            quoted_.push_back(LooksLikeNonString(item));
    }
    // The stored value counts from first, so for kKeys (first 1) stored 1 is items_[0]. Anything
    // outside gives its raw number with the list of values as the reason.
    Shown show(const Value& v) const override {
        const qint64 i = v.number - first_;
        if (i < 0 || i >= items_.size())
            return {QString::number(v.number), false, true, ModFunLang::GetLangText(7632).arg(values())};
        return {items_[i], quoted_[size_t(i)]};
    }
    // Items are tried in order and the first match wins. A match is either case-insensitive text
    // or, for a numeric scalar, an item whose own number is equal, so "10.0" picks an item "10".
    QString read(const QString& scalar, Value& v) const override {
        const QString s = scalar.trimmed();
        // An item that is a number is matched as a number: a YAML tool writes 10.0 back as 10.
        const std::optional<double> n = Number(s);
        for (int i = 0; i < items_.size(); ++i)
            if (s.compare(items_[i], Qt::CaseInsensitive) == 0 || (n && Number(items_[i]) == n)) {
                // The item's index is shifted back by first, so this inverts show.
                v.number = i + first_;
                return {};
            }
        return ModFunLang::GetLangText(7633).arg(values());
    }
    QString values() const override { return items_.join(QStringLiteral(", ")); }

private:
    QStringList items_;
    int first_;
    std::vector<bool> quoted_;
};

class BoolKind : public Kind {
public:
    // The stored values for false and true are chosen per field. kInUse swaps them, so stored 0
    // reads as true.
    BoolKind(int falseValue = 0, int trueValue = 1) : false_(falseValue), true_(trueValue) {}
    Shown show(const Value& v) const override {
        // Only the two configured values show as words; any other stored number is kept raw with a
        // reason.
        if (v.number == true_ || v.number == false_)
            return {v.number == true_ ? QStringLiteral("true") : QStringLiteral("false")};
        return {QString::number(v.number), false, true, ModFunLang::GetLangText(7634)};
    }
    QString read(const QString& scalar, Value& v) const override {
        // YAML 1.2's truth values in their three spellings.
        const QString s = scalar.trimmed();
        // Accepted spellings are all lower case, all upper case and capitalised ("true", "TRUE",
        // "True"); anything else, "tRUE" included, is refused.
        for (const QString& word : {QStringLiteral("true"), QStringLiteral("false")})
            if (s == word || s == word.toUpper() || s == word.left(1).toUpper() + word.mid(1)) {
                v.number = word == QLatin1String("true") ? true_ : false_;
                return {};
            }
        // A scalar that a YAML reader would take as some other non-string gets its own reason,
        // apart from a plain unknown word.
        if (LooksLikeNonString(s))
            return ModFunLang::GetLangText(3709);
        return ModFunLang::GetLangText(7635);
    }
    QString values() const override { return QStringLiteral("true, false"); }

private:
    int false_, true_;
};

// A fixed-length text, its trailing blanks left out; any Latin-1 character.
class TextKind : public Kind {
public:
    explicit TextKind(int length) : length_(length) {}
    // Trailing blanks of the stored fixed-length text are dropped for display, and the result is
    // always quoted.
    Shown show(const Value& v) const override {
        QString t = v.text;
        while (t.endsWith(QLatin1Char(' ')))
            t.chop(1);
        return {t, true};
    }
    // The length is checked on the scalar as given, untrimmed. Each character must fit in one
    // Latin-1 byte (at most U+00FF), and the first that does not is named in the reason.
    QString read(const QString& scalar, Value& v) const override {
        if (scalar.size() > length_)
            return ModFunLang::GetLangText(7636).arg(length_);
        for (QChar c : scalar)
            if (c.unicode() > 0xFF)
                return ModFunLang::GetLangText(7637).arg(c);
        v.text = FixedText(scalar, length_);
        return {};
    }
    QString values() const override { return ModFunLang::GetLangText(7638).arg(length_); }
    // Reports the stored width: the length given at construction.
    int textLength() const override { return length_; }
    bool fixedText() const override { return true; }

private:
    int length_;
};

// A text an editor's filtered box gives: what a person writes keeps the box's rule (small
// letters are refused where the box makes capitals, so that the text says what the radio gets).
// A held value outside the rule is written as stored, whole, and so kept.
class RuledTextKind : public TextKind {
public:
    RuledTextKind(int length, FieldRules::TextField field) : TextKind(length), field_(field) {}
    // A value that fails the editor's rule is shown whole, without the trailing-blank strip,
    // quoted and with the short reason, so writing the text back stores the same value.
    Shown show(const Value& v) const override {
        if (FieldRules::Holds(field_, v.text))
            return TextKind::show(v);
        // A short comment: it may stand within a list's entry beside those of its other values;
        // the rule is said where a person writes such a value.
        return {v.text, true, true, ModFunLang::GetLangText(7600)};
    }
    // The length and Latin-1 checks of TextKind run first. The rule is then judged on the stored
    // fixed text, and a failure's reason comes from judging the shown form of that text.
    QString read(const QString& scalar, Value& v) const override {
        if (QString reason = TextKind::read(scalar, v); !reason.isEmpty())
            return reason;
        return FieldRules::Holds(field_, v.text)
                   ? QString()
                   : FieldRules::Reason(field_, FieldRules::Judge(field_, ModShowFreFun::ShownText(v.text)));
    }
    // Combines the rule's length with its description, both taken from FieldRules for this field.
    QString values() const override {
        return ModFunLang::GetLangText(7094)
            .arg(FieldRules::Rule(field_).Length)
            .arg(FieldRules::Described(field_));
    }

private:
    FieldRules::TextField field_;
};

// A frequency stored as digits in units of 10^(6 - decimals) MHz.
class FreqKind : public Kind {
public:
    // kFreq(9, 5) holds nine digits with five after the point, so a unit is 10 Hz. kFmFreq(8, 4)
    // holds eight digits with four after the point, so a unit is 100 Hz.
    FreqKind(int digits, int decimals) : digits_(digits), decimals_(decimals) {}
    Shown show(const Value& v) const override {
        const QString& s = v.text;
        // Only text of exactly digits_ decimal digits is shown as a frequency; anything else is
        // shown as stored, quoted, with a reason.
        const bool digitsOnly =
            s.size() == digits_ && std::all_of(s.begin(), s.end(), [](QChar c) { return c.isDigit(); });
        if (!digitsOnly)
            return {s, true, true, ModFunLang::GetLangText(7639)};
        // With kFreq, "014652000" splits into "0146" and "52000". Leading zeros are stripped down
        // to one digit, giving "146.52000".
        QString whole = s.left(digits_ - decimals_);
        while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
            whole.remove(0, 1);
        return {whole + QLatin1Char('.') + s.right(decimals_)};
    }
    QString read(const QString& scalar, Value& v) const override {
        // The value is stored as text: one written with a control character or spaces around
        // it is no frequency a person gave, and trimming it would change what is stored.
        const bool asWritten = scalar == scalar.trimmed() &&
                               std::none_of(scalar.begin(), scalar.end(),
                                            [](QChar c) { return c.category() == QChar::Other_Control; });
        const auto n = asWritten ? Number(scalar) : std::nullopt;
        if (!n || *n < 0)
            return ModFunLang::GetLangText(7037);
        // With kFreq, "146.52" gives 146.52 x 10^5 = 14652000 units.
        const double units = *n * std::pow(10.0, decimals_);
        // More precision than the stored units hold is refused: "146.520005" would be 14652000.5
        // units.
        if (std::fabs(units - std::round(units)) > 1e-4)
            return ModFunLang::GetLangText(7640).arg(decimals_);
        // A value needing more than digits_ digits cannot be stored. With kFreq, 10^9 units (10000
        // MHz) and above are refused.
        if (units >= std::pow(10.0, digits_))
            return ModFunLang::GetLangText(7037);
        // Zero-padded on the left to the fixed width, so 14652000 is stored as "014652000".
        v.text = QString::number(std::llround(units)).rightJustified(digits_, QLatin1Char('0'));
        return {};
    }
    QString values() const override { return ModFunLang::GetLangText(7641).arg(decimals_); }
    int textLength() const override { return digits_; }

private:
    int digits_, decimals_;
};

// A CTCSS tone of the radio's list by its index, or the channel's custom tone.
class CtcssKind : public Kind {
public:
    // Stored values from 0 up index the radio's tone texts. The custom index is the one non-list
    // value accepted; anything else is kept raw with a reason.
    Shown show(const Value& v) const override {
        const QStringList& tones = ModShowFreFun::CtcssToneTexts();
        if (v.number >= 0 && v.number < tones.size())
            return {tones[v.number]};
        if (v.number == ModShowFreFun::kCustomCtcssIndex)
            return {QStringLiteral("custom")};
        return {QString::number(v.number), false, true, ModFunLang::GetLangText(7642)};
    }
    // Matching order is the word "custom", then the exact text of a tone, then its numeric value.
    // "custom" is matched case-sensitively.
    QString read(const QString& scalar, Value& v) const override {
        const QString s = scalar.trimmed();
        if (s == QLatin1String("custom")) {
            v.number = ModShowFreFun::kCustomCtcssIndex;
            return {};
        }
        const QStringList& tones = ModShowFreFun::CtcssToneTexts();
        if (const qsizetype i = tones.indexOf(s); i >= 0) {
            v.number = i;
            return {};
        }
        // "88.50" or "100": the same tone written otherwise.
        static const std::vector<double> hzList = [] {
            std::vector<double> list;
            for (const QString& t : ModShowFreFun::CtcssToneTexts())
                list.push_back(t.toDouble());
            return list;
        }();
        const auto hz = Number(s);
        for (std::size_t i = 0; hz && i < hzList.size(); ++i)
            if (std::fabs(hzList[i] - *hz) < 1e-6) {
                v.number = qint64(i);
                return {};
            }
        // The reason names the first and last tone texts of the list.
        return ModFunLang::GetLangText(7643).arg(tones.first(), tones.last());
    }
    QString values() const override { return QStringLiteral("67.0 ... 254.1 (Hz), custom"); }
};

// A DCS code with its polarity: D023N, D023I.
class DcsKind : public Kind {
public:
    // 0..511 are normal codes and 512..1023 inverted ones; the code itself is number % 512, so 531
    // is code 19 with polarity I.
    Shown show(const Value& v) const override {
        if (v.number < 0 || v.number >= 1024)
            return {QString::number(v.number), false, true, ModFunLang::GetLangText(7644)};
        return {QStringLiteral("D") + Mod_Show_Item::DCSCodeText(int(v.number % 512), 3) +
                (v.number < 512 ? QStringLiteral("N") : QStringLiteral("I"))};
    }
    // The scalar is trimmed and upper-cased, and the leading D is optional. "d023i" becomes
    // "023I", octal 023 = 19, plus 512 for I, giving 531. Digits 8 and 9 fail the shape test.
    QString read(const QString& scalar, Value& v) const override {
        QString s = scalar.trimmed().toUpper();
        if (s.startsWith(QLatin1Char('D')))
            s.remove(0, 1);
        const bool shape =
            s.size() == 4 && (s[3] == QLatin1Char('N') || s[3] == QLatin1Char('I')) &&
            std::all_of(s.begin(), s.begin() + 3, [](QChar c) { return c >= '0' && c <= '7'; });
        if (!shape)
            return ModFunLang::GetLangText(7645);
        v.number = s.left(3).toInt(nullptr, 8) + (s[3] == QLatin1Char('I') ? 512 : 0);
        return {};
    }
    QString values() const override { return QStringLiteral("D000N ... D777I"); }
};

// ---------------------------------------------------------------- kinds in use

inline QStringList OffThen(int last, const QString& unit = {}) {
    // Index 0 is "off" and index i is i plus the unit, so OffThen(30, "min") gives off, 1min …
    // 30min, stored 0..30.
    QStringList items{QStringLiteral("off")};
    for (int i = 1; i <= last; ++i)
        items << QString::number(i) + unit;
    return items;
}

// Whole numbers without a list: the values the editors store, else what the field's width holds.
inline const NumberKind kFlag(0, 1);

inline const NumberKind k0To2(0, 2), k0To3(0, 3), k0To6(0, 6), k0To7(0, 7), k0To12(0, 12), k0To13(0, 13),
    k0To14(0, 14), k0To15(0, 15), k0To20(0, 20), k0To24(0, 24), k0To40(0, 40), k0To99(0, 99), k0To127(0, 127),
    k0To199(0, 199), k0To250(0, 250), k0To255(0, 255), k0To65535(0, 65535);

inline const NumberKind k1To250(1, 250), k1To254(1, 254), k1To255(1, 255), k3To5(3, 5), k5To100(5, 100),
    k5To255(5, 255), k10To15(10, 15);

inline const NumberKind kTonePeriod(3, 10);

// The group digit is stored 10..15, or 255 for the single extra value.
inline const NumberKind kDtmfGroupDigit({{10, 15}, {255, 255}});

inline const NumberKind kDtmfPause({{0, 0}, {5, 75}});

inline const NumberKind kFiveToneValue7({{0, 0}, {5, 255}});

inline const NumberKind kFmNumber({{0, 98}, {100, 100}});

inline const NumberKind kRepeat(0, 10);

inline const BoolKind kBool;

// With false stored as 1 and true as 0, stored 0 shows as true.
inline const BoolKind kInUse(1, 0); // the signalling lists' empty flags: 0 in use

inline const ListKind kStep({QStringLiteral("2.5khz"), QStringLiteral("5khz"), QStringLiteral("6.25khz"),
                             QStringLiteral("10khz"), QStringLiteral("12.5khz"), QStringLiteral("20khz"),
                             QStringLiteral("25khz"), QStringLiteral("30khz"), QStringLiteral("50khz")});

inline const ListKind kBandwidth({QStringLiteral("narrow"), QStringLiteral("medium"),
                                  QStringLiteral("wide")});

inline const ListKind kPower({QStringLiteral("high"), QStringLiteral("middle"), QStringLiteral("low")});

inline const ListKind kDuplex({QStringLiteral("none"), QStringLiteral("plus"), QStringLiteral("minus"),
                               QStringLiteral("split")});

inline const ListKind kToneType({QStringLiteral("none"), QStringLiteral("ctcss"), QStringLiteral("dcs")});

inline const ListKind kBusyLock({QStringLiteral("off"), QStringLiteral("repeater"), QStringLiteral("busy")});

inline const ListKind kPttId({QStringLiteral("off"), QStringLiteral("bot"), QStringLiteral("eot"),
                              QStringLiteral("both")});

inline const ListKind kSquelch({QStringLiteral("carrier"), QStringLiteral("tone"), QStringLiteral("signal"),
                                QStringLiteral("tone_and_signal"), QStringLiteral("tone_or_signal")});

inline const ListKind kSignal({QStringLiteral("none"), QStringLiteral("dtmf"), QStringLiteral("2tone"),
                               QStringLiteral("5tone")});

// Stored 0..15, shown and written as 1..16 because of the add of 1.
inline const NumberKind kDtmfMemory(1, 16, 1);

inline const NumberKind kEntry(0, 999);

// Tenths of a hertz: stored 500..2600 is shown as 50.0..260.0 Hz.
inline const NumberKind kCustomTone(50.0, 260.0, 0, 0.1, 1, QStringLiteral("Hz"));

inline const NumberKind kChannelNumber(1, kChannelSlots);

// Stored 0 up to kNormalChannels - 1, written one higher.
inline const NumberKind kChannelMinusOne(1, kNormalChannels, 1);

inline const CtcssKind kCtcss;

inline const DcsKind kDcs;

inline const FreqKind kFreq(9, 5);

inline const FreqKind kFmFreq(8, 4);

inline const TextKind kText4(4), kText5(5), kText6(6), kText7(7), kText8(8), kText12(12), kText14(14),
    kText24(24), kText40(40);

// The texts the editors filter, by the editors' rules.
inline const RuledTextKind kPowerOnText(8, FieldRules::TextField::PowerOnText),
    kPowerOnPassword(6, FieldRules::TextField::PowerOnPassword),
    kContactCallId(5, FieldRules::TextField::ContactCallId),
    kContactName(7, FieldRules::TextField::ContactName), kDtmfOwnId(5, FieldRules::TextField::DtmfOwnId),
    kTwoToneName(7, FieldRules::TextField::TwoToneName),
    kFiveToneName(7, FieldRules::TextField::FiveToneName),
    kFiveToneSpecialName(7, FieldRules::TextField::FiveToneSpecialName);

inline const ListKind kLock({QStringLiteral("unlocked"), QStringLiteral("locked")});

inline const ListKind kDisplayMode({QStringLiteral("frequency"), QStringLiteral("channel_number"),
                                    QStringLiteral("channel_name")});

inline const ListKind kVfoMemory({QStringLiteral("vfo"), QStringLiteral("memory")});

inline const NumberKind kBacklight(1, 3);

inline const ListKind kScreen({QStringLiteral("normal"), QStringLiteral("upside_down")});

inline const ListKind kOffTo31(OffThen(31));

inline const ListKind kOffTo5(OffThen(5));

inline const ListKind kOffTo9(OffThen(9));

inline const NumberKind kVolume(1, 36);

inline const ListKind kSpeaker({QStringLiteral("internal"), QStringLiteral("external"),
                                QStringLiteral("internal_and_external")});

inline const ListKind kTailFreq({QStringLiteral("off"), QStringLiteral("55hz"), QStringLiteral("62hz")});

inline const ListKind kTailMode({QStringLiteral("off"), QStringLiteral("120deg"), QStringLiteral("180deg"),
                                 QStringLiteral("240deg"), QStringLiteral("tail_tone")});

inline const ListKind kPowerOff({QStringLiteral("off"), QStringLiteral("30min"), QStringLiteral("60min"),
                                 QStringLiteral("120min")});

inline const ListKind kScanMethod({QStringLiteral("time_operated"), QStringLiteral("carrier_operated"),
                                   QStringLiteral("search")});

inline const ListKind kResume({QStringLiteral("5s"), QStringLiteral("10s"), QStringLiteral("15s")});

inline const ListKind kMainSub({QStringLiteral("main_up_sub_down"), QStringLiteral("main_down_sub_up")});

inline const ListKind kChannelAB({QStringLiteral("channel_a"), QStringLiteral("channel_b")});

inline const ListKind kTimeOut(OffThen(30, QStringLiteral("min")));

inline const ListKind kPilot({QStringLiteral("1750hz"), QStringLiteral("2100hz"), QStringLiteral("1000hz"),
                              QStringLiteral("1450hz")});

inline const ListKind kSqlKey({QStringLiteral("monitor"), QStringLiteral("squelch_off")});

inline const ListKind kKnob({QStringLiteral("volume"), QStringLiteral("channel")});

// Built once from CodeplugText::KeyName for codes 1..17, with first 1, so each stored key code
// maps to the item of its name.
inline const ListKind kKeys(
    [] {
        QStringList names;
        for (int code = 1; code <= 17; ++code)
            names << CodeplugText::KeyName(code);
        return names;
    }(),
    1);

inline const ListKind kDigitDuration({QStringLiteral("30ms"), QStringLiteral("50ms"), QStringLiteral("100ms"),
                                      QStringLiteral("200ms"), QStringLiteral("300ms"),
                                      QStringLiteral("500ms")});

// Stored tenths of a hertz, 0..65535, shown as 0.0..6553.5 Hz.
inline const NumberKind kTenthsHz(0, 6553.5, 0, 0.1, 1, QStringLiteral("Hz"));

// Stored tenths of a second: 5..50 is shown as 0.5..5.0 s. kSeconds01 below starts at stored 1.
inline const NumberKind kSeconds50(0.5, 5.0, 0, 0.1, 1, QStringLiteral("s"));

inline const NumberKind kSeconds01(0.1, 5.0, 0, 0.1, 1, QStringLiteral("s"));

// Stored in steps of 10: stored 0..255 is shown as 0..2550, with its unit. kToneMs is the same in
// milliseconds.
inline const NumberKind kToneHz(0, 2550, 0, 10, 0, QStringLiteral("Hz"));

inline const NumberKind kToneMs(0, 2550, 0, 10, 0, QStringLiteral("ms"));

// ---------------------------------------------------------------- members

template <typename T> constexpr std::pair<qint64, qint64> StorageRange() {
    // A text field has no numeric range, so both ends are 0. A numeric field takes its C++ type's
    // limits, for example 0..255 for an unsigned 8-bit field.
    if constexpr (std::is_same_v<T, QString>)
        return {0, 0};
    else
        return {std::numeric_limits<T>::min(), std::numeric_limits<T>::max()};
}

// A number goes into Value's number as qint64 with an empty text; a QString goes into text with
// number 0.
template <typename T> Value ToValue(const T& v) {
    if constexpr (std::is_same_v<T, QString>)
        return {0, v};
    else
        return {qint64(v), {}};
}

// No range check is done here. The cast to T narrows the number, and the limits Member's low and
// high got from StorageRange are those of T.
template <typename T> void FromValue(T& target, const Value& v) {
    if constexpr (std::is_same_v<T, QString>)
        target = v.text;
    else
        target = T(v.number);
}

// A value reached from the record R by a function giving a reference to it.
template <typename R, typename Access>
Member At(const char* key, const char* meaning, const Kind& kind, Access access) {
    using T = std::remove_reference_t<decltype(access(std::declval<R&>()))>;
    Member m{key, meaning};
    m.kind = &kind;
    std::tie(m.low, m.high) = StorageRange<T>();
    m.get = [access](const void* p) { return ToValue(access(*static_cast<R*>(const_cast<void*>(p)))); };
    m.set = [access](void* p, const Value& v) { FromValue(access(*static_cast<R*>(p)), v); };
    return m;
}

// Wraps a pointer to a data member as an accessor, so V(key, meaning, kind, &R::field) becomes At
// with the field's own type.
template <typename R, typename T>
Member V(const char* key, const char* meaning, const Kind& kind, T R::*field) {
    return At<R>(key, meaning, kind, [field](R& r) -> T& { return r.*field; });
}

// The nested record is found through the accessor. inner ignores its index argument, since there
// is only one.
template <typename R, typename Access>
Member Rec(const char* key, const char* meaning, const Schema& schema, Access access) {
    Member m{key, meaning, Member::What::Record};
    m.schema = &schema;
    m.inner = [access](void* p, int) -> void* { return &access(*static_cast<R*>(p)); };
    return m;
}

// inner returns the address of entry i of the container the accessor gives, with no bounds check.
// count carries how many entries there are, and flow is stored unchanged on the member.
template <typename R, typename Access>
Member List(const char* key, const char* meaning, const Schema& schema, int count, bool flow, Access access) {
    Member m{key, meaning, Member::What::List};
    m.schema = &schema;
    m.count = count;
    m.flow = flow;
    m.inner = [access](void* p, int i) -> void* { return &access(*static_cast<R*>(p))[size_t(i)]; };
    return m;
}

// ---------------------------------------------------------------- the blocks

// The channels, the broadcast FM entries and the contacts (CodeplugYamlChannelFields.cpp).
Schema MakeChannelSchema();
Schema MakeFmSchema();
Schema MakeContactSchema();

// The options, the keys, the power-on text, scan and the emergency alert (CodeplugYamlSettingsFields.cpp).
Schema MakeOptionsSchema();
Schema MakeKeysSchema();
Schema MakePowerOnSchema();
Schema MakeScanSchema();
Schema MakeAlertSchema();

// DTMF, 2-tone, 5-tone and the tone tips (CodeplugYamlSignallingFields.cpp).
Schema MakeDtmfSchema();
Schema MakeTwoToneSchema();
Schema MakeFiveToneSchema();
Schema MakeToneTipSchema();

} // namespace CodeplugYamlFields
