#pragma once
// A check of a codeplug before it goes to a radio: what it can store but is probably wrong
// (two channels alike, a key that cannot work, a setting that names a channel the codeplug
// does not hold). Each finding has a severity, the place as the codeplug text names it
// ("channels.7.rx", "keys.mode_2_p2"), a sentence in the chosen language and advice.
//
// The check reads the document and never changes it. Each rule is one function over the
// document (CodeplugCheckRules.cpp), so the command line, the window and the programming line
// get the same findings.
#include "formats/text/CodeplugYaml.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace CodeplugCheck {

// Error: a write would fail or the radio would misbehave; warning: probably a mistake; note:
// worth knowing.
enum class Severity { Note, Warning, Error };

// What a finding is about, one a rule.
enum class Rule {
    DuplicateChannel,     // same frequencies, tones and bandwidth as another channel
    SameFrequency,        // same receive frequency as another channel, other settings
    OverlappingChannels,  // closer than half their bandwidths
    RepeaterTones,        // a repeater pair whose tones disagree
    RepeaterOneSidedTone, // a repeater pair where one side has a tone and the other none
    SameName,             // the name of another channel, other settings
    Unnamed,              // no name where other channels have one
    MissingChannel,       // an option names a channel the codeplug does not hold
    KeyScanWithoutChannels,
    KeyCallWithoutEntries,
    TooFewScanChannels,
    EmptyEntry,  // a channel's signalling or an option points to an empty entry
    EmptyPttId,  // a channel sends a PTT ID that is empty
    IdleSetting, // a setting that does nothing where it is
    PasswordSet,
    PasswordEmpty,
    RadioModel, // the radio on the port is of another model
    RadioBand,  // the radio on the port is of another band
};

struct Finding {
    Rule What;
    Severity Level;
    QString Place;
    QString Message;
    QString Advice;
    bool operator==(const Finding&) const = default;
};

// The radio on a port, for the findings that need one.
struct Radio {
    QString Port;
    QString Model;
    int Band = -1;
};

// Every finding of the document, sorted by place. With a radio, also what keeps the codeplug
// from being written to it.
QList<Finding> Check(const CodeplugYaml::Document& document, const Radio* radio = nullptr);

// Places in order: their parts compared as numbers where both are numbers ("channels.9" before
// "channels.10"), else as text.
bool PlaceLess(const QString& a, const QString& b);
// The channel a place names: 7 for "channels.7.rx", 0 for a place of no channel.
int ChannelOfPlace(const QString& place);

// "error", "warning", "note": fixed words that scripts read, whatever the language.
QString SeverityWord(Severity level);
// The same in the chosen language.
QString SeverityText(Severity level);
// The worst severity among the findings; none is a note.
Severity Worst(const QList<Finding>& findings);
// How a command ends on the findings: 0 with nothing above notes, 1 with warnings, 2 with errors.
int ExitStatus(const QList<Finding>& findings);

// "channels.7.rx: warning: message advice"
QString Line(const Finding& finding);
// {"findings": [{severity, place, message, advice}, ...]}
QJsonObject Json(const QList<Finding>& findings);

} // namespace CodeplugCheck
