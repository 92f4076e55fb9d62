#pragma once
// The decoded radio-information record: defaults at start-up (ModInitData), filled from
// the radio's information block by the link (ModEMG::DecodeRadioInfo).
#include "core/Codeplug.h"

#include <QString>
#include <vector>

struct EmbeddedInfoRecord {
    Integer Band = 0;
    QString SerialNumber = FixedText(QString(), 16);
    QString ProductionDate = FixedText(QString(), 16);
    QString MaintenanceDate = FixedText(QString(), 16);
    QString MaintenanceReason = FixedText(QString(), 96);
    QString VersionText;
    QString ModelText;
    QString AreaCode;
    QString ManufactureCode = FixedText(QString(), 8);
    QString UserCode = FixedText(QString(), 4);
    QString DealerCode = FixedText(QString(), 16);
    QString StockDate = FixedText(QString(), 16);
    QString SellDate = FixedText(QString(), 16);
    QString Seller = FixedText(QString(), 16);
    QString RfFirmwareText;
    QString LcdFirmwareText;
    // The text fields whose bytes were all 0xFF (never written): their texts are empty.
    std::vector<QString EmbeddedInfoRecord::*> Erased;
    bool operator==(const EmbeddedInfoRecord&) const = default;
};

namespace ModEMG {
inline EmbeddedInfoRecord EmbeddedInfo;
} // namespace ModEMG
