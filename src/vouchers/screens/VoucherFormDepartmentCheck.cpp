#include "vouchers/screens/VoucherFormDepartmentCheck.h"

#include "aggregation/U_Calc5.h"
#include "core/TDM.h"

namespace vouchers::voucherprint {

namespace {

// Puts TDM.JA and TDM.heigouShow back to 0 when the change ends, also when a
// check or the merge throws.
class FlagsBackToZero {
 public:
  explicit FlagsBackToZero(TDM& dm) : dm_(dm) {}
  ~FlagsBackToZero() {
    dm_.JA = 0;
    dm_.heigouShow = 0;
  }
  FlagsBackToZero(const FlagsBackToZero&) = delete;
  FlagsBackToZero& operator=(const FlagsBackToZero&) = delete;

 private:
  TDM& dm_;
};

}  // namespace

DepartmentChange changeDepartment(int code) {
  TDM& dm = DM();
  const FlagsBackToZero flags(dm);
  dm.JA = 0;
  const DepartmentChoice choice = chooseDepartment(code);
  DepartmentChange change;
  if (!choice.found) return change;
  change.found = true;
  change.offerApportion = choice.offerApportion;
  change.departmentText = choice.departmentText;
  switch (choice.check) {
    case CheckKind::Apportionment:
      dm.JA = 1;
      change.accepted = dm.BumonChk(false, 0);
      break;
    case CheckKind::Summary:
      dm.heigouShow = 1;
      change.accepted = dm.BumonChk(false, code);
      dm.heigouShow = 0;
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
