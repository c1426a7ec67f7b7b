#pragma once
// The computation steps of the modules created at start (calc1(), calc5()).

#include "aggregation/AggregationSteps.h"

namespace aggregation {

class ModuleSteps : public AggregationSteps {
 public:
  void makeDenpyou() override;
  void naitoriDenpyou() override;
  void CreateTable(bool flg) override;
  void Calc1(const QDate& Kdate, const QDate& Sdate, const QDate& Edate, bool naitoriF) override;
  void Calc2(bool naitoriF) override;
  void CalcC() override;
};

}  // namespace aggregation
