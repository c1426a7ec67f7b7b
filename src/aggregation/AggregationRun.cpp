/*
 * Runs the ledger and trial-balance computation of one department without a window: the period
 * goes into the print head, then the steps run through AggregationSteps in a fixed order.
 * RunProgress shows progress on a dialog's bar or in the progress window, and RunScope ends it on
 * any exit. AccountsTransaction holds the period write and the account steps in one transaction on
 * 'WWW', rolled back unless committed.
 */
#include "aggregation/AggregationRun.h"

#include <QSqlRecord>
#include <optional>

#include "aggregation/AggregationSteps.h"
#include "core/journal/WorkJournal.h"
#include "core/services/Scope.h"
#include "core/services/Ui.h"
#include "core/storage/SharedRows.h"
#include "core/tables/WWW_head.h"
#include "platform/db/Convert.h"
#include "platform/db/Db.h"

namespace aggregation {

namespace {

// A stored value may arrive as a QDate or as text; only its first ten characters are parsed as an
// ISO date, so a time part after them is ignored.
QDate dateValue(const QVariant& v) {
  if (v.userType() == QMetaType::QDate) return v.toDate();
  return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

}  // namespace

RunScope::RunScope(RunProgress& progress) : progress_(progress) {}

RunScope::~RunScope() { progress_.end(); }

AccountsTransaction::AccountsTransaction(const QDate& Sdate, const QDate& Edate, QDate* storedS,
                                         QDate* storedE)
    : transaction_(db::WWW) {
  // The period is written inside the transaction, so a failing step also undoes the print-head
  // change.
  AggregationRun::writePeriod(Sdate, Edate, storedS, storedE);
}

void AccountsTransaction::commit() { transaction_.commit(); }

void RunProgress::start(int maximum) {
  if (bar_)
    core::ui().barStart(bar_, maximum);
  else
    core::ui().progressStart(QStringLiteral("集計期間"), maximum);
}

void RunProgress::step(int position) {
  if (bar_)
    core::ui().barStep(bar_, position);
  else
    core::ui().progressStep(position);
}

void RunProgress::end() {
  if (bar_)
    core::ui().barEnd(bar_);
  else
    core::ui().progressEnd();
}

void AggregationRun::writePeriod(const QDate& Sdate, const QDate& Edate, QDate* storedS,
                                 QDate* storedE) {
  namespace whead = core::tables::www::head;
  core::writePrintHead({{whead::自期日.name(), Sdate}, {whead::至期日.name(), Edate}});
  const QSqlRecord head = core::printHead();
  // The period read back, not the scope's dates, is what Calc1 gets as S and E, so posting follows
  // the stored form.
  if (storedS) *storedS = dateValue(head.value(whead::自期日.name()));
  if (storedE) *storedE = dateValue(head.value(whead::至期日.name()));
}

bool AggregationRun::ledgerTrial(const core::Scope& scope, int naitoriMode, const QDate& Kdate,
                                 AggregationSteps& steps, RunProgress& progress) {
  const bool naitoriF = scope.naitori == 1;
  const QDate& Sdate = scope.from;
  const QDate& Edate = scope.to;

  // Declared before the deferral, so the progress still ends after the deferral is released, even
  // when a step throws.
  RunScope department(progress);
  // Nothing of this run reads the work journal but the posting, which reads
  // the data set itself while the journal is pending; the elimination of a
  // summary keeps its lines beside the pending journal. The journal of an
  // input department is built ahead meanwhile, for the reader that follows.
  core::WorkJournal::Deferral deferral(true);
  QDate S, E;
  if (scope.department.mode > 0) {
    progress.start(5);
    progress.step(1);
    steps.makeDenpyou(scope);
    // Opened only after makeDenpyou, so the work journal is not undone when a later step fails.
    AccountsTransaction accounts(Sdate, Edate, &S, &E);
    progress.step(2);
    steps.CreateTable(scope, false);
    progress.step(3);
    steps.Calc1(scope, Kdate, S, E, naitoriF);
    progress.step(4);
    steps.Calc2(scope, naitoriF);
    progress.step(5);
    steps.CalcC();
    accounts.commit();
  } else {
    progress.start(6);
    progress.step(1);
    steps.makeDenpyou(scope);
    progress.step(2);
    if (scope.naitori == 1) steps.naitoriDenpyou(scope, naitoriMode);
    // For a summary, the elimination lines are also built before this transaction opens and stay
    // if it rolls back.
    AccountsTransaction accounts(Sdate, Edate, &S, &E);
    progress.step(3);
    steps.CreateTable(scope, scope.naitori != 0);
    progress.step(4);
    steps.Calc1(scope, Kdate, S, E, false);  // the elimination lines already net the internal lines
    progress.step(5);
    steps.Calc2(scope, naitoriF);
    progress.step(6);
    steps.CalcC();
    accounts.commit();
  }
  return naitoriF;
}

}  // namespace aggregation
