#pragma once
// TkikanD: the period dialog of the monthly totals ("集計期間"). Created once at
// start and reused; it stores no options (its two choices keep their values
// while the program runs). When shown, the start is the fiscal-year start and
// the end the period end of the print head. Every change of the start or end
// day converts both dates, and an impossible one is reported at once. Its run
// refuses a period the monthly tables cannot hold (see MonthlyTables.h), then
// writes the period into the print head, computes the work tables of the
// current department and creates the monthly tables. The cancel button comes
// first in the tab order.

#include "aggregation/screens/PeriodDialogBase.h"
#include "aggregation/screens/PeriodDialogParts.h"

namespace aggregation {
class AggregationSteps;
}

namespace aggregation {
class StatementSteps;
}

class TkikanD : public aggregation::PeriodDialogBase {
  Q_OBJECT
 public:
  // The steps must outlive the dialog.
  TkikanD(aggregation::AggregationSteps& steps, aggregation::StatementSteps& statementSteps,
          QWidget* parent = nullptr);

  int seiriChoice() const { return choices_.seiri(); }
  int mikessaiChoice() const { return choices_.mikessai(); }

  void done(int r) override;

 protected:
  void loadOptions(const std::optional<QSqlRecord>& row) override;
  QVariantMap optionValues() const override;
  core::Scope runSteps(const QDate& Kdate, const QDate& Sdate, const QDate& Edate) override;
  void showEvent(QShowEvent* event) override;

 private:
  void dayChanged();

  aggregation::AggregationSteps& steps_;
  aggregation::StatementSteps& statementSteps_;
  aggregation::VoucherChoices choices_;
  bool loading_ = false;
};
