#include "aggregation/ModuleBreakdownSteps.h"

#include "aggregation/U_Calc1.h"
#include "aggregation/U_Calc5.h"

namespace aggregation {

void ModuleBreakdownSteps::makeDenpyou(const core::Scope& scope) { calc1().makeDenpyou(scope); }
void ModuleBreakdownSteps::utiwakeCreateTable(const core::Scope& scope, int naitoriMode, int RG3,
                                              bool naitoriF) {
  calc5().utiwakeCreateTable(scope, naitoriMode, RG3, naitoriF);
}
void ModuleBreakdownSteps::utiwakeCalc1(const core::Scope& scope, int naitoriMode,
                                        const QDate& Kdate, const QDate& Sdate, const QDate& Edate,
                                        bool naitoriF, RunProgress& lines) {
  calc5().utiwakeCalc1(scope, naitoriMode, Kdate, Sdate, Edate, naitoriF, &lines);
}
void ModuleBreakdownSteps::utiwakeCalc2(const core::Scope& scope) { calc5().utiwakeCalc2(scope); }
void ModuleBreakdownSteps::utiwakeCalc3() { calc5().utiwakeCalc3(); }
void ModuleBreakdownSteps::utiwakeZero() { calc5().utiwakeZero(); }

}  // namespace aggregation
