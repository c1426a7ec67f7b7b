#pragma once
// The journal list of the entry screen ("仕訳一覧表"): every line of denpyou1
// ('AAA') with the account and sub-account names, in voucher or date order,
// or the lines of one day; with per-department numbering only the lines of the
// screen's department. A login held to some departments sees only the lines
// of the vouchers it may open (none of whose lines is of another department). A read-only table
// model (rows fetched as the grid scrolls); the positions of lines are found by counting, so a long
// journal is never read whole to find one line.

#include <QDate>
#include <QSqlQueryModel>
#include <optional>

#include "core/session/Access.h"

namespace vouchers {

class JournalList : public QSqlQueryModel {
  Q_OBJECT
 public:
  enum class Order { None, Number, Date };  // "すべての一覧表": none chosen, "伝票番号", "日　付"

  // The list's columns, in order.
  enum Column {
    SNo,
    Sub_No,
    hizuke,
    Lcode,
    Lkamokumei,
    Lkingaku,
    Rcode,
    Rkamokumei,
    Rkingaku,
    tekiyou1,
    tekiyou2,
    LHcode,
    LHkamokumei,
    RHcode,
    RHkamokumei,
    ColumnCount
  };

  explicit JournalList(QObject* parent = nullptr);

  // The whole list in this order; department: the screen's department with
  // per-department numbering, else nullopt; only the vouchers the access
  // allows.
  void openOrdered(Order order, std::optional<int> department, const core::Access& access);
  // "当日絞込": the lines of this day, in voucher order.
  void openDay(const QDate& day, std::optional<int> department, const core::Access& access);
  Order order() const { return order_; }

  // The row of a line in the open list, or -1; rows up to it are fetched.
  int rowOf(int sno, int sub);
  // The row of the list's first line of this date, or -1.
  int firstRowOf(const QDate& day);
  // The row a reordered list returns to: the remembered line, else the first
  // line of the date, else the last line (-1 for an empty list).
  int returnRow(std::optional<std::pair<int, int>> remembered, const QDate& day);

  // The line of a row: number, line number, date, department.
  int sno(int row) const;
  int sub(int row) const;
  QDate date(int row) const;
  int department(int row) const;

  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  void open(QString where, const QVariantList& binds, const QString& orderBy,
            const core::Access& access);
  int countBefore(const QString& keyCondition, const QVariantList& keyBinds);
  int fetchTo(int row);

  Order order_ = Order::None;
  QString where_;
  QVariantList binds_;
};

}  // namespace vouchers
