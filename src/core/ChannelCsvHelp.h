#pragma once
// What each column of a channel list means, for the help and the manual pages: one row for
// each of ChannelCsv::ColumnNames(), in its order.
#include <QList>

namespace ChannelCsvHelp {

struct Column {
    const char* name;
    const char* meaning;
    const char* meaningChinese;
};

const QList<Column>& Columns();

} // namespace ChannelCsvHelp
