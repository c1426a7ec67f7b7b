/*
 * Shows a table's rows, read lazily in pages of kPageRows. setTable counts the rows, builds the
 * SELECT and leaves every page unread. A view's data() calls value(), which asks pageOf() for the
 * row's page. An unread page makes readThrough() run one forward query that continues after the
 * last page read and fills every page up to the one asked for. Each page keeps its cells as
 * compact Values, row after row, with its texts packed into one UTF-8 string; value() turns a cell
 * into a QVariant only on request.
 */
#include "widgets/StoredRowsModel.h"

#include <QSqlField>
#include <QtDebug>

#include "platform/db/Cell.h"
#include "platform/db/Database.h"
#include "platform/db/ForwardReader.h"
#include "platform/db/Query.h"

namespace widgets {

StoredRowsModel::StoredRowsModel(QObject* parent) : QAbstractTableModel(parent) {}

void StoredRowsModel::setTable(const QString& connection, const QString& table,
                               const QStringList& columns) {
  QStringList quoted;
  for (const QString& c : columns) quoted << db::quoteId(c);
  const QString from = QStringLiteral(" FROM %1").arg(db::quoteId(table));
  // The count runs before beginResetModel, so a DbError thrown by it leaves the model showing what
  // it showed before.
  const int rows = db::scalar(connection, QStringLiteral("SELECT COUNT(*)") + from).toInt();
  beginResetModel();
  connection_ = connection;
  select_ = QStringLiteral("SELECT rowid, ") + quoted.join(QStringLiteral(", ")) + from;
  columns_ = columns;
  rows_ = rows;
  // The page count is rounded up: 1025 rows give (1025 + 511) / 512 = 3 pages, the last holding
  // one row, and zero rows give no pages.
  pages_.assign(std::size_t((rows + kPageRows - 1) / kPageRows), Page());
  endResetModel();
}

void StoredRowsModel::clear() {
  beginResetModel();
  rows_ = 0;
  // Swapping with an empty vector frees the pages' memory. The columns and the query stay, so rows
  // show again only after another setTable.
  std::vector<Page>().swap(pages_);
  endResetModel();
}

void StoredRowsModel::readAll() {
  if (!pages_.empty()) readThrough(int(pages_.size()) - 1);
}

void StoredRowsModel::readThrough(int last) const {
  int first = last;
  while (first > 0 && !pages_[std::size_t(first - 1)].read) --first;
  const int n = int(columns_.size());
  QString sql = select_;
  QVariantList binds;
  if (first > 0) {
    sql += QStringLiteral(" WHERE rowid > ?");
    binds << pages_[std::size_t(first - 1)].lastRowid;
  }
  sql += QStringLiteral(" ORDER BY rowid");
  // Pages are marked read before the query, so a failed read leaves them empty and they are not
  // asked for again.
  for (int p = first; p <= last; ++p) pages_[std::size_t(p)].read = true;
  try {
    db::ForwardReader r(connection_, sql, binds);
    db::Cell cell;
    for (int p = first; p <= last; ++p) {
      Page& page = pages_[std::size_t(p)];
      page.values.reserve(std::size_t(n) * kPageRows);
      // A page stops early when the rows run out, so the last page may hold fewer than kPageRows
      // rows.
      for (int i = 0; i < kPageRows && r.next(); ++i) {
        page.lastRowid = r.integer(0);
        for (int c = 0; c < n; ++c) {
          r.cell(c + 1, cell);
          Value v;
          switch (cell.kind) {
            case db::Cell::Null:
              break;
            case db::Cell::Integer:
              v.kind = Value::Integer;
              v.integer = cell.integer;
              break;
            case db::Cell::Real:
              v.kind = Value::Real;
              v.real = cell.real;
              break;
            case db::Cell::Text:
              v.kind = Value::Text;
              // A text value keeps where its UTF-8 bytes start in the page's shared texts string
              // and how many bytes it has.
              v.offset = page.texts.size();
              v.length = quint32(cell.text.size());
              page.texts += cell.text;
              break;
          }
          page.values.push_back(v);
        }
      }
    }
  } catch (const db::DbError& e) {
    // Asked for while a view paints: the rows show empty rather than end the
    // program; the table was filled a moment before, so this is unlikely.
    qWarning() << "rows of the grid not read:" << e.what();
  }
}

const StoredRowsModel::Page& StoredRowsModel::pageOf(int row) const {
  const int p = row / kPageRows;
  if (!pages_[std::size_t(p)].read) readThrough(p);
  return pages_[std::size_t(p)];
}

int StoredRowsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int StoredRowsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(columns_.size());
}

QVariant StoredRowsModel::value(int row, int column) const {
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_.size()) return {};
  const Page& p = pageOf(row);
  // Row 1000 with 3 columns lies in page 1 at (1000 % 512) * 3 + column = 1464 + column. A page
  // shorter than that gives a null QVariant.
  const std::size_t at =
      std::size_t(row % kPageRows) * std::size_t(columns_.size()) + std::size_t(column);
  if (at >= p.values.size()) return {};
  const Value& v = p.values[at];
  switch (v.kind) {
    case Value::Integer:
      return QVariant(qlonglong(v.integer));
    case Value::Real:
      return QVariant(v.real);
    case Value::Text:
      return QVariant(QString::fromUtf8(p.texts.data() + v.offset, qsizetype(v.length)));
    case Value::Null:
      break;
  }
  return {};
}

QVariant StoredRowsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  return value(index.row(), index.column());
}

QVariant StoredRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
      section < columns_.size())
    return columns_[section];
  return QAbstractTableModel::headerData(section, orientation, role);
}

QSqlRecord StoredRowsModel::record(int row) const {
  QSqlRecord r;
  for (int c = 0; c < columns_.size(); ++c) {
    QSqlField f(columns_[c]);
    if (row >= 0 && row < rows_) f.setValue(value(row, c));
    r.append(f);
  }
  return r;
}

}  // namespace widgets
