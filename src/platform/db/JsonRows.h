// Many rows written from memory in one statement: the rows are handed to SQLite as
// one JSON array bound to a single parameter and taken apart by json_each, so a
// computation that writes a few thousand result rows issues one INSERT or UPDATE
// per table instead of one per row. Numbers keep their exact 64-bit value; texts
// are escaped; an empty value is JSON null and is stored as NULL.
//
//   db::JsonRows rows;
//   rows.row().add(u"11110").add(qint64(5000)).addNull();
//   db::insertJsonRows(db::WWW, "WTBL7", {"code", "kin0", "kin1"}, rows);
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace db {

class JsonRows {
 public:
  JsonRows& row();  // starts the next row
  JsonRows& add(qint64 value);
  JsonRows& add(int value) { return add(qint64(value)); }
  JsonRows& add(double value);
  JsonRows& add(QStringView text);
  JsonRows& add(const std::optional<qint64>& value) { return value ? add(*value) : addNull(); }
  JsonRows& add(const std::optional<double>& value) { return value ? add(*value) : addNull(); }
  JsonRows& add(const std::optional<int>& value) { return value ? add(qint64(*value)) : addNull(); }
  JsonRows& addNull();
  // A value as read from a table: integers, reals and texts keep their kind.
  JsonRows& addValue(const QVariant& value);

  int rows() const { return rows_; }
  bool isEmpty() const { return rows_ == 0; }
  QByteArray json() const;  // "[[…],[…]]"

 private:
  void separator();
  QByteArray text_;
  int rows_ = 0;
  bool rowEmpty_ = true;
};

// INSERT INTO table (columns) SELECT the values of each row, in column order.
// Throws DbError.
void insertJsonRows(const QString& connection, const QString& table, const QStringList& columns,
                    const JsonRows& rows);

// UPDATE of the rows of table whose key columns equal the first values of a row;
// the following values go into columns, in order. Throws DbError.
void updateJsonRows(const QString& connection, const QString& table, const QStringList& keys,
                    const QStringList& columns, const JsonRows& rows);

}  // namespace db
