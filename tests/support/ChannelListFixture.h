#pragma once
// Documents for the channel-list tests: a template of the build, and channels holding what
// no editor would store (a damaged or foreign file can).
#include "formats/csv/ChannelCsv.h"
#include "support/TempProgramFolder.h"

#include <QObject>

#include <QByteArray>
#include <QString>

// The document the program starts with for the band, loaded from the build's template.
void LoadTemplate(int band);
// Adds channels to the document whose stored values lie outside the editor's lists: unused
// and odd "Used" records, blank, NUL, "FFFFFFFFF" and non-numeric frequencies, names with
// small letters, NUL and bytes outside ASCII, tone indexes and codes past their lists, odd
// list values, a 95 MHz offset and reserved bytes. They go in out of number order.
void AddOddChannels();
// The bytes File > Save writes for the document now (through the saved copy, as Save does).
QByteArray SavedDataFile();
// The CSV with the cell of the row for a channel number replaced (rows without quotes only).
QByteArray WithCell(const QByteArray& csv, int location, const QString& column, const QString& text);
// The list imported over the document as it is; the document stays as it was.
ChannelCsv::ImportResult Import(const QByteArray& csv,
                                ChannelCsv::ImportMode mode = ChannelCsv::ImportMode::Merge);
// The channel of that number in an import's table, or nullptr.
const ChannelRecord* Find(const ChannelCsv::ImportResult& r, int number);

// The header row of the common layout that other programs write.
inline const QByteArray kCommonHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
    "DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment\r\n";

// The base of the channel-list test classes: each case starts in a program folder of its own,
// with the English texts and the second band's template loaded.
class ChannelListTest : public QObject {
    Q_OBJECT
protected:
    TempProgramFolder folder;

private slots:
    void init();
};
