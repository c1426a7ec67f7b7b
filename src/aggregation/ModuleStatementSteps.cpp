/*
 * Forwards CalcA to the net-assets module and tukibetuCreateTB2 to calc5_, with the arguments
 * unchanged and in the same order.
 */
#include "aggregation/ModuleStatementSteps.h"

#include "aggregation/DepartmentComputations.h"
#include "aggregation/NetAssets.h"

namespace aggregation {

void ModuleStatementSteps::CalcA() { calc3_.CalcA(); }

void ModuleStatementSteps::tukibetuCreateTB2(const QDate& Sdate, const QDate& Edate,
                                             const QDate& Kdate) {
  calc5_.tukibetuCreateTB2(Sdate, Edate, Kdate);
}

}  // namespace aggregation
