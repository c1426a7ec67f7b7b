/*
 * Runs the check that chooseDepartment picks for a code, on the session module from DM(), and
 * copies the choice's found flag, apportionment offer and text into the result. A missing row
 * gives a result with every flag false. After an accepted summary check, calc5's WDenpyou1Calc
 * runs and the module's department mode and current department are reset to 0.
 */
#include "vouchers/screens/VoucherFormDepartmentCheck.h"

#include "aggregation/DepartmentComputations.h"
#include "aggregation/screens/Modules.h"
#include "core/session/TDM.h"

namespace vouchers::voucherprint {

DepartmentChange changeDepartment(int code) {
  TDM& dm = DM();
  const DepartmentChoice choice = chooseDepartment(code);
  DepartmentChange change;
  if (!choice.found) return change;
  change.found = true;
  change.offerApportion = choice.offerApportion;
  change.departmentText = choice.departmentText;
  switch (choice.check) {
    case CheckKind::Apportionment:
      change.accepted = dm.BumonChk(false, 0, {.apportionment = true});
      break;
    case CheckKind::Summary:
      change.accepted = dm.BumonChk(false, code, {.withoutMergeDialog = true});
      // The program's computation module, created at start.
      if (change.accepted) {
        dm.BumonMode = 0;
        calc5().WDenpyou1Calc();
        dm.CurBumonCode = 0;
        dm.CurBumonStr = QStringLiteral("0");
      }
      break;
    case CheckKind::Input:
      change.accepted = dm.BumonChk(true, code);
      break;
  }
  return change;
}

}  // namespace vouchers::voucherprint
