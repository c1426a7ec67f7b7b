#pragma once
// The computation steps of the modules created at start (calc1(), calc5()).

#include "aggregation/AggregationSteps.h"

namespace aggregation {

class ModuleSteps : public AggregationSteps {
 public:
  void makeDenpyou(const core::Scope& scope) override;
  void naitoriDenpyou(const core::Scope& scope, int naitoriMode) override;
  void CreateTable(const core::Scope& scope, bool flg) override;
  void Calc1(const core::Scope& scope, const QDate& Kdate, const QDate& Sdate, const QDate& Edate,
             bool naitoriF) override;
  void Calc2(const core::Scope& scope, bool naitoriF) override;
  void CalcC() override;
};

}  // namespace aggregation
