#pragma once
// The computation modules of the program behind the period dialogs, owned by
// a test.

#include "aggregation/AggregationSteps.h"
#include "aggregation/U_Calc1.h"
#include "aggregation/U_Calc5.h"

class CalcSteps : public aggregation::AggregationSteps {
 public:
  void makeDenpyou() override { c1_.makeDenpyou(); }
  void naitoriDenpyou() override { c5_.naitoriDenpyou(); }
  void CreateTable(bool flg) override { c1_.CreateTable(flg); }
  void Calc1(const QDate& K, const QDate& S, const QDate& E, bool naitoriF) override {
    c1_.Calc1(K, S, E, naitoriF);
  }
  void Calc2(bool naitoriF) override { c1_.Calc2(naitoriF); }
  void CalcC() override { c1_.CalcC(); }

 private:
  TCalc1 c1_;
  TCalc5 c5_;
};
