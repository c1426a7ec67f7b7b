// Cell: one value as SQLite stores it (null, integer, real or UTF-8 text), for
// passes that copy many rows without building a QVariant per value.
#pragma once

#include <QVariant>
#include <cstdint>
#include <string>
#include <string_view>

namespace db {

struct Cell {
  enum Kind : std::uint8_t { Null, Integer, Real, Text };
  Kind kind = Null;
  qint64 integer = 0;
  double real = 0;
  std::string text;  // UTF-8

  static Cell ofInteger(qint64 v) {
    Cell c;
    c.kind = Integer;
    c.integer = v;
    return c;
  }
  static Cell ofText(std::string_view v) {
    Cell c;
    c.kind = Text;
    c.text.assign(v);
    return c;
  }
  // The value bound as Query binds it (Amount, QDate and bool in stored form).
  static Cell of(const QVariant& value);

  bool isNull() const { return kind == Null; }
  void setInteger(qint64 v) {
    kind = Integer;
    integer = v;
  }
  // Integers as they are, texts converted as SQLite would, null as 0.
  qint64 toInteger() const;
  QVariant toVariant() const;
};

}  // namespace db
