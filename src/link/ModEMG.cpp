#include "link/ModEMG.h"

#include "core/ModPubFun.h"
#include "core/ModShowFreFun.h"
#include "link/ModComm.h"

#include <QStringDecoder>

namespace ModEMG {

namespace {
Byte at(int address) {
    return ModComm::InfoBlockImage[size_t(address - ModComm::kInfoBlockAddress)];
}

// One character a byte, up to a 00 or FF byte.
QString shortText(int address, int length) {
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
    QStringDecoder decoder("GB18030");
    const QString text = decoder.isValid() ? decoder.decode(bytes) : QString::fromLatin1(bytes);
    return FixedText(ModShowFreFun::FixStrToText(text) + QChar(0), length);
}
} // namespace

QString VersionText(unsigned char major, unsigned char minor) {
    return QLatin1Char('V') + QString::number(major, 16).toUpper() + QLatin1Char('.') +
           ModPubFun::HexByteToText(minor);
}

void DecodeRadioInfo() {
    EmbeddedInfoRecord& info = EmbeddedInfo;
    info.ModelText = shortText(0x3B00, 7);
    const QString version = shortText(0x3B07, 4);
    info.VersionText = version.size() >= 2 ? version.left(2) + QLatin1Char('.') + version.mid(2)
                                           : QStringLiteral("Error Version");
    info.RfFirmwareText = VersionText(at(0x3B0B), at(0x3B0C));
    info.LcdFirmwareText = VersionText(at(0x3B0D), at(0x3B0E));
    info.Band = at(0x3B0F);
    info.UserCode = FixedText(shortText(0x3B14, 4), 4);
    info.AreaCode = shortText(0x3B1C, 4);
    info.SerialNumber = longText(0x3B20, 16);
    info.ProductionDate = longText(0x3B30, 16);
    info.ManufactureCode = longText(0x3B40, 8);
    info.MaintenanceDate = longText(0x3B50, 16);
    info.DealerCode = longText(0x3B60, 16);
    info.StockDate = longText(0x3B70, 16);
    info.SellDate = longText(0x3B80, 16);
    info.Seller = longText(0x3B90, 16);
    info.MaintenanceReason = longText(0x3BA0, 96);
}

} // namespace ModEMG
