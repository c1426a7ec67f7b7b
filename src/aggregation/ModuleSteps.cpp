/*
 * Forwards each aggregation step to calc1_, except naitoriDenpyou, which goes to calc5_.
 */
#include "aggregation/ModuleSteps.h"

#include "aggregation/AccountTotals.h"
#include "aggregation/DepartmentComputations.h"
#include "core/services/Scope.h"

namespace aggregation {

void ModuleSteps::makeDenpyou(const core::Scope& scope) { calc1_.makeDenpyou(scope); }
void ModuleSteps::naitoriDenpyou(const core::Scope& scope, int naitoriMode) {
  // Only the scope's selected department is passed, placed after the mode as TCalc5's signature
  // orders them.
  calc5_.naitoriDenpyou(naitoriMode, scope.department.selected);
}
void ModuleSteps::CreateTable(const core::Scope& scope, bool flg) {
  calc1_.CreateTable(scope, flg);
}
void ModuleSteps::Calc1(const core::Scope& scope, const QDate& Kdate, const QDate& Sdate,
                        const QDate& Edate, bool naitoriF) {
  calc1_.Calc1(scope, Kdate, Sdate, Edate, naitoriF);
}
void ModuleSteps::Calc2(const core::Scope& scope, bool naitoriF) { calc1_.Calc2(scope, naitoriF); }
void ModuleSteps::CalcC() { calc1_.CalcC(); }

}  // namespace aggregation
