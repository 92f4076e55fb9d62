#pragma once
// One row of a CSV channel list read against the channel it names: each cell taken, kept or
// refused, and the channel it asks for judged by the channel rules.
#include "formats/csv/ChannelCsvColumns.h"

#include <QStringList>
#include <optional>

namespace ChannelCsv {

// The record the row asks for, or nothing when it is refused (each reason then in problems).
// held is the channel as it is (exists) or as the channel editor makes a new one; stored the
// record the row's Record cell carries; table and count the channels as they are. nameKept:
// the row's name is its Record cell's, the Name cell being what a spreadsheet made of it.
std::optional<ChannelRecord> ReadRow(int rowNumber, const Cells& cells,
                                     const std::array<bool, ColumnCount>& present, const ChannelRecord& held,
                                     bool exists, const std::optional<ChannelRecord>& stored,
                                     const ChannelTableArray& table, int count, QStringList& problems,
                                     QStringList& warnings, bool& nameKept);

} // namespace ChannelCsv
