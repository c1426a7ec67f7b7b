#pragma once
// What the department check (TDM.BumonChk) changes of the shared state: the
// current department, its mode and flags, the data-set settings it reloads and
// the print head's department name. The master screens that run the check on
// a department change take it before and put it back when the check refuses
// (a department password, a cancelled merge dialog), so the refused
// department never stays current.

#include <QDate>
#include <QString>
#include <QVariant>

namespace masters {

struct SavedDepartment {
  int code = 0;
  QString str;
  QString name;
  int mode = 0;
  int f1 = 0;
  int level = 0;
  int sel = 0;
  int renban = 0;
  int seireki = 0;
  QDate kisyu;
  QVariant facility;  // the print head's 施設名

  static SavedDepartment capture();
  // Puts everything back; a print head that cannot be written is left to the
  // next check.
  void restore() const;
};

}  // namespace masters
