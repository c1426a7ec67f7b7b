/*
 * Buffers rows and writes them as multi-row INSERT statements on one connection. The constructor
 * builds the statement head and one row's placeholder group and sizes a batch. add() checks each
 * row's width and writes as soon as a batch is full, reusing one prepared statement for every full
 * batch. flush() writes a shorter remainder with a statement prepared just for it.
 */
#include "core/MultiRowInsert.h"

#include "platform/db/Database.h"

namespace {
// SQLite allows 32766 bound values a statement (since 3.32); stay well below.
constexpr int kMaxValues = 500;
constexpr int kMaxRows = 500;
}  // namespace

MultiRowInsert::MultiRowInsert(const QString& connection, const QString& table,
                               const QStringList& columns, const QString& verb)
    : connection_(connection), columns_(int(columns.size())), full_(connection) {
  if (columns.isEmpty())
    throw db::DbError(QStringLiteral("no columns to insert into %1").arg(table));
  QStringList quoted;
  for (const QString& c : columns) quoted << db::quoteId(c);
  head_ = QStringLiteral("%1 INTO %2 (%3) VALUES ")
              .arg(verb, db::quoteId(table), quoted.join(QStringLiteral(", ")));
  QStringList marks;
  for (int i = 0; i < columns_; ++i) marks << QStringLiteral("?");
  rowMarks_ = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
  // Values per statement stay at 500 or fewer: 7 columns give 500 / 7 = 71 rows (497 values), 1
  // column gives 500 rows, and 600 columns give 0, raised to 1.
  rowsPerStatement_ = qBound(1, kMaxValues / columns_, kMaxRows);
  buffer_.reserve(rowsPerStatement_ * columns_);
}

QString MultiRowInsert::sql(int rows) const {
  QStringList all;
  all.reserve(rows);
  for (int i = 0; i < rows; ++i) all << rowMarks_;
  return head_ + all.join(QLatin1Char(','));
}

void MultiRowInsert::add(const QVariantList& values) {
  if (values.size() != columns_)
    throw db::DbError(
        QStringLiteral("%1 values given for %2 columns").arg(values.size()).arg(columns_));
  buffer_ += values;
  // The count is raised before the comparison, so the row just added is included in a full batch.
  if (++buffered_ == rowsPerStatement_) write(buffered_);
}

void MultiRowInsert::flush() {
  if (buffered_ > 0) write(buffered_);
}

void MultiRowInsert::write(int rows) {
  if (rows == rowsPerStatement_) {
    if (!fullPrepared_) {
      full_.prepareOrThrow(sql(rows));
      fullPrepared_ = true;
    }
    full_.bindAll(buffer_).execOrThrow();
  } else {
    db::Query q(connection_);
    q.prepareOrThrow(sql(rows)).bindAll(buffer_).execOrThrow();
  }
  // Counts only rows executed. The destructor does not flush, so callers call flush() after the
  // last add().
  written_ += rows;
  buffer_.clear();
  buffered_ = 0;
}
