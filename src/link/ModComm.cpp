#include "link/ModComm.h"

#include "core/ModMain.h"
#include "core/ModPubFun.h"
#include "core/ModShowFreFun.h"
#include "link/ModFun_Pro.h"
#include "platform/MessageBox.h"
#include "settings/Mod_AutoTest.h"

using namespace Codeplug;

namespace ModComm {

namespace {

struct ConversionError {};

void putByte(long address, long value) {
    if (value < 0 || value > 255)
        throw ConversionError{};
    RadioImage[size_t(address)] = Byte(value);
}

void putChar(long address, QChar c) {
    putByte(address, c.unicode() > 255 ? -1 : c.unicode());
}

// Eight hexadecimal characters as four bytes, first pair at the lowest address.
void putHexPairs(long address, const QString& text) {
    const QString eight = text.right(8).rightJustified(8, QLatin1Char('0'));
    auto nibble = [](QChar c) {
        const int digit = QStringLiteral("0123456789ABCDEF").indexOf(c.toUpper());
        if (digit < 0)
            throw ConversionError{};
        return digit;
    };
    for (int i = 0; i < 4; ++i)
        putByte(address + i, nibble(eight[i * 2]) * 16 + nibble(eight[i * 2 + 1]));
}

QString hexPairsText(long address) {
    QString text;
    for (int i = 0; i < 4; ++i)
        text += ModPubFun::HexByteToText(RadioImage[size_t(address + i)]);
    return text;
}

bool isDecimal(const QString& text) {
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !text.isEmpty();
}

Byte at(long address) {
    return RadioImage[size_t(address)];
}

// A decoded value used as a list index elsewhere: outside first..last gives the fallback.
Integer inRange(int value, int first, int last, Integer fallback) {
    return value >= first && value <= last ? Integer(value) : fallback;
}

bool autoTestMarks(int check) {
    return Mod_AutoTest::AutoTestMode && Mod_AutoTest::AutoTestChecks[check] > 0;
}

} // namespace

void ClearCommData() {
    RadioImage.fill(0);
    if (Mod_AutoTest::AutoTestMode)
        Mod_AutoTest::ClearAutoTestBuffer();
}

void SetCommData() {
    SetCommDataByFrequency();
    if (ImageBuildOK)
        SetCommDataByOption();
}

bool SetChannelToComm(const ChannelRecord& record, long a) {
    try {
        const QString rx = ModShowFreFun::FixStrToText(record.RxFreq);
        putHexPairs(a + 0,
                    rx.isEmpty() ? QStringLiteral("FFFFFFFF") : rx.rightJustified(9, QLatin1Char('0')));
        putHexPairs(a + 4, record.OffsetFreq);
        putByte(a + 9, record.Direction + 4 * record.Power + 128 * record.Talkaround);
        putByte(a + 10, record.TxInhibit + 2 * record.Reverse + 4 * record.Bandwidth);
        putByte(a + 11, record.EncodeType + 4 * record.DecodeType + 16 * record.DtmfIndex);
        putByte(a + 12, record.DecodeCtcss);
        putByte(a + 13, record.EncodeCtcss);
        if (record.DecodeDcs < 0 || record.EncodeDcs < 0)
            throw ConversionError{};
        putByte(a + 14, record.DecodeDcs % 256);
        putByte(a + 15, record.DecodeDcs / 256);
        putByte(a + 16, record.EncodeDcs % 256);
        putByte(a + 17, record.EncodeDcs / 256);
        putByte(a + 18, record.BusyLock);
        putByte(a + 19, record.DtmfPttId + 16 * record.FiveTonePttId);
        putByte(a + 20, record.SquelchMode);
        putByte(a + 21, record.OptSignal);
        putByte(a + 22, record.TwoToneNo);
        putByte(a + 23, record.FiveToneNo);
        QString name = ModShowFreFun::FixStrToText(record.Name);
        if (name.size() > 5) {
            name.truncate(5);
            MessageBox::show(QStringLiteral("Name is too long!"));
        }
        for (int i = 0; i < 5; ++i)
            putChar(a + 25 + i, i < name.size() ? name[i] : QLatin1Char(' '));
        if (record.CustomCtcss < 0)
            throw ConversionError{};
        putByte(a + 30, record.CustomCtcss % 256);
        putByte(a + 31, record.CustomCtcss / 256);
    } catch (const ConversionError&) {
        return false;
    }
    return true;
}

void SetCommDataByFrequency() {
    if (autoTestMarks(0))
        Mod_AutoTest::MarkAutoTestBlocks(0x1940, 64);
    for (int i = 0; i < ChannelCount && i < kChannelSlots; ++i) {
        const ChannelRecord& record = ChannelTable[size_t(i)];
        const int n = record.ChannelNo;
        if (n < 1 || n > 203) {
            ImageBuildOK = 0;
            MessageBox::show(QStringLiteral("SetCommDataByFrequencyError"));
            return;
        }
        const long address = SlotAddress(n);
        if (n <= 200) {
            const int byte = (n - 1) / 8;
            const int bit = 1 << ((n - 1) % 8);
            if (record.Used == 1)
                RadioImage[size_t(0x1940 + byte)] |= Byte(bit);
            if (record.ScanAdd == 1)
                RadioImage[size_t(0x1960 + byte)] |= Byte(bit);
            if (autoTestMarks(0)) {
                Mod_AutoTest::MarkAutoTestBlocks(address, 32);
                Mod_AutoTest::BuildAutoTestList(record, 0, -1);
            }
        }
        if (!SetChannelToComm(record, address)) {
            ImageBuildOK = 0;
            MessageBox::show(QStringLiteral("SetCommDataByFrequencyError"));
            return;
        }
    }
}

void SetCommDataByOption() {
    const OptionsRecord o = OptionsMain;
    try {
        const QString text = ModShowFreFun::FixStrToText(o.PowerOnText);
        for (int i = 0; i < 7; ++i)
            putChar(0x1980 + i, i < text.size() ? text[i] : QLatin1Char(' '));
        const Integer singles[] = {o.KeyBeep,
                                   o.FreqStepIndex,
                                   o.DisplayModeA,
                                   -1, // 0x3203 reserved
                                   o.SquelchLevelA,
                                   o.SquelchLevelB,
                                   o.SpeakerVolume,
                                   o.PowerOnPasswordOn,
                                   o.ScanMethod,
                                   o.ScanResumeTime,
                                   o.AutoPowerOn,
                                   o.MainSubDirection,
                                   o.ChannelOption,
                                   o.BacklightLevel,
                                   o.TimeOutTimer,
                                   o.AutoPowerOff,
                                   o.PilotTone,
                                   o.ScreenDirection,
                                   o.MicKeyBrightness,
                                   o.SpeakerSwitch,
                                   o.ShortcutKeyCodes[0],
                                   o.ShortcutKeyCodes[1],
                                   o.ShortcutKeyCodes[2],
                                   o.ShortcutKeyCodes[3],
                                   o.TailEliminationMode,
                                   o.TailEliminationFreq,
                                   SettingsMain.Dtmf.SendTimeIndex};
        for (int i = 0; i < int(std::size(singles)); ++i)
            if (i != 3)
                putByte(0x3200 + i, singles[i]);
        const Integer flags[] = {o.KnobMode,           o.TrfEnable,   o.PowerOnReset,
                                 o.NormalChannelStore, o.ChannelLock, o.SqlKeyFunction};
        long packed = 0;
        for (int k = 0; k < 6; ++k) {
            if (flags[k] < 0 || flags[k] > 1)
                throw ConversionError{};
            packed += flags[k] << k;
        }
        putByte(0x321B, packed);
        const QString password = ModShowFreFun::FixStrToText(o.PowerOnPassword);
        for (int i = 0; i < 6; ++i) {
            if (i < password.size())
                putChar(0x3240 + i, password[i]);
            else
                putByte(0x3240 + i, 0);
        }
        for (int i = 0; i < 12; ++i)
            putByte(0x3250 + i, o.ModeKeyCodes[size_t(i)]);
        putByte(0x3260, o.OptionChannelNo1);
        putByte(0x3261, o.VfoMemoryA);
        putByte(0x3267, o.OptionChannelNo2);
        putByte(0x3268, o.VfoMemoryB);
    } catch (const ConversionError&) {
        ImageBuildOK = 0;
        MessageBox::show(QStringLiteral("SetCommDataByOptionError"));
        return;
    }
    if (autoTestMarks(4)) {
        Mod_AutoTest::MarkAutoTestBlocks(0x1980, 16);
        Mod_AutoTest::MarkAutoTestBlocks(0x3200, 112);
    }
}

void TakeRadioIdent() {
    ModMain::BandText = RadioBandText;
    ModMain::BandIndex = RadioBandIndex;
    ModMain::InitBandLimits();
}

void GetDataFromComm() {
    GetFrequencyDataFromComm();
    GetOptionDataFromComm();
}

void GetChannelFromComm(ChannelRecord& record, long a) {
    ChannelRecord r = record;
    const QString rx = hexPairsText(a);
    if (!isDecimal(rx)) {
        record.Used = 0;
        return;
    }
    r.RxFreq = QLatin1Char('0') + rx;
    const QString tx = hexPairsText(a + 4);
    const bool txIsNumber = isDecimal(tx);
    r.OffsetFreq = txIsNumber ? QLatin1Char('0') + tx : QStringLiteral("000000000");
    if (r.ChannelNo == 203)
        r.Direction = txIsNumber ? 3 : 0;
    else
        r.Direction = at(a + 9) & 3;
    // Values the radio holds outside what the program can show fall back to a neutral one.
    r.Power = inRange((at(a + 9) >> 2) & 3, 0, 2, 0);
    r.Talkaround = (at(a + 9) >> 7) & 1;
    r.TxInhibit = at(a + 10) & 1;
    r.Reverse = (at(a + 10) >> 1) & 1;
    r.Bandwidth = inRange((at(a + 10) >> 2) & 3, 0, 2, 0);
    r.EncodeType = inRange(at(a + 11) & 3, 0, 2, 0);
    r.DecodeType = inRange((at(a + 11) >> 2) & 3, 0, 2, 0);
    r.DtmfIndex = (at(a + 11) >> 4) & 15;
    r.DecodeCtcss = inRange(at(a + 12), 0, 51, 0);
    r.EncodeCtcss = inRange(at(a + 13), 0, 51, 0);
    r.DecodeDcs = inRange(at(a + 14) + 256 * at(a + 15), 0, 1023, 0);
    r.EncodeDcs = inRange(at(a + 16) + 256 * at(a + 17), 0, 1023, 0);
    r.BusyLock = inRange(at(a + 18), 0, 2, 0);
    r.DtmfPttId = at(a + 19) & 15;
    r.FiveTonePttId = (at(a + 19) >> 4) & 15;
    r.SquelchMode = at(a + 20);
    r.OptSignal = inRange(at(a + 21), 0, 3, 0);
    r.TwoToneNo = inRange(at(a + 22), 0, 31, 0);
    r.FiveToneNo = inRange(at(a + 23), 0, 99, 0);
    QString name;
    for (int i = 0; i < 5; ++i)
        name += ModFun_Pro::FilterNameChar(at(a + 25 + i));
    name = ModShowFreFun::FixStrToText(name);
    if (name.size() < 5)
        name += QChar(0);
    r.Name = FixedText(name, 5);
    r.CustomCtcss = inRange(at(a + 30) + 256 * at(a + 31), 0, 32767, ChannelRecord{}.CustomCtcss);
    record = r;
}

void GetFrequencyDataFromComm() {
    ChannelCount = 0;
    for (int n = 1; n <= 203; ++n) {
        ChannelRecord record = ChannelTable[size_t(ChannelCount)];
        record.ChannelNo = Integer(n);
        if (n > 200) {
            record.Used = 1;
            record.ScanAdd = 0;
        } else {
            const int byte = (n - 1) / 8;
            const int bit = (n - 1) % 8;
            record.Used = (at(0x1940 + byte) >> bit) & 1;
            record.ScanAdd = (at(0x1960 + byte) >> bit) & 1;
        }
        if (record.Used != 1)
            continue;
        GetChannelFromComm(record, SlotAddress(n));
        if (record.Used == 1)
            ChannelTable[size_t(ChannelCount++)] = record;
    }
}

void GetOptionDataFromComm() {
    OptionsRecord& o = OptionsMain;
    const OptionsRecord d;
    QString text;
    for (int i = 0; i < 7; ++i)
        text += ModFun_Pro::FilterNameChar(at(0x1980 + i));
    o.PowerOnText = FixedText(ModShowFreFun::FixStrToText(text), 8);
    // A byte outside the list the options dialog offers gives the field's default.
    auto list = [](long address, int last, Integer fallback) {
        return inRange(at(address), 0, last, fallback);
    };
    o.KeyBeep = list(0x3200, 5, d.KeyBeep);
    o.FreqStepIndex = list(0x3201, 8, d.FreqStepIndex);
    o.DisplayModeA = list(0x3202, 2, d.DisplayModeA);
    o.SquelchLevelA = list(0x3204, 9, d.SquelchLevelA);
    o.SquelchLevelB = list(0x3205, 9, d.SquelchLevelB);
    o.SpeakerVolume = at(0x3206);
    o.PowerOnPasswordOn = list(0x3207, 1, d.PowerOnPasswordOn);
    o.ScanMethod = list(0x3208, 2, d.ScanMethod);
    o.ScanResumeTime = list(0x3209, 2, d.ScanResumeTime);
    o.AutoPowerOn = list(0x320A, 1, d.AutoPowerOn);
    o.MainSubDirection = list(0x320B, 1, d.MainSubDirection);
    o.ChannelOption = list(0x320C, 1, d.ChannelOption);
    o.BacklightLevel = at(0x320D);
    o.TimeOutTimer = list(0x320E, 30, d.TimeOutTimer);
    o.AutoPowerOff = list(0x320F, 3, d.AutoPowerOff);
    o.PilotTone = list(0x3210, 3, d.PilotTone);
    o.ScreenDirection = list(0x3211, 1, d.ScreenDirection);
    o.MicKeyBrightness = list(0x3212, 31, d.MicKeyBrightness);
    o.SpeakerSwitch = list(0x3213, 2, d.SpeakerSwitch);
    for (int i = 0; i < 4; ++i)
        o.ShortcutKeyCodes[size_t(i)] = list(0x3214 + i, 17, d.ShortcutKeyCodes[size_t(i)]);
    o.TailEliminationMode = list(0x3218, 4, d.TailEliminationMode);
    o.TailEliminationFreq = list(0x3219, 2, d.TailEliminationFreq);
    SettingsMain.Dtmf.SendTimeIndex = list(0x321A, 5, DtmfData{}.SendTimeIndex);
    const Byte flags = at(0x321B);
    o.KnobMode = flags & 1;
    o.TrfEnable = (flags >> 1) & 1;
    o.PowerOnReset = (flags >> 2) & 1;
    o.NormalChannelStore = (flags >> 3) & 1;
    o.ChannelLock = (flags >> 4) & 1;
    o.SqlKeyFunction = (flags >> 5) & 1;
    QString password;
    for (int i = 0; i < 6 && at(0x3240 + i) >= '0' && at(0x3240 + i) <= '9'; ++i)
        password += QChar(at(0x3240 + i));
    o.PowerOnPassword = FixedText(password, 6);
    for (int i = 0; i < 12; ++i)
        o.ModeKeyCodes[size_t(i)] = list(0x3250 + i, 17, d.ModeKeyCodes[size_t(i)]);
    o.OptionChannelNo1 = list(0x3260, kNormalChannels - 1, d.OptionChannelNo1);
    o.VfoMemoryA = list(0x3261, 1, d.VfoMemoryA);
    o.OptionChannelNo2 = list(0x3267, kNormalChannels - 1, d.OptionChannelNo2);
    o.VfoMemoryB = list(0x3268, 1, d.VfoMemoryB);
}

} // namespace ModComm
