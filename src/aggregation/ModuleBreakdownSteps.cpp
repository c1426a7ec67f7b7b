#include "aggregation/ModuleBreakdownSteps.h"

#include "aggregation/U_Calc1.h"
#include "aggregation/U_Calc5.h"

namespace aggregation {

void ModuleBreakdownSteps::makeDenpyou() { calc1().makeDenpyou(); }
void ModuleBreakdownSteps::utiwakeCreateTable(int RG3, bool naitoriF) {
  calc5().utiwakeCreateTable(RG3, naitoriF);
}
void ModuleBreakdownSteps::utiwakeCalc1(const QDate& Kdate, const QDate& Sdate, const QDate& Edate,
                                        bool naitoriF, RunProgress& lines) {
  calc5().utiwakeCalc1(Kdate, Sdate, Edate, naitoriF, &lines);
}
void ModuleBreakdownSteps::utiwakeCalc2() { calc5().utiwakeCalc2(); }
void ModuleBreakdownSteps::utiwakeCalc3() { calc5().utiwakeCalc3(); }
void ModuleBreakdownSteps::utiwakeZero() { calc5().utiwakeZero(); }

}  // namespace aggregation
