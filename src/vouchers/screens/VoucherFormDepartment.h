#pragma once
// The department list of the voucher print form: "自動按分", "合　　計" and the
// departments 1 upward; entry k stands for code k − 1 (−1: automatic
// apportionment); the list keeps each entry's code as its item data. Choosing
// an entry asks for the department check of its kind, which the form runs
// (vouchers/screens/VoucherFormDepartmentCheck.h).

#include <QList>
#include <QString>

class QComboBox;

namespace vouchers::voucherprint {

struct DepartmentEntry {
  int code = 0;  // −1 automatic apportionment, 0 the total, else the department
  QString text;
};

// The list's entries.
QList<DepartmentEntry> departmentEntries();
// Fills a print form's list with the entries, each with its code as item
// data, and shows the entry of the current department (code 0 counts as
// "自動按分"; found by code, so a gap in the codes picks no other entry).
// Returns that entry's index.
int fillDepartmentList(QComboBox& list, int currentDepartment);

// The department check a choice asks for.
enum class CheckKind {
  Apportionment,  // "自動按分": department 0 checked as automatic apportionment
  Summary,        // a summary department, checked without the merge dialog, then merged
  Input           // an input department, with the input-department requirement
};

struct DepartmentChoice {
  bool found = false;           // the department row exists
  bool offerApportion = false;  // "自動按分表示" is shown
  // The department text of the print: the row's name (the total row's for
  // "自動按分" and "合　　計"), full-width spaces made half-width, trimmed.
  QString departmentText;
  CheckKind check = CheckKind::Input;
};

// What choosing the entry of this code asks for, from its department row.
DepartmentChoice chooseDepartment(int code);

}  // namespace vouchers::voucherprint
