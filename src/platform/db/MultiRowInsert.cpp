#include "platform/db/MultiRowInsert.h"

#include "platform/db/CellStatement.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

namespace db {
namespace {
// SQLite allows 32766 bound values a statement (since 3.32); stay well below.
constexpr int kMaxValues = 500;
constexpr int kMaxRows = 500;
}  // namespace

MultiRowInsert::MultiRowInsert(const QString& connection, const QString& table,
                               const QStringList& columns, const QString& verb)
    : connection_(connection), columns_(int(columns.size())) {
  if (columns.isEmpty()) throw DbError(QStringLiteral("no columns to insert into %1").arg(table));
  QStringList quoted;
  for (const QString& c : columns) quoted << quoteId(c);
  head_ = QStringLiteral("%1 INTO %2 (%3) VALUES ")
              .arg(verb, quoteId(table), quoted.join(QStringLiteral(", ")));
  QStringList marks;
  for (int i = 0; i < columns_; ++i) marks << QStringLiteral("?");
  rowMarks_ = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
  rowsPerStatement_ = qBound(1, kMaxValues / columns_, kMaxRows);
  buffer_.reserve(std::size_t(rowsPerStatement_ * columns_));
}

MultiRowInsert::~MultiRowInsert() = default;

QString MultiRowInsert::sql(int rows) const {
  QStringList all;
  all.reserve(rows);
  for (int i = 0; i < rows; ++i) all << rowMarks_;
  return head_ + all.join(QLatin1Char(','));
}

void MultiRowInsert::add(const QVariantList& values) {
  if (values.size() != columns_)
    throw DbError(
        QStringLiteral("%1 values given for %2 columns").arg(values.size()).arg(columns_));
  for (const QVariant& v : values) buffer_.push_back(Cell::of(v));
  rowAdded();
}

void MultiRowInsert::add(const std::vector<Cell>& cells) {
  if (int(cells.size()) != columns_)
    throw DbError(QStringLiteral("%1 values given for %2 columns").arg(cells.size()).arg(columns_));
  buffer_.insert(buffer_.end(), cells.begin(), cells.end());
  rowAdded();
}

void MultiRowInsert::rowAdded() {
  if (++buffered_ == rowsPerStatement_) write(buffered_);
}

void MultiRowInsert::flush() {
  if (buffered_ > 0) write(buffered_);
}

void MultiRowInsert::write(int rows) {
  const std::size_t count = std::size_t(rows * columns_);
  if (rows == rowsPerStatement_) {
    if (!full_) full_ = std::make_unique<CellStatement>(connection_, sql(rows));
    full_->exec(buffer_.data(), count);
  } else {
    CellStatement(connection_, sql(rows)).exec(buffer_.data(), count);
  }
  written_ += rows;
  buffer_.clear();
  buffered_ = 0;
}

}  // namespace db
