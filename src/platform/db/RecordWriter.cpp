/*
 * Builds INSERT, UPDATE and DELETE statements from maps of column names against a table layout
 * read once, in the constructor. Each value goes through toStorage for its column and is bound by
 * position. Any unknown column or refused value throws DbError while the SQL is still being built,
 * so no statement runs in that case. BatchInsert prepares one INSERT for a fixed list of columns.
 * Each add() then rebinds that statement and executes it again.
 */
#include "platform/db/RecordWriter.h"

#include "platform/db/Convert.h"
#include "platform/db/Database.h"

namespace db {
namespace {

// tableLayout is read for a missing table too; exists() is what turns that case into a DbError.
TableLayout requireLayout(const QString& connection, const QString& table) {
  TableLayout l = tableLayout(connection, table);
  if (!l.exists()) throw DbError(QStringLiteral("no such table: %1").arg(table));
  return l;
}

const ColumnInfo& requireColumn(const TableLayout& l, const QString& name) {
  const ColumnInfo* c = l.find(name);
  if (!c) throw DbError(QStringLiteral("table %1 has no column named %2").arg(l.table, name));
  return *c;
}

// toStorage gives an empty optional when the column's declared type refuses the value. A converted
// NULL is a value, not a refusal.
QVariant convertOrThrow(const QString& table, const ColumnInfo& c, const QVariant& value) {
  const auto v = toStorage(c, value);
  if (!v)
    throw DbError(QStringLiteral("%1.%2 (%3) cannot take the value \"%4\"")
                      .arg(table, c.name, c.declaredType, value.toString()));
  return *v;
}

}  // namespace

RecordWriter::RecordWriter(const QString& connection, const QString& table)
    : connection_(connection), layout_(requireLayout(connection, table)) {}

const ColumnInfo& RecordWriter::column(const QString& name) const {
  return requireColumn(layout_, name);
}

QVariant RecordWriter::convert(const QString& name, const QVariant& value) const {
  return convertOrThrow(layout_.table, column(name), value);
}

// QVariantMap iterates in key order, so the column list and the binds always line up place by
// place. An empty map inserts a row of defaults with DEFAULT VALUES.
void RecordWriter::insert(const QVariantMap& values) {
  QStringList cols;
  QStringList marks;
  QVariantList binds;
  for (auto it = values.cbegin(); it != values.cend(); ++it) {
    const ColumnInfo& c = column(it.key());
    cols << quoteId(c.name);
    marks << QStringLiteral("?");
    binds << convertOrThrow(layout_.table, c, it.value());
  }
  const QString sql =
      cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteId(layout_.table))
                     : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(quoteId(layout_.table), cols.join(QStringLiteral(", ")),
                                marks.join(QStringLiteral(", ")));
  Query q(connection_);
  q.prepareOrThrow(sql).bindAll(binds).execOrThrow();
}

// Equality needs "IS NULL" because "= NULL" matches no row. A value that converts to NULL
// therefore adds no bind. Example: where {code: "A", memo: ""} becomes code = ? AND memo IS NULL,
// with the binds ["A"] (blank is stored as NULL). An empty map gives no WHERE at all, so every row
// matches.
QString RecordWriter::whereClause(const QVariantMap& where, QVariantList* binds) const {
  QStringList parts;
  for (auto it = where.cbegin(); it != where.cend(); ++it) {
    const ColumnInfo& c = column(it.key());
    const QVariant v = convertOrThrow(layout_.table, c, it.value());
    if (v.isNull()) {
      parts << quoteId(c.name) + QStringLiteral(" IS NULL");
    } else {
      parts << quoteId(c.name) + QStringLiteral(" = ?");
      *binds << v;
    }
  }
  return parts.isEmpty() ? QString()
                         : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

int RecordWriter::update(const QVariantMap& values, const QVariantMap& where) {
  if (values.isEmpty()) return 0;
  QStringList sets;
  QVariantList binds;
  for (auto it = values.cbegin(); it != values.cend(); ++it) {
    const ColumnInfo& c = column(it.key());
    sets << quoteId(c.name) + QStringLiteral(" = ?");
    binds << convertOrThrow(layout_.table, c, it.value());
  }
  // The WHERE binds are appended after the SET binds, in the same order as their placeholders in
  // the text.
  const QString sql = QStringLiteral("UPDATE %1 SET %2")
                          .arg(quoteId(layout_.table), sets.join(QStringLiteral(", "))) +
                      whereClause(where, &binds);
  Query q(connection_);
  q.prepareOrThrow(sql).bindAll(binds).execOrThrow();
  return q.rowsAffected();
}

// With an empty where map this deletes every row of the table.
int RecordWriter::remove(const QVariantMap& where) {
  QVariantList binds;
  const QString sql =
      QStringLiteral("DELETE FROM %1").arg(quoteId(layout_.table)) + whereClause(where, &binds);
  Query q(connection_);
  q.prepareOrThrow(sql).bindAll(binds).execOrThrow();
  return q.rowsAffected();
}

BatchInsert::BatchInsert(const QString& connection, const QString& table,
                         const QStringList& columns)
    : query_(connection) {
  const TableLayout l = requireLayout(connection, table);
  table_ = l.table;
  QStringList cols;
  QStringList marks;
  for (const QString& name : columns) {
    // The layout's ColumnInfo is kept, so the SQL uses the stored spelling of each name, and add()
    // converts by that column's type.
    columns_ << requireColumn(l, name);
    cols << quoteId(columns_.back().name);
    marks << QStringLiteral("?");
  }
  query_.prepareOrThrow(
      QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
          .arg(quoteId(table_), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
}

void BatchInsert::add(const QVariantList& values) {
  if (values.size() != columns_.size())
    throw DbError(QStringLiteral("%1 values given for %2 columns of %3")
                      .arg(values.size())
                      .arg(columns_.size())
                      .arg(table_));
  // Rebinding positions 0..n-1 on every call replaces the previous row's values before the same
  // prepared statement runs again.
  for (int i = 0; i < values.size(); ++i)
    query_.bind(i, convertOrThrow(table_, columns_[i], values[i]));
  query_.execOrThrow();
}

}  // namespace db
