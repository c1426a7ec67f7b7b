#pragma once
// Copies of folders and files that may hold open SQLite databases. A database
// file is copied through VACUUM INTO on a read-only connection, which gives a
// consistent snapshot even while another connection writes, and the copy is
// checked with PRAGMA integrity_check before it takes the target's name. Its
// journal, WAL and shared-memory files are never copied. Other files are
// copied with QFile. Targets are overwritten.

#include <QString>
#include <functional>

namespace shell {

// Called after each file with the number done and the total.
using CopyProgress = std::function<void(int done, int total)>;

// Where copyFolderInto puts the source: destination + the source folder's name.
QString folderCopyTarget(const QString& source, const QString& destination);

// True when copying source into destination would write into source itself
// (the target is the source or lies below it).
bool copyWouldNestInSource(const QString& source, const QString& destination);

// Copies the folder source, with its name and everything below it, into
// destination (created when missing). True only when every file was copied.
// The folders and files copied keep the modes and the group of their sources
// where the destination allows (keepAccess).
// Refused (false, nothing written) for a missing source and when the copy
// would land in the source itself.
bool copyFolderInto(const QString& source, const QString& destination,
                    const CopyProgress& progress = {});

// Copies one file to target, replacing it; databases as described above.
bool copyFile(const QString& source, const QString& target);

// True for a file that starts with the SQLite header.
bool isSqliteFile(const QString& path);

// How a database is checked: PRAGMA integrity_check, or PRAGMA quick_check
// (everything but whether each index holds its table's rows, in a fraction of
// the time) for a copy whose result is checked whole later.
enum class DatabaseCheck { Full, Quick };

// True when the database file opens and the check finds it sound.
bool databaseIsSound(const QString& path, DatabaseCheck check = DatabaseCheck::Full);

// The snapshot copy of a database; true when the copy passed its check.
bool copyDatabase(const QString& source, const QString& target,
                  DatabaseCheck check = DatabaseCheck::Full);

// Copies one file to target as copyFile does, a database with the check given.
bool copyFile(const QString& source, const QString& target, DatabaseCheck check);

// Why the last copy of this thread failed: the engine's message of a
// database snapshot, the system's of a file copy; empty when it did not say
// (a folder that could not be made) or nothing failed since the last reset.
QString lastCopyError();
void resetCopyError();

// Gives target the mode bits of source and, where the system has groups
// (POSIX), its group, as far as the system lets this user: a group the user
// is not a member of stays as it was. True when both were kept.
bool keepAccess(const QString& source, const QString& target);

// Writes the entries of a folder (a rename into it, say) to the disk, where
// the system allows folders to be synced (POSIX); true there when it was done
// and always true elsewhere.
bool syncFolderEntries(const QString& folder);

}  // namespace shell
