#pragma once
// The breakdown steps of the modules created at start (calc1(), calc5()).

#include "aggregation/PeriodSteps.h"

namespace aggregation {

class ModuleBreakdownSteps : public BreakdownSteps {
 public:
  void makeDenpyou(const core::Scope& scope) override;
  void utiwakeCreateTable(const core::Scope& scope, int naitoriMode, int RG3,
                          bool naitoriF) override;
  void utiwakeCalc1(const core::Scope& scope, int naitoriMode, const QDate& Kdate,
                    const QDate& Sdate, const QDate& Edate, bool naitoriF,
                    RunProgress& lines) override;
  void utiwakeCalc2(const core::Scope& scope) override;
  void utiwakeCalc3() override;
  void utiwakeZero() override;
};

}  // namespace aggregation
