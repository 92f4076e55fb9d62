#pragma once
// Whole-file writes that never leave a half-written file behind.
#include <QByteArray>
#include <QString>
#include <functional>

namespace SafeFile {

// The path names nothing yet, an ordinary file (or a link to one), or a folder (which the
// write then refuses with its reason): not a device, a FIFO or a socket, which a rename
// would replace with a file.
bool Replaceable(const QString& path);

// Writes the bytes to a temporary file beside the path, renames it over the path and syncs
// the folder, so that the new file is the one found after a power cut.
// False when anything failed or the path is not Replaceable; the file that was there is then
// untouched, and reason (when given) holds the system's words for what went wrong ("No space
// left on device"). A folder that cannot be synced fails the write too, with the new file in
// place.
// Who may read the file written.
enum class Access {
    Usual,    // as the file that was there, or as the user's umask has it for a new one
    OwnerOnly // its owner only (0600): it holds what is the owner's alone
};
bool write(const QString& path, const QByteArray& bytes, QString* reason = nullptr,
           Access access = Access::Usual);

// Makes the file, empty and readable by its owner only, unless it exists; false with the
// system's reason. Made so before the first byte is written, no other user can open it.
bool createOwnerOnly(const QString& path, QString* reason = nullptr);

// The same for a file the program owns only the start of: the bytes go at the start, and what
// a longer existing file holds past them is kept; a shorter or new file gets exactly the bytes.
// An existing file that cannot be read is not written.
bool writeAtStart(const QString& path, const QByteArray& bytes, QString* reason = nullptr);

// The file a write of the path replaces: through symbolic links (a chain of them too) the file
// the last one names, which need not exist yet; the path itself otherwise.
QString target(const QString& path);

// Syncs the folder that holds the file the path names (its target(), where a file made or
// renamed through a link lands), so that the file stays after a power cut. A file system that
// cannot sync folders counts as synced.
bool syncFolder(const QString& path, QString* reason = nullptr);

// Tests: called after each step of a write, to stop the process there; `where` is the file
// replaced, and for FolderSynced the folder synced.
enum class Step { Opened, Written, Renamed, FolderSynced };
void setStepHookForTest(std::function<void(Step step, const QString& where)> hook);

} // namespace SafeFile
