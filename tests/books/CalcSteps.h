/*
 * Implements the aggregation steps by forwarding each to one of two owned modules: the first
 * builds the slips, creates the tables and runs the calculations; the second handles only the
 * naitori step, so a caller drives both through one interface.
 */
#pragma once
// The computation modules of the program behind the period dialogs, owned by
// a test.

#include "aggregation/AccountTotals.h"
#include "aggregation/AggregationSteps.h"
#include "aggregation/DepartmentComputations.h"
#include "core/services/Scope.h"

class CalcSteps : public aggregation::AggregationSteps {
 public:
  void makeDenpyou(const core::Scope& scope) override { c1_.makeDenpyou(scope); }
  void naitoriDenpyou(const core::Scope& scope, int naitoriMode) override {
    // Only the scope's selected department reaches this module, and the mode comes first in its
    // call.
    c5_.naitoriDenpyou(naitoriMode, scope.department.selected);
  }
  void CreateTable(const core::Scope& scope, bool flg) override { c1_.CreateTable(scope, flg); }
  void Calc1(const core::Scope& scope, const QDate& K, const QDate& S, const QDate& E,
             bool naitoriF) override {
    c1_.Calc1(scope, K, S, E, naitoriF);
  }
  void Calc2(const core::Scope& scope, bool naitoriF) override { c1_.Calc2(scope, naitoriF); }
  void CalcC() override { c1_.CalcC(); }

 private:
  TCalc1 c1_;
  TCalc5 c5_;
};
