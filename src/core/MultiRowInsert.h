#pragma once
// Many rows written with few statements: rows are buffered and written as
// multi-row INSERTs ("INSERT INTO t (..) VALUES (..), (..), ..."), a few hundred
// rows a statement, so a build over a whole journal issues no statement per row.
// Values are bound as given: callers pass values already in their stored form
// (raw MONEY units, ISO dates, text), e.g. values read from a table of the same
// layout. Throws db::DbError.

#include <QString>
#include <QStringList>
#include <QVariantList>

#include "platform/db/Query.h"

class MultiRowInsert {
 public:
  // verb: "INSERT" or "INSERT OR REPLACE".
  MultiRowInsert(const QString& connection, const QString& table, const QStringList& columns,
                 const QString& verb = QStringLiteral("INSERT"));
  ~MultiRowInsert() = default;

  void add(const QVariantList& values);  // values in the order of the columns
  void flush();                          // writes what is buffered
  qint64 rowsWritten() const { return written_; }

 private:
  QString sql(int rows) const;
  void write(int rows);

  QString connection_;
  QString head_;
  QString rowMarks_;
  int columns_ = 0;
  int rowsPerStatement_ = 0;
  QVariantList buffer_;
  int buffered_ = 0;
  db::Query full_;  // the prepared statement for a full buffer
  bool fullPrepared_ = false;
  qint64 written_ = 0;
};
