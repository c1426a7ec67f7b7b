#include "aggregation/ModuleStatementSteps.h"

#include "aggregation/U_Calc3.h"
#include "aggregation/U_Calc5.h"

namespace aggregation {

void ModuleStatementSteps::CalcA() { calc3_.CalcA(); }

void ModuleStatementSteps::tukibetuCreateTB2(const QDate& Sdate, const QDate& Edate,
                                             const QDate& Kdate) {
  calc5_.tukibetuCreateTB2(Sdate, Edate, Kdate);
}

}  // namespace aggregation
