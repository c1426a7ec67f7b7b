// Many rows written with few statements: rows are buffered and written a
// buffer a statement (db::CellRowsInsert: the statement reads the buffered
// cells where the direct way is available, else multi-row INSERTs of a few
// hundred bound values), so a build over a whole journal issues no statement
// per row. Values are stored as given: callers pass values already in their
// stored form (raw MONEY units, ISO dates, text), e.g. cells read from a table
// of the same layout. Throws DbError.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <vector>

#include "platform/db/Cell.h"

namespace db {

class CellRowsInsert;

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
  void rowAdded();
  void write(int rows);

  QString connection_;
  QString verb_;
  QString table_;
  QStringList names_;
  int columns_ = 0;
  std::vector<Cell> buffer_;
  int buffered_ = 0;
  std::unique_ptr<CellRowsInsert> insert_;  // made at the first write
  qint64 written_ = 0;
};

}  // namespace db
