/*
 * Implements the editor's channel rules: small predicates for band 0, squelch lists, talkaround
 * and scan, shared by the editor and imports. JudgeChange builds a Judge over the old record, the
 * new one and the table. Judge runs fixed steps: channel visibility, then the band 0 freezes,
 * which end the run if anything was refused. Then come the name, the frequencies (only when new or
 * a frequency-related field changed), the tones and the other settings. Most checks look only at
 * fields that differ from before. Refuse keeps the first reason per field.
 */
#include "core/ChannelRules.h"

#include "core/CodeplugText.h"
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModPubFun.h"
#include "core/ModShowFreFun.h"

#include <algorithm>
#include <cmath>

namespace ChannelRules {

const QString& FrequencyCharacters() {
    static const QString chars = QStringLiteral("0123456789.");
    return chars;
}

const QString& NameCharacters() {
    return FieldRules::Rule(FieldRules::TextField::ChannelName).Characters;
}

// Text that is not numeric gives the default, 251.1. A number is clamped into 50 to 260, so "300"
// gives 260.0 and "12" gives 50.0.
QString CheckCustomToneText(const QString& text) {
    if (!ModPubFun::IsNumeric(text))
        return ModShowFreFun::FormatFixed(kCustomToneDefault / 10.0, 1, 1);
    const double hz = ModPubFun::GetNumValue(text, 0);
    return ModShowFreFun::FormatFixed(std::clamp(hz, kCustomToneLowHz, kCustomToneHighHz), 1, 1);
}

// Position is the record number: 0 is "none", shown blank.
const std::array<QString, 4>& SignalItems() {
    static const std::array<QString, 4> items{QString(), QStringLiteral("DTMF"), QStringLiteral("2Tone"),
                                              QStringLiteral("5Tone")};
    return items;
}

int SignalNumber(const QString& item) {
    const auto& items = SignalItems();
    // The search starts at 1, so "" and any unknown text both give 0.
    for (int i = 1; i < int(items.size()); ++i)
        if (item == items[i])
            return i;
    return 0;
}

// A tone alone adds mode 1 and signalling alone adds mode 2. Only both together offer modes 3 and
// 4.
QList<int> SquelchModesOffered(bool tone, bool signalling) {
    if (tone && signalling)
        return {0, 1, 2, 3, 4};
    if (tone)
        return {0, 1};
    if (signalling)
        return {0, 2};
    return {0};
}

int SquelchToneType(const ChannelRecord& record) {
    // A reversed channel (Reverse 1) squelches on its encode tone type.
    return record.Reverse == 1 ? record.EncodeType : record.DecodeType;
}

bool TalkaroundSettable(int channelNo, int direction) {
    return channelNo != 203 && direction != kDirectionSplit;
}

bool ScanSettable(int channelNo) {
    return channelNo <= kNormalChannels;
}

bool IsSpecialChannel(int channelNo) {
    return channelNo > kNormalChannels && channelNo <= kChannelSlots;
}

QString NameCharactersReason(const QString& refused) {
    return ModFunLang::GetLangText(7100).arg(NameCharacters(), ModShowFreFun::EscapeControls(refused));
}

RadioName MakeRadioName(const QString& text) {
    QString name = text;
    // Trailing blanks are the field's padding, not part of the name.
    while (name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    // Only the first kNameLength characters are judged. Cut is measured after the trailing blanks
    // are dropped, so padding never counts as cut.
    const FieldRules::Judged judged =
        FieldRules::Judge(FieldRules::TextField::ChannelName, name.left(kNameLength));
    return {judged.Text, judged.Capitalised, name.size() > kNameLength, judged.Refused};
}

bool ChannelShown(int band, int channelNo) {
    // Band 0 shows only the first kNarrowBandRows channels, and every other band shows all of
    // them.
    return band != 0 || channelNo <= CodeplugText::kNarrowBandRows;
}

bool FrequenciesFixed(int band) {
    return band == 0;
}

bool DuplexSettable(int band, int channelNo) {
    // In band 0 only channels 1-8 and 41-48 take a duplex change.
    return band != 0 || (channelNo >= 1 && channelNo <= 8) || (channelNo >= 41 && channelNo <= 48);
}

int DirectionsOffered(int band) {
    // Band 0 offers the first two directions (off and "+"), other bands all four.
    return band == 0 ? 2 : 4;
}

bool SquelchModeOffered(const ChannelRecord& r) {
    // A reverse value of 2, or a mode outside 0 to 4, returns true so it passes here.
    // JudgeSettings range-checks the mode itself.
    if (r.Reverse == 2 || r.SquelchMode < 0 || r.SquelchMode > 4)
        return true;
    return SquelchModesOffered(SquelchToneType(r) > 0, r.OptSignal > 0).contains(r.SquelchMode);
}

namespace {

QString MHzRange(double low, double high) {
    return ModShowFreFun::FormatFixed(low, 1, 5) + QLatin1Char('-') + ModShowFreFun::FormatFixed(high, 1, 5) +
           QStringLiteral(" MHz");
}

// A frequency as the record stores it: nine digits, 10 Hz units. Anything else (a NUL inside,
// fewer digits) would be shown as one frequency and sent to the radio as another.
std::optional<double> StoredFrequency(const QString& stored) {
    if (stored.size() != 9)
        return std::nullopt;
    for (QChar c : stored)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    // For example, "014652000" gives 146.52.
    return stored.toLongLong() / 100000.0;
}

// Holds references to the two records and the table, so it must not outlive them. JudgeChange
// makes it as a temporary. The band is read from ModMain::BandIndex when it is built.
class Judge {
public:
    Judge(const ChannelRecord& before, const ChannelRecord& after, bool isNew, const ChannelTableArray& table,
          int count)
        : b_(before), a_(after), new_(isNew), table_(table), count_(count), band_(ModMain::BandIndex) {}

    QList<Refusal> Run() {
        const int no = a_.ChannelNo;
        if (!ChannelShown(band_, no)) {
            // A hidden channel left exactly as it was passes. Any edit to it, or adding it, is
            // refused.
            if (new_ || !(a_ == b_))
                Refuse(Field::Channel, ModFunLang::GetLangText(7101)
                                           .arg(CodeplugText::kNarrowBandRows)
                                           .arg(ModShowFreFun::GetChannelLabel(no)));
            return refusals_;
        }
        JudgeBand();
        // A band 0 refusal ends the run before the name and the later checks are judged.
        if (!refusals_.isEmpty())
            return refusals_;
        JudgeName();
        // The frequencies are rechecked when the channel becomes programmed, and when the RX
        // frequency, direction, inhibit or offset change.
        const bool frequencies = new_ || (a_.IsProgrammed() && !b_.IsProgrammed()) ||
                                 a_.RxFreq != b_.RxFreq || a_.Direction != b_.Direction ||
                                 a_.TxInhibit != b_.TxInhibit || a_.OffsetFreq != b_.OffsetFreq;
        if (frequencies)
            JudgeFrequencies();
        JudgeTones();
        JudgeSettings();
        return refusals_;
    }

private:
    template <typename T> bool Changed(T ChannelRecord::*field) const {
        // A new channel counts every field as changed.
        return new_ || a_.*field != b_.*field;
    }

    void Refuse(Field what, const QString& reason) {
        // Only the first reason given for a field is kept. Later ones for that field are dropped,
        // so the order of the checks decides the message.
        for (const Refusal& r : refusals_)
            if (r.What == what)
                return;
        refusals_ << Refusal{what, reason};
    }

    void JudgeBand() {
        if (!FrequenciesFixed(band_))
            return;
        const QString fixed = ModFunLang::GetLangText(7102);
        if (new_) {
            // The grid's copy and paste is how a channel is added here.
            if (!FrequenciesHeld(a_.RxFreq, a_.OffsetFreq))
                Refuse(Field::RxFreq, ModFunLang::GetLangText(7103));
            return;
        }
        if (a_.RxFreq != b_.RxFreq)
            Refuse(Field::RxFreq, fixed);
        if (a_.OffsetFreq != b_.OffsetFreq)
            Refuse(Field::Offset, fixed);
        if (a_.Direction != b_.Direction) {
            if (!DuplexSettable(band_, a_.ChannelNo))
                Refuse(Field::Duplex, ModFunLang::GetLangText(7104));
            else if (a_.Direction < 0 || a_.Direction >= DirectionsOffered(band_))
                Refuse(Field::Duplex, ModFunLang::GetLangText(7105));
        }
        if (a_.Bandwidth != b_.Bandwidth)
            Refuse(Field::Bandwidth, ModFunLang::GetLangText(7106));
        if (a_.Power != b_.Power)
            Refuse(Field::Power, ModFunLang::GetLangText(7107));
    }

    // A name is what the program shows of it: the NUL a radio puts after a short name, and
    // whatever follows it, are no change and no character of the name.
    void JudgeName() {
        const QString name = ModShowFreFun::ShownText(a_.Name);
        if (!new_ && name == ModShowFreFun::ShownText(b_.Name))
            return;
        QString refused;
        // Spaces are always allowed. Each refused character is listed once, in the order it is
        // first met.
        for (QChar c : name)
            if (c != QLatin1Char(' ') && !NameCharacters().contains(c) && !refused.contains(c))
                refused += c;
        if (!refused.isEmpty())
            Refuse(Field::Name, NameCharactersReason(refused));
    }

    void JudgeFrequencies() {
        const std::optional<double> rx = StoredFrequency(a_.RxFreq);
        // Each failed check returns, so at most one frequency refusal is given. The order is RX
        // form, RX band, direction and inhibit values, offset form, then the offset itself.
        if (!rx) {
            Refuse(Field::RxFreq, ModFunLang::GetLangText(7036));
            return;
        }
        if (!ModShowFreFun::IsRxFreqInBand(*rx)) {
            Refuse(Field::RxFreq, ModFunLang::GetLangText(7039).arg(RxLimitsText()));
            return;
        }
        if (a_.Direction < 0 || a_.Direction > kDirectionSplit || a_.TxInhibit < 0 || a_.TxInhibit > 1) {
            Refuse(Field::Duplex, ModFunLang::GetLangText(7108));
            return;
        }
        const std::optional<double> offset = StoredFrequency(a_.OffsetFreq);
        if (!offset) {
            Refuse(Field::Offset, ModFunLang::GetLangText(7037));
            return;
        }
        // With the split direction the offset field holds the TX frequency, which is checked with
        // IsRxFreqInBand and reported against the RX limits.
        if (a_.Direction == kDirectionSplit) {
            if (!ModShowFreFun::IsRxFreqInBand(*offset))
                Refuse(Field::Offset, ModFunLang::GetLangText(7109).arg(RxLimitsText()));
            return;
        }
        if (*offset > kMaxOffsetMHz) {
            Refuse(Field::Offset,
                   ModFunLang::GetLangText(7110).arg(ModShowFreFun::FormatFixed(kMaxOffsetMHz, 1, 5)));
            return;
        }
        // Direction 1 adds the offset and 2 subtracts it: 146.52 with 0.6 and direction 2 gives
        // 145.92 to check. Direction 0 sets no TX frequency here.
        if (a_.Direction == 1 || a_.Direction == 2) {
            const double tx = a_.Direction == 1 ? *rx + *offset : *rx - *offset;
            if (!ModShowFreFun::IsTxFreqInBand(tx, *rx))
                Refuse(Field::Offset, ModFunLang::GetLangText(7111).arg(ModShowFreFun::FormatFixed(tx, 1, 5),
                                                                        TxLimitsText()));
        }
    }

    // Every tone list shows its value whatever the tone type: a value the list lacks is refused
    // on either side, in use or not, once it changes.
    void JudgeTones() {
        // Tone types 0 to 2 are accepted.
        if ((Changed(&ChannelRecord::EncodeType) && (a_.EncodeType < 0 || a_.EncodeType > 2)) ||
            (Changed(&ChannelRecord::DecodeType) && (a_.DecodeType < 0 || a_.DecodeType > 2)))
            Refuse(Field::ToneType, ModFunLang::GetLangText(7112));
        const QString notCtcss = ModFunLang::GetLangText(7113);
        const QString notDcs = ModFunLang::GetLangText(7042);
        // The custom index is the highest CTCSS index accepted.
        auto ctcssOk = [](Integer index) { return index >= 0 && index <= ModShowFreFun::kCustomCtcssIndex; };
        auto dcsOk = [](Integer code) { return code >= 0 && code < 1024; };
        if (Changed(&ChannelRecord::EncodeCtcss) && !ctcssOk(a_.EncodeCtcss))
            Refuse(Field::EncodeCtcss, notCtcss);
        if (Changed(&ChannelRecord::DecodeCtcss) && !ctcssOk(a_.DecodeCtcss))
            Refuse(Field::DecodeCtcss, notCtcss);
        if (Changed(&ChannelRecord::EncodeDcs) && !dcsOk(a_.EncodeDcs))
            Refuse(Field::EncodeDcs, notDcs);
        if (Changed(&ChannelRecord::DecodeDcs) && !dcsOk(a_.DecodeDcs))
            Refuse(Field::DecodeDcs, notDcs);
        // The custom tone, once it changes or a side takes it up.
        const bool customUsed = (a_.EncodeType == 1 && a_.EncodeCtcss == ModShowFreFun::kCustomCtcssIndex) ||
                                (a_.DecodeType == 1 && a_.DecodeCtcss == ModShowFreFun::kCustomCtcssIndex);
        const bool customTouched =
            Changed(&ChannelRecord::CustomCtcss) ||
            (customUsed && (Changed(&ChannelRecord::EncodeType) || Changed(&ChannelRecord::DecodeType) ||
                            Changed(&ChannelRecord::EncodeCtcss) || Changed(&ChannelRecord::DecodeCtcss)));
        if (customTouched &&
            (a_.CustomCtcss < kCustomToneLowHz * 10 || a_.CustomCtcss > kCustomToneHighHz * 10))
            Refuse(Field::CustomTone, CustomToneReason());
    }

    void JudgeSettings() {
        const QString notAValue = ModFunLang::GetLangText(7114);
        auto range = [&](Field what, Integer ChannelRecord::*field, int size) {
            // A changed value must lie in 0 to size - 1. For example, a step index of 9 or more is
            // refused.
            if (Changed(field) && (a_.*field < 0 || a_.*field >= size))
                Refuse(what, notAValue);
        };
        range(Field::Step, &ChannelRecord::StepIndex, 9);
        range(Field::Scan, &ChannelRecord::ScanAdd, 2);
        range(Field::Power, &ChannelRecord::Power, 3);
        range(Field::Bandwidth, &ChannelRecord::Bandwidth, 3);
        range(Field::Talkaround, &ChannelRecord::Talkaround, 2);
        range(Field::Reverse, &ChannelRecord::Reverse, 2);
        range(Field::BusyLock, &ChannelRecord::BusyLock, 3);
        range(Field::SquelchMode, &ChannelRecord::SquelchMode, 5);
        range(Field::OptSignal, &ChannelRecord::OptSignal, int(SignalItems().size()));
        range(Field::DtmfEntry, &ChannelRecord::DtmfIndex, 16);
        range(Field::DtmfPttId, &ChannelRecord::DtmfPttId, 4);
        range(Field::FiveTonePttId, &ChannelRecord::FiveTonePttId, 4);

        const int no = a_.ChannelNo;
        // This compares with before directly, so a new channel that keeps its default scan setting
        // is not judged.
        if (a_.ScanAdd != b_.ScanAdd && !ScanSettable(no))
            Refuse(Field::Scan, ModFunLang::GetLangText(7115).arg(ModShowFreFun::GetChannelLabel(no)));
        const bool talkaround = Changed(&ChannelRecord::Talkaround);
        // Talkaround and reverse may not both be on. The refusal names talkaround if it changed,
        // reverse otherwise.
        if ((talkaround || Changed(&ChannelRecord::Reverse)) && a_.Talkaround == 1 && a_.Reverse == 1)
            Refuse(talkaround ? Field::Talkaround : Field::Reverse, ModFunLang::GetLangText(7116));
        if (talkaround && a_.Talkaround == 1 && !TalkaroundSettable(no, a_.Direction))
            Refuse(Field::Talkaround, ModFunLang::GetLangText(7117));
        const bool dtmfId = Changed(&ChannelRecord::DtmfPttId);
        // Both PTT IDs on together is refused, naming the one that changed (the DTMF one first).
        if ((dtmfId || Changed(&ChannelRecord::FiveTonePttId)) && a_.DtmfPttId > 0 && a_.FiveTonePttId > 0)
            Refuse(dtmfId ? Field::DtmfPttId : Field::FiveTonePttId, ModFunLang::GetLangText(7118));
        // An entry number is judged only when it changes: a new channel's 0 names no entry either.
        auto entry = [&](Field what, Integer n, Integer was, const auto& entries) {
            if (n == was)
                return;
            // An entry outside the list, or one whose EmptyFlag is not 0, is refused. The message
            // gives size - 1 as the highest number.
            if (n < 0 || n >= Integer(entries.size()) || entries[n].EmptyFlag != 0)
                Refuse(what, ModFunLang::GetLangText(7119).arg(entries.size() - 1));
        };
        entry(Field::TwoToneEntry, a_.TwoToneNo, b_.TwoToneNo, Codeplug::SettingsMain.TwoTone.Entries);
        entry(Field::FiveToneEntry, a_.FiveToneNo, b_.FiveToneNo, Codeplug::SettingsMain.FiveTone.Codes);

        // The squelch mode is rechecked when the mode or anything that shapes its list changes:
        // reverse, signalling or either tone type.
        const bool squelchTouched = Changed(&ChannelRecord::SquelchMode) ||
                                    Changed(&ChannelRecord::Reverse) || Changed(&ChannelRecord::OptSignal) ||
                                    Changed(&ChannelRecord::EncodeType) ||
                                    Changed(&ChannelRecord::DecodeType);
        if (squelchTouched && !SquelchModeOffered(a_))
            Refuse(Field::SquelchMode, ModFunLang::GetLangText(7120));
    }

    bool FrequenciesHeld(const QString& rx, const QString& offset) const {
        // Only the slots in use among the first count records are searched, and unprogrammed
        // records never match.
        for (int i = 0; i < UsedChannelSlots(count_); ++i) {
            const ChannelRecord& r = table_[size_t(i)];
            if (r.IsProgrammed() && r.RxFreq == rx && r.OffsetFreq == offset)
                return true;
        }
        return false;
    }

    const ChannelRecord& b_;
    const ChannelRecord& a_;
    bool new_;
    const ChannelTableArray& table_;
    int count_;
    int band_;
    QList<Refusal> refusals_;
};

} // namespace

// The returned list is empty when the editor would allow the change.
QList<Refusal> JudgeChange(const ChannelRecord& before, const ChannelRecord& after, bool isNew,
                           const ChannelTableArray& table, int count) {
    return Judge(before, after, isNew, table, count).Run();
}

QString CustomToneReason() {
    return ModFunLang::GetLangText(7121).arg(ModShowFreFun::FormatFixed(kCustomToneLowHz, 1, 1),
                                             ModShowFreFun::FormatFixed(kCustomToneHighHz, 1, 1));
}

QString RxLimitsText() {
    return MHzRange(ModMain::RxBandLow[0], ModMain::RxBandHigh[0]);
}

QString TxLimitsText() {
    return MHzRange(ModMain::TxBandLow[0], ModMain::TxBandHigh[0]);
}

// After sorting, runs of three or more become a range and two become a pair: {1, 2, 3, 7} gives
// "1-3, 7". A duplicate breaks a run and appears twice.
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
        // The next part starts after the last channel just used.
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}

QString LeaveOneNormalChannelText() {
    return ModFunLang::GetLangText(7122);
}

} // namespace ChannelRules
