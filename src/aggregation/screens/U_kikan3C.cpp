/*
 * Tkikan3C adds the amount-basis group and a second progress bar for the posting to the shared
 * dialog. It stores P1..P3 and P5 in its own Regist row. beforeRun turns P5 into the data module's
 * Flg999Print before the date check, and runSteps builds the breakdown with no
 * internal-transaction option. It keeps the resulting columns for the registry entry to hand back.
 */
#include "aggregation/screens/U_kikan3C.h"

#include <QProgressBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include "aggregation/PeriodRuns.h"
#include "core/session/TDM.h"
#include "core/tables/HM_Regist.h"
#include "widgets/RadioGroup.h"

using namespace aggregation;

namespace {
// The dialog's choices are kept in its row of the program folder's Regist.
namespace regist = core::tables::hm::Regist;
}  // namespace

Tkikan3C::Tkikan3C(BreakdownSteps& steps, QWidget* parent)
    : PeriodDialogBase(kRegistId, parent), steps_(steps), choices_(this, optionsLayout()) {
  setObjectName(QStringLiteral("kikan3C"));
  setWindowTitle(QStringLiteral("部門集計"));
  // Lowers only the minimum; the maximum stays at the base's 2999.
  startYear()->setMinimum(1);
  endYear()->setMinimum(1);
  amount_ = new widgets::RadioGroup(
      QStringLiteral("RadioGroup3"), QStringLiteral("集計金額の選択"),
      {QStringLiteral("残高合計（通常）"), QStringLiteral("指定期間残高")}, this);
  optionsLayout()->addWidget(amount_);
  // The posting's bar, under the bar of the steps.
  lines_ = new QProgressBar(this);
  lines_->setObjectName(QStringLiteral("ProgressBar2"));
  lines_->setValue(0);
  // layout() is the base's top QVBoxLayout; inserting after progressBar puts the posting bar
  // directly under the steps' bar.
  auto* top = static_cast<QVBoxLayout*>(layout());
  top->insertWidget(top->indexOf(progressBar()) + 1, lines_);
}

int Tkikan3C::amountChoice() const { return amount_->itemIndex(); }

void Tkikan3C::loadOptions(const std::optional<QSqlRecord>& row) {
  // Both bars go back to 0 at each showing, even when there is no stored row.
  progressBar()->setValue(0);
  lines_->setValue(0);
  if (!row) return;
  choices_.set(clampChoice(row->value(regist::P1.name()), 2),
               clampChoice(row->value(regist::P2.name()), 2));
  amount_->setItemIndex(clampChoice(row->value(regist::P3.name()), 2));
  const QVariant p5 = row->value(regist::P5.name());
  flg999Choice_ = p5.isNull() ? 0 : p5.toInt();
}

QVariantMap Tkikan3C::optionValues() const {
  QVariantMap values = choices_.values();
  values.insert(regist::P3.name(), amountChoice());
  values.insert(regist::P5.name(), flg999Choice_);
  return values;
}

// P5 0 sets Flg999Print to 1 and any other value sets it to 0; this runs even when the date check
// then refuses the run.
void Tkikan3C::beforeRun() { DM().Flg999Print = flg999Choice_ == 0 ? 1 : 0; }

core::Scope Tkikan3C::runSteps(const QDate& /*Kdate*/, const QDate& Sdate, const QDate& Edate) {
  // The internal-transaction option is fixed at 0 here, and the fiscal-year start goes unused.
  const core::Scope scope = runScope(Sdate, Edate, choices_.seiri(), choices_.mikessai(), 0);
  RunProgress progress(progressBar());
  RunProgress lines(lines_);
  // Replaced only when breakdown returns, so a run that throws leaves the previous columns in
  // place.
  columns_ =
      PeriodRuns::breakdown(scope, naitoriMarking(), amountChoice(), steps_, progress, lines);
  return scope;
}
