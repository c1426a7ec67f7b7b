#include "aggregation/PeriodRuns.h"

#include <QSqlRecord>
#include <optional>

#include "aggregation/AggregationRun.h"
#include "aggregation/AggregationSteps.h"
#include "aggregation/PeriodSteps.h"
#include "core/journal/WorkJournal.h"
#include "core/services/Scope.h"
#include "core/storage/SharedRows.h"
#include "platform/db/Convert.h"
#include "platform/db/Db.h"

namespace aggregation {

void PeriodRuns::statements(const core::Scope& scope, int naitoriMode, const QDate& Kdate,
                            AggregationSteps& steps, StatementSteps& statementSteps,
                            RunProgress& progress) {
  const int naitori = scope.naitori;
  const bool N = naitori == 1;
  const QDate& Sdate = scope.from;
  const QDate& Edate = scope.to;

  // This object exists only for its lifetime: it holds the progress until the function returns.
  RunScope department(progress);
  // As in the trial balance's run: only the posting reads the work journal,
  // which is built ahead meanwhile.
  core::WorkJournal::Deferral deferral(true);
  QDate S, E;
  // It is optional because each branch opens it at a different step. A summary department runs
  // makeDenpyou and naitoriDenpyou before it opens.
  std::optional<AccountsTransaction> accounts;
  if (scope.department.mode > 0) {
    progress.start(4);
    steps.makeDenpyou(scope);
    accounts.emplace(Sdate, Edate, &S, &E);
    progress.step(1);
    steps.CreateTable(scope, false);
    progress.step(2);
    steps.Calc1(scope, Kdate, S, E, N);
    progress.step(3);
    steps.Calc2(scope, N);
    progress.step(4);
  } else {
    progress.start(5);
    steps.makeDenpyou(scope);
    progress.step(1);
    if (N) steps.naitoriDenpyou(scope, naitoriMode);
    accounts.emplace(Sdate, Edate, &S, &E);
    progress.step(2);
    // Only a stored naitori of 1 sets N. Example: naitori 2 passes true here but skips
    // naitoriDenpyou and gives Calc2 false.
    steps.CreateTable(scope, naitori != 0);
    progress.step(3);
    steps.Calc1(scope, Kdate, S, E, false);  // the elimination lines already net the internal lines
    progress.step(4);
    steps.Calc2(scope, N);
    progress.step(5);
  }
  // CalcC is the last step inside the accounts transaction; CalcA runs only once the commit has
  // succeeded.
  steps.CalcC();
  accounts->commit();
  progress.step(0);
  statementSteps.CalcA();
}

void PeriodRuns::monthly(const core::Scope& scope, const QDate& Kdate, AggregationSteps& steps,
                         StatementSteps& statementSteps, RunProgress& progress) {
  const QDate& Sdate = scope.from;
  const QDate& Edate = scope.to;

  RunScope department(progress);
  // Example: an input department reports 1, 2, 3, 4 against a maximum of 4. A summary department
  // reports 1 and 2 after makeDenpyou, then 3, 4, 5 against 5.
  int position = 1;
  if (scope.department.mode > 0) {
    progress.start(4);
    steps.makeDenpyou(scope);
    progress.step(position);
  } else {
    progress.start(5);
    steps.makeDenpyou(scope);
    progress.step(position);
    progress.step(++position);
  }
  QDate S, E;
  // It is opened after makeDenpyou in both cases, so makeDenpyou runs outside it.
  AccountsTransaction accounts(Sdate, Edate, &S, &E);
  steps.CreateTable(scope, false);
  progress.step(++position);
  steps.Calc1(scope, Kdate, S, E, false);
  progress.step(++position);
  steps.Calc2(scope, false);
  progress.step(++position);
  steps.CalcC();
  accounts.commit();
  progress.step(0);
  statementSteps.tukibetuCreateTB2(S, E, Kdate);
}

BreakdownColumns PeriodRuns::breakdown(const core::Scope& scope, int naitoriMode, int RG3,
                                       BreakdownSteps& steps, RunProgress& progress,
                                       RunProgress& lines) {
  RunScope department(progress);
  progress.start(6);
  progress.step(1);
  // The print head shows the period; the figures are computed for the scope's.
  AggregationRun::writePeriod(scope.from, scope.to, nullptr, nullptr);
  const QDate& S = scope.from;
  const QDate& E = scope.to;
  // K is taken from the print head, not from any argument, after the period has been written.
  const QDate K = db::dateFromSql(core::printHead().value(QStringLiteral("会計期首")));

  steps.makeDenpyou(scope);
  // The breakdown's steps share one transaction: a step that fails (an
  // overflow of a sum among them) leaves the breakdown as it was.
  db::Transaction breakdownTable(db::WWW);
  progress.step(2);
  BreakdownColumns columns = steps.utiwakeCreateTable(scope, naitoriMode, RG3, true);
  progress.step(3);
  steps.utiwakeCalc1(scope, naitoriMode, K, S, E, true, lines);
  progress.step(4);
  steps.utiwakeCalc2(scope);
  progress.step(5);
  steps.utiwakeCalc3();
  progress.step(6);
  steps.utiwakeZero();
  // Reached only when utiwakeZero returns; the columns are returned only after the commit.
  breakdownTable.commit();
  return columns;
}

}  // namespace aggregation
