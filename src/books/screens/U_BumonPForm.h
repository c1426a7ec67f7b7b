#pragma once
// The print form of the department breakdown: the options of Regist row 205,
// the list print and the cross-tab print. The prints themselves are in
// books/print/BreakdownPrint.h.

#include "books/print/BreakdownPrint.h"
#include "core/services/Scope.h"
#include "widgets/PrintOptionsForm.h"

class QLineEdit;
class QPushButton;
namespace widgets {
class RadioGroup;
}

class TBumonPForm : public widgets::PrintOptionsForm {
  Q_OBJECT
 public:
  // scope: the run whose breakdown it prints; columns: the columns of the
  // breakdown table that run built.
  TBumonPForm(const core::Scope& scope, const aggregation::BreakdownColumns& columns,
              QWidget* parent = nullptr);

  widgets::RadioGroup* RadioGroup1;   // report choice
  widgets::RadioGroup* RadioGroup2;   // "０円の科目"
  widgets::RadioGroup* RadioGroup3;   // "印刷範囲"
  widgets::RadioGroup* RadioGroup4;   // "大科目の0円"
  widgets::RadioGroup* RadioGroup5;   // "０円の表示"
  widgets::RadioGroup* RadioGroup6;   // department colours (hidden)
  widgets::RadioGroup* RadioGroup7;   // orientation
  widgets::RadioGroup* RadioGroup8;   // paper
  widgets::RadioGroup* RadioGroup9;   // "指定しない" / "任意指定"
  widgets::RadioGroup* RadioGroup10;  // "表示部門"
  widgets::RadioGroup* RadioGroup11;  // "ページ数の印刷"
  widgets::RadioGroup* RadioGroup12;  // "大科目の網掛"
  QLineEdit* Edit1;                   // line spacing (mm)
  QLineEdit* Edit2;                   // font size
  QLineEdit* Edit3;                   // width (hidden, stored back unchanged)
  QLineEdit* Edit4;                   // left margin (mm)
  QLineEdit* Edit5;                   // start page
  QPushButton* Button1;               // "印　　　刷" (list)
  QPushButton* Button2;               // "印刷" / "部門数が多い場合" (cross-tab)
  QPushButton* BitBtn1;               // close

  // The report the form starts on (the screen's active tab, 0 … 3).
  void setReport(int report);
  books::breakdownprint::Options options() const;

 protected:
  void done(int result) override;

 private:
  const core::Scope scope_;
  const aggregation::BreakdownColumns columns_;
  // The options of a print: the level choice in force, the data set as
  // opened, the scope of the last run and the columns of its table.
  books::breakdownprint::Options printOptions();
  void Button1Click();
  void Button2Click();
};
