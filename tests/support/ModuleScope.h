#pragma once
// The scope of a computation for tests that drive the computation steps
// themselves: built as a plain value (departmentOfRun, runScope), or as the
// shared data module's fields give it (moduleScope and the others: the current
// department, the run options and modes) where a test runs the screens.

#include <QSqlRecord>

#include "core/services/Scope.h"
#include "core/session/TDM.h"
#include "core/storage/SharedRows.h"
#include "platform/db/Convert.h"

// A department of a run: an input department (mode 1, F1 1) or a summary
// department (mode 0), the one chosen last.
inline core::DepartmentOfRun departmentOfRun(int code, int mode, const QString& name = QString()) {
  core::DepartmentOfRun d;
  d.code = code;
  d.str = QString::number(code);
  d.name = name;
  d.mode = mode;
  d.f1 = mode == 1 ? 1 : 0;
  d.selected = code;
  return d;
}

// The scope of a run for the department, the period and the options.
inline core::Scope runScope(const core::DepartmentOfRun& department, const QDate& from,
                            const QDate& to, int seiri = 0, int mikessai = 0, int naitori = 0) {
  core::Scope s;
  s.department = department;
  s.from = from;
  s.to = to;
  s.seiri = seiri;
  s.mikessai = mikessai;
  s.naitori = naitori;
  return s;
}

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
