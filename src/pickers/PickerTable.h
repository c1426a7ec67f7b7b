#pragma once
// The table behind a picker grid: the rows of one SELECT held in memory with
// a cursor, a range (one column equal to a value), a filter that can be
// switched on and off, and the nearest-key search of the list screens. The
// caller owns its state between uses: it opens the table, positions the
// cursor, shows the picker and reads the fields of the cursor row afterwards.

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

namespace pickers {

class PickerTable : public QAbstractTableModel {
  Q_OBJECT
 public:
  struct Column {
    QString field;
    QString title;
  };

  // select: the statement without WHERE and ORDER BY ("SELECT … FROM …");
  // order: the ORDER BY list, which is also the key of findNearest.
  PickerTable(QString connection, QString select, QString order, QList<Column> columns,
              QObject* parent = nullptr);

  // Loads the rows under the current range and filter; the cursor goes to the
  // first row (or stays on the row with the same key when reloading).
  void open();
  void close();
  bool isOpen() const { return open_; }

  // A range: only rows whose column equals value (NULL-safe). Takes effect at
  // the next open() or refresh().
  void setRange(const QString& column, const QVariant& value);
  void cancelRange();
  // A filter condition with its bound values, and whether it is on.
  void setFilter(const QString& condition, const QVariantList& binds);
  void setFiltered(bool on);
  bool filtered() const { return filtered_; }
  // Reloads with the current range and filter, keeping the cursor on the same
  // row when it is still there (else the first row).
  void refresh();

  // Cursor.
  int cursor() const { return cursor_; }
  void setCursor(int row);
  bool next();  // one row down; false on the last row
  // Moves the cursor to the first row whose column is not below value (text
  // comparison in the table's order); to the last row when there is none.
  void findNearest(const QString& column, const QString& value);
  // Moves the cursor to the first row whose column equals value; false when none.
  bool locate(const QString& column, const QVariant& value);

  // Fields of the cursor row (null when there is no row) and of any row.
  QVariant field(const QString& name) const;
  QVariant value(int row, const QString& name) const;
  QString text(int row, const QString& name) const { return value(row, name).toString(); }
  // The whole row (empty when out of range).
  QSqlRecord record(int row) const {
    return row >= 0 && row < rows_.size() ? rows_[row] : QSqlRecord();
  }
  int rowCountNow() const { return int(rows_.size()); }

  // The text colour of a row (invalid: as usual).
  void setRowColour(std::function<QColor(const QSqlRecord&)> colour) {
    colour_ = std::move(colour);
  }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 signals:
  void cursorChanged(int row);

 private:
  void load(std::optional<QVariantList> keepKey);
  QVariantList keyOf(int row) const;

  QString connection_;
  QString select_;
  QString order_;
  QStringList orderFields_;
  QList<Column> columns_;
  QList<QSqlRecord> rows_;
  int cursor_ = -1;
  bool open_ = false;
  QString rangeColumn_;
  QVariant rangeValue_;
  QString filter_;
  QVariantList filterBinds_;
  bool filtered_ = false;
  std::function<QColor(const QSqlRecord&)> colour_;
};

}  // namespace pickers
