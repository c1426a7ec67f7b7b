#pragma once
// The field layer between a grid and its SQL model: per column the column kind
// (from the table's declared types), a display label, a display width in
// characters and a display format. The display text is made here, in the
// model, so that everything reading the grid (screen, file export,
// spreadsheet) sees the same text.
//
// Roles: Qt::DisplayRole is the formatted text ("1,234"; "#,#" shows zero as
// empty); RawTextRole the plain text of the value ("1234.5", "2024/04/01",
// "True"); Qt::EditRole the plain text, and setData with a text stores it by
// the column's kind. Header: Qt::DisplayRole the display label,
// DisplayWidthRole the display width in characters (when known), Kind the
// column kind (when known; a change of kinds is signalled as a header change).

#include <QHash>
#include <QIdentityProxyModel>

#include "platform/db/Columns.h"

namespace widgets {
// Cell roles RawText, Stored (the value as stored) and Kind (the column kind,
// an int of db::ColumnKind); header roles DisplayWidth and Kind. Proxy models
// on top of a FieldModel pass them on.
enum { RawText = Qt::UserRole + 0x100, DisplayWidth, Stored, Kind };

// The column kind and stored value behind a cell; a model without a FieldModel
// below gives ColumnKind::Other and the cell's edit value.
struct CellValue {
  db::ColumnKind kind = db::ColumnKind::Other;
  QVariant stored;
  bool isNumber() const;  // a number by its kind, or by its value for Other
};
CellValue cellValue(const QModelIndex& index);

class FieldModel : public QIdentityProxyModel {
  Q_OBJECT
 public:
  explicit FieldModel(QObject* parent = nullptr);

  // Takes the kinds and widths of the columns from a table, matching the
  // source's column names.
  void setColumnsFromTable(const QString& connection, const QString& table);
  void setColumn(int column, const db::ColumnInfo& info);
  db::ColumnInfo columnInfo(int column) const;
  // The source's name of a column.
  QString columnName(int column) const;

  void setDisplayFormat(int column, const QString& pattern);
  void setDisplayLabel(int column, const QString& label);
  void setDisplayWidth(int column, int characters);
  // The alignment of a column's cells, in place of the one by its kind
  // (numbers right, the rest as the source gives it).
  void setAlignment(int column, Qt::Alignment alignment);
  // The display width in characters: as set, else the text width of the
  // column, else 0 (unknown).
  int displayWidth(int column) const;

  // The value as stored in the database.
  QVariant storedValue(const QModelIndex& index) const;

  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  QString displayText(int column, const QVariant& stored) const;

  QHash<int, db::ColumnInfo> columns_;
  QHash<int, QString> formats_;
  QHash<int, QString> labels_;
  QHash<int, int> widths_;
  QHash<int, Qt::Alignment> alignments_;
};
}  // namespace widgets
