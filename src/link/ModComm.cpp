/*
 * Moves the codeplug between the program's globals and RadioImage, the byte image the link sends
 * and reads. SetCommData encodes ChannelTable into 32-byte slots at SlotAddress, plus the used and
 * scan bitmaps at 0x1940 and 0x1960, and then encodes OptionsMain into 0x1980 and the block at
 * 0x3200. Each value is checked against its field's width, and a misfit throws ConversionError.
 * The encoder catches it, clears ImageBuildOK, shows where and why, and stops. GetDataFromComm
 * does the reverse, rebuilding ChannelTable, ChannelCount, OptionsMain and the DTMF send time from
 * the image.
 */
#include "link/ModComm.h"

#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModPubFun.h"
#include "core/ModShowFreFun.h"
#include "link/ModFun_Pro.h"
#include "platform/MessageBox.h"

using namespace Codeplug;

namespace ModComm {

namespace {

// A field of the image, named for the message of a failed build: the language key of its name,
// and the number that name takes ("Programmable key %1").
struct FieldName {
    FieldName(long key, int number = 0) : key(key), number(number) {}
    QString text() const {
        // Key 0 gives an empty name, as the reserved option entry uses.
        if (key == 0)
            return QString();
        const QString name = ModFunLang::GetLangText(key);
        // number fills %1 only when it is nonzero; the mode keys pass their position, 1 to 12.
        return number ? name.arg(number) : name;
    }
    long key;
    int number;
};

// A value that does not fit the field it goes to.
struct ConversionError {
    FieldName field;
    QString value;
    QString allowed;
};

[[noreturn]] void fail(const FieldName& field, const QString& value, const QString& allowed) {
    // Unwinds to the encoder that started the build, which turns it into one message.
    throw ConversionError{field, value, allowed};
}

// The value as a field of `bits` bits: a wider value would spill into its neighbours.
long fit(long value, int bits, const FieldName& field) {
    // With 2 bits, last is 3, so a Power of 4 fails with allowed "0-3". Negative values always
    // fail.
    const long last = (1L << bits) - 1;
    if (value < 0 || value > last)
        fail(field, QString::number(value), QStringLiteral("0-%1").arg(last));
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
    // Each part is checked before it is shifted. Example: Direction 1, Power 2 and Talkaround 1
    // give 1 | 2<<2 | 1<<7 = 0x89.
    for (const Bits& p : parts)
        byte |= fit(p.value, p.bits, p.field) << p.shift;
    // The whole byte is replaced, so bits that no part names are written as 0.
    RadioImage[size_t(address)] = Byte(byte);
}

void putByte(long address, long value, const FieldName& field) {
    RadioImage[size_t(address)] = Byte(fit(value, 8, field));
}

// A 16-bit word, low byte first. Every Integer fits: a word the radio gave above 0x7FFF
// comes back as the same two bytes.
void putWord(long address, Integer value) {
    // Example: -1 becomes 0xFFFF and is written as FF FF.
    const auto word = std::uint16_t(value);
    RadioImage[size_t(address)] = Byte(word & 0xFF);
    RadioImage[size_t(address + 1)] = Byte(word >> 8);
}

constexpr long kOneByteCharacters = 7500;

void putText(long address, int length, const QString& text, char fill, const FieldName& field) {
    for (int i = 0; i < length; ++i) {
        // Shorter text is padded with fill and longer text is cut at length. Example: "AB" in five
        // bytes with ' ' gives "AB   ".
        const QChar c = i < text.size() ? text[i] : QLatin1Char(fill);
        // Only characters up to U+00FF fit one byte; the message quotes the whole text.
        if (c.unicode() > 255)
            fail(field, QLatin1Char('"') + text + QLatin1Char('"'),
                 ModFunLang::GetLangText(kOneByteCharacters));
        RadioImage[size_t(address + i)] = Byte(c.unicode());
    }
}

// Eight hexadecimal characters as four bytes, first pair at the lowest address.
void putHexPairs(long address, const QString& text, const FieldName& field) {
    // Keeps the last eight characters and pads on the left with '0'. Example: "146520000" gives
    // "46520000", stored as 0x46 0x52 0x00 0x00.
    const QString eight = text.right(8).rightJustified(8, QLatin1Char('0'));
    auto nibble = [&](QChar c) {
        const int digit = QStringLiteral("0123456789ABCDEF").indexOf(c.toUpper());
        if (digit < 0)
            fail(field, QLatin1Char('"') + text + QLatin1Char('"'), ModFunLang::GetLangText(7501));
        return digit;
    };
    for (int i = 0; i < 4; ++i)
        RadioImage[size_t(address + i)] = Byte(nibble(eight[i * 2]) * 16 + nibble(eight[i * 2 + 1]));
}

// "SetCommDataByFrequencyError" and, below it, where the build stopped and why.
void ShowBuildError(const QString& procedure, const QString& where, const ConversionError& e) {
    // BuildError keeps the text after the message box is closed.
    BuildError = ModFunLang::GetLangText(7562).arg(where, e.field.text(), e.value, e.allowed);
    MessageBox::show(procedure + QStringLiteral("\r\n") + BuildError);
}

QString ChannelName(int n) {
    const QString label = n >= 201 && n <= 203 ? ModShowFreFun::GetChannelLabel(n) : QString::number(n);
    return ModFunLang::GetLangText(7563).arg(label);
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
    // An empty text is not decimal.
    return !text.isEmpty();
}

Byte at(long address) {
    return RadioImage[size_t(address)];
}

// A two-byte field, low byte first, as putWord writes it: a word of 0x8000 or more reads as
// a negative Integer and goes back as the same two bytes.
Integer wordAt(long address) {
    // Example: bytes 0x34 0x12 read as 0x1234.
    return Integer(std::uint16_t(at(address) + 256 * at(address + 1)));
}

bool autoTestMode() {
    // The hook is called only when it is set.
    return ServiceTools.AutoTestMode && ServiceTools.AutoTestMode();
}

bool autoTestMarks(int check) {
    // A missing hook counts as not marked.
    return autoTestMode() && ServiceTools.AutoTestChecked && ServiceTools.AutoTestChecked(check);
}

} // namespace

void ClearCommData() {
    // Zeroing also clears the used and scan bitmaps, which SetCommDataByFrequency only sets bits
    // in.
    RadioImage.fill(0);
    if (autoTestMode() && ServiceTools.ClearAutoTestBuffer)
        ServiceTools.ClearAutoTestBuffer();
}

void SetCommData() {
    SetCommDataByFrequency();
    // The options are encoded only if the channel pass left ImageBuildOK nonzero.
    if (ImageBuildOK)
        SetCommDataByOption();
}

namespace {

// Writes one slot, each packed field checked against its width.
void EncodeChannel(const ChannelRecord& r, long a) {
    const QString rx = ModShowFreFun::FixStrToText(r.RxFreq);
    // An empty receive frequency is written as four 0xFF bytes. A present one is padded to nine
    // digits before putHexPairs keeps the last eight.
    putHexPairs(a + 0, rx.isEmpty() ? QStringLiteral("FFFFFFFF") : rx.rightJustified(9, QLatin1Char('0')),
                7502);
    putHexPairs(a + 4, r.OffsetFreq, 7503);
    putPacked(a + 9, {{r.Direction, 0, 2, 7504}, {r.Power, 2, 2, 7505}, {r.Talkaround, 7, 1, 7506}});
    putPacked(a + 10, {{r.TxInhibit, 0, 1, 7507}, {r.Reverse, 1, 1, 7508}, {r.Bandwidth, 2, 2, 7509}});
    putPacked(a + 11, {{r.EncodeType, 0, 2, 7510}, {r.DecodeType, 2, 2, 7511}, {r.DtmfIndex, 4, 4, 7512}});
    putByte(a + 12, r.DecodeCtcss, 7513);
    putByte(a + 13, r.EncodeCtcss, 7514);
    putWord(a + 14, r.DecodeDcs);
    putWord(a + 16, r.EncodeDcs);
    putByte(a + 18, r.BusyLock, 7515);
    putPacked(a + 19, {{r.DtmfPttId, 0, 4, 7560}, {r.FiveTonePttId, 4, 4, 7516}});
    putByte(a + 20, r.SquelchMode, 7517);
    putByte(a + 21, r.OptSignal, 7518);
    putByte(a + 22, r.TwoToneNo, 7519);
    putByte(a + 23, r.FiveToneNo, 7520);
    QString name = ModShowFreFun::FixStrToText(r.Name);
    // A name longer than five characters is cut with a warning, not rejected.
    if (name.size() > 5) {
        name.truncate(5);
        MessageBox::show(QStringLiteral("Name is too long!"));
    }
    putText(a + 25, 5, name, ' ', 7521);
    putWord(a + 30, r.CustomCtcss);
}

} // namespace

bool SetChannelToComm(const ChannelRecord& record, long address) {
    // Failure shows only in the return value: there is no message, and ImageBuildOK is left alone.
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
    // Stops at ChannelCount or kChannelSlots, whichever is smaller.
    for (int i = 0; i < ChannelCount && i < kChannelSlots; ++i) {
        const ChannelRecord& record = ChannelTable[size_t(i)];
        const int n = record.ChannelNo;
        try {
            // The number is checked before SlotAddress, so a bad number fails with "1-203" and
            // nothing is written.
            if (n < 1 || n > 203)
                fail(7522, QString::number(n), QStringLiteral("1-203"));
            const long address = SlotAddress(n);
            if (n <= 200) {
                // Example: channel 13 is bit 4 (0x10) of byte 1, at 0x1941 and 0x1961.
                const int byte = (n - 1) / 8;
                const int bit = 1 << ((n - 1) % 8);
                // Bits are only set here, never cleared, so a channel's bit is 0 only if the image
                // was cleared beforehand.
                if (record.IsProgrammed())
                    RadioImage[size_t(0x1940 + byte)] |= Byte(bit);
                // Only a ScanAdd of exactly 1 sets the scan bit.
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
                           n >= 1 && n <= 203 ? ChannelName(n) : QString(), e);
            // The first bad channel ends the pass; slots and bits already written stay in the
            // image.
            return;
        }
    }
}

void SetCommDataByOption() {
    const OptionsRecord o = OptionsMain;
    try {
        putText(0x1980, 7, ModShowFreFun::FixStrToText(o.PowerOnText).left(7), ' ', 7523);
        const std::pair<Integer, FieldName> singles[] = {{o.KeyBeep, 7524},
                                                         {o.FreqStepIndex, 7525},
                                                         {o.DisplayModeA, 7526},
                                                         {0, 0}, // 0x3203 reserved
                                                         {o.SquelchLevelA, 7527},
                                                         {o.SquelchLevelB, 7528},
                                                         {o.SpeakerVolume, 7529},
                                                         {o.PowerOnPasswordOn, 7530},
                                                         {o.ScanMethod, 7531},
                                                         {o.ScanResumeTime, 7532},
                                                         {o.AutoPowerOn, 7533},
                                                         {o.MainSubDirection, 7534},
                                                         {o.ChannelOption, 7535},
                                                         {o.BacklightLevel, 7536},
                                                         {o.TimeOutTimer, 7537},
                                                         {o.AutoPowerOff, 7538},
                                                         {o.PilotTone, 7539},
                                                         {o.ScreenDirection, 7540},
                                                         {o.MicKeyBrightness, 7541},
                                                         {o.SpeakerSwitch, 7542},
                                                         {o.ShortcutKeyCodes[0], 7543},
                                                         {o.ShortcutKeyCodes[1], 7544},
                                                         {o.ShortcutKeyCodes[2], 7545},
                                                         {o.ShortcutKeyCodes[3], 7546},
                                                         {o.TailEliminationMode, 7547},
                                                         {o.TailEliminationFreq, 7548},
                                                         {SettingsMain.Dtmf.SendTimeIndex, 7549}};
        // Entry i goes to 0x3200 + i. The 27 entries cover 0x3200 to 0x321A, with the DTMF send
        // time at 0x321A, where the decoder reads it.
        for (int i = 0; i < int(std::size(singles)); ++i)
            if (i != 3)
                putByte(0x3200 + i, singles[i].first, singles[i].second);
        // Six one-bit flags fill bits 0 to 5 of 0x321B; bits 6 and 7 are written as 0.
        putPacked(0x321B, {{o.KnobMode, 0, 1, 7550},
                           {o.TrfEnable, 1, 1, 7551},
                           {o.PowerOnReset, 2, 1, 7552},
                           {o.NormalChannelStore, 3, 1, 7553},
                           {o.ChannelLock, 4, 1, 7554},
                           {o.SqlKeyFunction, 5, 1, 7555}});
        // The password is padded with NUL bytes, and the decoder stops at the first of them.
        putText(0x3240, 6, ModShowFreFun::FixStrToText(o.PowerOnPassword).left(6), '\0', 7530);
        for (int i = 0; i < 12; ++i)
            putByte(0x3250 + i, o.ModeKeyCodes[size_t(i)], {7561, i + 1});
        putByte(0x3260, o.OptionChannelNo1, 7556);
        putByte(0x3261, o.VfoMemoryA, 7557);
        putByte(0x3267, o.OptionChannelNo2, 7558);
        putByte(0x3268, o.VfoMemoryB, 7559);
    } catch (const ConversionError& e) {
        ImageBuildOK = 0;
        ShowBuildError(QStringLiteral("SetCommDataByOptionError"), QString(), e);
        return;
    }
    // Marking happens only after the whole option pass has succeeded.
    if (autoTestMarks(4)) {
        ServiceTools.MarkAutoTestBlocks(0x1980, 16);
        ServiceTools.MarkAutoTestBlocks(0x3200, 112);
    }
}

void TakeRadioIdent() {
    ModMain::BandText = RadioBandText;
    ModMain::BandIndex = RadioBandIndex;
    // The limits are computed after both band values are copied.
    ModMain::InitBandLimits();
}

void GetDataFromComm() {
    GetFrequencyDataFromComm();
    GetOptionDataFromComm();
}

void GetChannelFromComm(ChannelRecord& record, long a) {
    // Works on a copy and stores it only at the end. If the receive frequency does not read as
    // digits, the only change is that Used is cleared.
    ChannelRecord r = record;
    const QString rx = hexPairsText(a);
    if (!isDecimal(rx)) {
        record.Used = 0;
        return;
    }
    // The leading '0' restores the nine-digit form that the encoder cut to eight.
    r.RxFreq = QLatin1Char('0') + rx;
    const QString tx = hexPairsText(a + 4);
    const bool txIsNumber = isDecimal(tx);
    r.OffsetFreq = txIsNumber ? QLatin1Char('0') + tx : QStringLiteral("000000000");
    // For slot 203 the direction comes from whether the offset reads as digits, not from the bits
    // of byte 9.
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
    // A name shorter than five characters gets a NUL appended before FixedText sizes it to five.
    if (name.size() < 5)
        name += QChar(0);
    r.Name = FixedText(name, 5);
    r.CustomCtcss = wordAt(a + 30);
    record = r;
}

ChannelRecord GetChannelNoFromComm(int n, const ChannelRecord& base) {
    ChannelRecord record = base;
    record.ChannelNo = Integer(n);
    // Slots above 200 have no bitmap bit, so they always count as used and not scanned.
    if (n > 200) {
        record.Used = 1;
        record.ScanAdd = 0;
    } else {
        const int byte = (n - 1) / 8;
        const int bit = (n - 1) % 8;
        // Example: channel 13 reads bit 4 of 0x1941 and of 0x1961.
        record.Used = (at(0x1940 + byte) >> bit) & 1;
        record.ScanAdd = (at(0x1960 + byte) >> bit) & 1;
    }
    // An unprogrammed slot is not decoded and keeps base's other fields.
    if (record.IsProgrammed())
        GetChannelFromComm(record, SlotAddress(n));
    return record;
}

void GetFrequencyDataFromComm() {
    ChannelCount = 0;
    for (int n = 1; n <= 203; ++n) {
        // Programmed channels are packed to the front of ChannelTable in number order. The entry
        // at the next free index serves as base, so fields the decode doesn't set keep that
        // entry's values.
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
    // Seven bytes of text are sized to eight by FixedText.
    o.PowerOnText = FixedText(ModShowFreFun::FixStrToText(text), 8);
    // Every byte as it comes, as for the channels.
    o.KeyBeep = at(0x3200);
    o.FreqStepIndex = at(0x3201);
    o.DisplayModeA = at(0x3202);
    // 0x3203 is skipped here, as it is in the encoder.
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
    // The six flags of 0x321B; bits 6 and 7 are not read.
    const Byte flags = at(0x321B);
    o.KnobMode = flags & 1;
    o.TrfEnable = (flags >> 1) & 1;
    o.PowerOnReset = (flags >> 2) & 1;
    o.NormalChannelStore = (flags >> 3) & 1;
    o.ChannelLock = (flags >> 4) & 1;
    o.SqlKeyFunction = (flags >> 5) & 1;
    QString password;
    // Takes digits up to the first non-digit or six characters. Example: '1', '2', '3', NUL gives
    // "123".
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
