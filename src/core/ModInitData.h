#pragma once
// The document the program starts with and that File New and a band change produce:
// record defaults, five channels from the band limits, then the template data file of the
// model and band when there is one. Also the radio-information defaults.
#include "core/Codeplug.h"

#include <QDate>
#include <QString>

namespace ModInitData {

void NewDefaultData();
// Every settings block and the contact book get their defaults. Fields no default names
// (reserved bytes, entry names, 5-tone PTT-ID codes) keep what they held.
void InitAllDefaultData();
void InitIDListDefaults();
// Appends VFO1, VFO2, RT, 1 and 2 in the middle of the receive band. A number already in
// the table is not added again, and nothing goes past the 203 records.
void InitChannelsFromBand();
void SetDefaultChannel(const QString& freqText, Integer number, Integer direction, double offset);
void InitToneTipsDefaults();
// Reads "\Init\<model>_<band>.dat", else "\Init\KM290Q_0.dat" keeping the program's model
// and band. A missing or damaged template leaves the default document as it is.
void LoadInitTemplateFile();
void InitRadioInfoDefaults(const QDate& today = QDate::currentDate());

} // namespace ModInitData
