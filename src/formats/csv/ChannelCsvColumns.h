#pragma once
// The columns of a CSV channel list, the texts of each list column, and a record's cells as
// export writes them. Shared by the CSV units only (ChannelCsv.h is the interface).
#include "core/Codeplug.h"
#include "core/ModMain.h"
#include "formats/csv/ChannelCsvHelp.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <utility>

namespace ChannelCsv {

enum Column {
    Location,
    Name,
    Frequency,
    Duplex,
    Offset,
    Tone,
    RToneFreq,
    CToneFreq,
    DtcsCode,
    DtcsPolarity,
    RxDtcsCode,
    CrossMode,
    Mode,
    TStep,
    Skip,
    Power,
    Comment,
    // Ours: the channel editor's settings the common layout lacks.
    Bandwidth,
    CustomTone,
    Talkaround,
    Reverse,
    BusyLock,
    SquelchMode,
    OptSignal,
    DtmfCode,
    DtmfPttId,
    FiveTonePttId,
    TwoToneNo,
    FiveToneNo,
    Record,
    ColumnCount
};

// The header's name of a column: the table of names and meanings is the help's, so the
// manual pages list exactly the columns read and written.
inline const char* ColumnName(int column) {
    return ChannelCsvHelp::Columns()[column].name;
}

using Cells = std::array<QString, ColumnCount>;

// The texts of a list column, by the field's value.
inline const QStringList kSkipTexts{QStringLiteral("S"), QString()}; // ScanAdd 0 skips
inline const QStringList kPowerTexts{QStringLiteral("High"), QStringLiteral("Middle"), QStringLiteral("Low")};
inline const QStringList kOffOn{QStringLiteral("Off"), QStringLiteral("On")};
inline const QStringList kBusyLockTexts{QStringLiteral("Off"), QStringLiteral("Repeater"),
                                        QStringLiteral("Busy")};
inline const QStringList kSquelchTexts{
    QStringLiteral("Carrier"), QStringLiteral("CTCSS/DCS"), QStringLiteral("Optional Signal"),
    QStringLiteral("CTCSS/DCS and Optional Signal"), QStringLiteral("CTCSS/DCS or Optional Signal")};
inline const QStringList kSignalTexts{QStringLiteral("None"), QStringLiteral("DTMF"), QStringLiteral("2Tone"),
                                      QStringLiteral("5Tone")};
inline const QStringList kPttIdTexts{QStringLiteral("Off"), QStringLiteral("BOT"), QStringLiteral("EOT"),
                                     QStringLiteral("Both")};
inline const QStringList kBandwidthTexts{QStringLiteral("12.5KHz"), QStringLiteral("20KHz"),
                                         QStringLiteral("25KHz")};
inline constexpr std::array<double, 9> kStepsKHz{2.5, 5, 6.25, 10, 12.5, 20, 25, 30, 50};
inline constexpr int kDtmfEntries = 16;
inline const QStringList kDuplexTexts{QString(), QStringLiteral("+"), QStringLiteral("-"),
                                      QStringLiteral("split")};
inline const QString kDuplexOff = QStringLiteral("off");
inline const QStringList kToneModes{QString(), QStringLiteral("Tone"), QStringLiteral("TSQL"),
                                    QStringLiteral("DTCS"), QStringLiteral("Cross")};
inline const QStringList kCrossModes{QStringLiteral("Tone->Tone"), QStringLiteral("Tone->DTCS"),
                                     QStringLiteral("DTCS->Tone"), QStringLiteral("->Tone"),
                                     QStringLiteral("->DTCS"),     QStringLiteral("DTCS->"),
                                     QStringLiteral("DTCS->DTCS")};
inline const QString kRecordPrefix = QStringLiteral("km1:");

inline constexpr Integer kNoTone = 0;
inline constexpr Integer kCtcss = 1;
inline constexpr Integer kDcs = 2;

// What each cross mode sets: the encode (transmit) and decode (receive) tone types.
inline constexpr std::array<std::pair<Integer, Integer>, 7> kCrossTypes{{{kCtcss, kCtcss},
                                                                         {kCtcss, kDcs},
                                                                         {kDcs, kCtcss},
                                                                         {kNoTone, kCtcss},
                                                                         {kNoTone, kDcs},
                                                                         {kDcs, kNoTone},
                                                                         {kDcs, kDcs}}};

// Columns whose blank cell says nothing (the channel keeps its value): their own values are
// never blank. Everywhere else a blank is a value ("" simplex, no tone, not skipped, no name).
bool BlankKeeps(int column);

// A list column's text of a value ("" outside the list), and a text's value (any case; -1 for
// none).
QString ListText(const QStringList& texts, int value);
int ListIndex(const QStringList& texts, const QString& text);
QString Quoted(const QStringList& texts);

// A record's cells as export writes them.
QString MHz6(const QString& stored);
QString CtcssText(Integer index, Integer custom);
bool DcsValid(Integer value);
QString DcsText(Integer value);
QChar PolarityLetter(Integer value);
bool ToneTypeValid(Integer type);
// The tone mode and cross mode that show the record's tone types and values.
std::pair<QString, QString> ToneModeTexts(const ChannelRecord& r);
QString RecordText(const ChannelRecord& r);
Cells ExportCells(const ChannelRecord& r);

// A problem or warning about one cell: row, column, cell text, reason.
QString RowText();

// Numbers in cells ("." as the point, E-notation as spreadsheets write it) and frequencies as
// stored digits (10 Hz units).
std::optional<double> Number(const QString& text);
// The columns whose cells are numbers, where a cell with one comma and no point holds a
// decimal comma (unquoted only with ";" or tab between cells, quoted in a comma-separated file).
bool NumberColumn(int column);
QString WithDecimalPoint(const QString& cell);
// A number as a spreadsheet reads or writes it in any cell, in its locale's decimal comma too
// ("0,001", "1,20E+04"), with a trailing minus ("12-"), past a double's range (infinite): a
// name a spreadsheet made a number of.
std::optional<double> SpreadsheetNumber(const QString& text);
// Whether a Name cell is what a spreadsheet makes of the recorded name when it opens a list: a
// number written another way (leading zeros dropped, E-notation expanded or rewritten), a
// truth value in its language, or a date.
bool SpreadsheetMade(const QString& cell, const QString& recorded);
// A text a spreadsheet shows as a date ("01/01/26", "1.2.", "2026-01-01").
bool LooksLikeDate(const QString& text);
bool Whole(double scaled);
QString StoredMHz(double mhz);
double StoredValue(const QString& stored);
bool StoredIsNumber(const QString& stored);

// A cell as export would write the value it holds ("1" in Frequency is "1.000000", "88.50" is
// "88.5", "fm" is "FM", "23" is "023"), so that a row is judged by the values it holds, not by
// how a spreadsheet wrote them; a cell that holds no value of its column is left as it is. A
// DCS code written "D023N" also gives its side's polarity, in polarity.
QString CanonicalCell(int column, const QString& text, QString& polarity);

// The channel number of a Location cell: 1-203, or a special channel's label.
int LocationNumber(const QString& text);
// The record of a Record cell; nothing for a blank cell, or with damaged set for a cell this
// program did not write.
std::optional<ChannelRecord> StoredRecord(const QString& cell, bool& damaged);

} // namespace ChannelCsv
