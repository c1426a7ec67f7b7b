#pragma once
// The computation steps of the journal and ledger module and of the
// consolidation module they drive (both live as long as the steps).

#include "aggregation/AggregationSteps.h"

class TCalc1;
class TCalc5;

namespace aggregation {

class ModuleSteps : public AggregationSteps {
 public:
  ModuleSteps(TCalc1& calc1, TCalc5& calc5) : calc1_(calc1), calc5_(calc5) {}

  void makeDenpyou(const core::Scope& scope) override;
  void naitoriDenpyou(const core::Scope& scope, int naitoriMode) override;
  void CreateTable(const core::Scope& scope, bool flg) override;
  void Calc1(const core::Scope& scope, const QDate& Kdate, const QDate& Sdate, const QDate& Edate,
             bool naitoriF) override;
  void Calc2(const core::Scope& scope, bool naitoriF) override;
  void CalcC() override;

 private:
  TCalc1& calc1_;
  TCalc5& calc5_;
};

}  // namespace aggregation
