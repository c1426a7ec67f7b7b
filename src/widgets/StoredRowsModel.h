#pragma once
// A read-only table model of a query's rows, read whole at once with each
// value kept as stored (integer, real, text or null) and made into a QVariant
// only when a view asks for it. A grid over a work table of tens of thousands
// of rows (a ledger) is filled in a fraction of the time a QSqlQueryModel
// takes to fetch them. The values are those QSqlQueryModel gives for the same
// query: integers as qlonglong, reals as double, texts as QString, NULL as an
// invalid QVariant.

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

  // Reads every row of sql on the connection; `columns` names the query's
  // columns in order (the header and the records). Throws db::DbError.
  void setQuery(const QString& connection, const QString& sql, const QStringList& columns);
  // No rows (the columns stay).
  void clear();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  // One row with its columns' names; an empty record outside the rows.
  QSqlRecord record(int row) const;
  QVariant value(int row, int column) const;

 private:
  struct Value {
    enum Kind : quint8 { Null, Integer, Real, Text };
    Kind kind = Null;
    quint32 length = 0;  // text: bytes in texts_
    union {
      qint64 integer;
      double real;
      quint64 offset;  // text: where it starts in texts_
    };
    Value() : integer(0) {}
  };

  QStringList columns_;
  std::vector<Value> values_;  // row after row
  std::string texts_;          // every text value, UTF-8
  int rows_ = 0;
};

}  // namespace widgets
