#pragma once
// Shared helpers of the windows: list and combo look-ups, captions, numbers from text and
// the DTMF / 5-tone code texts.
#include <QString>

class QComboBox;
class QListWidget;
class QWidget;

namespace ModPubFun {

// Optional surrounding blanks around digits with at most one "." and at least one digit.
// The one test of "is this text a number" the program uses.
bool IsNumeric(const QString& text);
// The text's value when it is numeric, else the default.
double GetNumValue(const QString& text, double defaultValue);
// The default for "" or non-numeric text, else the value rounded half to even.
long GetLongOrDefault(const QString& text, long defaultValue);

} // namespace ModPubFun
