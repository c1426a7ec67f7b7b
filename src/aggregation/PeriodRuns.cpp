#include "aggregation/PeriodRuns.h"

#include <QSqlRecord>
#include <optional>

#include "aggregation/AggregationRun.h"
#include "aggregation/AggregationSteps.h"
#include "aggregation/PeriodSteps.h"
#include "core/TDM.h"
#include "core/WorkJournal.h"
#include "platform/db/Convert.h"
#include "platform/db/Db.h"

namespace aggregation {

namespace {

void setModes(const PeriodOptions& options) {
  DM().SeiriMode = options.seiri;
  DM().MikessaiMode = options.mikessai;
}

}  // namespace

void PeriodRuns::statements(const QDate& Kdate, const QDate& Sdate, const QDate& Edate,
                            const PeriodOptions& options, int naitori, AggregationSteps& steps,
                            StatementSteps& statementSteps, RunProgress& progress) {
  const bool N = naitori == 1;
  setModes(options);

  RunScope scope(progress);
  // As in the trial balance's run: only the posting reads the work journal,
  // which is built ahead meanwhile.
  core::WorkJournal::Deferral deferral(true);
  QDate S, E;
  std::optional<AccountsTransaction> accounts;
  if (DM().BumonMode > 0) {
    progress.start(4);
    steps.makeDenpyou();
    accounts.emplace(Sdate, Edate, &S, &E);
    progress.step(1);
    steps.CreateTable(false);
    progress.step(2);
    steps.Calc1(Kdate, S, E, N);
    progress.step(3);
    steps.Calc2(N);
    progress.step(4);
  } else {
    progress.start(5);
    steps.makeDenpyou();
    progress.step(1);
    if (N) steps.naitoriDenpyou();
    accounts.emplace(Sdate, Edate, &S, &E);
    progress.step(2);
    steps.CreateTable(naitori != 0);
    progress.step(3);
    steps.Calc1(Kdate, S, E, false);  // the elimination lines already net the internal lines
    progress.step(4);
    steps.Calc2(N);
    progress.step(5);
  }
  steps.CalcC();
  accounts->commit();
  progress.step(0);
  statementSteps.CalcA();
}

void PeriodRuns::monthly(const QDate& Kdate, const QDate& Sdate, const QDate& Edate,
                         const PeriodOptions& options, AggregationSteps& steps,
                         StatementSteps& statementSteps, RunProgress& progress) {
  setModes(options);

  RunScope scope(progress);
  int position = 1;
  if (DM().BumonMode > 0) {
    progress.start(4);
    steps.makeDenpyou();
    progress.step(position);
  } else {
    progress.start(5);
    steps.makeDenpyou();
    progress.step(position);
    progress.step(++position);
  }
  QDate S, E;
  AccountsTransaction accounts(Sdate, Edate, &S, &E);
  steps.CreateTable(false);
  progress.step(++position);
  steps.Calc1(Kdate, S, E, false);
  progress.step(++position);
  steps.Calc2(false);
  progress.step(++position);
  steps.CalcC();
  accounts.commit();
  progress.step(0);
  statementSteps.tukibetuCreateTB2(S, E, Kdate);
}

void PeriodRuns::breakdown(const QDate& Sdate, const QDate& Edate, const PeriodOptions& options,
                           int RG3, BreakdownSteps& steps, RunProgress& progress,
                           RunProgress& lines) {
  RunScope scope(progress);
  progress.start(6);
  progress.step(1);
  QDate S, E;
  AggregationRun::writePeriod(Sdate, Edate, &S, &E);
  const QDate K = db::dateFromSql(DM().DS_head().value(QStringLiteral("会計期首")));
  setModes(options);

  steps.makeDenpyou();
  // The breakdown's steps share one transaction: a step that fails (an
  // overflow of a sum among them) leaves the breakdown as it was.
  db::Transaction breakdownTable(db::WWW);
  progress.step(2);
  steps.utiwakeCreateTable(RG3, true);
  progress.step(3);
  steps.utiwakeCalc1(K, S, E, true, lines);
  progress.step(4);
  steps.utiwakeCalc2();
  progress.step(5);
  steps.utiwakeCalc3();
  progress.step(6);
  steps.utiwakeZero();
  breakdownTable.commit();
}

}  // namespace aggregation
