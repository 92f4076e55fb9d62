#pragma once
// The columns of a channel list and what each means: the one table the import and export
// read their names from (ChannelCsv::ColumnNames(), in this order) and the help and the
// manual pages list.
#include <QList>

namespace ChannelCsvHelp {

struct Column {
    const char* name;
    long meaning; // language key
};

const QList<Column>& Columns();

} // namespace ChannelCsvHelp
