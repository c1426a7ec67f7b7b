#pragma once
// Tkikan1B: the period dialog of the general ledger and the trial balance
// ("集計期間"). Created once at start and reused; its run writes the period into
// the print head, sets the run options and computes the work tables of the
// current department. Options in Regist row 3759: P1 adjusting vouchers
// (RadioGroup1), P2 unsettled vouchers (RadioGroup2), P3 internal transactions
// (kept, not offered).

#include "aggregation/screens/PeriodDialogBase.h"
#include "core/services/ScreenRequests.h"

namespace aggregation {
class AggregationSteps;
}

namespace widgets {
class RadioGroup;
}

class Tkikan1B : public aggregation::PeriodDialogBase {
  Q_OBJECT
 public:
  static constexpr int kRegistId = 3759;

  // steps must outlive the dialog.
  explicit Tkikan1B(aggregation::AggregationSteps& steps, QWidget* parent = nullptr);

  int ZAhyoji = 0;  // display of apportioned lines; no control sets it

  int seiriChoice() const;
  int mikessaiChoice() const;
  int naitoriChoice() const { return naitoriChoice_; }

  // Whom the next run is for (the screen request it is opened with); the
  // ledger's runs again (runAgain) keep it.
  void take(const core::PeriodRequest& request) { request_ = request; }

 protected:
  void loadOptions(const std::optional<QSqlRecord>& row) override;
  QVariantMap optionValues() const override;
  core::Scope runSteps(const QDate& Kdate, const QDate& Sdate, const QDate& Edate) override;

 private:
  core::PeriodRequest request_;
  aggregation::AggregationSteps& steps_;
  widgets::RadioGroup* seiri_ = nullptr;
  widgets::RadioGroup* mikessai_ = nullptr;
  int naitoriChoice_ = 0;
};
