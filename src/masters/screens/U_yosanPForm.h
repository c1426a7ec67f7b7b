#pragma once
// TyosanPForm: the print form of the budget statement ("予算書印刷" of the
// budget screen). "印　刷　Ａ" prints this year's or next year's statement,
// "印　刷　Ｂ" this year's budget by revision (offered for this year only).
// Options in Regist row 203.

#include "masters/screens/BudgetPrintForm.h"

class QPushButton;

class TyosanPForm : public masters::BudgetPrintForm {
  Q_OBJECT
 public:
  // bId: the department whose budget is printed.
  explicit TyosanPForm(int bId, QWidget* parent = nullptr);

  widgets::RadioGroup* RadioGroup3;  // "当年度予算書" / "次年度予算書"
  QPushButton* Button1;     // "印　刷　Ａ"
  QPushButton* Button2;     // "印　刷　Ｂ"
  QPushButton* BitBtn1;     // close

  // The statement choice, preset by the opener: 0 this year, 1 next year.
  void setStatement(int index);

 private:
  void statementClick();  // RadioGroup3Click
  void print(masters::budgetprint::Statement s);

  int bId_;
};
