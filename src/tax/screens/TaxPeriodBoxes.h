#pragma once
// The common parts of the tax screens: the heading, the period rows "自" and
// "至", each with year, month and day spin boxes (SpinEdit1…3 the start,
// SpinEdit4…6 the end; 1990–2999, 1–12, 1–31), the button row and the wait
// cursor of the run button.

#include <QDate>
#include <array>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QWidget;

namespace tax {

// The heading "集計期間".
QLabel* taxPeriodTitle(QWidget* owner);

// The button row: BitBtn1 "実　行" and BitBtn2 "閉じる" at the left, Panel8
// "操作説明" at the right.
struct TaxScreenButtons {
  QPushButton* run;
  QPushButton* close;
  QPushButton* manual;
  QHBoxLayout* row;
};
TaxScreenButtons taxScreenButtons(QWidget* owner);

class TaxPeriodBoxes {
 public:
  // Creates the six boxes and their labels, children of owner, in grid().
  explicit TaxPeriodBoxes(QWidget* owner);

  QGridLayout* grid() const { return grid_; }
  // SpinEdit1 … SpinEdit6.
  QSpinBox* box(int n) const { return boxes_[size_t(n - 1)]; }

  // Puts a date into its row (0 start, 1 end); an invalid date leaves it.
  void show(int row, const QDate& date);
  // The date of a row as typed; invalid when impossible (2024-02-30).
  QDate date(int row) const;

 private:
  QGridLayout* grid_;
  std::array<QSpinBox*, 6> boxes_{};
};

}  // namespace tax
