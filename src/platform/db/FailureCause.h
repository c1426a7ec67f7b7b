// Why SQLite refused a statement or an opening, read from the error the
// database layer reports. Qt passes SQLite's own message of the result code on
// as the error's database text (sqlite3_errmsg: one fixed text per primary
// code, the same for each of its extended codes), and DbError carries it. A
// file copy's error is the system's text (strerror), read the same way.
#pragma once

#include <QStringView>

namespace db {

enum class FailureCause {
  Unknown,
  ReadOnly,    // SQLITE_READONLY (any extended code), SQLITE_PERM
  NoSpace,     // SQLITE_FULL: the disk, or the file's page limit
  InUse,       // SQLITE_BUSY, SQLITE_LOCKED: another connection holds the file
  CannotOpen,  // SQLITE_CANTOPEN, SQLITE_IOERR: the files must tell why
};

// The cause of a failure whose message the database layer gave.
FailureCause failureCause(QStringView message);

}  // namespace db
