/*
 * Keeps the one table of channel-list header names, each with the language key of its meaning
 * text.
 */
#include "formats/csv/ChannelCsvHelp.h"

namespace ChannelCsvHelp {

// Built once, on the first call; later calls return the same list.
const QList<Column>& Columns() {
    // The order must match ChannelCsv::Column, since ColumnName indexes this list by that enum.
    static const QList<Column> columns = {
        {"Location", 7060},   {"Name", 7061},         {"Frequency", 7062},     {"Duplex", 7063},
        {"Offset", 7064},     {"Tone", 7065},         {"rToneFreq", 7066},     {"cToneFreq", 7067},
        {"DtcsCode", 7068},   {"DtcsPolarity", 7069}, {"RxDtcsCode", 7070},    {"CrossMode", 7071},
        {"Mode", 7072},       {"TStep", 7073},        {"Skip", 7074},          {"Power", 7075},
        {"Comment", 7076},    {"Bandwidth", 7077},    {"CustomTone", 7078},    {"Talkaround", 7079},
        {"Reverse", 7079},    {"BusyLock", 7080},     {"SquelchMode", 7081},   {"OptSignal", 7082},
        {"DtmfCode", 7083},   {"DtmfPttId", 7084},    {"FiveTonePttId", 7084}, {"TwoToneNo", 7085},
        {"FiveToneNo", 7086}, {"Record", 7087},
    };
    return columns;
}

} // namespace ChannelCsvHelp
