/*
 * Builds the default document. NewDefaultData resets the clipboard and file names, fills settings,
 * contacts, the FM list, five band channels and tone tips, and last reads a template data file.
 * ChannelCount is zeroed before the band channels are appended, so they go into an empty table,
 * and the template is read after every default is in place. InitRadioInfoDefaults separately fills
 * ModEMG::EmbeddedInfo from a given date.
 */
#include "core/ModInitData.h"

#include "core/EmbeddedInfo.h"
#include "core/ModFreDataFun.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "core/ModShowFreFun.h"
#include "platform/ProgramFolder.h"

#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <vector>

namespace ModInitData {
namespace {

// Sets the first steps of a tone-tip item (Hz / ms); later steps keep what they held.
void SetToneSteps(ToneTipItem& item, const std::vector<std::pair<int, int>>& stepsHzMs) {
    for (std::size_t k = 0; k < stepsHzMs.size() && k < item.Tones.size(); ++k) {
        // Both values are stored divided by 10 with integer division: 2100 Hz becomes 210 and 100
        // ms becomes 10.
        item.Tones[k].Frequency = Integer(stepsHzMs[k].first / 10);
        item.Tones[k].Length = Integer(stepsHzMs[k].second / 10);
    }
    item.RecycleTimes = 1;
    item.InterTime = 0;
}

// Two tones taking turns, each step the same length.
void SetAlternatingTones(ToneTipItem& item, int firstHz, int secondHz, int ms, int steps) {
    std::vector<std::pair<int, int>> pattern;
    // Example: 2100, 0, 100 ms and 7 steps give 2100, 0, 2100, 0, 2100, 0, 2100, each 100 ms.
    // Steps past the item's Tones size are dropped by SetToneSteps.
    for (int k = 0; k < steps; ++k)
        pattern.emplace_back(k % 2 == 0 ? firstHz : secondHz, ms);
    SetToneSteps(item, pattern);
}

} // namespace

void NewDefaultData() {
    Codeplug::GridRowClipboard = {0, 0, 0};
    ModPreFile::IsUntitled = true;
    ModPreFile::DataFileName = QStringLiteral("new.dat");
    ModPreFile::BookFileName = QStringLiteral("new.cb");
    InitAllDefaultData();
    Codeplug::ChannelCount = 0;
    InitIDListDefaults();
    InitChannelsFromBand();
    InitToneTipsDefaults();
    LoadInitTemplateFile();
}

void InitAllDefaultData() {
    SettingsRecord& current = Codeplug::SettingsMain;
    // Starts from a default-constructed record, copies the fields that must survive from the
    // current one, then assigns it back as a whole at the end.
    SettingsRecord fresh;
    for (std::size_t k = 0; k < fresh.TwoTone.Entries.size(); ++k)
        fresh.TwoTone.Entries[k].Name = current.TwoTone.Entries[k].Name;
    TwoToneEncodeEntry& first = fresh.TwoTone.Entries[0];
    first.EmptyFlag = 0;
    first.Tone1 = 3217;
    first.Tone2 = 9281;
    // Passes 321.7 and 928.1, the stored tones divided by 10.0, with 16.
    first.Count1 = TwoToneTimerCount(first.Tone1 / 10.0, 16);
    first.Count2 = TwoToneTimerCount(first.Tone2 / 10.0, 16);
    for (std::size_t k = 0; k < fresh.FiveTone.SpecialRecords.size(); ++k)
        fresh.FiveTone.SpecialRecords[k].Name = current.FiveTone.SpecialRecords[k].Name;
    for (std::size_t k = 0; k < fresh.FiveTone.Codes.size(); ++k)
        fresh.FiveTone.Codes[k].Name = current.FiveTone.Codes[k].Name;
    fresh.FiveTone.PttIdBegin = current.FiveTone.PttIdBegin;
    fresh.FiveTone.PttIdEnd = current.FiveTone.PttIdEnd;
    fresh.Options.OptionsReserved = current.Options.OptionsReserved;
    fresh.Scan.Priority2Group3 = current.Scan.Priority2Group3;
    current = fresh;

    for (int k = 0; k < kBookEntries; ++k) {
        BookEntry entry;
        // Each contact is reset and numbered by its index, from 0 to kBookEntries - 1.
        entry.BookNo = Integer(k);
        Codeplug::DataHeaderMain.Contacts[k] = entry;
    }
}

void InitIDListDefaults() {
    for (int k = 0; k < kFmEntries; ++k) {
        FmChannelEntry entry;
        entry.FmNo = Integer(k);
        Codeplug::DataHeaderMain.FmChannels[k] = entry;
    }
    // The last FM entry is overwritten after the loop: number 100, in use, with its own frequency
    // text.
    FmChannelEntry& vfo = Codeplug::DataHeaderMain.FmChannels[kFmEntries - 1];
    vfo.FmNo = 100;
    vfo.InUse = 1;
    vfo.FmFreq = QStringLiteral("01000000");
}

void InitChannelsFromBand() {
    auto middle = [](int slot) {
        // Only the upper limit is truncated. With the default band 476 - 478 this gives (478 +
        // 476) / 2 = 477.
        const double mhz = (std::trunc(ModMain::RxBandHigh[slot]) + ModMain::RxBandLow[slot]) / 2.0;
        return ModShowFreFun::FormatFixed(mhz, 3, 4);
    };
    // Numbers 201, 202 and 203 are added before 1 and 2. 203 takes direction 1 and offset 1, the
    // others direction 0 and offset 0.75. 202 and 2 use band slot 1.
    SetDefaultChannel(middle(0), 201, 0, 0.75);
    SetDefaultChannel(middle(1), 202, 0, 0.75);
    SetDefaultChannel(middle(0), 203, 1, 1);
    SetDefaultChannel(middle(0), 1, 0, 0.75);
    SetDefaultChannel(middle(1), 2, 0, 0.75);
}

void SetDefaultChannel(const QString& freqText, Integer number, Integer direction, double offset) {
    // A number already in the table is left alone. A false result from AppendChannel on a full
    // table is ignored.
    if (ModFreDataFun::ChannelExists(number))
        return;
    ChannelRecord record = ModFreDataFun::MakeChannelRecord(number, freqText);
    record.Direction = direction;
    // The offset is written with five decimals first, so 0.75 becomes "0.75000" before conversion.
    record.OffsetFreq = ModShowFreFun::FreqTextToStored(QString::number(offset, 'f', 5));
    ModFreDataFun::AppendChannel(record);
}

void InitToneTipsDefaults() {
    ToneTipsRecord& tips = Codeplug::DataHeaderMain.ToneTips;
    SetAlternatingTones(tips[0], 2100, 0, 100, 7);
    SetAlternatingTones(tips[1], 800, 0, 40, 14);
    SetAlternatingTones(tips[2], 1700, 900, 30, 7);
    SetToneSteps(tips[3], {{640, 60}, {940, 60}, {1340, 60}, {1630, 60}, {1920, 60}});
    SetAlternatingTones(tips[4], 1500, 700, 200, 6);
}

void LoadInitTemplateFile() {
    // The model code comes from an opened file or a radio: only a plain name may become part
    // of a path ("../../X" would read a file outside the folder). Checked by hand: a regular
    // expression here costs start-up its compiler.
    const QString& model = ModMain::ModelCode;
    // An empty model fails. "KM290Q" passes, and "../X" fails on its dots and slashes.
    const bool plain = !model.isEmpty() && std::all_of(model.begin(), model.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') ||
               u == u'_' || u == u'-';
    });
    // Model KM290Q with band 0 gives "\Init\KM290Q_0.dat", the same file as the fallback.
    const QString own =
        plain ? ProgramFolder::dataFile(QStringLiteral("\\Init\\") + model + QLatin1Char('_') +
                                        QString::number(ModMain::BandIndex) + QStringLiteral(".dat"))
              : QString();
    if (plain && QFileInfo::exists(own))
        ModPreFile::LoadDataFile(own);
    else
        ModPreFile::LoadDataFileForce(ProgramFolder::dataFile(QStringLiteral("\\Init\\KM290Q_0.dat")));
}

void InitRadioInfoDefaults(const QDate& today) {
    const QString date = FixedText(QLocale::system().toString(today, QLocale::ShortFormat) + QChar(0), 16);
    const QString nul = QString(QChar(0));
    EmbeddedInfoRecord info;
    info.Band = 0;
    // The 8-digit date and "00000001" make exactly 16 characters.
    info.SerialNumber =
        FixedText(today.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("00000001"), 16);
    info.ProductionDate = date;
    info.MaintenanceDate = date;
    info.MaintenanceReason = FixedText(nul, 96);
    info.VersionText = QStringLiteral("V1.00");
    info.ModelText = ModMain::ProgramModelCode;
    info.AreaCode = QString();
    // The two-digit month and "-1-E-1" make exactly 8 characters.
    info.ManufactureCode = FixedText(today.toString(QStringLiteral("MM")) + QStringLiteral("-1-E-1"), 8);
    info.UserCode = FixedText(QStringLiteral("001A"), 4);
    info.DealerCode = FixedText(nul, 16);
    info.StockDate = date;
    info.SellDate = date;
    info.Seller = FixedText(nul, 16);
    info.RfFirmwareText = QStringLiteral("V1.00");
    info.LcdFirmwareText = QStringLiteral("V1.00");
    // The whole record is assigned at once, so every field not set above takes
    // EmbeddedInfoRecord's default.
    ModEMG::EmbeddedInfo = info;
}

} // namespace ModInitData
