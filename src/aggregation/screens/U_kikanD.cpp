#include "aggregation/screens/U_kikanD.h"

#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

#include "aggregation/MonthlyTables.h"
#include "aggregation/PeriodRuns.h"
#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"

using namespace aggregation;

namespace {

// No Regist row: the monthly dialog stores nothing.
constexpr int kNoRegist = 0;

}  // namespace

TkikanD::TkikanD(AggregationSteps& steps, StatementSteps& statementSteps, QWidget* parent)
    : PeriodDialogBase(kNoRegist, parent),
      steps_(steps),
      statementSteps_(statementSteps),
      choices_(this, optionsLayout()) {
  setObjectName(QStringLiteral("kikanD"));

  // The cancel button first in the tab order, then the run button and the dates.
  auto* run = findChild<QPushButton*>(QStringLiteral("Button1"));
  auto* cancel = findChild<QPushButton*>(QStringLiteral("Button2"));
  setTabOrder(cancel, run);
  setTabOrder(run, startYear());
  setTabOrder(startYear(), startMonth());
  setTabOrder(startMonth(), startDay());
  setTabOrder(startDay(), endYear());
  setTabOrder(endYear(), endMonth());
  setTabOrder(endMonth(), endDay());

  connect(startDay(), &QSpinBox::valueChanged, this, [this] { dayChanged(); });
  connect(endDay(), &QSpinBox::valueChanged, this, [this] { dayChanged(); });
}

void TkikanD::loadOptions(const std::optional<QSqlRecord>&) {}

QVariantMap TkikanD::optionValues() const { return {}; }

void TkikanD::done(int r) {
  if (isRunning()) return;
  // Nothing is stored at close.
  QDialog::done(r);
}

void TkikanD::showEvent(QShowEvent* event) {
  loading_ = true;
  progressBar()->setValue(0);
  PeriodDialogBase::showEvent(event);
  // Always from the fiscal-year start, whatever start the last run used.
  if (Kdate.isValid()) {
    startYear()->setValue(Kdate.year());
    startMonth()->setValue(Kdate.month());
    startDay()->setValue(Kdate.day());
  }
  loading_ = false;
}

void TkikanD::dayChanged() {
  if (loading_) return;
  // Both dates are converted; the field keeps what was typed.
  const QDate s(startYear()->value(), startMonth()->value(), startDay()->value());
  const QDate e(endYear()->value(), endMonth()->value(), endDay()->value());
  if (!s.isValid() || !e.isValid())
    core::ui().error(QStringLiteral("日付に変換できない値が渡されました"));
}

core::Scope TkikanD::runSteps(const QDate& Kdate, const QDate& Sdate, const QDate& Edate) {
  const QString refusal = aggregation::periodRefusal(Kdate, Sdate, Edate);
  if (!refusal.isEmpty()) {
    core::ui().information(refusal);
    startYear()->setFocus();
    core::abortSilently();
  }
  const core::Scope scope = runScope(Sdate, Edate, choices_.seiri(), choices_.mikessai(), 0);
  RunProgress progress(progressBar());
  PeriodRuns::monthly(scope, Kdate, steps_, statementSteps_, progress);
  return scope;
}
