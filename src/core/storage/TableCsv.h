#pragma once
// Table copy and the table CSV files.
//
// Table CSV file: CP932, CR LF; line 1 the display labels in double quotes;
// then one line per row, integer, float and amount fields bare (amounts in
// yen, "1234.5"), every other field in double quotes with inner quotes
// doubled, dates "yyyy/mm/dd", booleans "True"/"False". Reading skips line 1
// and places values by position (CsvOptions::tableCsv()).
//
// Every routine shows its failure itself (database or file errors, a value a
// column cannot take) and then leaves the calling handler silently, after
// rolling back whatever it had written: TableCopy and CsvToTable each run in
// one transaction of the destination's connection.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

namespace core {
struct TableField {
  QString name;
  QString label;  // display label; empty = the name
  // A calculated field (written only, by TableToCsv): an SQL expression over
  // the table's columns, written in code; empty for a column of the table.
  QString expression = {};
};

// A table as the routines see it. Names come from code, never from a file.
struct TableRef {
  QString connection;
  QString table;
  // The fields taking part, in this order; empty = every column in table order.
  QList<TableField> fields;
  // Restricts the rows: an SQL condition written in code with ? placeholders
  // and its values. A filtered table only receives updates of rows it shows.
  QString filter;
  QVariantList filterValues;
  // TableCopy: our own script holding the destination's layout (as a rule
  // TMakeTable::MakeTableA()); when the destination is missing, the script's
  // statements for that table and its indexes create it.
  QString createScript;
  // The table's check before a row is written: gets the row as it will be
  // stored (column → stored value) and returns a refusal message, or "".
  std::function<QString(const QVariantMap&)> beforePost;
};

// A query whose result is written to a CSV file. Its columns are written as
// the column kinds of kindTables say (by column name; MONEY columns are amounts
// in yen), other columns by their value type.
struct QueryRef {
  QString connection;
  QString sql;
  QVariantList values;
  QStringList kindTables;
};
}  // namespace core

// Copies every source row into the destination by column name. Mode 0
// overwrites the destination's first row (an empty destination gets one);
// modes 1 to 3 look the row up on the first 1 to 3 key columns of the
// destination, update it when found and insert one otherwise.
void TableCopy(const core::TableRef& source, const core::TableRef& dest, int mode);

// Writes every row of the table; asks first when the file exists.
void TableToCsv(const core::TableRef& table, const QString& fileName);

// Writes every row of the query; never asks.
void QueryToCsv(const core::QueryRef& query, const QString& fileName);

// Reads a table CSV file into the table. A missing file does nothing. Mode 0
// empties the table and appends every line; modes 1 to 3 update the row whose
// first 1 to 3 key columns hold the line's first 1 to 3 values, else append.
void CsvToTable(const QString& fileName, const core::TableRef& table, int mode);
