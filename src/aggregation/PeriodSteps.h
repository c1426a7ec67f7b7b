#pragma once
// The computation steps of the statements, monthly and breakdown period dialogs
// beyond the account totals of AggregationSteps, by the names of the computation
// modules (TCalc3, TCalc5). The program passes the modules created at start;
// tests pass their own.
//
// A step that fails throws: db::DbError (or any other exception) for an error
// whose text the dialog shows, SilentAbort for a step that has already shown
// its own message. Either way the step leaves its work-folder transaction
// rolled back, and the run stops there.

#include <QDate>

#include "aggregation/BreakdownTable.h"

namespace core {
struct Scope;
}

namespace aggregation {

class RunProgress;

class StatementSteps {
 public:
  virtual ~StatementSteps() = default;
  // The net-assets statements Stock1 and Stock2.
  virtual void CalcA() = 0;
  // The monthly totals tables for the period Sdate … Edate of the fiscal year
  // starting at Kdate.
  virtual void tukibetuCreateTB2(const QDate& Sdate, const QDate& Edate, const QDate& Kdate) = 0;
};

class BreakdownSteps {
 public:
  virtual ~BreakdownSteps() = default;
  // The work journal of the scope's (summary) department.
  virtual void makeDenpyou(const core::Scope& scope) = 0;
  // The breakdown table: RG3 the amount basis (0 balance at the period end,
  // 1 movements of the period), naitoriF the internal-transaction elimination,
  // naitoriMode the data set's marking of internal transactions. Returns the
  // table's columns.
  virtual BreakdownColumns utiwakeCreateTable(const core::Scope& scope, int naitoriMode, int RG3,
                                              bool naitoriF) = 0;
  // The posting of the work journal; lines shows its progress over the lines.
  virtual void utiwakeCalc1(const core::Scope& scope, int naitoriMode, const QDate& Kdate,
                            const QDate& Sdate, const QDate& Edate, bool naitoriF,
                            RunProgress& lines) = 0;
  virtual void utiwakeCalc2(const core::Scope& scope) = 0;
  virtual void utiwakeCalc3() = 0;
  virtual void utiwakeZero() = 0;
};

}  // namespace aggregation
