#pragma once
// Lock files left behind by a process that is gone. A lock file (a serial port's, the settings
// store's) names its owner's process ID; the owner makes it empty and writes the ID a moment
// later, and holds it locked (flock) while it lives. A process killed in between, or killed
// while holding it, leaves a file that the usual locking takes for a live owner for a long
// while (30 s): this takes such a file over at once.
#include <QString>

namespace LockFiles {

// How long an owner may take to write its ID into a lock it has just made.
constexpr int kMomentMs = 500;

// Removes the lock file when its owner is gone: it names a process of this machine that no
// longer runs, or it is still empty a moment after it was made, and no process holds it
// locked. An empty lock younger than a moment is waited for until it is a moment old. A lock
// of another kind (another machine's, an ID that cannot be read) is left to the usual
// locking. True when no lock file is there afterwards.
bool clearStale(const QString& path);

// Whether no process of this machine has this ID.
bool processGone(qint64 pid);

// Removes the folders in FOLDER named PREFIX, their owner's process ID, "-" and more (as made
// with QTemporaryDir(PREFIX + pid + "-XXXXXX")) whose owner no longer runs: a process killed
// with SIGKILL cannot remove its own. Only the user's own folders are touched.
void clearStaleFolders(const QString& folder, const QString& prefix);

} // namespace LockFiles
