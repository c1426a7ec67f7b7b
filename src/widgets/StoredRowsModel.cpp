#include "widgets/StoredRowsModel.h"

#include <QSqlField>

#include "platform/db/Cell.h"
#include "platform/db/ForwardReader.h"

namespace widgets {

StoredRowsModel::StoredRowsModel(QObject* parent) : QAbstractTableModel(parent) {}

void StoredRowsModel::setQuery(const QString& connection, const QString& sql,
                               const QStringList& columns) {
  std::vector<Value> values;
  std::string texts;
  int rows = 0;
  {
    db::ForwardReader r(connection, sql);
    db::Cell cell;
    const int n = int(columns.size());
    values.reserve(std::size_t(n) * 1024);
    while (r.next()) {
      for (int c = 0; c < n; ++c) {
        r.cell(c, cell);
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
            v.offset = texts.size();
            v.length = quint32(cell.text.size());
            texts += cell.text;
            break;
        }
        values.push_back(v);
      }
      ++rows;
    }
  }
  beginResetModel();
  columns_ = columns;
  values_ = std::move(values);
  texts_ = std::move(texts);
  rows_ = rows;
  endResetModel();
}

void StoredRowsModel::clear() {
  beginResetModel();
  std::vector<Value>().swap(values_);
  std::string().swap(texts_);
  rows_ = 0;
  endResetModel();
}

int StoredRowsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int StoredRowsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(columns_.size());
}

QVariant StoredRowsModel::value(int row, int column) const {
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_.size()) return {};
  const Value& v = values_[std::size_t(row) * std::size_t(columns_.size()) + std::size_t(column)];
  switch (v.kind) {
    case Value::Integer:
      return QVariant(qlonglong(v.integer));
    case Value::Real:
      return QVariant(v.real);
    case Value::Text:
      return QVariant(QString::fromUtf8(texts_.data() + v.offset, qsizetype(v.length)));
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
