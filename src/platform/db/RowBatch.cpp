/*
 * Collects rows of Cells in memory and writes them with few statements. The add methods append to
 * the last row; the first row is created on demand. insertRows hands every row to MultiRowInsert.
 * updateRows splits the rows into chunks so that one statement binds at most kMaxValues values.
 * One CellStatement is prepared for full chunks and reused; a shorter last chunk gets its own
 * statement.
 */
#include "platform/db/RowBatch.h"

#include <cmath>

#include "platform/db/CellStatement.h"
#include "platform/db/Database.h"
#include "platform/db/MultiRowInsert.h"
#include "platform/db/Query.h"

namespace db {
namespace {
constexpr int kMaxValues = 500;  // a statement, as MultiRowInsert
}  // namespace

RowBatch& RowBatch::row() {
  rows_.emplace_back();
  return *this;
}

std::vector<Cell>& RowBatch::current() {
  // An add before any row() starts the first row, so a leading row() is optional.
  if (rows_.empty()) rows_.emplace_back();
  return rows_.back();
}

RowBatch& RowBatch::add(qint64 value) {
  current().push_back(Cell::ofInteger(value));
  return *this;
}

RowBatch& RowBatch::add(double value) {
  // A NaN or infinity is stored as NULL rather than as a REAL.
  if (!std::isfinite(value)) return addNull();
  Cell c;
  c.kind = Cell::Real;
  c.real = value;
  current().push_back(std::move(c));
  return *this;
}

RowBatch& RowBatch::add(QStringView text) {
  current().push_back(Cell::ofText(text.toUtf8().toStdString()));
  return *this;
}

RowBatch& RowBatch::addNull() {
  current().emplace_back();
  return *this;
}

RowBatch& RowBatch::addValue(const QVariant& value) {
  Cell c = Cell::of(value);
  // A non-finite real read from a table is also replaced by an empty Cell, that is NULL.
  if (c.kind == Cell::Real && !std::isfinite(c.real)) c = Cell();
  current().push_back(std::move(c));
  return *this;
}

void insertRows(const QString& connection, const QString& table, const QStringList& columns,
                const RowBatch& rows) {
  // Only a batch with no rows is skipped; a row with no cells still goes to MultiRowInsert.
  if (rows.isEmpty()) return;
  MultiRowInsert out(connection, table, columns);
  for (const std::vector<Cell>& r : rows.data()) out.add(r);
  out.flush();
}

// UPDATE t SET c = v.columnK … FROM (VALUES (…), …) AS v WHERE t.key = v.column1 …,
// a few hundred values a statement.
void updateRows(const QString& connection, const QString& table, const QStringList& keys,
                const QStringList& columns, const RowBatch& rows) {
  if (rows.isEmpty()) return;
  // Each row holds the key values first, then the column values. SQLite names the columns of a
  // VALUES clause column1, column2 and so on. With keys {code} and columns {kin0, kin1}, this
  // gives WHERE t.code = v.column1 and SET kin0 = v.column2, kin1 = v.column3.
  const int width = int(keys.size() + columns.size());
  QStringList where, sets, marks;
  for (int i = 0; i < keys.size(); ++i)
    where << QStringLiteral("%1.%2 = v.column%3").arg(quoteId(table), quoteId(keys[i])).arg(i + 1);
  for (int i = 0; i < columns.size(); ++i)
    sets << QStringLiteral("%1 = v.column%2").arg(quoteId(columns[i])).arg(keys.size() + i + 1);
  for (int i = 0; i < width; ++i) marks << QStringLiteral("?");
  const QString rowMarks = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
  const auto sql = [&](int n) {
    QStringList values;
    for (int i = 0; i < n; ++i) values << rowMarks;
    return QStringLiteral("UPDATE %1 SET %2 FROM (VALUES %3) AS v WHERE %4")
        .arg(quoteId(table), sets.join(QStringLiteral(", ")), values.join(QLatin1Char(',')),
             where.join(QStringLiteral(" AND ")));
  };
  // Example: width 4 gives 125 rows a statement, so 300 rows run as 125, 125 and 50. qMax keeps at
  // least one row a statement even when width exceeds 500.
  const int perStatement = qMax(1, kMaxValues / width);
  std::vector<Cell> buffer;
  std::unique_ptr<CellStatement> full;
  const auto& data = rows.data();
  for (std::size_t start = 0; start < data.size(); start += std::size_t(perStatement)) {
    const std::size_t n = std::min(data.size() - start, std::size_t(perStatement));
    buffer.clear();
    for (std::size_t r = start; r < start + n; ++r) {
      // The width is checked chunk by chunk, so chunks that came before a bad row have already
      // been executed.
      if (int(data[r].size()) != width)
        throw DbError(
            QStringLiteral("%1 values given for %2 columns").arg(data[r].size()).arg(width));
      buffer.insert(buffer.end(), data[r].begin(), data[r].end());
    }
    if (int(n) == perStatement) {
      // Prepared only once the first full chunk appears; it is then reused for every later full
      // chunk.
      if (!full) full = std::make_unique<CellStatement>(connection, sql(perStatement));
      full->exec(buffer.data(), buffer.size());
    } else {
      CellStatement(connection, sql(int(n))).exec(buffer.data(), buffer.size());
    }
  }
}

}  // namespace db
