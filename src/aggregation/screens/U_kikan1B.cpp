#include "aggregation/screens/U_kikan1B.h"

#include <QVBoxLayout>

#include "aggregation/AggregationRun.h"
#include "aggregation/screens/PeriodDialogParts.h"
#include "widgets/RadioGroup.h"

using namespace aggregation;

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
  seiri_->setItemIndex(clampChoice(row->value(QStringLiteral("P1")), 3));
  mikessai_->setItemIndex(clampChoice(row->value(QStringLiteral("P2")), 2));
  const QVariant p3 = row->value(QStringLiteral("P3"));
  naitoriChoice_ = p3.isNull() ? 0 : p3.toInt();
}

QVariantMap Tkikan1B::optionValues() const {
  return {{QStringLiteral("P1"), seiriChoice()},
          {QStringLiteral("P2"), mikessaiChoice()},
          {QStringLiteral("P3"), naitoriChoice_}};
}

void Tkikan1B::beforeRun() { naitoriF = naitoriChoice_ == 1; }

void Tkikan1B::runSteps(const QDate& Kdate, const QDate& Sdate, const QDate& Edate) {
  LedgerTrialOptions options;
  options.seiri = seiriChoice();
  options.mikessai = mikessaiChoice();
  options.naitori = naitoriChoice_;
  RunProgress progress(progressBar());
  ZAhyoji = 0;
  naitoriF = AggregationRun::ledgerTrial(Kdate, Sdate, Edate, options, steps_, progress);
}
