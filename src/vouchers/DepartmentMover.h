#pragma once
// Moving the lines of a range of vouchers to another department ("部門変更の
// 実行"). With one series only the range's lines of the source department
// move; per department every line of the range moves. For a login allowed
// every department voucher numbers are not touched here: the voucher tools
// screen renumbers the whole journal afterwards.
//
// A login held to some departments moves only between departments it is
// allowed, and only vouchers all of whose lines are of departments it is
// allowed; anything else is refused ("権限がないので、選択できません。")
// and nothing moves. The journal-wide renumbering is not its to run, so the
// move numbers the vouchers it moved itself: per department they take the
// next free numbers of the target department's range (in date order), with
// one series they keep theirs.

#include <QString>

namespace core {
class Access;
struct OpenDataSet;
}  // namespace core

namespace vouchers {

class DepartmentMover {
 public:
  // from/to: the voucher numbers as typed; source/target: department codes,
  // -1 when not chosen (source is ignored unless oneSeries). Asks, checks the
  // fields and the login's departments, moves in one transaction; true when
  // it ran (the caller's Gflg). Nothing while the data set is locked or open
  // for viewing only (vouchers/ToolGate.h).
  static bool move(const core::OpenDataSet& ds, const QString& from, const QString& to, int source,
                   int target, bool oneSeries);
  // The refusal of a department chosen in either list, or empty: a
  // department the login may not use, or a summary row.
  static QString refusalOf(const core::Access& access, int code);
  static QString refusalOf(int code);
};

}  // namespace vouchers
