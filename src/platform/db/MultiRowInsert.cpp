/*
 * Buffers rows of cells one after another, a row being columns_ cells in a row. Each time 256 rows
 * have been buffered, they are handed to a CellRowsInsert, which is made at the first write and
 * then kept. The destructor writes nothing, so the caller must call flush after the last add, or
 * the buffered rows are lost.
 */
#include "platform/db/MultiRowInsert.h"

#include "platform/db/CellRowsInsert.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

namespace db {
namespace {
// Rows a buffer: one statement where the rows are read in place, else split
// by CellRowsInsert into statements of a few hundred bound values.
constexpr int kRowsPerBuffer = 256;
}  // namespace

MultiRowInsert::MultiRowInsert(const QString& connection, const QString& table,
                               const QStringList& columns, const QString& verb)
    : connection_(connection),
      verb_(verb),
      table_(table),
      names_(columns),
      columns_(int(columns.size())) {
  // A table with no columns is refused here, so every row has at least one cell.
  if (columns.isEmpty()) throw DbError(QStringLiteral("no columns to insert into %1").arg(table));
  buffer_.reserve(std::size_t(kRowsPerBuffer * columns_));
}

MultiRowInsert::~MultiRowInsert() = default;

void MultiRowInsert::add(const QVariantList& values) {
  // A row of the wrong width throws before any of its cells is buffered.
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

// A full buffer is written at once, so it never holds more than 256 rows.
void MultiRowInsert::rowAdded() {
  if (++buffered_ == kRowsPerBuffer) write(buffered_);
}

void MultiRowInsert::flush() {
  if (buffered_ > 0) write(buffered_);
}

void MultiRowInsert::write(int rows) {
  if (!insert_) insert_ = std::make_unique<CellRowsInsert>(connection_, verb_, table_, names_);
  insert_->insert(buffer_.data(), std::size_t(rows));
  written_ += rows;
  // The buffer is cleared only after insert has returned, and the rows are counted as written at
  // that point.
  buffer_.clear();
  buffered_ = 0;
}

}  // namespace db
