/*
 * Implements the roll-over's module interface by writing straight into the fields of the TDM it
 * was given: the data folder and lock flag, the year-end, department, numbering and count
 * settings, the current department and the fiscal start. rolloverOf pairs one such module with
 * that TDM's open data set.
 */
#include "masters/screens/RolloverModule.h"

#include <memory>

#include "aggregation/AccountTotals.h"
#include "aggregation/screens/Modules.h"
#include "core/session/TDM.h"

namespace masters {

void RolloverModule::bindDataFolder(const QString& folder) {
  dm_.DataPathName = folder;
  dm_.DataPath();
}

// This call sets the lock flag to 1 or -1, never to 0.
void RolloverModule::setLocked(bool locked) { dm_.DataLock = locked ? 1 : -1; }

void RolloverModule::beginYearEnd(int renbanMode, int bumonCount) {
  dm_.RenbanMode = renbanMode;
  dm_.BumonCount = bumonCount;
  dm_.ShinnendoMode = 1;
  dm_.BumonMode = 1;
}

void RolloverModule::enterDepartment(int d) {
  dm_.CurBumonCode = d;
  // The current department is kept both as a number and as its decimal text; the selected code
  // follows it, and the two modes are reset for each department.
  dm_.CurBumonStr = QString::number(d);
  dm_.SelBumonCode = d;
  dm_.SeiriMode = 0;
  dm_.MikessaiMode = 0;
}

void RolloverModule::endYearEnd() { dm_.ShinnendoMode = 0; }

void RolloverModule::setFiscalStart(const QDate& start) { dm_.KaikeiKisyu = start; }

TCalc1& RolloverModule::ledgers() { return calc1(); }

NewYearRollover rolloverOf(TDM& dm) {
  return NewYearRollover(*dm.dataSet(), std::make_unique<RolloverModule>(dm));
}

}  // namespace masters
