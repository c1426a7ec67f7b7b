#pragma once
// The department list of the voucher print form: "自動按分", "合　　計" and the
// departments 1 upward; entry k stands for code k − 1 (−1: automatic
// apportionment); the list keeps each entry's code as its item data. Choosing an entry runs the
// department check the entry asks for and leaves the current department of the shared module on it.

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
// data, and shows the current department's entry (code 0 counts as
// "自動按分"; found by code, so a gap in the codes picks no other entry).
// Returns that entry's index.
int fillDepartmentList(QComboBox& list);

struct DepartmentChange {
  bool found = false;           // the department row exists
  bool accepted = false;        // the department check passed
  bool offerApportion = false;  // "自動按分表示" is shown
  // The department text of the print: the row's name (the total row's for
  // "自動按分" and "合　　計"), full-width spaces made half-width, trimmed.
  QString departmentText;
};

// Applies a choice of the list, by its entry's code: a summary department is checked without the
// merge dialog and then merged by the program's TCalc5 (WDenpyou1Calc, which
// shows it; the module must exist);
// "自動按分" is checked with TDM.JA = 1; an input department with the
// input-department requirement. TDM.JA and TDM.heigouShow are 0 afterwards,
// whatever way it ends.
DepartmentChange changeDepartment(int code);

}  // namespace vouchers::voucherprint
