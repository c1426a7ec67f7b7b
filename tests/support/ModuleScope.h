#pragma once
// The scope of a computation as the shared data module's fields give it, for
// tests that drive the computation steps themselves: the current department,
// the run options and modes. The period is left empty (the steps take theirs
// as arguments), so no print head is needed.

#include <QSqlRecord>

#include "core/Scope.h"
#include "core/SharedRows.h"
#include "core/TDM.h"
#include "platform/db/Convert.h"

inline core::Scope moduleScope() {
  const TDM& dm = DM();
  core::Scope s;
  s.department.code = dm.CurBumonCode;
  s.department.str = dm.CurBumonStr;
  s.department.name = dm.CurBumonName;
  s.department.mode = dm.BumonMode;
  s.department.f1 = dm.BumonF1;
  s.department.level = dm.BumonLevel;
  s.department.selected = dm.SelBumonCode;
  s.seiri = dm.SeiriMode;
  s.mikessai = dm.MikessaiMode;
  s.flg999Print = dm.Flg999Print;
  s.motocyouMode = dm.MotocyouMode;
  s.shinnendoMode = dm.ShinnendoMode;
  return s;
}

// moduleScope() with the period of a run and its options.
inline core::Scope moduleScope(const QDate& from, const QDate& to, int seiri = 0, int mikessai = 0,
                               int naitori = 0) {
  core::Scope s = moduleScope();
  s.from = from;
  s.to = to;
  s.seiri = seiri;
  s.mikessai = mikessai;
  s.naitori = naitori;
  return s;
}

// As a period dialog does before its run: the adjusting and unsettled choices
// left in the module, and the scope of the run with the period and the
// options.
inline core::Scope periodRunScope(const QDate& from, const QDate& to, int seiri = 0,
                                  int mikessai = 0, int naitori = 0) {
  DM().SeiriMode = seiri;
  DM().MikessaiMode = mikessai;
  return moduleScope(from, to, seiri, mikessai, naitori);
}

// moduleScope() with the period a fixture wrote into the print head (自期日,
// 至期日) in place of a period dialog's run.
inline core::Scope printedScope() {
  core::Scope s = moduleScope();
  const QSqlRecord head = core::printHead();
  s.from = db::dateFromSql(head.value(QStringLiteral("自期日")));
  s.to = db::dateFromSql(head.value(QStringLiteral("至期日")));
  return s;
}
