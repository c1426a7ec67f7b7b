/*
 * Gives Tkikan1B three adjusting-voucher choices and two unsettled-voucher choices in the base's
 * options area, loaded from and written back to Regist P1..P3. P3 round-trips unchanged because no
 * control edits it. runSteps builds the scope, sets the ledger mode from the last request taken
 * and computes the ledger and trial-balance work tables with the steps given at construction.
 */
#include "aggregation/screens/U_kikan1B.h"

#include <QVBoxLayout>

#include "aggregation/AggregationRun.h"
#include "aggregation/screens/PeriodDialogParts.h"
#include "core/tables/HM_Regist.h"
#include "widgets/RadioGroup.h"

using namespace aggregation;

namespace {
// The dialog's choices are kept in its row of the program folder's Regist.
namespace regist = core::tables::hm::Regist;
}  // namespace

Tkikan1B::Tkikan1B(AggregationSteps& steps, QWidget* parent)
    : PeriodDialogBase(kRegistId, parent), steps_(steps) {
  setObjectName(QStringLiteral("kikan1B"));
  seiri_ = new widgets::RadioGroup(
      QStringLiteral("RadioGroup1"), QStringLiteral("整理伝票の扱い"),
      {QStringLiteral("含める"), QStringLiteral("整理伝票を除く"), QStringLiteral("整理伝票のみ")},
      this);
  mikessai_ =
      new widgets::RadioGroup(QStringLiteral("RadioGroup2"), QStringLiteral("未決済伝票の扱い"),
                              {QStringLiteral("含める"), QStringLiteral("未決済伝票は除く")}, this);
  optionsLayout()->addWidget(seiri_);
  optionsLayout()->addWidget(mikessai_);
}

int Tkikan1B::seiriChoice() const { return seiri_->itemIndex(); }
int Tkikan1B::mikessaiChoice() const { return mikessai_->itemIndex(); }

void Tkikan1B::loadOptions(const std::optional<QSqlRecord>& row) {
  if (!row) return;
  // With count 3, a stored 2 ("整理伝票のみ") is kept here, unlike the two-choice dialogs that share
  // this row.
  seiri_->setItemIndex(clampChoice(row->value(regist::P1.name()), 3));
  mikessai_->setItemIndex(clampChoice(row->value(regist::P2.name()), 2));
  const QVariant p3 = row->value(regist::P3.name());
  naitoriChoice_ = p3.isNull() ? 0 : p3.toInt();
}

QVariantMap Tkikan1B::optionValues() const {
  return {{regist::P1.name(), seiriChoice()},
          {regist::P2.name(), mikessaiChoice()},
          {regist::P3.name(), naitoriChoice_}};
}

core::Scope Tkikan1B::runSteps(const QDate& Kdate, const QDate& Sdate, const QDate& Edate) {
  core::Scope scope = runScope(Sdate, Edate, seiriChoice(), mikessaiChoice(), naitoriChoice_);
  // 1 when the last request taken was for the ledger, 0 for the trial balance.
  scope.motocyouMode = request_.ledger ? 1 : 0;
  RunProgress progress(progressBar());
  // Reset to 0 before every run.
  ZAhyoji = 0;
  AggregationRun::ledgerTrial(scope, naitoriMarking(), Kdate, steps_, progress);
  return scope;
}
