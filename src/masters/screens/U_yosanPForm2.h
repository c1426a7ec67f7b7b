#pragma once
// TyosanPForm2 ("補正予算書"): the print form of the revised budget of
// revision 1 to 4 ("補正予算書印刷" of the budget screen). "実　　行" rebuilds
// the work table WKTBL from the department's accounts and prints it. Options
// in Regist row 204.

#include "masters/screens/BudgetPrintForm.h"

class QPushButton;

class TyosanPForm2 : public masters::BudgetPrintForm {
  Q_OBJECT
 public:
  // bId: the department whose budget is printed.
  explicit TyosanPForm2(int bId, QWidget* parent = nullptr);

  widgets::RadioGroup* RadioGroup3;  // "選　　択": the revision (not stored)
  QPushButton* Button1;     // "実　　行"
  QPushButton* BitBtn1;     // cancel

 private:
  void print();

  int bId_;
};
