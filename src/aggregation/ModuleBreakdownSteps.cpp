/*
 * Forwards each breakdown step, with its arguments unchanged, to the module that holds it:
 * makeDenpyou goes to calc1_, and the utiwake steps go to calc5_. utiwakeCreateTable returns
 * calc5_'s columns as they are.
 */
#include "aggregation/ModuleBreakdownSteps.h"

#include "aggregation/AccountTotals.h"
#include "aggregation/DepartmentComputations.h"

namespace aggregation {

void ModuleBreakdownSteps::makeDenpyou(const core::Scope& scope) { calc1_.makeDenpyou(scope); }
BreakdownColumns ModuleBreakdownSteps::utiwakeCreateTable(const core::Scope& scope, int naitoriMode,
                                                          int RG3, bool naitoriF) {
  return calc5_.utiwakeCreateTable(scope, naitoriMode, RG3, naitoriF);
}
void ModuleBreakdownSteps::utiwakeCalc1(const core::Scope& scope, int naitoriMode,
                                        const QDate& Kdate, const QDate& Sdate, const QDate& Edate,
                                        bool naitoriF, RunProgress& lines) {
  // calc5_ takes the progress counter by address, so its updates land in the caller's counter.
  calc5_.utiwakeCalc1(scope, naitoriMode, Kdate, Sdate, Edate, naitoriF, &lines);
}
void ModuleBreakdownSteps::utiwakeCalc2(const core::Scope& scope) { calc5_.utiwakeCalc2(scope); }
void ModuleBreakdownSteps::utiwakeCalc3() { calc5_.utiwakeCalc3(); }
void ModuleBreakdownSteps::utiwakeZero() { calc5_.utiwakeZero(); }

}  // namespace aggregation
