/*
 * Decodes the radio-information block, as read into ModComm::InfoBlockImage, into the EmbeddedInfo
 * record, and turns that record into captioned lines for the information dialog. DecodeRadioInfo
 * reads each field at its fixed address through the byte helpers. It records the fields that were
 * never written, by member pointer, in EmbeddedInfo.Erased. FieldText later looks those pointers
 * up and shows the erased text in place of the value. Caption, ShownBand and InfoLines only read
 * EmbeddedInfo, so DecodeRadioInfo must run after the block arrives and before they are used.
 */
#include "link/ModEMG.h"

#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "core/ModPubFun.h"
#include "core/ModShowFreFun.h"
#include "link/ModComm.h"

#include <QStringDecoder>
#include <algorithm>

namespace ModEMG {

namespace {

// "(erased)": a field of the radio's information that was never written.
constexpr long kErasedText = 4760;

// Maps a radio address to its index in the block image by subtracting the block's start address,
// so it only holds for addresses inside the block.
Byte at(int address) {
    return ModComm::InfoBlockImage[size_t(address - ModComm::kInfoBlockAddress)];
}

// One character a byte, up to a 00 or FF byte.
QString shortText(int address, int length) {
    // A 00 byte or an FF byte ends the text early. For example, bytes 41 42 FF 43 in a field of 4
    // give only the first two characters.
    QString text;
    for (int i = 0; i < length && at(address + i) != 0x00 && at(address + i) != 0xFF; ++i)
        text += QChar(at(address + i));
    return ModShowFreFun::FixStrToText(text);
}

// GB18030 text up to a 00 byte, in a fixed field. The radio's dealer texts are written in
// Chinese; GB18030 reads them in either language of the program and leaves ASCII as it is.
QString longText(int address, int length) {
    QByteArray bytes;
    for (int i = 0; i < length && at(address + i) != 0x00; ++i)
        bytes += char(at(address + i));
    // When the codec is not available, the bytes are read as Latin-1, one character a byte.
    QStringDecoder decoder("GB18030");
    const QString text = decoder.isValid() ? decoder.decode(bytes) : QString::fromLatin1(bytes);
    // A NUL is appended before the text is fitted to the field's length, the same shape
    // DecodeRadioInfo gives an erased long field.
    return FixedText(ModShowFreFun::FixStrToText(text) + QChar(0), length);
}

// A field of a memory never written: 0xFF bytes up to its end or its first 00.
bool erased(int address, int length) {
    // Counts the leading FF bytes. With a length of 4, the bytes FF FF 00 41 are erased, FF 41 FF
    // FF is not, and 00 FF FF FF is not, because at least one FF must come first.
    int i = 0;
    while (i < length && at(address + i) == 0xFF)
        ++i;
    return i > 0 && (i == length || at(address + i) == 0x00);
}

} // namespace

// Major 0x1A gives "V1A." followed by the minor byte's text.
QString VersionText(unsigned char major, unsigned char minor) {
    return QLatin1Char('V') + QString::number(major, 16).toUpper() + QLatin1Char('.') +
           ModPubFun::HexByteToText(minor);
}

void DecodeRadioInfo() {
    EmbeddedInfoRecord& info = EmbeddedInfo;
    // Cleared first so that fields marked erased by an earlier decode do not stay marked.
    info.Erased.clear();
    // Stores the field through its member pointer. The read function passed in decides both the
    // decoding and the empty form an erased field gets.
    const auto text = [&](QString EmbeddedInfoRecord::*field, int address, int length,
                          QString (*read)(int, int)) {
        if (erased(address, length)) {
            info.Erased.push_back(field);
            // Read as the empty field it is: no code page has the 0xFF byte.
            info.*field = read == longText ? FixedText(QString(QChar(0)), length) : QString();
        } else {
            info.*field = read(address, length);
        }
    };
    info.ModelText = shortText(0x3B00, 7);
    const QString version = shortText(0x3B07, 4);
    // The four version characters get a dot after the second, so "ABCD" becomes "AB.CD". Fewer
    // than two characters give the error text.
    info.VersionText = version.size() >= 2 ? version.left(2) + QLatin1Char('.') + version.mid(2)
                                           : QStringLiteral("Error Version");
    info.RfFirmwareText = VersionText(at(0x3B0B), at(0x3B0C));
    info.LcdFirmwareText = VersionText(at(0x3B0D), at(0x3B0E));
    // Kept as the raw byte; ShownBand decides how it is displayed.
    info.Band = at(0x3B0F);
    text(&EmbeddedInfoRecord::UserCode, 0x3B14, 4, shortText);
    // Fitted to four characters even when the field was erased and set to an empty string.
    info.UserCode = FixedText(info.UserCode, 4);
    text(&EmbeddedInfoRecord::AreaCode, 0x3B1C, 4, shortText);
    text(&EmbeddedInfoRecord::SerialNumber, 0x3B20, 16, longText);
    text(&EmbeddedInfoRecord::ProductionDate, 0x3B30, 16, longText);
    text(&EmbeddedInfoRecord::ManufactureCode, 0x3B40, 8, longText);
    text(&EmbeddedInfoRecord::MaintenanceDate, 0x3B50, 16, longText);
    text(&EmbeddedInfoRecord::DealerCode, 0x3B60, 16, longText);
    text(&EmbeddedInfoRecord::StockDate, 0x3B70, 16, longText);
    text(&EmbeddedInfoRecord::SellDate, 0x3B80, 16, longText);
    text(&EmbeddedInfoRecord::Seller, 0x3B90, 16, longText);
    text(&EmbeddedInfoRecord::MaintenanceReason, 0x3BA0, 96, longText);
}

QString FieldText(const EmbeddedInfoRecord& info, QString EmbeddedInfoRecord::*field) {
    // Matches by member pointer, so each field is looked up by identity, not by its value.
    if (std::find(info.Erased.begin(), info.Erased.end(), field) != info.Erased.end())
        return ModFunLang::GetLangText(kErasedText);
    return ModShowFreFun::FixStrToText(info.*field);
}

QString Caption(int index, int language) {
    static const char* const texts[18][2] = {{"Manufacture Code", "生产批号"},
                                             {"Radio Type", "机型"},
                                             {"Frequency", "频段"},
                                             {"Serial Number", "序列号"},
                                             {"Producted Date", "出厂日期"},
                                             {"Maintained Date", "维修日期"},
                                             {"Maintained", "维修原因"},
                                             {"Description", ""},
                                             {"RF FW", "主板固件"},
                                             {"User Code", "客户代码"},
                                             {"Dealer Code", "经销商代码"},
                                             {"Stock Date", "入库时间"},
                                             {"Sell Date", "销售时间"},
                                             {"Seller", "经手人"},
                                             {"LCD FW", "LCD固件"},
                                             {"Area Code", "销售区号"},
                                             {"Embedded Message", "嵌入信息"},
                                             {"Dealer Information", "经销商信息"}};
    // Any index outside 0..17 gives an empty caption.
    if (index < 0 || index >= 18)
        return QString();
    // Language 2 picks the Chinese column; every other value picks English.
    return QString::fromUtf8(texts[index][language == 2 ? 1 : 0]);
}

int ShownBand() {
    // Band byte 1 shows the list's second item; 0 and every unknown value show the first.
    return EmbeddedInfo.Band == 1 ? 1 : 0;
}

QList<Line> InfoLines(int language) {
    const EmbeddedInfoRecord& info = EmbeddedInfo;
    const auto fix = [&](QString EmbeddedInfoRecord::*field) { return FieldText(info, field); };
    // Index 7 has no Chinese text, so in Chinese the reason's caption is caption 6 alone.
    const auto reason =
        Caption(6, language) +
        (Caption(7, language).isEmpty() ? QString() : QLatin1Char(' ') + Caption(7, language));
    // The model line comes from ModMain::ModelDisplayText, not from the decoded ModelText. Band
    // byte 1 shows as "Band 2" followed by its description.
    return {{Caption(1, language), ModMain::ModelDisplayText},
            {Caption(2, language),
             QStringLiteral("Band %1 %2").arg(ShownBand() + 1).arg(ModPreFile::GetBandText2(ShownBand()))},
            {Caption(3, language), fix(&EmbeddedInfoRecord::SerialNumber)},
            {Caption(0, language), fix(&EmbeddedInfoRecord::ManufactureCode)},
            {Caption(4, language), fix(&EmbeddedInfoRecord::ProductionDate)},
            {Caption(5, language), fix(&EmbeddedInfoRecord::MaintenanceDate)},
            {reason, fix(&EmbeddedInfoRecord::MaintenanceReason)},
            {Caption(kAreaCaption, language), fix(&EmbeddedInfoRecord::AreaCode)},
            {Caption(9, language), fix(&EmbeddedInfoRecord::UserCode)},
            {Caption(8, language), fix(&EmbeddedInfoRecord::RfFirmwareText)},
            {Caption(14, language), fix(&EmbeddedInfoRecord::LcdFirmwareText)},
            {Caption(10, language), fix(&EmbeddedInfoRecord::DealerCode)},
            {Caption(11, language), fix(&EmbeddedInfoRecord::StockDate)},
            {Caption(12, language), fix(&EmbeddedInfoRecord::SellDate)},
            {Caption(13, language), fix(&EmbeddedInfoRecord::Seller)}};
}

} // namespace ModEMG
