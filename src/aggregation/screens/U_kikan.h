#pragma once
// Tkikan: the period dialog of the financial statements ("集計期間"). Created
// once at start and reused; its run writes the period into the print head, sets
// the run options, computes the work tables of the current department and then
// the net-assets statements. Options in Regist row 3759, shared with Tkikan1B:
// P1 adjusting vouchers (RadioGroup1, two choices here: a stored 2 selects the
// last one and is written back as 1), P2 unsettled vouchers (RadioGroup2), P3
// internal transactions (kept, not offered). Leaving the start day field checks
// the start date.

#include "aggregation/screens/PeriodDialogBase.h"
#include "aggregation/screens/PeriodDialogParts.h"

namespace aggregation {
class AggregationSteps;
}

namespace aggregation {
class StatementSteps;
}

class Tkikan : public aggregation::PeriodDialogBase {
  Q_OBJECT
 public:
  static constexpr int kRegistId = 3759;

  // The steps must outlive the dialog.
  Tkikan(aggregation::AggregationSteps& steps, aggregation::StatementSteps& statementSteps,
         QWidget* parent = nullptr);

  int seiriChoice() const { return choices_.seiri(); }
  int mikessaiChoice() const { return choices_.mikessai(); }
  int naitoriChoice() const { return naitoriChoice_; }

 protected:
  void loadOptions(const std::optional<QSqlRecord>& row) override;
  QVariantMap optionValues() const override;
  core::Scope runSteps(const QDate& Kdate, const QDate& Sdate, const QDate& Edate) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void checkStartDate();

  aggregation::AggregationSteps& steps_;
  aggregation::StatementSteps& statementSteps_;
  aggregation::VoucherChoices choices_;
  int naitoriChoice_ = 0;
  bool checkingStart_ = false;
};
