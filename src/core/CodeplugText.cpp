/*
 * Turns the codeplug into display text: the channel grid's headers, cells and a plain-text table,
 * the option captions with their item lists, and name/value fields from which the differences
 * between a file and a radio are listed. Captions come from GetLangText by number. A stored value
 * that matches no item of its list shows as its number, so odd values read from a file stay
 * visible instead of being hidden. Difference lines pair the file's and the radio's Field lists by
 * position, so both lists must come from the same builder.
 */
#include "core/CodeplugText.h"

#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModShowFreFun.h"
#include "core/Mod_Show_Item.h"

#include <algorithm>

using ModFunLang::GetLangText;

namespace CodeplugText {
namespace {

// The item of a list, or the stored number when the list has no such item.
QString ItemOrNumber(const QStringList& items, int value) {
    // A value of 3 in a two-item list, or any negative value, gives its digits, e.g. "3".
    return value >= 0 && value < items.size() ? items[value] : QString::number(value);
}

// What Mod_Show_Item gives, or the stored number where it gives nothing.
QString ShowTextOrNumber(const char* kind, int value) {
    // An empty result counts as no text for the value.
    const QString text = Mod_Show_Item::GetItemShowText(QLatin1String(kind), value);
    return text.isEmpty() ? QString::number(value) : text;
}

// Position 0 is the off text and the numbers follow, so a stored value of 0 reads as off.
QStringList OffThenNumbers(int last) {
    return QStringList{GetLangText(5303)} + ModShowFreFun::NumberItems(1, last);
}

// The width a text takes in a terminal: East Asian characters take two columns.
int DisplayWidth(const QString& text) {
    // Code points from U+2E80 up count as two columns, except the half-width forms U+FF61 to
    // U+FFDC, which count as one. For example "A中" is three columns wide.
    int width = 0;
    for (QChar c : text)
        width += c.unicode() >= 0x2E80 && !(c.unicode() >= 0xFF61 && c.unicode() <= 0xFFDC) ? 2 : 1;
    return width;
}

QString PadToWidth(const QString& text, int width) {
    // A text already wider than the width gets no padding and is not cut.
    return text + QString(std::max(0, width - DisplayWidth(text)), QLatin1Char(' '));
}

// A stored frequency as the editor shows it; one that is no number shows as stored.
QString FreqText(const QString& stored) {
    // A stored frequency that fails the numeric check is shown as stored, not blanked as in the
    // grid.
    if (!ModShowFreFun::IsStoredFreqNumeric(stored))
        return ModShowFreFun::FixStrToText(stored);
    return ModShowFreFun::StoredFreqToText(stored, ModShowFreFun::NotNumeric::Blank);
}

QString OffOn(int value) {
    return ItemOrNumber({GetLangText(1755), GetLangText(1756)}, value);
}

// The custom index shows the channel's own tone, kept in 0.1 Hz units, with one decimal: 2511
// shows as 251.1.
QString CtcssText(int index, int customCtcss) {
    if (index == ModShowFreFun::kCustomCtcssIndex)
        return ModShowFreFun::FormatFixed(customCtcss / 10.0, 1, 1);
    return ItemOrNumber(ModShowFreFun::CtcssToneTexts(), index);
}

// Codes 0 to 511 are normal ("N") and 512 to 1023 inverted ("I"), both shown through the code
// modulo 512. So 600 gives the text of 88 with an "I" after it. Anything outside 0 to 1023 shows
// as its number.
QString DcsText(int code) {
    if (code < 0 || code >= 1024)
        return QString::number(code);
    return QStringLiteral("D") + Mod_Show_Item::DCSCodeText(code % 512, 3) +
           (code < 512 ? QStringLiteral("N") : QStringLiteral("I"));
}

} // namespace

// ---------------------------------------------------------------- channel grid

QStringList ChannelGridHeaders() {
    // The line break stacks the tone caption above the decode and encode captions. Header 0 is the
    // row-label column, so header n names cell n-1 of ChannelGridCells and column n of
    // ChannelGridRow.
    const QString tone = GetLangText(1107) + QStringLiteral("\r\n");
    return {GetLangText(3006),        GetLangText(1101),        GetLangText(1140), GetLangText(1103),
            GetLangText(1104),        GetLangText(1106),        GetLangText(1143), GetLangText(1109),
            tone + GetLangText(1112), tone + GetLangText(1113), GetLangText(1110)};
}

QStringList ChannelGridCells(const ChannelRecord& record) {
    ChannelRecord r = record; // the tone texts correct their copy
    // A frequency that is no number shows blank; opening the file has said so.
    const auto blank = ModShowFreFun::NotNumeric::Blank;
    // Ten cells in column order 1 to 10: RX, TX, name, step, bandwidth, scan, power, decode,
    // encode and optional signal.
    return {ModShowFreFun::StoredFreqToText(r.RxFreq, blank),
            ModShowFreFun::GetTxFreqText(r, blank),
            ModShowFreFun::FixStrToText(r.Name),
            Mod_Show_Item::GetItemShowText(QStringLiteral("Step"), r.StepIndex),
            Mod_Show_Item::GetItemShowText(QStringLiteral("WN"), r.Bandwidth),
            Mod_Show_Item::GetItemShowText(QStringLiteral("Scan"), r.ScanAdd),
            Mod_Show_Item::GetItemShowText(QStringLiteral("Power"), r.Power),
            Mod_Show_Item::GetChannelCellText(QStringLiteral("Decode"), r),
            Mod_Show_Item::GetChannelCellText(QStringLiteral("Encode"), r),
            Mod_Show_Item::GetChannelCellText(QStringLiteral("OptSig"), r)};
}

// Row 203, the last slot, is labelled "TRF" in place of whatever the channel label gives for it.
QString ChannelGridRowLabel(int row) {
    return row == 203 ? QStringLiteral("TRF") : ModShowFreFun::GetChannelLabel(row);
}

// Columns 4 and 10 are the step and optional-signal cells. They are built for every row but never
// shown in the table.
bool ChannelGridColumnNeverShown(int column) {
    return column == 4 || column == 10;
}

// Columns 5 and 7 are bandwidth and power, shown only when BandIndex is 1.
bool ChannelGridColumnWideBandOnly(int column) {
    return column == 5 || column == 7;
}

QList<int> ChannelGridShownColumns() {
    const bool wide = ModMain::BandIndex == 1;
    QList<int> columns;
    for (int c = 0; c < kChannelGridColumns; ++c)
        if (!ChannelGridColumnNeverShown(c) && (wide || !ChannelGridColumnWideBandOnly(c)))
            columns << c;
    return columns;
}

// Only records before the clamped channel count are read, and only programmed ones with a channel
// number from 1 to 203. When two records share a number, the first one wins. Index 0 of byRow
// stays unused, so a channel number indexes it directly.
QList<const ChannelRecord*> ChannelGridRecords() {
    const bool wide = ModMain::BandIndex == 1;
    // Rows in grid order; the narrow band shows the first 80 only.
    std::array<const ChannelRecord*, kChannelSlots + 1> byRow{};
    const int count = UsedChannelSlots(Codeplug::ChannelCount);
    for (int i = 0; i < count; ++i) {
        const ChannelRecord& r = Codeplug::ChannelTable[size_t(i)];
        if (r.IsProgrammed() && r.ChannelNo >= 1 && r.ChannelNo <= kChannelSlots &&
            !byRow[size_t(r.ChannelNo)])
            byRow[size_t(r.ChannelNo)] = &r;
    }
    QList<const ChannelRecord*> records;
    // The rows come out in channel-number order, not table order.
    for (int row = 1; row <= (wide ? kChannelSlots : kNarrowBandRows); ++row)
        if (byRow[size_t(row)])
            records << byRow[size_t(row)];
    return records;
}

QStringList ChannelGridRow(const ChannelRecord& record) {
    // The label goes first so each cell index matches its header.
    return QStringList{ChannelGridRowLabel(record.ChannelNo)} + ChannelGridCells(record);
}

QStringList ChannelGridLines() {
    const ModFunLang::TextCacheScope sameTexts;
    const QList<int> columns = ChannelGridShownColumns();
    QList<QStringList> table;
    QStringList header = ChannelGridHeaders();
    // One-line captions for the plain-text table.
    for (QString& caption : header)
        caption.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    table << header;
    for (const ChannelRecord* record : ChannelGridRecords())
        table << ChannelGridRow(*record);

    // Each shown column is as wide as its widest cell, header included. Columns are joined by two
    // blanks, and trimming drops the padding at the end of each line.
    std::array<int, kChannelGridColumns> widths{};
    for (const QStringList& cells : table)
        for (int c : columns)
            widths[size_t(c)] = std::max(widths[size_t(c)], DisplayWidth(cells[c]));
    QStringList lines;
    for (const QStringList& cells : table) {
        QString line;
        for (int c : columns)
            line += PadToWidth(cells[c], widths[size_t(c)]) + QStringLiteral("  ");
        lines << line.trimmed();
    }
    return lines;
}

// ---------------------------------------------------------------- options

const std::array<OptionList, kOptionLists>& OptionLists() {
    // The position in this array is the index OptionListItems switches on. Entry 4 has no field,
    // so OptionFields skips it, although OptionListItems(4) still gives display modes. A Position
    // value is the item's position in its list; a Channel value is a channel number minus 1; a
    // Number value is shown as stored.
    static const std::array<OptionList, kOptionLists> lists = {{
        {5100, &OptionsRecord::ChannelLock, OptionStore::Position},
        {5101, &OptionsRecord::DisplayModeA, OptionStore::Position},
        {5102, &OptionsRecord::VfoMemoryA, OptionStore::Position},
        {5103, &OptionsRecord::OptionChannelNo1, OptionStore::Channel},
        {5104, nullptr, OptionStore::None},
        {5105, &OptionsRecord::VfoMemoryB, OptionStore::Position},
        {5106, &OptionsRecord::OptionChannelNo2, OptionStore::Channel},
        {5107, &OptionsRecord::BacklightLevel, OptionStore::Number},
        {5108, &OptionsRecord::ScreenDirection, OptionStore::Position},
        {5109, &OptionsRecord::MicKeyBrightness, OptionStore::Position},
        {5110, &OptionsRecord::KeyBeep, OptionStore::Position},
        {5111, &OptionsRecord::SpeakerVolume, OptionStore::Number},
        {5112, &OptionsRecord::SpeakerSwitch, OptionStore::Position},
        {5113, &OptionsRecord::TailEliminationFreq, OptionStore::Position},
        {5114, &OptionsRecord::TailEliminationMode, OptionStore::Position},
        {5115, &OptionsRecord::AutoPowerOn, OptionStore::Position},
        {5116, &OptionsRecord::AutoPowerOff, OptionStore::Position},
        {5117, &OptionsRecord::PowerOnReset, OptionStore::Position},
        {5118, &OptionsRecord::SquelchLevelA, OptionStore::Position},
        {5119, &OptionsRecord::SquelchLevelB, OptionStore::Position},
        {5120, &OptionsRecord::ScanMethod, OptionStore::Position},
        {5121, &OptionsRecord::ScanResumeTime, OptionStore::Position},
        {5122, &OptionsRecord::MainSubDirection, OptionStore::Position},
        {5123, &OptionsRecord::ChannelOption, OptionStore::Position},
        {5124, &OptionsRecord::TimeOutTimer, OptionStore::Position},
        {5125, &OptionsRecord::PilotTone, OptionStore::Position},
        {5126, &OptionsRecord::NormalChannelStore, OptionStore::Position},
        {5127, &OptionsRecord::SqlKeyFunction, OptionStore::Position},
        {5128, &OptionsRecord::FreqStepIndex, OptionStore::Position},
        {5129, &OptionsRecord::KnobMode, OptionStore::Position},
        {5130, &OptionsRecord::TrfEnable, OptionStore::Position},
    }};
    return lists;
}

QStringList OptionListItems(int index) {
    // These lists are built afresh on each call.
    const QStringList onOff{GetLangText(5303), GetLangText(5304)};
    const QStringList displayModes{GetLangText(5300), GetLangText(5301), GetLangText(5302)};
    const QStringList vfoMemory{GetLangText(5326), GetLangText(5327)};
    switch (index) {
    case 0:
        return {GetLangText(1796), GetLangText(1797)};
    case 1:
    case 4:
        return displayModes;
    case 2:
    case 5:
        return vfoMemory;
    case 3:
    case 6:
        return ModShowFreFun::ChannelNoListItems();
    case 7:
        return ModShowFreFun::NumberItems(1, 3);
    case 8:
        return {GetLangText(5340), GetLangText(5341)};
    case 9:
        return OffThenNumbers(31);
    case 10:
        return OffThenNumbers(5);
    case 11:
        return ModShowFreFun::NumberItems(1, 36);
    case 12:
        return {GetLangText(5342), GetLangText(5343), GetLangText(5344)};
    case 13:
        return {GetLangText(5303), GetLangText(5321), GetLangText(5322)};
    case 14:
        return {GetLangText(5303), GetLangText(5323), GetLangText(5324), GetLangText(5325),
                GetLangText(5332)};
    case 15:
    case 17:
    case 26:
    case 30:
        return onOff;
    case 16:
        return {GetLangText(5303), GetLangText(5333), GetLangText(5334), GetLangText(5335)};
    case 18:
    case 19:
        return OffThenNumbers(9);
    case 20:
        return {GetLangText(5309), GetLangText(5310), GetLangText(5311)};
    case 21: {
        QStringList resume;
        for (int seconds : {5, 10, 15})
            resume << QString::number(seconds) + QLatin1Char(' ') + GetLangText(5307);
        return resume;
    }
    case 22:
        return {GetLangText(5345), GetLangText(5346)};
    case 23:
        return {GetLangText(5347), GetLangText(5348)};
    case 24: {
        QStringList timeOut{GetLangText(5303)};
        for (int minutes = 1; minutes <= 30; ++minutes)
            timeOut << QString::number(minutes) + QLatin1Char(' ') + GetLangText(5306);
        return timeOut;
    }
    case 25:
        return {GetLangText(5315), GetLangText(5316), GetLangText(5317), GetLangText(5318)};
    case 27:
        return {GetLangText(5319), GetLangText(5320)};
    case 28: {
        QStringList steps;
        for (int i = 0; i <= 8; ++i)
            steps << Mod_Show_Item::GetItemShowText(QStringLiteral("Step"), i);
        return steps;
    }
    case 29:
        return {GetLangText(5349), GetLangText(5350)};
    }
    // Any index outside 0 to 30 gives an empty list, so ItemOrNumber shows the stored number.
    return {};
}

QList<Field> OptionFields(const OptionsRecord& options) {
    const ModFunLang::TextCacheScope sameTexts;
    QList<Field> fields;
    for (int i = 0; i < kOptionLists; ++i) {
        const OptionList& list = OptionLists()[size_t(i)];
        if (list.Store == OptionStore::None)
            continue;
        // The pointer to member reads the field the table names from the given record.
        const int value = options.*list.Field;
        QString text;
        switch (list.Store) {
        case OptionStore::Position:
            text = ItemOrNumber(OptionListItems(i), value);
            break;
        // For example, a stored 0 shows as "1" and 199 as "200", while 250 or -1 show unchanged.
        case OptionStore::Channel:
            // Any channel number may be stored, not only one of the table the list offers now.
            text = QString::number(value >= 0 && value < kNormalChannels ? value + 1 : value);
            break;
        case OptionStore::Number:
        case OptionStore::None:
            text = QString::number(value);
            break;
        }
        fields << Field{GetLangText(list.CaptionKey), text};
    }
    // After the listed options come the password switch, the password, the power-on text, 12 mode
    // keys and 4 shortcut keys, always in this order.
    fields << Field{GetLangText(5200),
                    ItemOrNumber({GetLangText(5303), GetLangText(5304)}, options.PowerOnPasswordOn)};
    fields << Field{GetLangText(3207), ModShowFreFun::ShownText(options.PowerOnPassword)};
    fields << Field{GetLangText(1739), ModShowFreFun::ShownText(options.PowerOnText)};
    // A code with no key name shows as its number.
    const auto keyText = [](int code) {
        const QString name = KeyName(code);
        return name.isEmpty() ? QString::number(code) : name;
    };
    // Mode keys are two groups of six: i = 7 gives " 2 P2". Shortcut keys are labelled PA to PD.
    for (int i = 0; i < 12; ++i)
        fields << Field{GetLangText(5008) + QStringLiteral(" %1 P%2").arg(i / 6 + 1).arg(i % 6 + 1),
                        keyText(options.ModeKeyCodes[size_t(i)])};
    for (int j = 0; j < 4; ++j)
        fields << Field{GetLangText(5007) + QStringLiteral(" P") + QLatin1Char(char('A' + j)),
                        keyText(options.ShortcutKeyCodes[size_t(j)])};
    return fields;
}

QString KeyName(int code) {
    static const std::array<const char*, 17> names = {"A/B", "V/M", "SQL", "VOL",  "POW", "CDT",
                                                      "REV", "SCN", "CAL", "TALK", "BND", "SFT",
                                                      "MON", "DIR", "TRF", "RDW",  "NULL"};
    // Codes 1 to 17 index the names from 1, so 1 is "A/B" and 17 is "NULL". Any other code gives
    // an empty text.
    return code >= 1 && code <= 17 ? QString::fromLatin1(names[size_t(code - 1)]) : QString();
}

QStringList DtmfSendTimeItems() {
    QStringList durations;
    const QString unit = GetLangText(1780);
    // Six items, one per SendTimeIndex from 0 to 5: index 1 gives "50" followed by the unit text.
    for (const char* ms : {"30", "50", "100", "200", "300", "500"})
        durations << QLatin1String(ms) + unit;
    return durations;
}

Field DtmfSendTimeField(int sendTimeIndex) {
    return {QStringLiteral("DTMF ") + GetLangText(1741), ItemOrNumber(DtmfSendTimeItems(), sendTimeIndex)};
}

// ---------------------------------------------------------------- differences

QList<Field> ChannelFields(const ChannelRecord& r) {
    // The fields come in a fixed order and count, which FieldDifferences relies on when it pairs a
    // file channel with a radio channel.
    const ModFunLang::TextCacheScope sameTexts;
    const QStringList toneTypes{GetLangText(1206), QStringLiteral("CTCSS"), QStringLiteral("DCS")};
    const QStringList directions{GetLangText(1210), QStringLiteral("+"), QStringLiteral("-"),
                                 QStringLiteral("TX")};
    const QStringList pttIds{GetLangText(1755), GetLangText(1765), GetLangText(1766), GetLangText(1767)};
    const QString decode = GetLangText(1107) + QLatin1Char(' ') + GetLangText(1112);
    const QString encode = GetLangText(1107) + QLatin1Char(' ') + GetLangText(1113);
    const QString signal = GetLangText(1110);
    return {
        {GetLangText(1101), FreqText(r.RxFreq)},
        {GetLangText(1102),
         ItemOrNumber(directions, r.Direction) + QLatin1Char(' ') + FreqText(r.OffsetFreq)},
        {GetLangText(1140), ModShowFreFun::GetTxFreqText(r, ModShowFreFun::NotNumeric::Blank)},
        {GetLangText(1103), ModShowFreFun::ShownText(r.Name)},
        {GetLangText(1106), ShowTextOrNumber("WN", r.Bandwidth)},
        {GetLangText(1109), ShowTextOrNumber("Power", r.Power)},
        {GetLangText(1111), ShowTextOrNumber("Scan", r.ScanAdd)},
        {decode, ItemOrNumber(toneTypes, r.DecodeType)},
        {decode + QStringLiteral(" CTCSS"), CtcssText(r.DecodeCtcss, r.CustomCtcss)},
        {decode + QStringLiteral(" DCS"), DcsText(r.DecodeDcs)},
        {encode, ItemOrNumber(toneTypes, r.EncodeType)},
        {encode + QStringLiteral(" CTCSS"), CtcssText(r.EncodeCtcss, r.CustomCtcss)},
        {encode + QStringLiteral(" DCS"), DcsText(r.EncodeDcs)},
        {GetLangText(1160), ModShowFreFun::FormatFixed(r.CustomCtcss / 10.0, 1, 1)},
        {signal, ItemOrNumber({GetLangText(1206), QStringLiteral("DTMF"), QStringLiteral("2Tone"),
                               QStringLiteral("5Tone")},
                              r.OptSignal)},
        {signal + QStringLiteral(" DTMF"), QStringLiteral("M%1").arg(r.DtmfIndex + 1)},
        {signal + QStringLiteral(" 2Tone"), QString::number(r.TwoToneNo)},
        {signal + QStringLiteral(" 5Tone"), QString::number(r.FiveToneNo)},
        {GetLangText(1745), ItemOrNumber({GetLangText(1784), GetLangText(1785), GetLangText(1786),
                                          GetLangText(1787), GetLangText(1788)},
                                         r.SquelchMode)},
        {GetLangText(1717),
         ItemOrNumber({GetLangText(1755), QStringLiteral("Repeater"), QStringLiteral("Busy")}, r.BusyLock)},
        {GetLangText(1105), OffOn(r.TxInhibit)},
        {GetLangText(1207), OffOn(r.Reverse)},
        {GetLangText(1114), OffOn(r.Talkaround)},
        {GetLangText(1743), ItemOrNumber(pttIds, r.DtmfPttId)},
        {GetLangText(1744), ItemOrNumber(pttIds, r.FiveTonePttId)},
    };
}

QString ChannelSubject(int channelNo) {
    const QString label = ModShowFreFun::GetChannelLabel(channelNo);
    // A channel with no label is named by its number.
    return GetLangText(3202).arg(label.isEmpty() ? QString::number(channelNo) : label);
}

QString OptionSubject() {
    return GetLangText(3203);
}

QString DifferenceLine(const QString& subject, const QString& name, const QString& fileValue,
                       const QString& radioValue) {
    // Control characters in both values are escaped before text 3201 places them. Text 3200 then
    // joins the subject with the values, or with the name and values, one level deeper.
    const QString values = GetLangText(3201).arg(ModShowFreFun::EscapeControls(fileValue),
                                                 ModShowFreFun::EscapeControls(radioValue));
    return GetLangText(3200).arg(subject, name.isEmpty() ? values : GetLangText(3200).arg(name, values));
}

QString PresenceLine(const QString& subject, bool inFile) {
    // Text 3205 is used when the subject is in the file, text 3206 when it is not.
    return GetLangText(3200).arg(subject, inFile ? GetLangText(3205) : GetLangText(3206));
}

QStringList FieldDifferences(const QString& subject, const QList<Field>& file, const QList<Field>& radio) {
    QStringList lines;
    // Fields are paired by position up to the shorter list, and any extra fields are ignored. Only
    // differing shown texts make a line, so two stored values that show alike are not reported.
    for (qsizetype i = 0; i < std::min(file.size(), radio.size()); ++i)
        if (file[i].value != radio[i].value)
            lines << DifferenceLine(subject, file[i].name, file[i].value, radio[i].value);
    return lines;
}

BytesDifference BytesDifferenceOf(long address, const QByteArray& fileBytes, const QByteArray& radioBytes) {
    // At least four uppercase hex digits: address 16 gives "0x0010".
    const auto hex = [](long value) {
        return QStringLiteral("0x") +
               QString::number(value, 16).toUpper().rightJustified(4, QLatin1Char('0'));
    };
    const auto bytes = [](const QByteArray& b) {
        return QStringLiteral("0x") + QString::fromLatin1(b.toHex()).toUpper();
    };
    // Three bytes at 0x0010 give "0x0010-0x0012". A single byte, or none, gives just the address.
    const QString where = fileBytes.size() > 1
                              ? hex(address) + QLatin1Char('-') + hex(address + fileBytes.size() - 1)
                              : hex(address);
    // The bytes print as one hex run, e.g. "0x0A1B". Line is filled afterwards because it is built
    // from the other three fields.
    BytesDifference d{GetLangText(3204).arg(where), bytes(fileBytes), bytes(radioBytes), QString()};
    d.Line = DifferenceLine(d.Subject, QString(), d.FileValue, d.RadioValue);
    return d;
}

QString BytesDifferenceLine(long address, const QByteArray& fileBytes, const QByteArray& radioBytes) {
    return BytesDifferenceOf(address, fileBytes, radioBytes).Line;
}

QString PresenceText(bool present) {
    // Text 6238 stands for present and text 6239 for absent.
    return GetLangText(present ? 6238 : 6239);
}

} // namespace CodeplugText
