#pragma once
// The statement and monthly steps of the statements module and of the
// monthly totals' module they drive (both live as long as the steps).

#include "aggregation/PeriodSteps.h"

class TCalc3;
class TCalc5;

namespace aggregation {

class ModuleStatementSteps : public StatementSteps {
 public:
  ModuleStatementSteps(TCalc3& calc3, TCalc5& calc5) : calc3_(calc3), calc5_(calc5) {}

  void CalcA() override;
  void tukibetuCreateTB2(const QDate& Sdate, const QDate& Edate, const QDate& Kdate) override;

 private:
  TCalc3& calc3_;
  TCalc5& calc5_;
};

}  // namespace aggregation
