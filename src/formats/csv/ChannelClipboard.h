#pragma once
// The channel grid's rows on the clipboard, in the channel list's own form: what Copy puts
// there a spreadsheet pastes as cells, and Paste reads rows from a spreadsheet or a text
// editor by the import's rules.
#include "formats/csv/ChannelCsv.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace ChannelClipboard {

// The channels of those rows as the channel list export writes them, tab-separated under the
// header row: a spreadsheet pastes it as cells, and Paste reads it back exactly.
QByteArray CopyText(const QList<int>& numbers);
// Rows from a spreadsheet or a text editor (tab-, semicolon- or comma-separated, with or
// without the header row; without one, in the export's column order) read as a channel list
// whose rows go in order to that channel and the ones after it, by the import's rules; rows go
// onto normal channels only, so a special channel refuses them. The document is not touched.
ChannelCsv::ImportResult PasteText(const QString& text, int fromChannel);

} // namespace ChannelClipboard
