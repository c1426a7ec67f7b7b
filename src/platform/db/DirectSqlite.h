// The SQLite handle under a Qt connection, for the passes over large tables that
// step statements directly (ForwardReader, MultiRowInsert). Available only where
// the program is built against the same SQLite library as the Qt driver
// (KAIKEI_SQLITE_DIRECT); elsewhere, or when turned off, callers go through Query.
#pragma once

#include <QString>

namespace db {
struct Cell;
}

namespace db::direct {

// The connection's sqlite3* as an opaque pointer; null when the direct way is
// not built, turned off, or the connection is not open.
void* handle(const QString& connection);

// Binds cell to the 1-based position of a prepared sqlite3_stmt*; throws DbError
// naming sql on failure.
void bind(void* statement, int position, const Cell& cell, const QString& sql);

void setEnabled(bool enabled);
bool available();
// Built and not turned off.
bool enabled();

}  // namespace db::direct
