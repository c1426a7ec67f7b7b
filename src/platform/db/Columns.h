// Column introspection and the column-kind registry. Every routine that moves
// values in or out of tables (CSV, spreadsheet, table copy, record writer) asks
// here what a column holds: the declared type (VARCHAR(40), MONEY, DATE, ...) is
// mapped to one ColumnKind, with the text width in CP932 bytes.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace db {

enum class ColumnKind {
  Text,      // VARCHAR(n), CHAR(n), TEXT, MEMO: width = n bytes of CP932 (0 = unlimited)
  Integer,   // INTEGER, SMALLINT, WORD, LARGEINT, AUTOINC, INT, BIGINT
  Money,     // MONEY, CURRENCY: INTEGER of 1/10000 yen (see Amount)
  Float,     // FLOAT, DOUBLE, REAL, NUMERIC, DECIMAL, BCD
  Date,      // DATE: text "yyyy-MM-dd"
  Time,      // TIME: text "HH:mm:ss"
  DateTime,  // TIMESTAMP, DATETIME: text "yyyy-MM-ddTHH:mm:ss"
  Boolean,   // BOOLEAN, BOOL, LOGICAL: 0/1
  Blob,      // BLOB, GRAPHIC, BYTES
  Other      // no or unknown declared type: values pass unchanged
};

struct ColumnType {
  ColumnKind kind = ColumnKind::Other;
  int width = 0;  // text width in CP932 bytes; 0 = unlimited or not text
};

// Kind and width of a declared type: "VARCHAR(40)" → Text, 40; "CHAR(5)" → Text, 5;
// "MONEY" → Money; "SMALLINT" → Integer; case and spaces do not matter.
ColumnType parseColumnType(QStringView declaredType);

// Human name of a kind, for messages and debugging ("Text", "Money", ...).
QString kindName(ColumnKind kind);

struct ColumnInfo {
  QString name;
  QString declaredType;  // as written in CREATE TABLE
  ColumnKind kind = ColumnKind::Other;
  int width = 0;  // CP932 bytes for text columns; 0 = unlimited / not text
  bool notNull = false;
  int primaryKeyOrder = 0;  // 1-based position in the primary key; 0 = not in it
  bool isPrimaryKey() const { return primaryKeyOrder > 0; }
};

// The columns of one table, in table order. Empty when the table does not exist.
struct TableLayout {
  QString table;  // the name as stored in the database file
  QList<ColumnInfo> columns;

  bool exists() const { return !columns.isEmpty(); }
  // Column by name, case-insensitive like SQLite; nullptr when missing.
  const ColumnInfo* find(QStringView name) const;
  bool has(QStringView name) const { return find(name) != nullptr; }
  // Declared width of a text column; 0 when missing or not text.
  int textWidth(QStringView name) const;
  QStringList names() const;
  QStringList primaryKey() const;  // in key order
};

struct IndexInfo {
  QString name;
  bool unique = false;
  QStringList columns;
  QString sql;  // CREATE INDEX statement as stored
};

// Table existence, case-insensitive (a table created as "Head" is found as "head").
bool tableExists(const QString& connection, QStringView table);
// Stored name of a table ("Head" for "head"); empty when missing.
QString storedTableName(const QString& connection, QStringView table);
// User tables of a database (no sqlite_* tables, no __table_format), sorted.
QStringList tableNames(const QString& connection);
// The tables of the journal file attached to a connection (the work
// connection's), sorted; empty when none is attached. tableExists,
// storedTableName, tableLayout and indexes also find these tables, as long as
// the connection's own file has none of the same name.
QStringList journalTableNames(const QString& connection);
// The same of the scratch file attached to the work connection.
QStringList scratchTableNames(const QString& connection);
// The schema ("main", or "journal" or "scratch" for a table of an attached
// file of the work connection) that holds a table; empty when missing.
QString schemaOf(const QString& connection, QStringView table);
TableLayout tableLayout(const QString& connection, QStringView table);
// The layouts of every table of the connection's own file (schema main), read
// with one statement, each as tableLayout gives it (virtual tables left out).
QList<TableLayout> mainTableLayouts(const QString& connection);
bool hasColumn(const QString& connection, QStringView table, QStringView column);
// Declared width of a text column; 0 when missing or not text.
int columnWidth(const QString& connection, QStringView table, QStringView column);
// Explicit indexes of a table (not the automatic ones of keys and UNIQUE).
QList<IndexInfo> indexes(const QString& connection, QStringView table);
bool indexExists(const QString& connection, QStringView index);

}  // namespace db
