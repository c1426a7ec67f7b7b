#pragma once
// The print form of the trial balance: the options of prints A, B and C
// (Regist row 202) and the three print buttons. The prints themselves are in
// books/print/TrialBalancePrint.h.

#include "books/print/TrialBalancePrint.h"
#include "core/services/Scope.h"
#include "widgets/PrintOptionsForm.h"

class QLineEdit;
class QPushButton;
namespace widgets {
class RadioGroup;
}

class Tshisanhyou1PForm : public widgets::PrintOptionsForm {
  Q_OBJECT
 public:
  // scope: the run whose trial balance it prints.
  explicit Tshisanhyou1PForm(const core::Scope& scope, QWidget* parent = nullptr);

  widgets::RadioGroup* RadioGroup1;  // "０円の科目"
  widgets::RadioGroup* RadioGroup2;  // "印刷範囲"
  widgets::RadioGroup* RadioGroup3;  // "大科目の0円"
  widgets::RadioGroup* RadioGroup4;  // "大科目の網掛け"
  widgets::RadioGroup* RadioGroup5;  // "０円表示(印刷Aのみ)"
  widgets::RadioGroup* RadioGroup6;  // statement choice
  QLineEdit* Edit1;                  // line spacing (mm)
  QLineEdit* Edit2;                  // font size
  QPushButton* Button1;              // "印　刷　Ａ"
  QPushButton* Button2;              // "印　刷　Ｂ"
  QPushButton* Button3;              // "印　刷　C"
  QPushButton* BitBtn1;              // close

  // The statement choice: 0 balance sheet, 1 income and expenditure.
  void setStatement(int index);

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  const core::Scope scope_;
  books::trialbalanceprint::Options options() const;
  void print(int layout);
  void loadOptions();
  bool shown_ = false;
};
