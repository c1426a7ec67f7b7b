/*
 * Sits as an identity proxy over a source model and keeps per-column hashes of column info,
 * display format, label, width and alignment, each keyed by column number. Reads go through
 * data(). DisplayRole goes through displayText, which applies a pattern by the column kind.
 * EditRole and RawText give plain text, and Stored gives the source's own value. setData goes the
 * other way, turning text into a stored value by the column info before handing it to the source.
 * cellValue reads the Kind and Stored roles back through any proxy models above.
 */
#include "widgets/FieldModel.h"

#include <QSqlQueryModel>
#include <QSqlRecord>

#include "core/services/FieldText.h"
#include "platform/db/Convert.h"
#include "platform/text/DisplayFormat.h"

namespace widgets {

FieldModel::FieldModel(QObject* parent) : QIdentityProxyModel(parent) {}

// The SQL record's field name wins. An empty name falls back to the source's horizontal header
// text, and with no source the name is a null string.
QString FieldModel::columnName(int column) const {
  if (const auto* sql = qobject_cast<const QSqlQueryModel*>(sourceModel())) {
    const QString name = sql->record().fieldName(column);
    if (!name.isEmpty()) return name;
  }
  return sourceModel() ? sourceModel()->headerData(column, Qt::Horizontal).toString() : QString();
}

// Only columns whose name is found in the table layout get an entry; the others keep what they
// had. Both signals follow because display text, alignment and the header's Kind role depend on
// the kinds. The size checks keep index() away from a negative row or column on an empty model.
void FieldModel::setColumnsFromTable(const QString& connection, const QString& table) {
  const db::TableLayout layout = db::tableLayout(connection, table);
  for (int c = 0; c < columnCount(); ++c) {
    if (const db::ColumnInfo* info = layout.find(columnName(c))) columns_.insert(c, *info);
  }
  if (rowCount() > 0 && columnCount() > 0) {
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  }
  if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void FieldModel::setColumn(int column, const db::ColumnInfo& info) {
  columns_.insert(column, info);
  emit headerDataChanged(Qt::Horizontal, column, column);
}

// A column with no entry yields a default ColumnInfo carrying only its name, so data() still has a
// kind to switch on.
db::ColumnInfo FieldModel::columnInfo(int column) const {
  if (const auto it = columns_.find(column); it != columns_.end()) return *it;
  db::ColumnInfo info;
  info.name = columnName(column);
  return info;
}

void FieldModel::setDisplayFormat(int column, const QString& pattern) {
  formats_.insert(column, pattern);
}

void FieldModel::setDisplayLabel(int column, const QString& label) {
  labels_.insert(column, label);
  emit headerDataChanged(Qt::Horizontal, column, column);
}

void FieldModel::setDisplayWidth(int column, int characters) { widths_.insert(column, characters); }

void FieldModel::setAlignment(int column, Qt::Alignment alignment) {
  alignments_.insert(column, alignment);
}

// Example: a Text column declared 20 wide with no set width gives 20. An Integer column with no
// set width gives 0, which headerData turns into no value.
int FieldModel::displayWidth(int column) const {
  if (const auto it = widths_.find(column); it != widths_.end()) return *it;
  const db::ColumnInfo info = columnInfo(column);
  return info.kind == db::ColumnKind::Text ? info.width : 0;
}

QVariant FieldModel::storedValue(const QModelIndex& index) const {
  return sourceModel() ? sourceModel()->data(mapToSource(index), Qt::EditRole) : QVariant();
}

// A null value shows as empty whatever the pattern. A pattern is used only for the kinds listed:
// Money goes through formatAmount as a whole number, and Other only when the variant holds an Int,
// LongLong or Double. Every other case falls to core::asString.
QString FieldModel::displayText(int column, const QVariant& stored) const {
  if (stored.isNull()) return QString();
  const db::ColumnInfo info = columnInfo(column);
  const QString pattern = formats_.value(column);
  if (!pattern.isEmpty()) {
    switch (info.kind) {
      case db::ColumnKind::Money:
        return fmt::formatAmount(pattern, stored.toLongLong());
      case db::ColumnKind::Integer:
      case db::ColumnKind::Float:
        return fmt::formatFloat(pattern, stored.toDouble());
      case db::ColumnKind::Date:
        return fmt::formatDate(pattern, db::dateFromSql(stored));
      case db::ColumnKind::DateTime:
        return fmt::formatDateTime(pattern, db::fromStorage(info, stored).toDateTime());
      case db::ColumnKind::Other: {
        const int type = stored.typeId();
        if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double)
          return fmt::formatFloat(pattern, stored.toDouble());
        break;
      }
      default:
        break;
    }
  }
  return core::asString(info, stored);
}

QVariant FieldModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return QVariant();
  switch (role) {
    case Qt::DisplayRole:
      return displayText(index.column(), storedValue(index));
    case widgets::Stored:
      return storedValue(index);
    case widgets::Kind:
      return int(columnInfo(index.column()).kind);
    case Qt::EditRole:
    case widgets::RawText:
      return core::asString(columnInfo(index.column()), storedValue(index));
    // Precedence: a set alignment, then the source's own valid value, then right and vertically
    // centred for Integer, Float and Money; otherwise the source's invalid value.
    case Qt::TextAlignmentRole: {
      if (const auto it = alignments_.find(index.column()); it != alignments_.end())
        return QVariant::fromValue(*it);
      const QVariant own = QIdentityProxyModel::data(index, role);
      if (own.isValid()) return own;
      switch (columnInfo(index.column()).kind) {
        case db::ColumnKind::Integer:
        case db::ColumnKind::Float:
        case db::ColumnKind::Money:
          return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        default:
          return own;
      }
    }
    default:
      return QIdentityProxyModel::data(index, role);
  }
}

// A text that core::fromString cannot convert returns false and leaves the source untouched. Roles
// other than EditRole are passed on without conversion.
bool FieldModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !sourceModel())
    return QIdentityProxyModel::setData(index, value, role);
  const auto stored = core::fromString(columnInfo(index.column()), value.toString());
  if (!stored) return false;
  return sourceModel()->setData(mapToSource(index), *stored, Qt::EditRole);
}

QVariant FieldModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal) {
    if (role == Qt::DisplayRole && labels_.contains(section)) return labels_.value(section);
    if (role == widgets::DisplayWidth) {
      const int w = displayWidth(section);
      return w > 0 ? QVariant(w) : QVariant();
    }
    // Unlike data()'s Kind role, which answers for every valid cell, the header's Kind role
    // answers only for columns with an entry in columns_.
    if (role == widgets::Kind) {
      const auto it = columns_.find(section);
      return it != columns_.end() ? QVariant(int(it->kind)) : QVariant();
    }
  }
  return QIdentityProxyModel::headerData(section, orientation, role);
}

bool CellValue::isNumber() const {
  switch (kind) {
    case db::ColumnKind::Integer:
    case db::ColumnKind::Float:
    case db::ColumnKind::Money:
      return true;
    case db::ColumnKind::Other: {
      const int type = stored.typeId();
      return type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double;
    }
    default:
      return false;
  }
}

CellValue cellValue(const QModelIndex& index) {
  const QVariant kind = index.data(widgets::Kind);
  if (!kind.isValid()) return {db::ColumnKind::Other, index.data(Qt::EditRole)};
  return {db::ColumnKind(kind.toInt()), index.data(widgets::Stored)};
}

}  // namespace widgets
