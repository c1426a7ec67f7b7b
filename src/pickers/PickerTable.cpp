/*
 * Loads the rows of one SELECT into memory and serves them to a view as a table model, with a
 * cursor row reported through cursorChanged. Range and filter settings take effect only when load
 * builds the next query. open and refresh call load, and close empties the rows. The ORDER BY
 * column names, stripped of table prefix and quotes, form each row's key; refresh uses that key to
 * put the cursor back on the same row after reloading.
 */
#include "pickers/PickerTable.h"

#include <algorithm>

#include "platform/db/Db.h"

namespace pickers {

namespace {
QString quoted(const QString& name) {
  // Doubles any embedded quote, so a"b becomes "a""b".
  return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}
}  // namespace

PickerTable::PickerTable(QString connection, QString select, QString order, QList<Column> columns,
                         QObject* parent)
    : QAbstractTableModel(parent),
      connection_(std::move(connection)),
      select_(std::move(select)),
      order_(std::move(order)),
      columns_(std::move(columns)) {
  // For example, an order of w."renNo" yields the key field renNo.
  for (QString f : order_.split(u',')) {
    f = f.trimmed();
    if (f.contains(u'.')) f = f.section(u'.', -1);
    f.remove(u'"');
    orderFields_ << f;
  }
}

void PickerTable::open() {
  open_ = true;
  load(std::nullopt);
}

void PickerTable::close() {
  beginResetModel();
  rows_.clear();
  cursor_ = -1;
  open_ = false;
  endResetModel();
  // cursorChanged(-1) follows the reset, so listeners learn there is no row.
  emit cursorChanged(cursor_);
}

void PickerTable::setRange(const QString& column, const QVariant& value) {
  rangeColumn_ = column;
  rangeValue_ = value;
}

void PickerTable::cancelRange() {
  rangeColumn_.clear();
  rangeValue_ = QVariant();
}

void PickerTable::setFilter(const QString& condition, const QVariantList& binds) {
  filter_ = condition;
  filterBinds_ = binds;
}

void PickerTable::setFiltered(bool on) { filtered_ = on; }

void PickerTable::refresh() {
  if (!open_) return;
  // The cursor row's key is taken before load clears rows_.
  load(cursor_ >= 0 ? std::optional<QVariantList>(keyOf(cursor_)) : std::nullopt);
}

QVariantList PickerTable::keyOf(int row) const {
  QVariantList key;
  for (const QString& f : orderFields_) key << rows_[row].value(f);
  return key;
}

void PickerTable::load(std::optional<QVariantList> keepKey) {
  QStringList where;
  QVariantList binds;
  // The range uses IS, so an empty range value, bound as NULL, matches NULL columns, and any other
  // value matches equal ones.
  if (!rangeColumn_.isEmpty()) {
    where << quoted(rangeColumn_) + QStringLiteral(" IS ?");
    binds << (rangeValue_.toString().isEmpty() ? QVariant() : rangeValue_);
  }
  // The filter is wrapped in parentheses so an OR inside it cannot mix with the range condition;
  // its binds follow the range's bind, matching placeholder order.
  if (filtered_ && !filter_.isEmpty()) {
    where << u'(' + filter_ + u')';
    binds << filterBinds_;
  }
  QString sql = select_;
  if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
  sql += QStringLiteral(" ORDER BY ") + order_;
  db::Query q(connection_);
  q.prepareOrThrow(sql).bindAll(binds).execOrThrow();
  // The query has already run at this point, so views see rows_ change only inside the reset.
  beginResetModel();
  rows_.clear();
  while (q.next()) rows_ << q.record();
  // The cursor defaults to the first row, or -1 when there are none. A kept key found by the
  // linear scan below wins; with duplicate keys the first match is taken.
  cursor_ = rows_.isEmpty() ? -1 : 0;
  if (keepKey)
    for (int i = 0; i < rows_.size(); ++i)
      if (keyOf(i) == *keepKey) {
        cursor_ = i;
        break;
      }
  endResetModel();
  emit cursorChanged(cursor_);
}

void PickerTable::setCursor(int row) {
  if (rows_.isEmpty()) return;
  // Out-of-range rows are clamped: with 4 rows, setCursor(10) goes to row 3 and setCursor(-1) goes
  // to row 0. No signal is emitted when the row is unchanged.
  row = std::clamp(row, 0, int(rows_.size()) - 1);
  if (row == cursor_) return;
  cursor_ = row;
  emit cursorChanged(cursor_);
}

bool PickerTable::next() {
  // On an empty table cursor_ is -1 and the size is 0, so 0 >= 0 returns false.
  if (cursor_ + 1 >= rows_.size()) return false;
  setCursor(cursor_ + 1);
  return true;
}

void PickerTable::findNearest(const QString& column, const QString& value) {
  for (int i = 0; i < rows_.size(); ++i)
    if (rows_[i].value(column).toString() >= value) {
      setCursor(i);
      return;
    }
  setCursor(int(rows_.size()) - 1);
}

bool PickerTable::locate(const QString& column, const QVariant& value) {
  for (int i = 0; i < rows_.size(); ++i)
    if (rows_[i].value(column).toString() == value.toString()) {
      setCursor(i);
      return true;
    }
  return false;
}

QVariant PickerTable::field(const QString& name) const {
  return cursor_ >= 0 ? rows_[cursor_].value(name) : QVariant();
}

QVariant PickerTable::value(int row, const QString& name) const {
  return row >= 0 && row < rows_.size() ? rows_[row].value(name) : QVariant();
}

int PickerTable::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

int PickerTable::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(columns_.size());
}

QVariant PickerTable::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const QSqlRecord& r = rows_[index.row()];
  // Every value is shown as text. The colour hook is asked only for ForegroundRole, and an invalid
  // colour leaves the view's default.
  if (role == Qt::DisplayRole) return r.value(columns_[index.column()].field).toString();
  if (role == Qt::ForegroundRole && colour_) {
    const QColor c = colour_(r);
    if (c.isValid()) return c;
  }
  return {};
}

QVariant PickerTable::headerData(int section, Qt::Orientation orientation, int role) const {
  // Titles are given only for sections within columns_; anything else goes to the base class.
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < columns_.size())
    return columns_[section].title;
  return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace pickers
