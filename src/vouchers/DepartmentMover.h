#pragma once
// Moving the lines of a range of vouchers to another department ("部門変更の
// 実行"). With one series only the range's lines of the source department
// move; per department every line of the range moves. Voucher numbers are not
// touched here: the voucher tools screen renumbers the journal afterwards.

#include <QString>

namespace core {
struct OpenDataSet;
}

namespace vouchers {

class DepartmentMover {
 public:
  // from/to: the voucher numbers as typed; source/target: department codes,
  // -1 when not chosen (source is ignored unless oneSeries). Asks, checks the
  // fields, moves in one transaction; true when it ran (the caller's Gflg).
  // Nothing while the data set is locked or open for viewing only.
  static bool move(const core::OpenDataSet& ds, const QString& from, const QString& to, int source,
                   int target, bool oneSeries);
  // The refusal of a department chosen in either list, or empty.
  static QString refusalOf(int code);
};

}  // namespace vouchers
