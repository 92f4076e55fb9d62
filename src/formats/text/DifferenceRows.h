#pragma once
// The differences of two codeplugs as the compare window lists them: a row a changed field,
// grouped by block, its place in words and each value as the program shows it. Rows are made
// from the codeplug text's differences, the ones `diff` prints, never by comparing again.
#include "formats/text/CodeplugYaml.h"

#include <QList>
#include <QString>

namespace DifferenceRows {

// The blocks, in the order the window lists them; File holds what belongs to the file as a
// whole (band, model, version, the channels' order, bytes without a name).
enum class Group {
    Channels,
    Options,
    Keys,
    PowerOn,
    Scan,
    Alert,
    Dtmf,
    TwoTone,
    FiveTone,
    ToneTips,
    Fm,
    Contacts,
    File
};
constexpr int kGroups = 13;
QString GroupName(Group group);

struct Row {
    Group group = Group::File;
    QString place; // "channel 7, name"
    QString left;  // the first codeplug's value, as shown
    QString right; // the second's
    QString line;  // the line the command line prints for it
};

// One row a difference, in the order given. A field is named by the language file's words for
// its key (section FIELD: "own_id=own ID", a list's entries with %1 for their number), a list's
// or a truth value's word by its words (section FIELDVALUE: "high=High"); what has none is
// shown as the text writes it.
QList<Row> FromDifferences(const QList<CodeplugYaml::Difference>& differences);

} // namespace DifferenceRows
