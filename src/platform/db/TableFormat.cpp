/*
 * Stores one format generation per table in a meta table of the connection's database, keyed by
 * table name without regard to case. The writer creates the meta table on demand before inserting.
 * The reader and the remover first check that the meta table exists and treat its absence as
 * having no rows, so a file without it reads every table as the current format.
 */
#include "platform/db/TableFormat.h"

#include "platform/db/Columns.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

namespace db {

void ensureTableFormatTable(const QString& connection) {
  exec(connection,
       QStringLiteral("CREATE TABLE IF NOT EXISTS ") + quoteId(kTableFormatTable) +
           QStringLiteral(" (tbl TEXT PRIMARY KEY COLLATE NOCASE, format TEXT NOT NULL, "
                          "locale INTEGER, user_major INTEGER)"));
}

// Two cases give the current format: no meta table at all, or a null scalar for this table. Only a
// stored row gives anything else.
QString tableFormatVersion(const QString& connection, QStringView table) {
  if (!tableExists(connection, kTableFormatTable)) return kCurrentTableFormat;
  const QVariant v = scalar(connection,
                            QStringLiteral("SELECT format FROM ") + quoteId(kTableFormatTable) +
                                QStringLiteral(" WHERE tbl = ?"),
                            {table.toString()});
  return v.isNull() ? kCurrentTableFormat : v.toString();
}

// INSERT OR REPLACE on the tbl primary key keeps one row per table; because of COLLATE NOCASE,
// writing 'Orders' replaces a row stored as 'orders'.
void setTableFormat(const QString& connection, QStringView table, const QString& format, int locale,
                    int userMajor) {
  ensureTableFormatTable(connection);
  exec(connection,
       QStringLiteral("INSERT OR REPLACE INTO ") + quoteId(kTableFormatTable) +
           QStringLiteral(" (tbl, format, locale, user_major) VALUES (?, ?, ?, ?)"),
       {table.toString(), format, locale, userMajor});
}

// Returns without touching the database when the meta table is missing, so removing a row never
// creates the table.
void removeTableFormat(const QString& connection, QStringView table) {
  if (!tableExists(connection, kTableFormatTable)) return;
  exec(connection,
       QStringLiteral("DELETE FROM ") + quoteId(kTableFormatTable) +
           QStringLiteral(" WHERE tbl = ?"),
       {table.toString()});
}

}  // namespace db
