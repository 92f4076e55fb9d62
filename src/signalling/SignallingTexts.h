#pragma once
// Texts of the language file that more than one signalling dialog shows.
#include <QStringList>

namespace SignallingTexts {

// The decode responses in their stored order: none, alert tone, alert tone and reply.
QStringList Responses();
// Tells the user that an ID needs five characters.
void ShowShortIdMessage();

} // namespace SignallingTexts
