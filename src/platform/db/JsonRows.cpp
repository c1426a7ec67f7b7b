/*
 * Builds a JSON array of rows in memory and writes it to a table in a single INSERT or UPDATE. The
 * row and add calls append text to one buffer: row opens a row, and separator puts a comma before
 * each value after the first. json closes the buffer. The two write functions bind that text as
 * the only parameter. json_each then yields one SQL row per inner array, and element picks each
 * value out by its position.
 */
#include "platform/db/JsonRows.h"

#include <cmath>

#include "platform/db/Database.h"
#include "platform/db/Query.h"

namespace db {
namespace {

// The SQL expression for the i-th value of the row json_each is currently on, which is j.value.
QString element(int i) { return QStringLiteral("json_extract(j.value, '$[%1]')").arg(i); }

}  // namespace

// The buffer is kept without the outer brackets and without the last row's closing bracket. Two
// rows holding 1 and 2 give "[1],[2", and json adds the rest.
JsonRows& JsonRows::row() {
  text_ += rows_ == 0 ? "[" : "],[";
  ++rows_;
  rowEmpty_ = true;
  return *this;
}

// rowEmpty_ is true only until the first value of a row is written, so that value gets no comma.
void JsonRows::separator() {
  if (!rowEmpty_) text_ += ',';
  rowEmpty_ = false;
}

JsonRows& JsonRows::add(qint64 value) {
  separator();
  text_ += QByteArray::number(value);
  return *this;
}

JsonRows& JsonRows::add(double value) {
  // JSON has no NaN or infinity, so these are stored as NULL.
  if (!std::isfinite(value)) return addNull();
  separator();
  // Seventeen significant digits are enough to read back the same double.
  text_ += QByteArray::number(value, 'g', 17);
  return *this;
}

JsonRows& JsonRows::add(QStringView text) {
  separator();
  text_ += '"';
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u'"' || u == u'\\') {
      text_ += '\\';
      text_ += char(u);
    } else if (u < 0x20) {
      text_ += "\\u00";
      text_ += "0123456789abcdef"[u >> 4];
      text_ += "0123456789abcdef"[u & 15];
    } else if (u < 0x80) {
      text_ += char(u);
    } else {
      text_ += QStringView(&c, 1).toUtf8();
    }
  }
  text_ += '"';
  return *this;
}

JsonRows& JsonRows::addNull() {
  separator();
  text_ += "null";
  return *this;
}

// Bool and the integer types are written as integers, and double and float as reals. Any other
// type, such as a date, is written as its text.
JsonRows& JsonRows::addValue(const QVariant& value) {
  if (value.isNull()) return addNull();
  switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Bool:
      return add(qint64(value.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
      return add(value.toDouble());
    default:
      return add(QStringView(value.toString()));
  }
}

// With no rows the result is "[]", which json_each turns into no rows at all.
QByteArray JsonRows::json() const { return rows_ == 0 ? QByteArray("[]") : "[" + text_ + "]]"; }

void insertJsonRows(const QString& connection, const QString& table, const QStringList& columns,
                    const JsonRows& rows) {
  // With no rows nothing is prepared, so no statement is run.
  if (rows.isEmpty()) return;
  QStringList names, values;
  for (int i = 0; i < columns.size(); ++i) {
    names << quoteId(columns[i]);
    values << element(i);
  }
  Query q(connection);
  // For columns {a, b}, element 0 is read into a and element 1 into b.
  q.prepareOrThrow(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM json_each(?) AS j")
                       .arg(quoteId(table), names.join(QStringLiteral(", ")),
                            values.join(QStringLiteral(", "))));
  q.bind(0, QString::fromUtf8(rows.json())).execOrThrow();
}

void updateJsonRows(const QString& connection, const QString& table, const QStringList& keys,
                    const QStringList& columns, const JsonRows& rows) {
  if (rows.isEmpty()) return;
  QStringList where, sets;
  for (int i = 0; i < keys.size(); ++i)
    where << QStringLiteral("%1.%2 = %3").arg(quoteId(table), quoteId(keys[i]), element(i));
  for (int i = 0; i < columns.size(); ++i)
    sets << QStringLiteral("%1 = %2").arg(quoteId(columns[i]), element(int(keys.size()) + i));
  Query q(connection);
  q.prepareOrThrow(QStringLiteral("UPDATE %1 SET %2 FROM json_each(?) AS j WHERE %3")
                       .arg(quoteId(table), sets.join(QStringLiteral(", ")),
                            where.join(QStringLiteral(" AND "))));
  q.bind(0, QString::fromUtf8(rows.json())).execOrThrow();
}

}  // namespace db
