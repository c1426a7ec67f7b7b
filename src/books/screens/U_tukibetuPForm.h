#pragma once
// The print form of the monthly totals: the options of Regist row 210 and the
// print button. The print itself is in books/print/MonthlyPrint.h.

#include "books/print/MonthlyPrint.h"
#include "core/services/Scope.h"
#include "widgets/PrintOptionsForm.h"

class QLineEdit;
class QPushButton;
namespace widgets {
class RadioGroup;
}

class TtukibetuPForm : public widgets::PrintOptionsForm {
  Q_OBJECT
 public:
  // scope: the run whose monthly totals it prints.
  explicit TtukibetuPForm(const core::Scope& scope, QWidget* parent = nullptr);

  // The statement: 0 balance sheet, 1 income and expenditure, 2 fund flow.
  // Set by the screen before showing; the print takes it from the choice.
  int RG3 = 0;

  widgets::RadioGroup* RadioGroup3;  // statement choice
  widgets::RadioGroup* RadioGroup1;  // "０円の科目"
  widgets::RadioGroup* RadioGroup7;  // "大科目の0円"
  widgets::RadioGroup* RadioGroup8;  // "０円の表示"
  widgets::RadioGroup* RadioGroup4;  // "大科目の網掛け"
  widgets::RadioGroup* RadioGroup2;  // "印刷範囲"
  widgets::RadioGroup* RadioGroup5;  // paper
  widgets::RadioGroup* RadioGroup6;  // orientation
  widgets::RadioGroup* RadioGroup9;  // mode (hidden)
  QLineEdit* Edit1;                  // line spacing (mm)
  QLineEdit* Edit2;                  // font size
  QLineEdit* Edit3;                  // width (hidden, stored back unchanged)
  QLineEdit* Edit4;                  // left margin (mm)
  QPushButton* Button2;              // "印　　刷"
  QPushButton* BitBtn1;              // close

  // The screen's "月別増減" (0) / "月別累計" (1) choice.
  void setMode(int mode);
  books::monthlyprint::Options options() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  const core::Scope scope_;
  void Button2Click();
  bool shown_ = false;
};
