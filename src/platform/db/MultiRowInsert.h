// Many rows written with few statements: rows are buffered and written as
// multi-row INSERTs ("INSERT INTO t (..) VALUES (..), (..), ..."), a few hundred
// values a statement, so a build over a whole journal issues no statement per
// row. Values are bound as given: callers pass values already in their stored
// form (raw MONEY units, ISO dates, text), e.g. cells read from a table of the
// same layout. Where the direct way of ForwardReader is available the values are
// bound on SQLite's own statement, without QVariant. Throws DbError.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <vector>

#include "platform/db/Cell.h"

namespace db {

class CellStatement;

// The verb for rows written in a transaction that any failure rolls back whole:
// no statement then needs an undo of its own, so SQLite keeps no statement
// journal (otherwise a copy of each page a statement of many rows changes that
// the transaction changed before: the table's last page at every statement).
// Nothing inside that transaction may catch the error and write on: a full disk
// then ends the whole transaction, its outer levels included.
inline const QString kInsertRolledBackWhole = QStringLiteral("INSERT OR FAIL");

class MultiRowInsert {
 public:
  // verb: "INSERT" or "INSERT OR REPLACE".
  MultiRowInsert(const QString& connection, const QString& table, const QStringList& columns,
                 const QString& verb = QStringLiteral("INSERT"));
  ~MultiRowInsert();
  MultiRowInsert(const MultiRowInsert&) = delete;
  MultiRowInsert& operator=(const MultiRowInsert&) = delete;

  void add(const QVariantList& values);      // values in the order of the columns
  void add(const std::vector<Cell>& cells);  // the same, as stored
  void flush();                              // writes what is buffered
  qint64 rowsWritten() const { return written_; }

 private:
  QString sql(int rows) const;
  void rowAdded();
  void write(int rows);

  QString connection_;
  QString head_;
  QString rowMarks_;
  int columns_ = 0;
  int rowsPerStatement_ = 0;
  std::vector<Cell> buffer_;
  int buffered_ = 0;
  std::unique_ptr<CellStatement> full_;  // the prepared statement for a full buffer
  qint64 written_ = 0;
};

}  // namespace db
