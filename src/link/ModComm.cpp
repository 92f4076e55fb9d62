#include "link/ModComm.h"

#include "core/ModMain.h"
#include "core/ModPubFun.h"
#include "core/ModShowFreFun.h"
#include "link/ModFun_Pro.h"
#include "platform/MessageBox.h"

using namespace Codeplug;

namespace ModComm {

namespace {

// A field of the image, named in both languages for the message of a failed build.
struct FieldName {
    FieldName(const char* english, const char* chinese)
        : english(QString::fromUtf8(english)), chinese(QString::fromUtf8(chinese)) {}
    FieldName(QString english, QString chinese) : english(std::move(english)), chinese(std::move(chinese)) {}
    QString english;
    QString chinese;
};

// A value that does not fit the field it goes to.
struct ConversionError {
    FieldName field;
    QString value;
    ModMain::Bilingual allowed;
};

[[noreturn]] void fail(const FieldName& field, const QString& value, const ModMain::Bilingual& allowed) {
    throw ConversionError{field, value, allowed};
}

// The value as a field of `bits` bits: a wider value would spill into its neighbours.
long fit(long value, int bits, const FieldName& field) {
    const long last = (1L << bits) - 1;
    if (value < 0 || value > last)
        fail(field, QString::number(value),
             {QString(), QStringLiteral("0-%1").arg(last), QStringLiteral("0-%1").arg(last)});
    return value;
}

struct Bits {
    long value;
    int shift;
    int bits;
    FieldName field;
};

// One byte of packed fields, each checked against its own width.
void putPacked(long address, std::initializer_list<Bits> parts) {
    long byte = 0;
    for (const Bits& p : parts)
        byte |= fit(p.value, p.bits, p.field) << p.shift;
    RadioImage[size_t(address)] = Byte(byte);
}

void putByte(long address, long value, const FieldName& field) {
    RadioImage[size_t(address)] = Byte(fit(value, 8, field));
}

// A 16-bit word, low byte first. Every Integer fits: a word the radio gave above 0x7FFF
// comes back as the same two bytes.
void putWord(long address, Integer value) {
    const auto word = std::uint16_t(value);
    RadioImage[size_t(address)] = Byte(word & 0xFF);
    RadioImage[size_t(address + 1)] = Byte(word >> 8);
}

const ModMain::Bilingual kOneByteCharacters = ModMain::MakeBilingual("characters of one byte", "单字节字符");

void putText(long address, int length, const QString& text, char fill, const FieldName& field) {
    for (int i = 0; i < length; ++i) {
        const QChar c = i < text.size() ? text[i] : QLatin1Char(fill);
        if (c.unicode() > 255)
            fail(field, QLatin1Char('"') + text + QLatin1Char('"'), kOneByteCharacters);
        RadioImage[size_t(address + i)] = Byte(c.unicode());
    }
}

// Eight hexadecimal characters as four bytes, first pair at the lowest address.
void putHexPairs(long address, const QString& text, const FieldName& field) {
    const QString eight = text.right(8).rightJustified(8, QLatin1Char('0'));
    auto nibble = [&](QChar c) {
        const int digit = QStringLiteral("0123456789ABCDEF").indexOf(c.toUpper());
        if (digit < 0)
            fail(field, QLatin1Char('"') + text + QLatin1Char('"'), ModMain::MakeBilingual("digits", "数字"));
        return digit;
    };
    for (int i = 0; i < 4; ++i)
        RadioImage[size_t(address + i)] = Byte(nibble(eight[i * 2]) * 16 + nibble(eight[i * 2 + 1]));
}

// "SetCommDataByFrequencyError" and, below it, where the build stopped and why.
void ShowBuildError(const QString& procedure, const ModMain::Bilingual& where, const ConversionError& e) {
    const QString english = QStringLiteral("%1%2: %3 does not fit the radio's field (%4).")
                                .arg(where[1], e.field.english, e.value, e.allowed[1]);
    const QString chinese = QStringLiteral("%1%2：%3 超出对讲机数据的范围（%4）。")
                                .arg(where[2], e.field.chinese, e.value, e.allowed[2]);
    BuildError = ModMain::BilingualText({QString(), english, chinese});
    MessageBox::show(procedure + QStringLiteral("\r\n") + BuildError);
}

ModMain::Bilingual ChannelName(int n) {
    const QString label = n >= 201 && n <= 203 ? ModShowFreFun::GetChannelLabel(n) : QString::number(n);
    return {QString(), QStringLiteral("Channel %1, ").arg(label), QStringLiteral("信道 %1，").arg(label)};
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

// A two-byte field, low byte first, as putWord writes it: a word of 0x8000 or more reads as
// a negative Integer and goes back as the same two bytes.
Integer wordAt(long address) {
    return Integer(std::uint16_t(at(address) + 256 * at(address + 1)));
}

bool autoTestMode() {
    return ServiceTools.AutoTestMode && ServiceTools.AutoTestMode();
}

bool autoTestMarks(int check) {
    return autoTestMode() && ServiceTools.AutoTestChecked && ServiceTools.AutoTestChecked(check);
}

} // namespace

void ClearCommData() {
    RadioImage.fill(0);
    if (autoTestMode() && ServiceTools.ClearAutoTestBuffer)
        ServiceTools.ClearAutoTestBuffer();
}

void SetCommData() {
    SetCommDataByFrequency();
    if (ImageBuildOK)
        SetCommDataByOption();
}

namespace {

// Writes one slot, each packed field checked against its width.
void EncodeChannel(const ChannelRecord& r, long a) {
    const QString rx = ModShowFreFun::FixStrToText(r.RxFreq);
    putHexPairs(a + 0, rx.isEmpty() ? QStringLiteral("FFFFFFFF") : rx.rightJustified(9, QLatin1Char('0')),
                {"RX frequency", "接收频率"});
    putHexPairs(a + 4, r.OffsetFreq, {"Offset or TX frequency", "频差或发射频率"});
    putPacked(a + 9, {{r.Direction, 0, 2, {"Direction", "频差方向"}},
                      {r.Power, 2, 2, {"Power", "功率"}},
                      {r.Talkaround, 7, 1, {"Talkaround", "脱网"}}});
    putPacked(a + 10, {{r.TxInhibit, 0, 1, {"TX inhibit", "禁止发射"}},
                       {r.Reverse, 1, 1, {"Reverse", "反向"}},
                       {r.Bandwidth, 2, 2, {"Bandwidth", "带宽"}}});
    putPacked(a + 11, {{r.EncodeType, 0, 2, {"Encode type", "编码类型"}},
                       {r.DecodeType, 2, 2, {"Decode type", "解码类型"}},
                       {r.DtmfIndex, 4, 4, {"DTMF entry", "DTMF 组号"}}});
    putByte(a + 12, r.DecodeCtcss, {"Decode CTCSS", "解码亚音"});
    putByte(a + 13, r.EncodeCtcss, {"Encode CTCSS", "编码亚音"});
    putWord(a + 14, r.DecodeDcs);
    putWord(a + 16, r.EncodeDcs);
    putByte(a + 18, r.BusyLock, {"Busy lock", "遇忙禁发"});
    putPacked(a + 19, {{r.DtmfPttId, 0, 4, {"DTMF PTT ID", "DTMF PTT ID"}},
                       {r.FiveTonePttId, 4, 4, {"5-tone PTT ID", "五音 PTT ID"}}});
    putByte(a + 20, r.SquelchMode, {"Squelch mode", "静噪模式"});
    putByte(a + 21, r.OptSignal, {"Optional signal", "可选信令"});
    putByte(a + 22, r.TwoToneNo, {"2-tone entry", "两音组号"});
    putByte(a + 23, r.FiveToneNo, {"5-tone entry", "五音组号"});
    QString name = ModShowFreFun::FixStrToText(r.Name);
    if (name.size() > 5) {
        name.truncate(5);
        MessageBox::show(QStringLiteral("Name is too long!"));
    }
    putText(a + 25, 5, name, ' ', {"Name", "信道名称"});
    putWord(a + 30, r.CustomCtcss);
}

} // namespace

bool SetChannelToComm(const ChannelRecord& record, long address) {
    try {
        EncodeChannel(record, address);
    } catch (const ConversionError&) {
        return false;
    }
    return true;
}

void SetCommDataByFrequency() {
    if (autoTestMarks(0))
        ServiceTools.MarkAutoTestBlocks(0x1940, 64);
    for (int i = 0; i < ChannelCount && i < kChannelSlots; ++i) {
        const ChannelRecord& record = ChannelTable[size_t(i)];
        const int n = record.ChannelNo;
        try {
            if (n < 1 || n > 203)
                fail({"Channel number", "信道号"}, QString::number(n),
                     {QString(), QStringLiteral("1-203"), QStringLiteral("1-203")});
            const long address = SlotAddress(n);
            if (n <= 200) {
                const int byte = (n - 1) / 8;
                const int bit = 1 << ((n - 1) % 8);
                if (record.IsProgrammed())
                    RadioImage[size_t(0x1940 + byte)] |= Byte(bit);
                if (record.ScanAdd == 1)
                    RadioImage[size_t(0x1960 + byte)] |= Byte(bit);
                if (autoTestMarks(0)) {
                    ServiceTools.MarkAutoTestBlocks(address, 32);
                    ServiceTools.BuildAutoTestList(record, 0, -1);
                }
            }
            EncodeChannel(record, address);
        } catch (const ConversionError& e) {
            ImageBuildOK = 0;
            ShowBuildError(QStringLiteral("SetCommDataByFrequencyError"),
                           n >= 1 && n <= 203 ? ChannelName(n) : ModMain::Bilingual{}, e);
            return;
        }
    }
}

void SetCommDataByOption() {
    const OptionsRecord o = OptionsMain;
    try {
        putText(0x1980, 7, ModShowFreFun::FixStrToText(o.PowerOnText).left(7), ' ',
                {"Power-on display", "开机显示"});
        const std::pair<Integer, FieldName> singles[] = {
            {o.KeyBeep, {"Key beep", "按键音"}},
            {o.FreqStepIndex, {"Frequency step", "频率步进"}},
            {o.DisplayModeA, {"Display mode", "显示模式"}},
            {0, {"", ""}}, // 0x3203 reserved
            {o.SquelchLevelA, {"Squelch level A", "静噪等级 A"}},
            {o.SquelchLevelB, {"Squelch level B", "静噪等级 B"}},
            {o.SpeakerVolume, {"Speaker volume", "喇叭音量"}},
            {o.PowerOnPasswordOn, {"Power-on password", "开机密码"}},
            {o.ScanMethod, {"Scan method", "扫描方式"}},
            {o.ScanResumeTime, {"Scan resume time", "扫描恢复时间"}},
            {o.AutoPowerOn, {"Automatic power-on", "自动开机"}},
            {o.MainSubDirection, {"Main/sub direction", "主副方向"}},
            {o.ChannelOption, {"Channel", "通道"}},
            {o.BacklightLevel, {"Backlight brightness", "背光亮度"}},
            {o.TimeOutTimer, {"TOT", "发射限时(TOT)"}},
            {o.AutoPowerOff, {"Automatic power-off", "自动关机"}},
            {o.PilotTone, {"Pilot tone", "导频音"}},
            {o.ScreenDirection, {"Screen direction", "屏幕显示方向"}},
            {o.MicKeyBrightness, {"Microphone key light", "手咪按键亮度"}},
            {o.SpeakerSwitch, {"Speaker switch", "喇叭开关"}},
            {o.ShortcutKeyCodes[0], {"Shortcut key 1", "快捷键 1"}},
            {o.ShortcutKeyCodes[1], {"Shortcut key 2", "快捷键 2"}},
            {o.ShortcutKeyCodes[2], {"Shortcut key 3", "快捷键 3"}},
            {o.ShortcutKeyCodes[3], {"Shortcut key 4", "快捷键 4"}},
            {o.TailEliminationMode, {"Tail elimination mode", "尾音消除方式"}},
            {o.TailEliminationFreq, {"Tail elimination frequency", "尾音消除频率"}},
            {SettingsMain.Dtmf.SendTimeIndex, {"DTMF send time", "DTMF 发送时间"}}};
        for (int i = 0; i < int(std::size(singles)); ++i)
            if (i != 3)
                putByte(0x3200 + i, singles[i].first, singles[i].second);
        putPacked(0x321B, {{o.KnobMode, 0, 1, {"Knob mode", "旋钮模式"}},
                           {o.TrfEnable, 1, 1, {"TRF enable", "TRF 允许"}},
                           {o.PowerOnReset, 2, 1, {"Power-on reset allowed", "开机复位允许"}},
                           {o.NormalChannelStore, 3, 1, {"Normal channel storage", "常规信道储存"}},
                           {o.ChannelLock, 4, 1, {"Channel lock", "信道锁定"}},
                           {o.SqlKeyFunction, 5, 1, {"SQL key function", "SQL键功能"}}});
        putText(0x3240, 6, ModShowFreFun::FixStrToText(o.PowerOnPassword).left(6), '\0',
                {"Power-on password", "开机密码"});
        for (int i = 0; i < 12; ++i)
            putByte(0x3250 + i, o.ModeKeyCodes[size_t(i)],
                    {QStringLiteral("Programmable key %1").arg(i + 1),
                     QStringLiteral("可编程按键 %1").arg(i + 1)});
        putByte(0x3260, o.OptionChannelNo1, {"Memory channel A", "存储信道 A"});
        putByte(0x3261, o.VfoMemoryA, {"VFO/memory A", "频率/存储 A"});
        putByte(0x3267, o.OptionChannelNo2, {"Memory channel B", "存储信道 B"});
        putByte(0x3268, o.VfoMemoryB, {"VFO/memory B", "频率/存储 B"});
    } catch (const ConversionError& e) {
        ImageBuildOK = 0;
        ShowBuildError(QStringLiteral("SetCommDataByOptionError"), ModMain::Bilingual{}, e);
        return;
    }
    if (autoTestMarks(4)) {
        ServiceTools.MarkAutoTestBlocks(0x1980, 16);
        ServiceTools.MarkAutoTestBlocks(0x3200, 112);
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
    // Every field as the radio holds it, also values no list offers: the places that show or
    // use a value as an index guard it there, so a read followed by a write sends the same bytes.
    r.Power = (at(a + 9) >> 2) & 3;
    r.Talkaround = (at(a + 9) >> 7) & 1;
    r.TxInhibit = at(a + 10) & 1;
    r.Reverse = (at(a + 10) >> 1) & 1;
    r.Bandwidth = (at(a + 10) >> 2) & 3;
    r.EncodeType = at(a + 11) & 3;
    r.DecodeType = (at(a + 11) >> 2) & 3;
    r.DtmfIndex = (at(a + 11) >> 4) & 15;
    r.DecodeCtcss = at(a + 12);
    r.EncodeCtcss = at(a + 13);
    r.DecodeDcs = wordAt(a + 14);
    r.EncodeDcs = wordAt(a + 16);
    r.BusyLock = at(a + 18);
    r.DtmfPttId = at(a + 19) & 15;
    r.FiveTonePttId = (at(a + 19) >> 4) & 15;
    r.SquelchMode = at(a + 20);
    r.OptSignal = at(a + 21);
    r.TwoToneNo = at(a + 22);
    r.FiveToneNo = at(a + 23);
    QString name;
    for (int i = 0; i < 5; ++i)
        name += ModFun_Pro::FilterNameChar(at(a + 25 + i));
    name = ModShowFreFun::FixStrToText(name);
    if (name.size() < 5)
        name += QChar(0);
    r.Name = FixedText(name, 5);
    r.CustomCtcss = wordAt(a + 30);
    record = r;
}

ChannelRecord GetChannelNoFromComm(int n, const ChannelRecord& base) {
    ChannelRecord record = base;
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
    if (record.IsProgrammed())
        GetChannelFromComm(record, SlotAddress(n));
    return record;
}

void GetFrequencyDataFromComm() {
    ChannelCount = 0;
    for (int n = 1; n <= 203; ++n) {
        const ChannelRecord record = GetChannelNoFromComm(n, ChannelTable[size_t(ChannelCount)]);
        if (record.IsProgrammed())
            ChannelTable[size_t(ChannelCount++)] = record;
    }
}

void GetOptionDataFromComm() {
    OptionsRecord& o = OptionsMain;
    QString text;
    for (int i = 0; i < 7; ++i)
        text += ModFun_Pro::FilterNameChar(at(0x1980 + i));
    o.PowerOnText = FixedText(ModShowFreFun::FixStrToText(text), 8);
    // Every byte as it comes, as for the channels.
    o.KeyBeep = at(0x3200);
    o.FreqStepIndex = at(0x3201);
    o.DisplayModeA = at(0x3202);
    o.SquelchLevelA = at(0x3204);
    o.SquelchLevelB = at(0x3205);
    o.SpeakerVolume = at(0x3206);
    o.PowerOnPasswordOn = at(0x3207);
    o.ScanMethod = at(0x3208);
    o.ScanResumeTime = at(0x3209);
    o.AutoPowerOn = at(0x320A);
    o.MainSubDirection = at(0x320B);
    o.ChannelOption = at(0x320C);
    o.BacklightLevel = at(0x320D);
    o.TimeOutTimer = at(0x320E);
    o.AutoPowerOff = at(0x320F);
    o.PilotTone = at(0x3210);
    o.ScreenDirection = at(0x3211);
    o.MicKeyBrightness = at(0x3212);
    o.SpeakerSwitch = at(0x3213);
    for (int i = 0; i < 4; ++i)
        o.ShortcutKeyCodes[size_t(i)] = at(0x3214 + i);
    o.TailEliminationMode = at(0x3218);
    o.TailEliminationFreq = at(0x3219);
    SettingsMain.Dtmf.SendTimeIndex = at(0x321A);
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
        o.ModeKeyCodes[size_t(i)] = at(0x3250 + i);
    o.OptionChannelNo1 = at(0x3260);
    o.VfoMemoryA = at(0x3261);
    o.OptionChannelNo2 = at(0x3267);
    o.VfoMemoryB = at(0x3268);
}

} // namespace ModComm
