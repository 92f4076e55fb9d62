#pragma once
// What a person may write into each text field that an editor filters: the characters its box
// lets in, whether small letters typed there become capitals, and how many characters the field
// keeps. The editors build their key filters from these, and the readers (the codeplug text,
// the channel lists, the fleet table, which reads through the text) judge a value by the same
// rule, so that no file gives the radio what no editor could: a power-on password with a
// letter, which the radio never gives back, or a power-on text it shows as blanks.
//
// A stored value is judged by what the program shows of it (up to its first NUL, trailing
// blanks trimmed), as every fixed text is.
#include <QString>

namespace FieldRules {

enum class TextField {
    ChannelName,         // the channel editor's five name boxes
    PowerOnText,         // the options editor's seven display boxes
    PowerOnPassword,     // the options editor's password box
    ContactCallId,       // the contact book's call ID column
    ContactName,         // the contact book's name column
    DtmfOwnId,           // the DTMF editor's own ID
    TwoToneName,         // a 2-tone entry's name
    FiveToneName,        // a 5-tone code entry's name
    FiveToneSpecialName, // a 5-tone special call's name
};
// Every field, for tables that go through them all.
inline constexpr TextField kTextFields[] = {
    TextField::ChannelName,   TextField::PowerOnText,  TextField::PowerOnPassword,
    TextField::ContactCallId, TextField::ContactName,  TextField::DtmfOwnId,
    TextField::TwoToneName,   TextField::FiveToneName, TextField::FiveToneSpecialName};

// The channel name's length, which the channel rules name too.
constexpr int kChannelNameLength = 5;

struct TextRule {
    QString Characters;    // what the box lets in
    bool Capitals = false; // small letters "a" to "z" typed become capitals
    bool Blanks = false;   // a blank stands where a box of one character was left empty
    int Length = 0;        // the most characters the field keeps
};
const TextRule& Rule(TextField field);

struct Judged {
    QString Text; // trailing blanks trimmed, small letters made capitals where the rule does
    bool Capitalised = false;
    bool TooLong = false;
    QString Refused; // the characters the rule refuses, each once
    bool Accepted() const { return Refused.isEmpty() && !TooLong; }
};
// Judges a text as a person gives it (its trailing blanks are the field's padding).
Judged Judge(TextField field, const QString& text);
// Whether a stored value keeps the rule as it stands, with no capital to make.
bool Holds(TextField field, const QString& stored);
// The characters the rule takes, for a person ("A-Z, 0-9, "-" and the space").
QString Described(TextField field);
// Why a value is out of the rule in the chosen language, small letters included; "" when it
// keeps it.
QString Reason(TextField field, const Judged& judged);

} // namespace FieldRules
