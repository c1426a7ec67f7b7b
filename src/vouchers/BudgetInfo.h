#pragma once
// The figures of the budget pop-up for one account of one department: the
// budget (the opening balance for a balance-sheet account), the amount posted
// so far over the whole journal of the department (every date, adjusting and
// unsettled lines included) and the difference. Reads the data set only.

#include <QString>
#include <QStringList>

#include "core/session/Access.h"
#include "platform/db/Amount.h"

namespace vouchers {

struct BudgetFigures {
  QString departmentLine;  // code and name, empty when the department is unknown
  QString accountLine;     // code and name
  QStringList captions;    // the three figure captions
  Amount budget;
  Amount posted;
  Amount difference;

  // "%.0n": whole yen with thousands separators, 0 for zero.
  static QString figureText(const Amount& amount);
};

class BudgetInfo {
 public:
  // A department the access does not allow shows nothing of its books: its
  // line says so (Access::noRightText()) and every figure is zero.
  static BudgetFigures read(const core::Access& access, int department, const QString& code);
};

}  // namespace vouchers
