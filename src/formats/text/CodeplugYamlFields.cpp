#include "formats/text/CodeplugYamlFields.h"

#include "core/CodeplugText.h"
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
namespace {

// ---------------------------------------------------------------- kinds

QString Tr(const char* english, const char* chinese) {
    return ModMain::BilingualText(english, chinese);
}

std::optional<double> Number(const QString& scalar) {
    if (const auto whole = WholeNumber(scalar))
        return double(*whole);
    bool ok = false;
    const double v = scalar.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

QString Decimal(double value, int decimals) {
    return decimals == 0 ? QString::number(std::llround(value)) : QString::number(value, 'f', decimals);
}

// A number a person reads as (stored + add) x factor, between low and high.
class NumberKind : public Kind {
public:
    using Span = std::pair<double, double>;
    NumberKind(double low, double high, int add = 0, double factor = 1, int decimals = 0, QString unit = {})
        : spans_{{low, high}}, add_(add), factor_(factor), decimals_(decimals), unit_(std::move(unit)) {}
    // A whole number in one of the spans ("0, 5-75").
    NumberKind(std::initializer_list<Span> spans) : spans_(spans) {}
    Shown show(const Value& v) const override {
        const double shown = double(v.number + add_) * factor_;
        if (!Holds(shown))
            return {QString::number(v.number), false, true, Range()};
        return {Decimal(shown, decimals_)};
    }
    QString read(const QString& scalar, Value& v) const override {
        const auto n = Number(scalar);
        if (!n)
            return Tr("not a number", "不是数字");
        const double stored = *n / factor_ - add_;
        if (std::fabs(stored - std::round(stored)) > 1e-6)
            return Tr("finer than the field holds (%1)", "比字段的精度更细（%1）").arg(values());
        if (!Holds(*n))
            return Range();
        v.number = std::llround(stored);
        return {};
    }
    QString values() const override {
        QStringList spans;
        for (const auto& [low, high] : spans_)
            spans << (low == high ? Decimal(low, decimals_)
                                  : Decimal(low, decimals_) + QLatin1Char('-') + Decimal(high, decimals_));
        return spans.join(QStringLiteral(", ")) + (unit_.isEmpty() ? QString() : QLatin1Char(' ') + unit_);
    }

private:
    bool Holds(double shown) const {
        return std::any_of(spans_.begin(), spans_.end(), [shown](const Span& s) {
            return shown >= s.first - 1e-9 && shown <= s.second + 1e-9;
        });
    }
    QString Range() const { return Tr("outside %1", "超出 %1").arg(values()); }
    std::vector<Span> spans_;
    int add_ = 0;
    double factor_ = 1;
    int decimals_ = 0;
    QString unit_;
};

// Texts by stored value, from first on.
class ListKind : public Kind {
public:
    ListKind(QStringList items, int first = 0) : items_(std::move(items)), first_(first) {
        // An item a YAML reader would take for a null or a truth value is written quoted.
        for (const QString& item : items_)
            quoted_.push_back(LooksLikeNonString(item));
    }
    Shown show(const Value& v) const override {
        const qint64 i = v.number - first_;
        if (i < 0 || i >= items_.size())
            return {QString::number(v.number), false, true,
                    Tr("outside the list (%1)", "不在列表中（%1）").arg(values())};
        return {items_[i], quoted_[size_t(i)]};
    }
    QString read(const QString& scalar, Value& v) const override {
        const QString s = scalar.trimmed();
        // An item that is a number is matched as a number: a YAML tool writes 10.0 back as 10.
        const std::optional<double> n = Number(s);
        for (int i = 0; i < items_.size(); ++i)
            if (s.compare(items_[i], Qt::CaseInsensitive) == 0 || (n && Number(items_[i]) == n)) {
                v.number = i + first_;
                return {};
            }
        return Tr("not one of %1", "不是 %1 之一").arg(values());
    }
    QString values() const override { return items_.join(QStringLiteral(", ")); }

private:
    QStringList items_;
    int first_;
    std::vector<bool> quoted_;
};

class BoolKind : public Kind {
public:
    BoolKind(int falseValue = 0, int trueValue = 1) : false_(falseValue), true_(trueValue) {}
    Shown show(const Value& v) const override {
        if (v.number == true_ || v.number == false_)
            return {v.number == true_ ? QStringLiteral("true") : QStringLiteral("false")};
        return {QString::number(v.number), false, true,
                Tr("neither true nor false", "既不是 true 也不是 false")};
    }
    QString read(const QString& scalar, Value& v) const override {
        // YAML 1.2's truth values in their three spellings.
        const QString s = scalar.trimmed();
        for (const QString& word : {QStringLiteral("true"), QStringLiteral("false")})
            if (s == word || s == word.toUpper() || s == word.left(1).toUpper() + word.mid(1)) {
                v.number = word == QLatin1String("true") ? true_ : false_;
                return {};
            }
        if (LooksLikeNonString(s))
            return ModFunLang::GetLangText(3709);
        return Tr("not true or false", "不是 true 或 false");
    }
    QString values() const override { return QStringLiteral("true, false"); }

private:
    int false_, true_;
};

// A fixed-length text, its trailing blanks left out; any Latin-1 character.
class TextKind : public Kind {
public:
    explicit TextKind(int length) : length_(length) {}
    Shown show(const Value& v) const override {
        QString t = v.text;
        while (t.endsWith(QLatin1Char(' ')))
            t.chop(1);
        return {t, true};
    }
    QString read(const QString& scalar, Value& v) const override {
        if (scalar.size() > length_)
            return Tr("longer than %1 characters", "超过 %1 个字符").arg(length_);
        for (QChar c : scalar)
            if (c.unicode() > 0xFF)
                return Tr("holds \"%1\", which the file cannot store", "含有文件无法保存的 \"%1\"").arg(c);
        v.text = FixedText(scalar, length_);
        return {};
    }
    QString values() const override {
        return Tr("text of up to %1 characters", "最多 %1 个字符的文本").arg(length_);
    }
    int textLength() const override { return length_; }
    bool fixedText() const override { return true; }

private:
    int length_;
};

// A frequency stored as digits in units of 10^(6 - decimals) MHz.
class FreqKind : public Kind {
public:
    FreqKind(int digits, int decimals) : digits_(digits), decimals_(decimals) {}
    Shown show(const Value& v) const override {
        const QString& s = v.text;
        const bool digitsOnly =
            s.size() == digits_ && std::all_of(s.begin(), s.end(), [](QChar c) { return c.isDigit(); });
        if (!digitsOnly)
            return {s, true, true, Tr("not a frequency", "不是频率")};
        QString whole = s.left(digits_ - decimals_);
        while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
            whole.remove(0, 1);
        return {whole + QLatin1Char('.') + s.right(decimals_)};
    }
    QString read(const QString& scalar, Value& v) const override {
        const auto n = Number(scalar);
        if (!n || *n < 0)
            return Tr("not a frequency in MHz", "不是以 MHz 为单位的频率");
        const double units = *n * std::pow(10.0, decimals_);
        if (std::fabs(units - std::round(units)) > 1e-4)
            return Tr("finer than %1 decimals", "超过 %1 位小数").arg(decimals_);
        if (units >= std::pow(10.0, digits_))
            return Tr("not a frequency in MHz", "不是以 MHz 为单位的频率");
        v.text = QString::number(std::llround(units)).rightJustified(digits_, QLatin1Char('0'));
        return {};
    }
    QString values() const override { return Tr("MHz, %1 decimals", "MHz，%1 位小数").arg(decimals_); }
    int textLength() const override { return digits_; }

private:
    int digits_, decimals_;
};

// A CTCSS tone of the radio's list by its index, or the channel's custom tone.
class CtcssKind : public Kind {
public:
    Shown show(const Value& v) const override {
        const QStringList& tones = ModShowFreFun::CtcssToneTexts();
        if (v.number >= 0 && v.number < tones.size())
            return {tones[v.number]};
        if (v.number == ModShowFreFun::kCustomCtcssIndex)
            return {QStringLiteral("custom")};
        return {QString::number(v.number), false, true, Tr("outside the tone list", "不在亚音列表中")};
    }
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
        return Tr("not a tone of the radio's list (%1 ... %2 Hz) or \"custom\"",
                  "不是对讲机亚音列表中的频率（%1 ... %2 Hz）或 \"custom\"")
            .arg(tones.first(), tones.last());
    }
    QString values() const override { return QStringLiteral("67.0 ... 254.1 (Hz), custom"); }
};

// A DCS code with its polarity: D023N, D023I.
class DcsKind : public Kind {
public:
    Shown show(const Value& v) const override {
        if (v.number < 0 || v.number >= 1024)
            return {QString::number(v.number), false, true, Tr("not a DCS code", "不是数字码")};
        return {QStringLiteral("D") + Mod_Show_Item::DCSCodeText(int(v.number % 512), 3) +
                (v.number < 512 ? QStringLiteral("N") : QStringLiteral("I"))};
    }
    QString read(const QString& scalar, Value& v) const override {
        QString s = scalar.trimmed().toUpper();
        if (s.startsWith(QLatin1Char('D')))
            s.remove(0, 1);
        const bool shape =
            s.size() == 4 && (s[3] == QLatin1Char('N') || s[3] == QLatin1Char('I')) &&
            std::all_of(s.begin(), s.begin() + 3, [](QChar c) { return c >= '0' && c <= '7'; });
        if (!shape)
            return Tr("not a DCS code (D, three octal digits, N or I)",
                      "不是数字码（D、三位八进制数、N 或 I）");
        v.number = s.left(3).toInt(nullptr, 8) + (s[3] == QLatin1Char('I') ? 512 : 0);
        return {};
    }
    QString values() const override { return QStringLiteral("D000N ... D777I"); }
};

// ---------------------------------------------------------------- kinds in use

QStringList OffThen(int last, const QString& unit = {}) {
    QStringList items{QStringLiteral("off")};
    for (int i = 1; i <= last; ++i)
        items << QString::number(i) + unit;
    return items;
}

// Whole numbers without a list: the values the editors store, else what the field's width holds.
const NumberKind kFlag(0, 1);
const NumberKind k0To2(0, 2), k0To3(0, 3), k0To6(0, 6), k0To7(0, 7), k0To12(0, 12), k0To13(0, 13),
    k0To14(0, 14), k0To15(0, 15), k0To20(0, 20), k0To24(0, 24), k0To40(0, 40), k0To99(0, 99), k0To127(0, 127),
    k0To199(0, 199), k0To250(0, 250), k0To255(0, 255), k0To65535(0, 65535);
const NumberKind k1To250(1, 250), k1To254(1, 254), k1To255(1, 255), k3To5(3, 5), k5To100(5, 100),
    k5To255(5, 255), k10To15(10, 15);
const NumberKind kTonePeriod(3, 10);
const NumberKind kDtmfGroupDigit({{10, 15}, {255, 255}});
const NumberKind kDtmfPause({{0, 0}, {5, 75}});
const NumberKind kFiveToneValue7({{0, 0}, {5, 255}});
const NumberKind kFmNumber({{0, 98}, {100, 100}});
const NumberKind kRepeat(0, 10);
const BoolKind kBool;
const BoolKind kInUse(1, 0); // the signalling lists' empty flags: 0 in use
const ListKind kStep({QStringLiteral("2.5khz"), QStringLiteral("5khz"), QStringLiteral("6.25khz"),
                      QStringLiteral("10khz"), QStringLiteral("12.5khz"), QStringLiteral("20khz"),
                      QStringLiteral("25khz"), QStringLiteral("30khz"), QStringLiteral("50khz")});
const ListKind kBandwidth({QStringLiteral("narrow"), QStringLiteral("medium"), QStringLiteral("wide")});
const ListKind kPower({QStringLiteral("high"), QStringLiteral("middle"), QStringLiteral("low")});
const ListKind kDuplex({QStringLiteral("none"), QStringLiteral("plus"), QStringLiteral("minus"),
                        QStringLiteral("split")});
const ListKind kToneType({QStringLiteral("none"), QStringLiteral("ctcss"), QStringLiteral("dcs")});
const ListKind kBusyLock({QStringLiteral("off"), QStringLiteral("repeater"), QStringLiteral("busy")});
const ListKind kPttId({QStringLiteral("off"), QStringLiteral("bot"), QStringLiteral("eot"),
                       QStringLiteral("both")});
const ListKind kSquelch({QStringLiteral("carrier"), QStringLiteral("tone"), QStringLiteral("signal"),
                         QStringLiteral("tone_and_signal"), QStringLiteral("tone_or_signal")});
const ListKind kSignal({QStringLiteral("none"), QStringLiteral("dtmf"), QStringLiteral("2tone"),
                        QStringLiteral("5tone")});
const NumberKind kDtmfMemory(1, 16, 1);
const NumberKind kEntry(0, 999);
const NumberKind kCustomTone(50.0, 260.0, 0, 0.1, 1, QStringLiteral("Hz"));
const NumberKind kChannelNumber(1, kChannelSlots);
const NumberKind kChannelMinusOne(1, kNormalChannels, 1);
const CtcssKind kCtcss;
const DcsKind kDcs;
const FreqKind kFreq(9, 5);
const FreqKind kFmFreq(8, 4);
const TextKind kText4(4), kText5(5), kText6(6), kText7(7), kText8(8), kText12(12), kText14(14), kText24(24),
    kText40(40);

const ListKind kLock({QStringLiteral("unlocked"), QStringLiteral("locked")});
const ListKind kDisplayMode({QStringLiteral("frequency"), QStringLiteral("channel_number"),
                             QStringLiteral("channel_name")});
const ListKind kVfoMemory({QStringLiteral("vfo"), QStringLiteral("memory")});
const NumberKind kBacklight(1, 3);
const ListKind kScreen({QStringLiteral("normal"), QStringLiteral("upside_down")});
const ListKind kOffTo31(OffThen(31));
const ListKind kOffTo5(OffThen(5));
const ListKind kOffTo9(OffThen(9));
const NumberKind kVolume(1, 36);
const ListKind kSpeaker({QStringLiteral("internal"), QStringLiteral("external"),
                         QStringLiteral("internal_and_external")});
const ListKind kTailFreq({QStringLiteral("off"), QStringLiteral("55hz"), QStringLiteral("62hz")});
const ListKind kTailMode({QStringLiteral("off"), QStringLiteral("120deg"), QStringLiteral("180deg"),
                          QStringLiteral("240deg"), QStringLiteral("tail_tone")});
const ListKind kPowerOff({QStringLiteral("off"), QStringLiteral("30min"), QStringLiteral("60min"),
                          QStringLiteral("120min")});
const ListKind kScanMethod({QStringLiteral("time_operated"), QStringLiteral("carrier_operated"),
                            QStringLiteral("search")});
const ListKind kResume({QStringLiteral("5s"), QStringLiteral("10s"), QStringLiteral("15s")});
const ListKind kMainSub({QStringLiteral("main_up_sub_down"), QStringLiteral("main_down_sub_up")});
const ListKind kChannelAB({QStringLiteral("channel_a"), QStringLiteral("channel_b")});
const ListKind kTimeOut(OffThen(30, QStringLiteral("min")));
const ListKind kPilot({QStringLiteral("1750hz"), QStringLiteral("2100hz"), QStringLiteral("1000hz"),
                       QStringLiteral("1450hz")});
const ListKind kSqlKey({QStringLiteral("monitor"), QStringLiteral("squelch_off")});
const ListKind kKnob({QStringLiteral("volume"), QStringLiteral("channel")});
const ListKind kKeys(
    [] {
        QStringList names;
        for (int code = 1; code <= 17; ++code)
            names << CodeplugText::KeyName(code);
        return names;
    }(),
    1);
const ListKind kDigitDuration({QStringLiteral("30ms"), QStringLiteral("50ms"), QStringLiteral("100ms"),
                               QStringLiteral("200ms"), QStringLiteral("300ms"), QStringLiteral("500ms")});
const NumberKind kTenthsHz(0, 6553.5, 0, 0.1, 1, QStringLiteral("Hz"));
const NumberKind kSeconds50(0.5, 5.0, 0, 0.1, 1, QStringLiteral("s"));
const NumberKind kSeconds01(0.1, 5.0, 0, 0.1, 1, QStringLiteral("s"));
const NumberKind kToneHz(0, 2550, 0, 10, 0, QStringLiteral("Hz"));
const NumberKind kToneMs(0, 2550, 0, 10, 0, QStringLiteral("ms"));

// ---------------------------------------------------------------- members

template <typename T> constexpr std::pair<qint64, qint64> StorageRange() {
    if constexpr (std::is_same_v<T, QString>)
        return {0, 0};
    else
        return {std::numeric_limits<T>::min(), std::numeric_limits<T>::max()};
}

template <typename T> Value ToValue(const T& v) {
    if constexpr (std::is_same_v<T, QString>)
        return {0, v};
    else
        return {qint64(v), {}};
}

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

template <typename R, typename T>
Member V(const char* key, const char* meaning, const Kind& kind, T R::*field) {
    return At<R>(key, meaning, kind, [field](R& r) -> T& { return r.*field; });
}

template <typename R, typename Access>
Member Rec(const char* key, const char* meaning, const Schema& schema, Access access) {
    Member m{key, meaning, Member::What::Record};
    m.schema = &schema;
    m.inner = [access](void* p, int) -> void* { return &access(*static_cast<R*>(p)); };
    return m;
}

template <typename R, typename Access>
Member List(const char* key, const char* meaning, const Schema& schema, int count, bool flow, Access access) {
    Member m{key, meaning, Member::What::List};
    m.schema = &schema;
    m.count = count;
    m.flow = flow;
    m.inner = [access](void* p, int i) -> void* { return &access(*static_cast<R*>(p))[size_t(i)]; };
    return m;
}

// ---------------------------------------------------------------- schemas

Schema MakeChannelSchema() {
    using C = ChannelRecord;
    Schema s{{
        V("number", "channel number: 1-200, 201 VFO1, 202 VFO2, 203 RT", kChannelNumber, &C::ChannelNo),
        V("name", "channel name", kText5, &C::Name),
        V("rx", "receive frequency", kFreq, &C::RxFreq),
        V("duplex", "transmit shift: none, plus, minus, or split (tx below)", kDuplex, &C::Direction),
        V("offset", "transmit offset, or the transmit frequency itself under duplex split", kFreq,
          &C::OffsetFreq),
        V("tx_inhibit", "transmit inhibited", kBool, &C::TxInhibit),
        V("step", "frequency step", kStep, &C::StepIndex),
        V("power", "transmit power", kPower, &C::Power),
        V("bandwidth", "bandwidth: narrow 12.5 kHz, medium 20 kHz, wide 25 kHz", kBandwidth, &C::Bandwidth),
        V("scan", "member of the scan", kBool, &C::ScanAdd),
        V("talkaround", "talkaround", kBool, &C::Talkaround),
        V("reverse", "reverse", kBool, &C::Reverse),
        V("decode_type", "receive tone type", kToneType, &C::DecodeType),
        V("decode_ctcss", "receive CTCSS tone", kCtcss, &C::DecodeCtcss),
        V("decode_dcs", "receive DCS code", kDcs, &C::DecodeDcs),
        V("encode_type", "transmit tone type", kToneType, &C::EncodeType),
        V("encode_ctcss", "transmit CTCSS tone", kCtcss, &C::EncodeCtcss),
        V("encode_dcs", "transmit DCS code", kDcs, &C::EncodeDcs),
        V("custom_ctcss", "the channel's custom CTCSS tone", kCustomTone, &C::CustomCtcss),
        V("busy_lock", "busy channel lock-out", kBusyLock, &C::BusyLock),
        V("squelch_mode", "squelch opens on", kSquelch, &C::SquelchMode),
        V("signal", "optional signalling", kSignal, &C::OptSignal),
        V("dtmf_memory", "DTMF code memory M1-M16", kDtmfMemory, &C::DtmfIndex),
        V("two_tone_entry", "2-tone list entry", kEntry, &C::TwoToneNo),
        V("five_tone_entry", "5-tone list entry", kEntry, &C::FiveToneNo),
        V("dtmf_ptt_id", "DTMF PTT ID", kPttId, &C::DtmfPttId),
        V("five_tone_ptt_id", "5-tone PTT ID", kPttId, &C::FiveTonePttId),
    }};
    // What a person looks for in every channel.
    for (Member& m : s.members)
        for (const char* key : {"number", "name", "rx"})
            m.always = m.always || qstrcmp(m.key, key) == 0;
    return s;
}

Schema MakeOptionsSchema() {
    using O = OptionsRecord;
    return {{
        V("channel_lock", "channel lock", kLock, &O::ChannelLock),
        V("display_mode_a", "display mode", kDisplayMode, &O::DisplayModeA),
        V("display_mode_b", "display mode B (no editor)", kDisplayMode, &O::DisplayModeB),
        V("vfo_memory_a", "VFO/memory A", kVfoMemory, &O::VfoMemoryA),
        V("memory_channel_a", "memory channel A", kChannelMinusOne, &O::OptionChannelNo1),
        V("vfo_memory_b", "VFO/memory B", kVfoMemory, &O::VfoMemoryB),
        V("memory_channel_b", "memory channel B", kChannelMinusOne, &O::OptionChannelNo2),
        V("backlight", "backlight brightness", kBacklight, &O::BacklightLevel),
        V("screen_direction", "screen direction", kScreen, &O::ScreenDirection),
        V("mic_key_light", "microphone key light", kOffTo31, &O::MicKeyBrightness),
        V("key_beep", "key beep", kOffTo5, &O::KeyBeep),
        V("speaker_volume", "speaker volume", kVolume, &O::SpeakerVolume),
        V("speaker_switch", "speaker switch", kSpeaker, &O::SpeakerSwitch),
        V("tail_elimination_freq", "tail elimination frequency", kTailFreq, &O::TailEliminationFreq),
        V("tail_elimination_mode", "tail elimination mode", kTailMode, &O::TailEliminationMode),
        V("auto_power_on", "automatic power-on", kBool, &O::AutoPowerOn),
        V("auto_power_off", "automatic power-off", kPowerOff, &O::AutoPowerOff),
        V("power_on_reset", "power-on reset allowed", kBool, &O::PowerOnReset),
        V("squelch_level_a", "squelch level A", kOffTo9, &O::SquelchLevelA),
        V("squelch_level_b", "squelch level B", kOffTo9, &O::SquelchLevelB),
        V("scan_method", "scan method", kScanMethod, &O::ScanMethod),
        V("scan_resume_time", "scan resume time", kResume, &O::ScanResumeTime),
        V("main_sub_direction", "main/sub direction", kMainSub, &O::MainSubDirection),
        V("channel", "channel", kChannelAB, &O::ChannelOption),
        V("time_out_timer", "transmit time-out timer", kTimeOut, &O::TimeOutTimer),
        V("pilot_tone", "pilot tone", kPilot, &O::PilotTone),
        V("normal_channel_store", "normal channel storage", kBool, &O::NormalChannelStore),
        V("sql_key_function", "SQL key function", kSqlKey, &O::SqlKeyFunction),
        V("freq_step", "frequency step", kStep, &O::FreqStepIndex),
        V("knob_mode", "knob mode", kKnob, &O::KnobMode),
        V("trf_enable", "TRF enable", kBool, &O::TrfEnable),
    }};
}

Schema MakeKeysSchema() {
    using O = OptionsRecord;
    static const char* const modeKeys[12] = {"mode_1_p1", "mode_1_p2", "mode_1_p3", "mode_1_p4",
                                             "mode_1_p5", "mode_1_p6", "mode_2_p1", "mode_2_p2",
                                             "mode_2_p3", "mode_2_p4", "mode_2_p5", "mode_2_p6"};
    static const char* const shortcutKeys[4] = {"shortcut_pa", "shortcut_pb", "shortcut_pc", "shortcut_pd"};
    Schema s;
    for (int i = 0; i < 12; ++i)
        s.members.push_back(At<O>(modeKeys[i], "programmable key of a key mode", kKeys,
                                  [i](O& o) -> Integer& { return o.ModeKeyCodes[size_t(i)]; }));
    for (int i = 0; i < 4; ++i)
        s.members.push_back(At<O>(shortcutKeys[i], "shortcut key", kKeys,
                                  [i](O& o) -> Integer& { return o.ShortcutKeyCodes[size_t(i)]; }));
    return s;
}

Schema MakePowerOnSchema() {
    using O = OptionsRecord;
    return {{
        V("text", "power-on display text", kText8, &O::PowerOnText),
        V("password_on", "power-on password in use", kBool, &O::PowerOnPasswordOn),
        V("password", "power-on password", kText6, &O::PowerOnPassword),
    }};
}

Schema MakeDtmfCodeSchema() {
    return {{V("code", "digits (E is *, F is #)", kText24, &DtmfCodeEntry::DtmfCode),
             V("length", "digits in use", k0To24, &DtmfCodeEntry::DtmfCodeLength)}};
}

Schema MakeDtmfShortSchema() {
    return {{V("code", "digits", kText14, &DtmfShortCode::Code),
             V("length", "digits in use", k0To14, &DtmfShortCode::CodeLength)}};
}

const Schema& DtmfCodeSchema() {
    static const Schema s = MakeDtmfCodeSchema();
    return s;
}

const Schema& DtmfShortSchema() {
    static const Schema s = MakeDtmfShortSchema();
    return s;
}

Schema MakeDtmfSchema() {
    using D = DtmfData;
    return {{
        List<D>(
            "code_memories", "code memories M1-M16", DtmfCodeSchema(), 16, true,
            [](D & d) -> auto& { return d.CodeMemory; }),
        Rec<D>(
            "ptt_id_begin", "PTT ID sent at the start", DtmfCodeSchema(),
            [](D & d) -> auto& { return d.PttIdBegin; }),
        Rec<D>(
            "ptt_id_end", "PTT ID sent at the end", DtmfCodeSchema(),
            [](D & d) -> auto& { return d.PttIdEnd; }),
        Rec<D>(
            "kill_code", "kill code", DtmfShortSchema(), [](D & d) -> auto& { return d.KillCode; }),
        Rec<D>(
            "stun_code", "stun code", DtmfShortSchema(), [](D & d) -> auto& { return d.StunCode; }),
        V("ani_mode", "ANI mode", kFlag, &D::AniMode),
        V("digit_duration", "digit duration (in the radio's options)", kDigitDuration, &D::SendTimeIndex),
        V("ptt_id_mode", "PTT ID mode", k0To3, &D::PttIdMode),
        V("own_id_length", "own ID digits in use", k3To5, &D::OwnIdLength),
        V("own_id", "own ID", kText5, &D::OwnId),
        V("separator_digit", "separator digit", k10To15, &D::SeparatorDigit),
        V("group_digit", "group call digit", kDtmfGroupDigit, &D::GroupDigit),
        V("decode_response", "decode response", k0To2, &D::DecodeResponse),
        V("first_digit_delay", "first digit delay", k0To250, &D::FirstDigitDelay),
        V("pre_send_delay", "delay before sending", k1To250, &D::PreSendDelay),
        V("reset_time", "reset time", k0To250, &D::ResetTime),
        V("post_send_delay", "delay after sending", k1To250, &D::PostSendDelay),
        V("pause_time", "pause time", kDtmfPause, &D::PauseTime),
        V("side_tone", "side tone", kFlag, &D::SideTone),
    }};
}

Schema MakeTwoToneEntrySchema() {
    using E = TwoToneEncodeEntry;
    return {{
        V("in_use", "entry in use", kInUse, &E::EmptyFlag),
        V("tone1", "first tone", kTenthsHz, &E::Tone1),
        V("tone2", "second tone", kTenthsHz, &E::Tone2),
        V("count1", "timer count of the first tone", k0To65535, &E::Count1),
        V("count2", "timer count of the second tone", k0To65535, &E::Count2),
        V("name", "entry name", kText7, &E::Name),
    }};
}

const Schema& TwoToneEntrySchema() {
    static const Schema s = MakeTwoToneEntrySchema();
    return s;
}

Schema MakeTwoToneSchema() {
    using T = TwoToneData;
    return {{
        V("sequence_tone1", "decode sequence, first tone", kTenthsHz, &T::SeqTone1),
        V("sequence_tone2", "decode sequence, second tone", kTenthsHz, &T::SeqTone2),
        V("sequence_index", "decode sequence choice", k0To14, &T::SequenceIndex),
        V("sequence_count1", "decode sequence, first timer count", k0To65535, &T::SeqCount1),
        V("sequence_count2", "decode sequence, second timer count", k0To65535, &T::SeqCount2),
        V("time_tenths4", "time 4 (tenths of a second)", k0To250, &T::TimeTenths4),
        V("decode_response", "decode response", k0To2, &T::DecodeResponse),
        V("side_tone", "side tone", kFlag, &T::SideTone),
        V("tone_a", "tone A", kTenthsHz, &T::ToneA),
        V("tone_b", "tone B", kTenthsHz, &T::ToneB),
        V("tone_c", "tone C", kTenthsHz, &T::ToneC),
        V("tone_d", "tone D", kTenthsHz, &T::ToneD),
        V("time_tenths1", "time 1 (tenths of a second)", k5To100, &T::TimeTenths1),
        V("time_tenths2", "time 2 (tenths of a second)", k5To100, &T::TimeTenths2),
        V("time_tenths3", "time 3 (tenths of a second)", k5To100, &T::TimeTenths3),
        V("step_hundreds", "step (hundreds)", k0To20, &T::StepHundreds),
        List<T>(
            "entries", "the 32 encode entries", TwoToneEntrySchema(), 32, true,
            [](T & t) -> auto& { return t.Entries; }),
    }};
}

Schema MakeFiveToneSpecialSchema() {
    using S = FiveToneSpecialRecord;
    return {{
        V("function", "function type", k0To6, &S::FunctionType),
        V("response", "response option", k0To2, &S::ResponseOption),
        V("length", "code digits in use", k0To12, &S::CodeLength),
        V("code", "code", kText12, &S::Code),
        V("name", "name", kText7, &S::Name),
    }};
}

Schema MakeFiveToneCodeSchema() {
    using E = FiveToneCodeEntry;
    return {{
        V("in_use", "entry in use", kInUse, &E::EmptyFlag),
        V("reserved", "byte kept with the entry", k0To255, &E::Reserved2),
        V("standard", "tone standard", k0To13, &E::StandardIndex),
        V("length", "code digits in use", k0To40, &E::CodeLength),
        V("tone_period", "tone period (10 ms)", kTonePeriod, &E::TonePeriod),
        V("code", "code", kText40, &E::Code),
        V("name", "name", kText7, &E::Name),
    }};
}

const Schema& FiveToneSpecialSchema() {
    static const Schema s = MakeFiveToneSpecialSchema();
    return s;
}

const Schema& FiveToneCodeSchema() {
    static const Schema s = MakeFiveToneCodeSchema();
    return s;
}

Schema MakeFiveToneSchema() {
    using F = FiveToneData;
    return {{
        V("reserved", "byte kept with the block", k0To255, &F::Reserved0),
        V("decode_response", "decode response", k0To2, &F::DecodeResponse),
        V("standard", "tone standard", k0To13, &F::StandardIndex),
        V("own_id_length", "own ID digits in use", k0To6, &F::OwnIdLength),
        V("tone_period", "tone period (10 ms)", kTonePeriod, &F::TonePeriod),
        V("own_id", "own ID", kText6, &F::OwnId),
        V("timing5", "timing 5", k0To250, &F::Timing5),
        V("timing4", "timing 4", k1To255, &F::Timing4),
        V("timing6", "timing 6", k1To255, &F::Timing6),
        V("value7", "value 7", kFiveToneValue7, &F::Value7),
        V("first_tone_delay", "first tone delay", k1To255, &F::FirstToneDelay),
        V("pause_time", "pause time", k0To255, &F::PauseTime),
        V("pause_code_digit", "pause code digit", k0To15, &F::PauseCodeDigit),
        V("side_tone", "side tone", kFlag, &F::SideTone),
        V("separator_digit", "separator digit", k0To15, &F::SeparatorDigit),
        List<F>(
            "specials", "the 8 special-function records", FiveToneSpecialSchema(), 8, true,
            [](F & f) -> auto& { return f.SpecialRecords; }),
        Rec<F>(
            "ptt_id_begin", "PTT ID sent at the start", FiveToneCodeSchema(),
            [](F & f) -> auto& { return f.PttIdBegin; }),
        Rec<F>(
            "ptt_id_end", "PTT ID sent at the end", FiveToneCodeSchema(),
            [](F & f) -> auto& { return f.PttIdEnd; }),
        List<F>(
            "codes", "the 100 codes", FiveToneCodeSchema(), 100, true,
            [](F & f) -> auto& { return f.Codes; }),
    }};
}

Schema MakeScanSchema() {
    using S = ScanRecord;
    return {{
        V("scan_mode", "scan mode", kFlag, &S::ScanMode),
        V("priority_mode", "priority mode", k0To3, &S::PriorityMode),
        V("revert_channel", "revert channel choice", k0To7, &S::RevertChannel),
        V("look_back_time_a", "look-back time A", kSeconds50, &S::LookBackTimeA),
        V("look_back_time_b", "look-back time B", kSeconds50, &S::LookBackTimeB),
        V("rx_resume_delay", "receive resume delay", kSeconds01, &S::RxResumeDelay),
        V("tx_resume_delay", "transmit resume delay", kSeconds01, &S::TxResumeDelay),
        V("byte7", "byte 7 of the block", k0To255, &S::Byte7),
        V("scan_entry_tone", "scan entry tone", kFlag, &S::ScanEntryTone),
        V("byte9", "byte 9 of the block", k0To255, &S::Byte9),
        V("byte10", "byte 10 of the block", k0To255, &S::Byte10),
        V("priority1_group1", "priority channel 1 of group 1", kChannelMinusOne, &S::Priority1Group1),
        V("byte12", "byte 12 of the block", k0To255, &S::Byte12),
        V("priority2_group1", "priority channel 2 of group 1", kChannelMinusOne, &S::Priority2Group1),
        V("priority1_group2", "priority channel 1 of group 2", kChannelMinusOne, &S::Priority1Group2),
        V("priority2_group2", "priority channel 2 of group 2", kChannelMinusOne, &S::Priority2Group2),
        V("priority1_group3", "priority channel 1 of group 3", kChannelMinusOne, &S::Priority1Group3),
        V("priority2_group3", "priority channel 2 of group 3", kChannelMinusOne, &S::Priority2Group3),
    }};
}

Schema MakeAlertSchema() {
    using A = AlertRecord;
    return {{
        V("alarm_type", "alarm type", k0To3, &A::AlarmType),
        V("alarm_id_type", "alarm ID: 0 none, 1 DTMF, 2 5-tone", k0To2, &A::AlarmIdType),
        V("alarm_id_code", "alarm ID code", k0To99, &A::AlarmIdCode),
        V("alarm_time", "alarm time", k0To255, &A::AlarmTime),
        V("alarm_tx_time", "alarm transmit time", k0To255, &A::AlarmTxTime),
        V("alarm_rx_time", "alarm receive time", k0To255, &A::AlarmRxTime),
        V("alarm_channel_select", "alarm channel choice", kFlag, &A::AlarmChannelSelect),
        V("emergency_channel", "emergency channel", k0To199, &A::EmergencyChannel),
        V("alarm_cycle", "alarm cycles", k0To255, &A::AlarmCycle),
        V("lone_worker_auto_detect", "lone worker detection", kFlag, &A::LoneWorkerAutoDetect),
        V("pre_alert_time", "pre-alert time", k1To254, &A::PreAlertTime),
        V("lone_worker_time", "lone worker time", k5To255, &A::LoneWorkerTime),
    }};
}

Schema MakeFmSchema() {
    using E = FmChannelEntry;
    return {{
        V("number", "stored entry number", kFmNumber, &E::FmNo),
        V("in_use", "in use", kBool, &E::InUse),
        V("freq", "frequency", kFmFreq, &E::FmFreq),
        V("scan", "scanned", kBool, &E::FmScan),
    }};
}

Schema MakeContactSchema() {
    using B = BookEntry;
    return {{
        V("number", "stored entry number", k0To127, &B::BookNo),
        V("call_id", "call ID", kText5, &B::CallId),
        V("name", "name", kText7, &B::BookName),
    }};
}

Schema MakeToneSchema() {
    return {{V("hz", "tone (0 is a pause)", kToneHz, &ToneTipTone::Frequency),
             V("ms", "length", kToneMs, &ToneTipTone::Length)}};
}

const Schema& ToneSchema() {
    static const Schema s = MakeToneSchema();
    return s;
}

Schema MakeToneTipSchema() {
    using T = ToneTipItem;
    return {{
        List<T>(
            "tones", "the 14 steps", ToneSchema(), kToneTipSteps, true,
            [](T & t) -> auto& { return t.Tones; }),
        V("repeat", "times played", kRepeat, &T::RecycleTimes),
        V("inter_time", "time between repeats", k0To255, &T::InterTime),
    }};
}

template <Schema (*Make)()> const Schema& Once() {
    static const Schema s = Make();
    return s;
}

Schema MakeHeaderSchema() {
    using H = DataFileHeader;
    return {{
        V("model", "model code", kText8, &H::ModelCode),
        V("version", "version text", kText4, &H::Version),
        Rec<H>(
            "options", "general options", Once<MakeOptionsSchema>(),
            [](H & h) -> auto& { return h.Settings.Options; }),
        Rec<H>(
            "keys", "programmable keys", Once<MakeKeysSchema>(),
            [](H & h) -> auto& { return h.Settings.Options; }),
        Rec<H>(
            "power_on", "power-on text and password", Once<MakePowerOnSchema>(),
            [](H & h) -> auto& { return h.Settings.Options; }),
        Rec<H>(
            "scan", "scan settings", Once<MakeScanSchema>(), [](H & h) -> auto& { return h.Settings.Scan; }),
        Rec<H>(
            "alert", "emergency alert", Once<MakeAlertSchema>(),
            [](H & h) -> auto& { return h.Settings.Alert; }),
        Rec<H>(
            "dtmf", "DTMF signalling", Once<MakeDtmfSchema>(),
            [](H & h) -> auto& { return h.Settings.Dtmf; }),
        Rec<H>(
            "two_tone", "2-tone signalling", Once<MakeTwoToneSchema>(),
            [](H & h) -> auto& { return h.Settings.TwoTone; }),
        Rec<H>(
            "five_tone", "5-tone signalling", Once<MakeFiveToneSchema>(),
            [](H & h) -> auto& { return h.Settings.FiveTone; }),
        List<H>(
            "tone_tips", "the 8 tone tips", Once<MakeToneTipSchema>(), kToneTipItems, false,
            [](H & h) -> auto& { return h.ToneTips; }),
        List<H>(
            "fm_channels", "the 100 broadcast FM entries (the last is the FM VFO)", Once<MakeFmSchema>(),
            kFmEntries, true, [](H & h) -> auto& { return h.FmChannels; }),
        List<H>(
            "contacts", "the 128 contacts", Once<MakeContactSchema>(), kBookEntries, true,
            [](H & h) -> auto& { return h.Contacts; }),
    }};
}

void AddRows(QList<KeyRow>& rows, const Schema& schema, const QString& prefix) {
    for (const Member& m : schema.members) {
        const QString key = prefix + QLatin1String(m.key);
        switch (m.what) {
        case Member::What::Value:
            rows << KeyRow{key, m.kind->values(), QString::fromUtf8(m.meaning)};
            break;
        case Member::What::Record:
            rows << KeyRow{key, QStringLiteral("mapping"), QString::fromUtf8(m.meaning)};
            AddRows(rows, *m.schema, key + QLatin1Char('.'));
            break;
        case Member::What::List:
            rows << KeyRow{key, QStringLiteral("list of %1").arg(m.count), QString::fromUtf8(m.meaning)};
            AddRows(rows, *m.schema, key + QStringLiteral("[]."));
            break;
        }
    }
}

} // namespace

const Member* Schema::find(const QString& key) const {
    for (const Member& m : members)
        if (key == QLatin1String(m.key))
            return &m;
    return nullptr;
}

const void* Inner(const Member& m, const void* record, int index) {
    return m.inner(const_cast<void*>(record), index);
}

const Schema& HeaderSchema() {
    return Once<MakeHeaderSchema>();
}

const Schema& ChannelSchema() {
    return Once<MakeChannelSchema>();
}

int ChannelMemberIndex(const char* key) {
    const auto& members = ChannelSchema().members;
    for (int i = 0; i < int(members.size()); ++i)
        if (qstrcmp(members[size_t(i)].key, key) == 0)
            return i;
    return -1;
}

std::optional<qint64> WholeNumber(const QString& text) {
    const QString s = text.trimmed();
    int base = 10;
    QString digits = s;
    if (s.startsWith(QLatin1String("0x")) || s.startsWith(QLatin1String("0o"))) {
        base = s[1] == QLatin1Char('x') ? 16 : 8;
        digits = s.mid(2);
        // Qt would take a sign here; YAML takes digits only.
        if (digits.isEmpty() || !digits[0].isLetterOrNumber())
            return std::nullopt;
    }
    bool ok = false;
    const qint64 n = digits.toLongLong(&ok, base);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

bool LooksLikeNonString(const QString& text) {
    // YAML 1.2's nulls and truth values, and YAML 1.1's truth values, which PyYAML and other
    // YAML 1.1 readers still take (key_beep: off came back false).
    static const QStringList words = [] {
        QStringList w{QStringLiteral("~")};
        for (const char* word : {"null", "true", "false", "yes", "no", "on", "off", "y", "n"}) {
            const QString lower = QLatin1String(word);
            w << lower << lower.toUpper() << lower.left(1).toUpper() + lower.mid(1);
        }
        return w;
    }();
    return text.isEmpty() || words.contains(text);
}

QList<KeyRow> KeyRows() {
    QList<KeyRow> rows;
    rows << KeyRow{QLatin1String(kFormatKey), QString::number(kFormatVersion),
                   QStringLiteral("the format and its version; the first key")};
    rows << KeyRow{QStringLiteral("band"), QStringLiteral("0, 1"),
                   QStringLiteral("0 UHF 476-478 MHz (80 channels), 1 UHF 400-490 MHz")};
    AddRows(rows, HeaderSchema(), QString());
    rows << KeyRow{
        QStringLiteral("channels"), QStringLiteral("list"),
        QStringLiteral("the programmed channels in channel order; a text that has this key lists every "
                       "normal channel (one it leaves out is deleted), the special channels it leaves out "
                       "are the base's")};
    AddRows(rows, ChannelSchema(), QStringLiteral("channels[]."));
    rows << KeyRow{QStringLiteral("unnamed"), QStringLiteral("mapping"),
                   QStringLiteral("what the program has no name for, where it differs from a new document")};
    rows << KeyRow{QStringLiteral("unnamed.channel_order"), QStringLiteral("list of channel numbers"),
                   QStringLiteral("the order of the records in the file's channel table")};
    rows << KeyRow{QStringLiteral("unnamed.bytes"), QStringLiteral("list of {offset, hex}"),
                   QStringLiteral("bytes of the data file, at their offsets, written last")};
    return rows;
}

} // namespace CodeplugYamlFields
