#pragma once
// Tkikan3C: the period dialog of the department breakdown ("部門集計"). Created
// once at start and reused; its run writes the period into the print head, sets
// the run options and builds the breakdown table of the current summary
// department. The year fields accept 1 … 2999. Options in Regist row 7352: P1
// adjusting vouchers (RadioGroup1), P2 unsettled vouchers (RadioGroup2), P3 the
// amount basis (RadioGroup3 "集計金額の選択"), P5 the output of the accounts
// marked FlgH 999 (kept, not offered: 0 shown, 1 left out). ProgressBar2 shows
// the posting over the journal lines.

#include "aggregation/BreakdownRun.h"
#include "aggregation/screens/PeriodDialogBase.h"
#include "aggregation/screens/PeriodDialogParts.h"

namespace aggregation {
class BreakdownSteps;
}

class QProgressBar;
namespace widgets {
class RadioGroup;
}

class Tkikan3C : public aggregation::PeriodDialogBase {
  Q_OBJECT
 public:
  static constexpr int kRegistId = 7352;

  // steps must outlive the dialog.
  explicit Tkikan3C(aggregation::BreakdownSteps& steps, QWidget* parent = nullptr);

  int seiriChoice() const { return choices_.seiri(); }
  int mikessaiChoice() const { return choices_.mikessai(); }
  int amountChoice() const;
  int flg999Choice() const { return flg999Choice_; }
  // The columns of the breakdown table the last completed run built.
  aggregation::BreakdownColumns columns() const { return columns_; }

 protected:
  void loadOptions(const std::optional<QSqlRecord>& row) override;
  QVariantMap optionValues() const override;
  void beforeRun() override;
  core::Scope runSteps(const QDate& Kdate, const QDate& Sdate, const QDate& Edate) override;

 private:
  aggregation::BreakdownSteps& steps_;
  aggregation::VoucherChoices choices_;
  widgets::RadioGroup* amount_ = nullptr;
  QProgressBar* lines_ = nullptr;
  int flg999Choice_ = 0;
  aggregation::BreakdownColumns columns_;
};
