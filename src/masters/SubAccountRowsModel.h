#pragma once
// The two-column grid of sub-accounts (code, name) shared by the sub-account
// editor and the per-department name editor. Row needs `code` and `name`.

#include <QAbstractTableModel>
#include <QList>
#include <QString>

namespace masters {

template <class Row>
class SubAccountRowsModel : public QAbstractTableModel {
 public:
  SubAccountRowsModel(const QString& codeTitle, QObject* parent)
      : QAbstractTableModel(parent), codeTitle_(codeTitle) {}

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : int(rows_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : 2;
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return section == 0 ? codeTitle_ : QStringLiteral("補助科目名");
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    const Row& r = rows_[index.row()];
    return index.column() == 0 ? r.code : r.name;
  }

 protected:
  QList<Row> rows_;

 private:
  QString codeTitle_;
};

}  // namespace masters
