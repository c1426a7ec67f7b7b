#pragma once
// What a computation or a print is run for: the department, the period and
// the run's options. The menu and the period dialogs build it and hand it
// down; nothing below the screens reads these from the shared data module.

#include <QDate>
#include <QString>

namespace core {

// The department a run is for.
struct DepartmentOfRun {
  int code = -1;
  QString str;   // the code as text
  QString name;  // its name as printed
  int mode = 0;  // 1 input, 0 summary, 999 automatic apportionment
  int f1 = 0;
  int level = 0;
  int selected = 0;  // the department chosen last (SelBumonCode)
  bool isSummary() const { return mode == 0; }
};

struct Scope {
  DepartmentOfRun department;
  // The period; invalid dates while none has been chosen.
  QDate from;
  QDate to;
  int seiri = 0;          // adjusting vouchers: 0 included, 1 excluded, 2 only
  int mikessai = 0;       // unsettled vouchers: 0 included, 1 excluded
  int naitori = 0;        // internal transactions: 0 included, 1 excluded
  int flg999Print = 1;    // 0: the breakdown leaves out the apportionment column
  int motocyouMode = 0;   // 1: run for the ledger's account list
  int shinnendoMode = 0;  // 1: run for the new year's opening balances
};

}  // namespace core
