/*
 * Makes the list's current department (BumonTBCode) the session's current department in DM(), once
 * its row passes the check.
 */
#include "app/CoreSteps.h"

#include "core/TDM.h"
#include "core/Ui.h"

// INTERIM: TDM.BumonChk replaces the body below when it lands.

bool runDepartmentCheck(bool inputOnly) {
  TDM& dm = DM();
  dm.countBumon();
  const std::optional<QSqlRecord> row = dm.bumonRow(dm.BumonTBCode);
  // A code with no department row fails quietly, with no message.
  if (!row) return false;
  const int f1 = row->value(QStringLiteral("F1")).toInt();
  if (inputOnly && f1 != 1) {
    ui().information(QStringLiteral("ここは入力部門ではないので、選択できません。"));
    return false;
  }
  dm.BumonF1 = f1;
  // BumonMode is 1 only for an input department (F1 of 1), else 0.
  dm.BumonMode = f1 == 1 ? 1 : 0;
  dm.CurBumonCode = dm.BumonTBCode;
  dm.CurBumonStr = QString::number(dm.BumonTBCode);
  dm.CurBumonName = row->value(QStringLiteral("Bumonmei")).toString().trimmed();
  dm.SelBumonCode = dm.CurBumonCode;
  return true;
}
