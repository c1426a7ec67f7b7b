#pragma once
// The computation steps a period dialog drives, by the names of the computation
// modules (TCalc1, TCalc5). The program passes the modules created at start;
// tests pass their own.

#include <QDate>

namespace aggregation {

class AggregationSteps {
 public:
  virtual ~AggregationSteps() = default;
  virtual void makeDenpyou() = 0;
  virtual void naitoriDenpyou() = 0;
  virtual void CreateTable(bool flg) = 0;
  virtual void Calc1(const QDate& Kdate, const QDate& Sdate, const QDate& Edate, bool naitoriF) = 0;
  virtual void Calc2(bool naitoriF) = 0;
  virtual void CalcC() = 0;
};

}  // namespace aggregation
