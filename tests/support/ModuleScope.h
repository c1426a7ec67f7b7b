#pragma once
// The scope of a computation as the shared data module's fields give it, for
// tests that drive the computation steps themselves: the current department,
// the run options and modes, no period (the steps take theirs as arguments).

#include <QSqlRecord>

#include "core/Scope.h"
#include "core/SharedRows.h"
#include "core/TDM.h"
#include "platform/db/Convert.h"

inline core::Scope moduleScope() { return DM().scope(); }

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
