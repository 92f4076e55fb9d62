#pragma once
// How the codeplug text's channels meet the channel rules (core/ChannelRules.h, the unit the
// channel editor and the channel-list import call): which channels a band has, and the
// judgement of what a channel of the text changes, named by the text's field.
#include "core/Codeplug.h"

#include <QList>
#include <QString>
#include <set>

namespace CodeplugYamlRules {

// The channels the band has: those the editor shows.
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
// says whether the channel was programmed before. The band limits and the signalling lists
// are the document's (ModMain, Codeplug::SettingsMain); table and count are the channels the
// change is made among.
QList<Verdict> JudgeChannel(const ChannelRecord& held, bool exists, const ChannelRecord& wanted,
                            const Escaped& escaped, const ChannelTableArray& table, int count);

} // namespace CodeplugYamlRules
