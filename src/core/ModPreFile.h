#pragma once
// The document's two copies and the ".dat" data file: the working copy every editor
// changes (Codeplug::DataHeaderMain with ChannelTable) and the saved copy (DataHeaderSaved
// with ChannelTableSaved) that stands for the last save, load or radio read. The file is
// an image of the saved copy.
#include "core/Codeplug.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

namespace ModPreFile {

inline QString DataFileName = QStringLiteral("new.dat"); // the current file path
inline QString BookFileName = QStringLiteral("new.cb");
inline bool IsUntitled = true; // no file chosen yet

// What keeps a document from use (its band, channel count or channel numbers), in the
// program's language; "" for a document the program opens.
QString ContentProblem(const DataFileHeader& header, const ChannelTableArray& channels);
// "UHF{Rx(...) Tx(...)}" of band 0 or 1, "" for any other index.
QString GetBandText(int bandIndex);
QString GetBandText2(int bandIndex);
// The message of a file that cannot be written or read, in the program's language: what
// failed, the file and the system's reason.
QString FileWriteErrorMessage(const QString& path, const QString& reason);
QString FileReadErrorMessage(const QString& path, const QString& reason);
// Why a path can be neither read nor written as a file, in the program's language: it is a
// device, a FIFO or a socket (reading a FIFO waits for a writer for ever; a save would put a
// file in its place). "" for a path not there yet, an ordinary file, a link to one, a folder.
QString NotAFileReason(const QString& path);

// Stamps model, band and version into the working header and copies the working copy
// into the saved copy.
void PrepareSavedCopy();
// Makes the working copy (with model, band and band limits) the saved copy's.
void RestoreFromSavedCopy();
void NewDataFile();

// What a save would write now: the data file's bytes.
QByteArray DataFileBytes();
// Writes the working copy to DataFileName through a temporary file; on failure names the
// file and the reason, keeps the old file and the previous saved copy (the document stays
// modified).
bool SaveDataFile();
// As SaveDataFile, with the bytes of the working copy in the form the caller chose.
bool SaveDataFile(const QByteArray& bytes);

// A form of the codeplug other than the data file that a file opened by content may hold. The
// data file knows no other form itself: the unit that opens a file of any kind passes one in.
struct OtherForm {
    enum class Content { DataFile, Other, Neither };
    qint64 Largest = 0; // the most bytes a file of the form has
    // What a file holds, judged by its first lines.
    std::function<Content(QByteArrayView head)> ContentOf;
    // Reads a whole file of the form; false with the message of its refusal (the problems, one
    // a line) in refusal.
    std::function<bool(const QByteArray& bytes, const QString& fileName, DataFileHeader& header,
                       ChannelTableArray& channels, QString& refusal)>
        Read;
};
// Reads DataFileName, a data file or, when other is given, a file of that form (told apart by
// content); a refused one shows its problems in one message. A missing or unreadable file, one
// of the wrong length, or one whose band, channel count or channel numbers are out of range
// shows its message and changes nothing. Frequencies that are no number are reported once and
// shown blank.
bool OpenDataFile(const OtherForm* other = nullptr);
// Reads the file at path as OpenDataFile reads it, with the same messages, into header and
// channels; the open document and DataFileName stay as they are.
bool ReadDataFileShown(const QString& path, DataFileHeader& header, ChannelTableArray& channels,
                       const OtherForm* other = nullptr);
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
