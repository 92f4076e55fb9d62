#pragma once
// Shared helpers of the windows: list and combo look-ups, captions, numbers from text and
// the DTMF / 5-tone code texts. Item comparisons are exact (case-sensitive, whole text);
// list indexes are 0-based. A list is a QComboBox or a QListWidget.
#include <QString>
#include <cstdint>

class QComboBox;
class QListWidget;
class QWidget;

namespace ModPubFun {

// "" for an empty list; else the first item equal to text; else the default text, or item
// 0 when the default is "".
QString FindComboText(const QComboBox* combo, const QString& text, const QString& defaultText);
QString FindComboText(const QListWidget* list, const QString& text, const QString& defaultText);
// "" for an empty list; item index when it exists; else item 0.
QString GetComboTextByIndex(const QComboBox* combo, int index);
QString GetComboTextByIndex(const QListWidget* list, int index);
// Selects the item FindComboText gives; nothing selected when that is "".
void SelectComboByText(QComboBox* combo, const QString& text, const QString& defaultText);
void SelectComboByText(QListWidget* list, const QString& text, const QString& defaultText);
// Selects the item GetComboTextByIndex gives; nothing selected when that is "".
void SelectComboByIndex(QComboBox* combo, int index);
void SelectComboByIndex(QListWidget* list, int index);
// Item index when it exists, else item fallbackIndex (which the caller guarantees).
QString GetListItemText(int index, const QComboBox* combo, int fallbackIndex);
QString GetListItemText(int index, const QListWidget* list, int fallbackIndex);
// fallback for an empty list or an empty text; else the first item equal to text; else 0.
int FindComboIndex(const QComboBox* combo, const QString& text, int fallback);
int FindComboIndex(const QListWidget* list, const QString& text, int fallback);
// Appends text unless an item equal to it exists.
void AddComboItemUnique(QComboBox* combo, const QString& text);
void AddComboItemUnique(QListWidget* list, const QString& text);

// Optional surrounding blanks around digits with at most one "." and at least one digit.
// The one test of "is this text a number" the program uses.
bool IsNumeric(const QString& text);
// The text's value when it is numeric, else the default.
double GetNumValue(const QString& text, double defaultValue);
// The default for "" or non-numeric text (or one beyond 32 bits), else the value rounded
// half to even.
long GetLongOrDefault(const QString& text, long defaultValue);

// The caption of the form's button found by its name; nothing when it has none.
void SetButtonCaption(QWidget* form, const char* buttonName, const QString& caption);
// The captions of the form's buttons "CommandOK" and "CommandCancel" (language keys 101, 102).
void SetOKCancelCaption(QWidget* form);

// DTMF codes are stored with "E" for "*" and "F" for "#".
QString HexToDTMFText(const QString& code);
QString DTMFTextToHex(const QString& text);
// Two upper-case hexadecimal digits.
QString HexByteToText(std::uint8_t value);
// The text after the last "\" (or "/"); the whole path when it has none.
QString GetFileNameFromPath(const QString& path);

// 5-tone codes: "E" repeats the previous tone; "SelfID" stands for the radio's own ID.
bool IsOwnIdCode(const QString& code, const QString& ownId);
QString EncodeFiveToneCode(const QString& code, const QString& ownId);
QString EncodeRepeatTones(const QString& code);
QString EncodeOwnIdCode(const QString& code);
// The tones a stored code stands for: each "E" is the tone decoded before it. A leading "E"
// has nothing before it and stays; so do the hex pairs of a message call ("E1...", from the
// 9th character on), as the coder leaves them.
QString DecodeRepeatTones(const QString& code);

} // namespace ModPubFun
