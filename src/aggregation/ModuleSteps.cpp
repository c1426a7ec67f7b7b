#include "aggregation/ModuleSteps.h"

#include "aggregation/U_Calc1.h"
#include "aggregation/U_Calc5.h"
#include "core/Scope.h"

namespace aggregation {

void ModuleSteps::makeDenpyou(const core::Scope& scope) { calc1().makeDenpyou(scope); }
void ModuleSteps::naitoriDenpyou(const core::Scope& scope, int naitoriMode) {
  calc5().naitoriDenpyou(naitoriMode, scope.department.selected);
}
void ModuleSteps::CreateTable(const core::Scope& scope, bool flg) {
  calc1().CreateTable(scope, flg);
}
void ModuleSteps::Calc1(const core::Scope& scope, const QDate& Kdate, const QDate& Sdate,
                        const QDate& Edate, bool naitoriF) {
  calc1().Calc1(scope, Kdate, Sdate, Edate, naitoriF);
}
void ModuleSteps::Calc2(const core::Scope& scope, bool naitoriF) { calc1().Calc2(scope, naitoriF); }
void ModuleSteps::CalcC() { calc1().CalcC(); }

}  // namespace aggregation
