#pragma once
// The runs of the statements, monthly and breakdown period dialogs without a
// window, for the scope's department, period (from, to: S and E below) and
// options (seiri, mikessai, naitori). Each writes 自期日/至期日 of the print
// head, runs its steps with the scope and ends the progress on every exit; a
// step's error propagates to the caller (the later steps do not run).

#include <QDate>

#include "aggregation/BreakdownTable.h"

namespace core {
struct Scope;
}

namespace aggregation {

class AggregationSteps;
class BreakdownSteps;
class RunProgress;
class StatementSteps;

class PeriodRuns {
 public:
  // The statements: for an input department (mode > 0) makeDenpyou,
  // CreateTable(false), Calc1(K, S, E, N), Calc2(N) on progress 1 … 4; for a
  // summary department makeDenpyou, naitoriDenpyou (only when naitori is 1;
  // naitoriMode is the data set's marking), CreateTable(naitori != 0),
  // Calc1(K, S, E, false), Calc2(N) on 1 … 5; then CalcC and CalcA. N is
  // naitori == 1, the stored internal-transaction choice.
  static void statements(const core::Scope& scope, int naitoriMode, const QDate& Kdate,
                         AggregationSteps& steps, StatementSteps& statementSteps,
                         RunProgress& progress);

  // The monthly totals: makeDenpyou, CreateTable(false), Calc1(K, S, E, false),
  // Calc2(false), CalcC (progress maximum 4, or 5 for a summary department whose
  // work journal takes two positions), then tukibetuCreateTB2(S, E, K).
  static void monthly(const core::Scope& scope, const QDate& Kdate, AggregationSteps& steps,
                      StatementSteps& statementSteps, RunProgress& progress);

  // The department breakdown, on progress 1 … 6: makeDenpyou,
  // utiwakeCreateTable(RG3, true), utiwakeCalc1(K, S, E, true), utiwakeCalc2,
  // utiwakeCalc3, utiwakeZero; K is the fiscal-year start of the print head,
  // naitoriMode the data set's marking of internal transactions. lines is the
  // progress of the posting over the journal lines. The period written is
  // the scope's, and the figures are computed for it. Returns the columns of
  // the table built, for the screen and the print that show it.
  static BreakdownColumns breakdown(const core::Scope& scope, int naitoriMode, int RG3,
                                    BreakdownSteps& steps, RunProgress& progress,
                                    RunProgress& lines);
};

}  // namespace aggregation
