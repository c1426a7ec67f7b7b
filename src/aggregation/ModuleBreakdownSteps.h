#pragma once
// The breakdown steps of the computation modules it is given: the work journal
// of TCalc1, the breakdown table of TCalc5.

#include "aggregation/PeriodSteps.h"

class TCalc1;
class TCalc5;

namespace aggregation {

class ModuleBreakdownSteps : public BreakdownSteps {
 public:
  // Both modules must outlive the steps.
  ModuleBreakdownSteps(TCalc1& calc1, TCalc5& calc5) : calc1_(calc1), calc5_(calc5) {}

  void makeDenpyou(const core::Scope& scope) override;
  BreakdownColumns utiwakeCreateTable(const core::Scope& scope, int naitoriMode, int RG3,
                                      bool naitoriF) override;
  void utiwakeCalc1(const core::Scope& scope, int naitoriMode, const QDate& Kdate,
                    const QDate& Sdate, const QDate& Edate, bool naitoriF,
                    RunProgress& lines) override;
  void utiwakeCalc2(const core::Scope& scope) override;
  void utiwakeCalc3() override;
  void utiwakeZero() override;

 private:
  TCalc1& calc1_;
  TCalc5& calc5_;
};

}  // namespace aggregation
