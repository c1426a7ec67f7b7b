#pragma once
// The breakdown steps of the modules created at start (calc1(), calc5()).

#include "aggregation/PeriodSteps.h"

namespace aggregation {

class ModuleBreakdownSteps : public BreakdownSteps {
 public:
  void makeDenpyou() override;
  void utiwakeCreateTable(int RG3, bool naitoriF) override;
  void utiwakeCalc1(const QDate& Kdate, const QDate& Sdate, const QDate& Edate, bool naitoriF,
                    RunProgress& lines) override;
  void utiwakeCalc2() override;
  void utiwakeCalc3() override;
  void utiwakeZero() override;
};

}  // namespace aggregation
