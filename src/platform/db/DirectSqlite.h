// The SQLite handle under a Qt connection, for the passes over large tables that
// step statements directly (ForwardReader, MultiRowInsert). Available only where
// the program is built against the same SQLite library as the Qt driver
// (KAIKEI_SQLITE_DIRECT); elsewhere, or when turned off, callers go through Query.
#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <mutex>

namespace db {
struct Cell;
}

namespace db::direct {

// The connection's sqlite3* as an opaque pointer; null when the direct way is
// not built, turned off, or the connection is not open.
void* handle(const QString& connection);

// True when the connection's open transaction, if any, has written nothing to
// the attached schema yet, so that other connections reading that file see what
// this one sees. False when that cannot be told (the direct way not available).
bool schemaUnwritten(const QString& connection, const QString& schema);

// Whether the connection has a database attached as `schema` (or "main" or
// "temp"): 1 or 0, without running a statement; -1 when that cannot be told
// here (the direct way not available).
int hasSchema(const QString& connection, const QString& schema);

// Binds cell to the 1-based position of a prepared sqlite3_stmt*; throws DbError
// naming sql on failure.
// keep: the statement keeps the text of the cell only until it is stepped,
// reset and its bindings cleared, with the cell alive and unchanged (no copy).
void bind(void* statement, int position, const Cell& cell, const QString& sql, bool keep = false);

// The value in a column of a prepared sqlite3_stmt*'s current row, kind kept,
// into out (its text buffer reused).
void readCell(void* statement, int column, Cell& out);

// A read-only connection of its own to a database file with one statement
// prepared on it, for reads on a worker thread (the connection is used by that
// thread alone); closed when destroyed. A file from elsewhere runs nothing of
// its schema (trusted_schema off). On failure statement() is null and error()
// says why.
class ReadOnlyStatement {
 public:
  ReadOnlyStatement(const QByteArray& file, const QByteArray& sql);
  ~ReadOnlyStatement();
  ReadOnlyStatement(const ReadOnlyStatement&) = delete;
  ReadOnlyStatement& operator=(const ReadOnlyStatement&) = delete;

  void* statement() const { return stmt_; }
  // The connection's last error message.
  QString error() const;

 private:
  void* db_ = nullptr;
  void* stmt_ = nullptr;
};

// Makes the statements of a connection (used by one thread) give up once
// *stop is true: a statement running is interrupted, and a wait for a lock
// another connection holds ends (with SQLITE_BUSY). Null puts back the
// library's wait of 5 seconds. False when the direct way is not available.
bool stopWhen(const QString& connection, const std::atomic<bool>* stop);

// Stops the statements of a connection that another thread uses at once, even
// inside one long step (the check of a whole file), and every statement after:
// the thread of the connection attaches it and detaches it before it closes;
// stop() may come from any thread, before, during or after. Without the direct
// way only the statements begun after stop() give up, between steps.
class Interrupter {
 public:
  void attach(const QString& connection);
  void detach();
  void stop();
  bool stopped() const { return flag_.load(); }

 private:
  std::mutex mutex_;
  void* db_ = nullptr;
  std::atomic<bool> flag_{false};
};

// Holds back every statement of the connection that would change one of its
// files (any schema but "temp"): the first one prepared calls allowed(), which
// may wait, and is let through with every later one when it returns true, or
// refused ("not authorized", nothing written) when false, each later one
// asking again. Reads, transactions and the connection's own settings go
// through at once. An empty allowed() lifts the hold. False (nothing held)
// when the direct way is not available or the connection is not open.
bool holdWrites(const QString& connection, std::function<bool()> allowed);

void setEnabled(bool enabled);
bool available();
// Built and not turned off.
bool enabled();

}  // namespace db::direct
