/*
 * Builds the department choice list from the chart's department rows and applies a chosen entry:
 * departmentEntries puts the automatic and total entries before every department with code 1 or
 * more, fillDepartmentList loads them into a combo box and selects the current department, and
 * changeDepartment runs the shared module's department check for the entry's code, with a guard
 * resetting the module's two flags however it returns.
 */
#include "vouchers/print/VoucherFormDepartment.h"

#include <QComboBox>
#include <QSqlRecord>
#include <algorithm>

#include "aggregation/U_Calc5.h"
#include "core/TDM.h"
#include "core/TextUtils.h"
#include "core/tables/AAA_BUMON.h"
#include "vouchers/print/VoucherPrintTexts.h"

namespace vouchers::voucherprint {

namespace {

namespace bum = core::tables::aaa::BUMON;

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

QList<DepartmentEntry> departmentEntries() {
  QList<DepartmentEntry> entries = {{-1, vouchers::voucherpages::texts::kAutomatic},
                                    {0, vouchers::voucherpages::texts::kTotal}};
  for (const QSqlRecord& row : DM().bumonRows()) {
    const int code = row.value(bum::code.name()).toInt();
    if (code >= 1) entries.push_back({code, row.value(bum::Bumonmei.name()).toString()});
  }
  return entries;
}

int fillDepartmentList(QComboBox& list) {
  list.clear();
  for (const DepartmentEntry& e : departmentEntries()) list.addItem(e.text, e.code);
  const int code = DM().CurBumonCode;
  // A current code of 0 or below selects the automatic entry (−1); a code missing from the list
  // makes findData return −1, which max turns into index 0, the automatic entry.
  const int entry = std::max(0, list.findData(code <= 0 ? -1 : code));
  list.setCurrentIndex(entry);
  return entry;
}

DepartmentChange changeDepartment(int code) {
  TDM& dm = DM();
  const FlagsBackToZero flags(dm);
  dm.JA = 0;
  DepartmentChange change;
  // The automatic entry (−1) reads the total's row (code 0), so its text is the total row's name.
  const auto row = dm.bumonRow(code < 0 ? 0 : code);
  if (!row) return change;
  change.found = true;
  change.departmentText = ZenSpaceTrim(row->value(bum::Bumonmei.name()).toString());
  if (code < 0) {
    change.offerApportion = true;
    dm.JA = 1;
    change.accepted = dm.BumonChk(false, 0);
  } else if (row->value(bum::F1.name()).toInt() != 1 || row->value(bum::F1.name()).isNull()) {
    change.offerApportion = true;
    dm.heigouShow = 1;
    change.accepted = dm.BumonChk(false, code);
    dm.heigouShow = 0;
    // The program's computation module, created at start.
    if (change.accepted) {
      // After an accepted summary check the merge runs, and the current department is left at the
      // total (0 and "0").
      dm.BumonMode = 0;
      calc5().WDenpyou1Calc();
      dm.CurBumonCode = 0;
      dm.CurBumonStr = QStringLiteral("0");
    }
  } else {
    change.accepted = dm.BumonChk(true, code);
  }
  return change;
}

}  // namespace vouchers::voucherprint
