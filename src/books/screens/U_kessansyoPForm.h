#pragma once
// The print form of the financial statements: the options of Regist row 201
// and those of one showing, and the buttons of prints A, B, C and A2. The
// prints themselves are in books/print/StatementsPrint.h.

#include "books/print/StatementsPrint.h"
#include "core/services/Scope.h"
#include "widgets/PrintOptionsForm.h"

class QLineEdit;
class QPushButton;
namespace widgets {
class RadioGroup;
}

class TkessansyoPForm : public widgets::PrintOptionsForm {
  Q_OBJECT
 public:
  // scope: the run whose statements it prints.
  explicit TkessansyoPForm(const core::Scope& scope, QWidget* parent = nullptr);

  widgets::RadioGroup* RadioGroup1;   // "０円の科目"
  widgets::RadioGroup* RadioGroup2;   // "印刷範囲"
  widgets::RadioGroup* RadioGroup3;   // "大科目の0円"
  widgets::RadioGroup* RadioGroup4;   // "大科目の網掛け"
  widgets::RadioGroup* RadioGroup5;   // "０円の表示"
  widgets::RadioGroup* RadioGroup6;   // statement choice
  widgets::RadioGroup* RadioGroup7;   // "ページ数の印刷"
  widgets::RadioGroup* RadioGroup8;   // "法人名の表示"
  widgets::RadioGroup* RadioGroup9;   // "部門名の表示"
  widgets::RadioGroup* RadioGroup10;  // "打出し日の表示"
  QLineEdit* Edit1;                   // line spacing (mm)
  QLineEdit* Edit2;                   // font size
  QLineEdit* Edit3;                   // start page
  QLineEdit* Edit4;                   // left margin (mm)
  QPushButton* Button1;               // "印  刷  A"
  QPushButton* Button2;               // "印 刷 Ｂ"
  QPushButton* Button3;               // "印 刷Ｃ"
  QPushButton* Button4;               // "印  刷  A2"
  QPushButton* BitBtn1;               // close

  // The statement choice (0 to 3), as the statements screen's active tab.
  void setStatement(int index);
  books::statementsprint::Options options() const;

 protected:
  void done(int result) override;

 private:
  const core::Scope scope_;
  void applyStatement(int index);
  void print(books::statementsprint::Layout layout);
};
