#pragma once
// How the codeplug text's channels meet the channel rules: which channels a band has, and the
// judgement of what a channel of the text changes, by the text's field.
#include "core/Codeplug.h"

#include <QList>
#include <QString>
#include <set>

namespace CodeplugYamlRules {

// Band 0 holds channels 1-80, band 1 channels 1-200; both the special channels 201-203.
bool BandHasChannel(int band, int number);
QString NoSuchChannelReason(int band, int number);

// The text's fields (positions in CodeplugYamlFields::ChannelSchema) given as stored values:
// they are taken as they are.
using Escaped = std::set<int>;

struct Verdict {
    int Member; // the field refused
    QString Reason;
};

// Judges what the wanted record changes from the held one, as the channel editor would; exists
// says whether the channel was programmed before. The band limits are those of ModMain.
QList<Verdict> JudgeChannel(const ChannelRecord& held, bool exists, const ChannelRecord& wanted,
                            const Escaped& escaped, const SettingsRecord& settings);

} // namespace CodeplugYamlRules
