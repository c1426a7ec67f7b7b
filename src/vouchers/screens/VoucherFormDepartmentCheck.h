#pragma once
// The department check of the voucher print forms' department list: choosing
// an entry runs the check the entry asks for
// (vouchers/screens/VoucherFormDepartment.h) and leaves the current department
// of the shared module on it.

#include <QString>

#include "vouchers/screens/VoucherFormDepartment.h"

namespace vouchers::voucherprint {

struct DepartmentChange {
  bool found = false;           // the department row exists
  bool accepted = false;        // the department check passed
  bool offerApportion = false;  // "自動按分表示" is shown
  // The department text of the print (DepartmentChoice::departmentText).
  QString departmentText;
};

// Applies a choice of the list, by its entry's code: a summary department is
// checked without the merge dialog and then merged by the program's TCalc5
// (WDenpyou1Calc, which shows it; the module must exist); "自動按分" is
// checked as the apportionment department; an input department with the
// input-department requirement.
DepartmentChange changeDepartment(int code);

}  // namespace vouchers::voucherprint
