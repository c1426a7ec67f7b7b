// Writing rows by column name with conversion by the target table's declared
// types (see Convert.h): MONEY from Amount or yen, DATE from QDate, text cut to
// its CP932 width, "" and null stored as NULL. Column names are matched
// case-insensitively; an unknown column or a refused value throws DbError naming
// the column.
#pragma once

#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include "platform/db/Columns.h"
#include "platform/db/Query.h"

namespace db {

class RecordWriter {
 public:
  // Reads the table's layout; throws DbError when the table does not exist.
  RecordWriter(const QString& connection, const QString& table);

  // INSERT of one row; columns not given take their defaults (NULL).
  void insert(const QVariantMap& values);
  // UPDATE ... SET values WHERE every where-column equals its value (a null or
  // blank value matches NULL). Returns the number of rows changed.
  int update(const QVariantMap& values, const QVariantMap& where);
  // DELETE of the rows matching where (as update). Returns the number deleted.
  int remove(const QVariantMap& where);

  const TableLayout& layout() const { return layout_; }
  // The stored form of value for column; throws DbError when refused or unknown.
  QVariant convert(const QString& column, const QVariant& value) const;

 private:
  const ColumnInfo& column(const QString& name) const;
  QString whereClause(const QVariantMap& where, QVariantList* binds) const;
  QString connection_;
  TableLayout layout_;
};

// One prepared INSERT executed for many rows (each add() counts as one statement).
//   db::BatchInsert ins(db::WWW, "denpyou1", {"SNo", "Sub_No", "Lkingaku"});
//   ins.add({1, 1, Amount::fromYen(500)});
class BatchInsert {
 public:
  BatchInsert(const QString& connection, const QString& table, const QStringList& columns);
  void add(const QVariantList& values);  // in the order of the columns; throws DbError

 private:
  QString table_;
  QList<ColumnInfo> columns_;
  Query query_;
};

}  // namespace db
