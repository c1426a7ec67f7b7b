#pragma once
// The statement and monthly steps of the modules created at start (calc3(),
// calc5()).

#include "aggregation/PeriodSteps.h"

namespace aggregation {

class ModuleStatementSteps : public StatementSteps {
 public:
  void CalcA() override;
  void tukibetuCreateTB2(const QDate& Sdate, const QDate& Edate, const QDate& Kdate) override;
};

}  // namespace aggregation
