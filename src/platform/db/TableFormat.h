// Per-table format generation, kept in the meta table __table_format of each
// database file: "4.00" for tables in the current format (every table created by
// the script runner), "3.00" for tables of the previous generation (only from
// imports and test fixtures). Kept per table, not per file, because upgrades run
// table by table.
#pragma once

#include <QString>

namespace db {

inline const QString kTableFormatTable = QStringLiteral("__table_format");
inline const QString kCurrentTableFormat = QStringLiteral("4.00");
inline const QString kOldTableFormat = QStringLiteral("3.00");

// Creates __table_format(tbl TEXT PRIMARY KEY COLLATE NOCASE, format TEXT NOT NULL,
// locale INTEGER, user_major INTEGER) when missing. Throws DbError.
void ensureTableFormatTable(const QString& connection);

// The table's format; kCurrentTableFormat when it has no row (not written by the
// previous generation). Throws DbError.
QString tableFormatVersion(const QString& connection, QStringView table);

// Writes the table's row (insert or replace). Throws DbError.
void setTableFormat(const QString& connection, QStringView table, const QString& format,
                    int locale = 0, int userMajor = 1);

// Removes the table's row (when the table is dropped). Throws DbError.
void removeTableFormat(const QString& connection, QStringView table);

}  // namespace db
