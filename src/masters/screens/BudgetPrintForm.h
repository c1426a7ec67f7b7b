#pragma once
// What the two budget print forms (TyosanPForm, TyosanPForm2) share: the
// option groups, the line spacing and font size boxes, their Regist row (read
// when the form is built, written when it closes) and the layout around them.
// The prints themselves are in masters/print/BudgetPrint.h.

#include <vector>

#include "masters/print/BudgetPrint.h"
#include "widgets/PrintOptionsForm.h"

class QLineEdit;
class QPushButton;
namespace widgets {
class RadioGroup;
}

namespace masters {

class BudgetPrintForm : public widgets::PrintOptionsForm {
  Q_OBJECT
 public:
  widgets::RadioGroup* RadioGroup1;   // "０円の科目" (P1)
  widgets::RadioGroup* RadioGroup2;   // "印刷範囲" (P2)
  widgets::RadioGroup* RadioGroup4;   // "０円の表示" (P4)
  widgets::RadioGroup* RadioGroup7;   // "大科目の0円" (not stored)
  widgets::RadioGroup* RadioGroup8;   // "大科目の網掛け" (P8)
  widgets::RadioGroup* RadioGroup12;  // "法人名の表示" (P12)
  widgets::RadioGroup* RadioGroup13;  // "部門名の表示" (P13)
  widgets::RadioGroup* RadioGroup14;  // "打出し日の表示" (P14)
  widgets::RadioGroup* RemarksGroup;  // "摘要欄の印刷"
  QLineEdit* Edit1;                   // line spacing (S1)
  QLineEdit* Edit2;                   // font size (S2)

  // The options as the form shows them.
  masters::budgetprint::Options options() const;

 protected:
  // What a budget print form has of its own: its name and title, the object
  // name of its "摘要欄の印刷" group, the choice above the option groups of the
  // first column and the buttons of the row under the options (each filling
  // the form's member it names), and its size.
  struct Own {
    QString name{};
    QString title{};
    QString remarksName{};
    widgets::printform::Options choice{};
    std::vector<widgets::printform::Button> buttons{};
    QSize size{};
  };
  BudgetPrintForm(int registId, QWidget* parent);
  // Builds the form with its own parts and shows the options of its Regist
  // row; called once from the constructor of the form, whose members the
  // parts fill.
  void setUp(const Own& own);
  void done(int result) override;

 private:
  // RadioGroup1Click: "大科目の0円" shown while zero rows are not printed.
  void zeroRowsClick();

  int registId_;
  // The options read from the Regist row: the hidden ones ("改ページ",
  // "印刷年月日") are written back as they were read.
  masters::budgetprint::Options stored_;
};

}  // namespace masters
