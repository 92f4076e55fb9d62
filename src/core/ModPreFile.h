#pragma once
// The document's two copies and the ".dat" data file: the working copy every editor
// changes (Codeplug::DataHeaderMain with ChannelTable) and the saved copy (DataHeaderSaved
// with ChannelTableSaved) that stands for the last save, load or radio read. The file is
// an image of the saved copy.
#include "core/Codeplug.h"

#include <QString>

namespace ModPreFile {

inline QString DataFileName = QStringLiteral("new.dat"); // the current file path
inline QString BookFileName = QStringLiteral("new.cb");
inline bool IsUntitled = true; // no file chosen yet

// "UHF{Rx(...) Tx(...)}" of band 0 or 1, "" for any other index.
QString GetBandText(int bandIndex);
QString GetBandText2(int bandIndex);
// The text of the file-error message in the current language.
QString FileErrorMessage();

// Stamps model, band and version into the working header and copies the working copy
// into the saved copy.
void PrepareSavedCopy();
// Makes the working copy (with model, band and band limits) the saved copy's.
void RestoreFromSavedCopy();
void NewDataFile();

// Writes the working copy to DataFileName through a temporary file; on failure shows the
// file-error message and keeps the previous saved copy (the document stays modified).
bool SaveDataFile();
// Reads DataFileName. A file of the wrong length, missing, unreadable or with a band or
// channel count out of range shows its message and changes nothing.
bool OpenDataFile();
// Template loaders: no message; a file that cannot be used leaves the working copy as it is
// and makes it the saved copy.
bool LoadDataFile(const QString& path);
// As LoadDataFile, but keeps the program's model, band and version and adds the band
// channels that the file lacks.
bool LoadDataFileForce(const QString& path);

int FindChannelIndex(Integer number);
bool IsDataSame();
bool IsDataChanged();

} // namespace ModPreFile
