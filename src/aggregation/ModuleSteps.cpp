#include "aggregation/ModuleSteps.h"

#include "aggregation/U_Calc1.h"
#include "aggregation/U_Calc5.h"

namespace aggregation {

void ModuleSteps::makeDenpyou() { calc1().makeDenpyou(); }
void ModuleSteps::naitoriDenpyou() { calc5().naitoriDenpyou(); }
void ModuleSteps::CreateTable(bool flg) { calc1().CreateTable(flg); }
void ModuleSteps::Calc1(const QDate& Kdate, const QDate& Sdate, const QDate& Edate, bool naitoriF) {
  calc1().Calc1(Kdate, Sdate, Edate, naitoriF);
}
void ModuleSteps::Calc2(bool naitoriF) { calc1().Calc2(naitoriF); }
void ModuleSteps::CalcC() { calc1().CalcC(); }

}  // namespace aggregation
