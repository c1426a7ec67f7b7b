#pragma once
// A read-only table model of a table's rows in rowid order, each value kept
// as stored (integer, real, text or null) and made into a QVariant only when
// asked for. The rows are counted when the table is set and read when a row is
// first asked for, from the last row read up to the page that holds it: a
// grid over a work table of tens of thousands of rows (a ledger) shows its
// first rows at once, with its scroll bar as long as every row, and no row is
// read twice. The values are those QSqlQueryModel gives for the same columns:
// integers as qlonglong, reals as double, texts as QString, NULL as a null
// QVariant.
//
// The table must stay as it is while the model shows it (a work table filled
// before); whoever rewrites it while it is shown calls readAll() first, or
// clear() and setTable() again after.

#include <QAbstractTableModel>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace widgets {

class StoredRowsModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit StoredRowsModel(QObject* parent = nullptr);

  // Counts the rows of the table on the connection; `columns` names the
  // columns shown, in order (the header and the records). Throws db::DbError.
  void setTable(const QString& connection, const QString& table, const QStringList& columns);
  // No rows (the columns stay).
  void clear();
  // Every row read now, so that the model no longer reads the table.
  void readAll();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  // One row with its columns' names; an empty record outside the rows.
  QSqlRecord record(int row) const;
  QVariant value(int row, int column) const;

  static constexpr int kPageRows = 512;

 private:
  struct Value {
    enum Kind : quint8 { Null, Integer, Real, Text };
    Kind kind = Null;
    quint32 length = 0;  // text: bytes in the page's texts
    union {
      qint64 integer;
      double real;
      quint64 offset;  // text: where it starts in the page's texts
    };
    Value() : integer(0) {}
  };
  struct Page {
    bool read = false;
    qint64 lastRowid = 0;
    std::vector<Value> values;  // row after row
    std::string texts;          // the page's text values, UTF-8
  };

  // Reads the pages from the last one read before `page` up to it.
  void readThrough(int page) const;
  const Page& pageOf(int row) const;

  QString connection_;
  QString select_;  // rowid and the columns, in rowid order
  QStringList columns_;
  int rows_ = 0;
  mutable std::vector<Page> pages_;
};

}  // namespace widgets
