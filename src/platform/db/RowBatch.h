// Many rows written from memory with few statements: a computation that writes a
// few thousand result rows collects them here and inserts or updates them a few
// hundred values a statement, bound on SQLite's own statement where it can be.
// Numbers keep their exact 64-bit value; an empty value is stored as NULL.
//
//   db::RowBatch rows;
//   rows.row().add(u"11110").add(qint64(5000)).addNull();
//   db::insertRows(db::WWW, "WTBL7", {"code", "kin0", "kin1"}, rows);
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

#include "platform/db/Cell.h"

namespace db {

class RowBatch {
 public:
  RowBatch& row();  // starts the next row
  RowBatch& add(qint64 value);
  RowBatch& add(int value) { return add(qint64(value)); }
  RowBatch& add(double value);  // not finite: NULL
  RowBatch& add(QStringView text);
  RowBatch& add(const std::optional<qint64>& value) { return value ? add(*value) : addNull(); }
  RowBatch& add(const std::optional<double>& value) { return value ? add(*value) : addNull(); }
  RowBatch& add(const std::optional<int>& value) { return value ? add(qint64(*value)) : addNull(); }
  RowBatch& addNull();
  // A value as read from a table: integers, reals and texts keep their kind.
  RowBatch& addValue(const QVariant& value);

  int rows() const { return int(rows_.size()); }
  bool isEmpty() const { return rows_.empty(); }
  const std::vector<std::vector<Cell>>& data() const { return rows_; }

 private:
  std::vector<Cell>& current();
  std::vector<std::vector<Cell>> rows_;
};

// INSERT INTO table (columns) of each row, in column order. Throws DbError.
void insertRows(const QString& connection, const QString& table, const QStringList& columns,
                const RowBatch& rows);

// UPDATE of the rows of table whose key columns equal the first values of a row;
// the following values go into columns, in order. Throws DbError.
void updateRows(const QString& connection, const QString& table, const QStringList& keys,
                const QStringList& columns, const RowBatch& rows);

}  // namespace db
