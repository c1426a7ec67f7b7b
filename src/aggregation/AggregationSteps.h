#pragma once
// The computation steps a period dialog drives, by the names of the computation
// modules (TCalc1, TCalc5), for the scope of the run. The program passes the
// modules created at start; tests pass their own.

#include <QDate>

namespace core {
struct Scope;
}

namespace aggregation {

class AggregationSteps {
 public:
  virtual ~AggregationSteps() = default;
  virtual void makeDenpyou(const core::Scope& scope) = 0;
  // naitoriMode: the data set's marking of internal transactions.
  virtual void naitoriDenpyou(const core::Scope& scope, int naitoriMode) = 0;
  virtual void CreateTable(const core::Scope& scope, bool flg) = 0;
  virtual void Calc1(const core::Scope& scope, const QDate& Kdate, const QDate& Sdate,
                     const QDate& Edate, bool naitoriF) = 0;
  virtual void Calc2(const core::Scope& scope, bool naitoriF) = 0;
  virtual void CalcC() = 0;
};

}  // namespace aggregation
