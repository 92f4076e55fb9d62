#pragma once
// The radio information block (0x3B00..0x3BFF) decoded into EmbeddedInfo.
#include "core/EmbeddedInfo.h"
#include "core/ModMain.h"
#include <QList>
#include <QString>

namespace ModEMG {

// Fills every field of EmbeddedInfo from InfoBlockImage; never fails.
void DecodeRadioInfo();
// A text field as the dialog and the information lines show it: cut at its first NUL and
// right-trimmed, or "(erased)" in the program's language for a field never written.
QString FieldText(const EmbeddedInfoRecord& info, QString EmbeddedInfoRecord::*field);
// "V", the major number in hexadecimal without leading zero, ".", the minor as two digits.
QString VersionText(unsigned char major, unsigned char minor);

// The captions of the radio-information dialog in the program's language: its labels by
// their numbers 0 to 14, then kAreaCaption, kTitleCaption and kDealerCaption.
enum : int { kAreaCaption = 15, kTitleCaption, kDealerCaption };
QString Caption(int index, int language = ModMain::LanguageIndex);
// The band list's index that shows EmbeddedInfo's band: a band the list does not hold shows
// its first item.
int ShownBand();
// What the dialog shows of EmbeddedInfo, in its order, one caption and value a field (the
// band with its description in one).
struct Line {
    QString caption;
    QString value;
};
// The captions in the given language (1 English, 2 Chinese).
QList<Line> InfoLines(int language = ModMain::LanguageIndex);

} // namespace ModEMG
