#pragma once
// Documents for the channel-list tests: a template of the build, and channels holding what
// no editor would store (a damaged or foreign file can).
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
