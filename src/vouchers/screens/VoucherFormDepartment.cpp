/*
 * Builds the department list of the voucher print form from the shared department rows, and turns
 * a chosen code into the check it needs. departmentEntries puts the automatic (−1) and total (0)
 * entries ahead of the rows coded 1 and up. fillDepartmentList loads these into a combo box with
 * each code as item data. chooseDepartment reads the row for a code to pick the check kind and the
 * print text.
 */
#include "vouchers/screens/VoucherFormDepartment.h"

#include <QComboBox>
#include <QSqlRecord>
#include <algorithm>

#include "core/services/TextUtils.h"
#include "core/storage/SharedRows.h"
#include "core/tables/AAA_BUMON.h"
#include "vouchers/print/VoucherPrintTexts.h"

namespace vouchers::voucherprint {

namespace {

namespace bum = core::tables::aaa::BUMON;

}  // namespace

QList<DepartmentEntry> departmentEntries() {
  QList<DepartmentEntry> entries = {{-1, vouchers::voucherpages::texts::kAutomatic},
                                    {0, vouchers::voucherpages::texts::kTotal}};
  for (const QSqlRecord& row : core::departmentRows()) {
    const int code = row.value(bum::code.name()).toInt();
    // Rows coded 0 or below are skipped, since the total and automatic entries already lead the
    // list.
    if (code >= 1) entries.push_back({code, row.value(bum::Bumonmei.name()).toString()});
  }
  return entries;
}

int fillDepartmentList(QComboBox& list, int currentDepartment) {
  list.clear();
  for (const DepartmentEntry& e : departmentEntries()) list.addItem(e.text, e.code);
  // A current department of 0 or less looks for −1, the automatic entry. findData gives −1 for a
  // code no entry holds, and max turns that into 0, the first entry.
  const int entry = std::max(0, list.findData(currentDepartment <= 0 ? -1 : currentDepartment));
  list.setCurrentIndex(entry);
  return entry;
}

DepartmentChoice chooseDepartment(int code) {
  DepartmentChoice choice;
  // The automatic entry (−1) reads the total row, code 0, for its text.
  const auto row = core::departmentRow(code < 0 ? 0 : code);
  if (!row) return choice;
  choice.found = true;
  choice.departmentText = ZenSpaceTrim(row->value(bum::Bumonmei.name()).toString());
  if (code < 0) {
    choice.offerApportion = true;
    choice.check = CheckKind::Apportionment;
  } else if (row->value(bum::F1.name()).toInt() != 1 || row->value(bum::F1.name()).isNull()) {
    choice.offerApportion = true;
    choice.check = CheckKind::Summary;
  } else {
    choice.check = CheckKind::Input;
  }
  return choice;
}

}  // namespace vouchers::voucherprint
