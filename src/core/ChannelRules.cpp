#include "core/ChannelRules.h"

#include "core/ModPubFun.h"
#include "core/ModShowFreFun.h"

#include <algorithm>

namespace ChannelRules {

const QString& FrequencyCharacters() {
    static const QString chars = QStringLiteral("0123456789.");
    return chars;
}

const QString& NameCharacters() {
    static const QString chars = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-");
    return chars;
}

QString CheckCustomToneText(const QString& text) {
    if (!ModPubFun::IsNumeric(text))
        return ModShowFreFun::FormatFixed(kCustomToneDefault / 10.0, 1, 1);
    const double hz = ModPubFun::GetNumValue(text, 0);
    return ModShowFreFun::FormatFixed(std::clamp(hz, kCustomToneLowHz, kCustomToneHighHz), 1, 1);
}

const std::array<QString, 4>& SignalItems() {
    static const std::array<QString, 4> items{QString(), QStringLiteral("DTMF"), QStringLiteral("2Tone"),
                                              QStringLiteral("5Tone")};
    return items;
}

int SignalNumber(const QString& item) {
    const auto& items = SignalItems();
    for (int i = 1; i < int(items.size()); ++i)
        if (item == items[i])
            return i;
    return 0;
}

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

RadioName MakeRadioName(const QString& text) {
    RadioName result;
    QString name = text;
    // Trailing blanks are the field's padding, not part of the name.
    while (name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    if (name.size() > kNameLength) {
        name = name.left(kNameLength);
        result.Cut = true;
    }
    for (QChar c : name) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) {
            c = c.toUpper();
            result.Capitalised = true;
        }
        // A blank is what an empty box of the editor stores.
        if (c != QLatin1Char(' ') && !NameCharacters().contains(c) && !result.Refused.contains(c))
            result.Refused += c;
        result.Name += c;
    }
    return result;
}

} // namespace ChannelRules
