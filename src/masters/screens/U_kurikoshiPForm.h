#pragma once
// TkurikoshiPForm: the print options of the opening balance sheet, kept in
// Regist row 206 (read when shown, written when closed).

#include "masters/print/OpeningBalancePrint.h"
#include "widgets/PrintOptionsForm.h"

class QLineEdit;
class QPushButton;
namespace widgets {
class RadioGroup;
}

class TkurikoshiPForm : public widgets::PrintOptionsForm {
  Q_OBJECT
 public:
  explicit TkurikoshiPForm(QWidget* parent = nullptr);

  masters::kurikoshiprint::Options options() const;
  void print();  // "印　   刷"
  void done(int result) override;

  widgets::RadioGroup* RadioGroup1 = nullptr;  // "０円の科目"
  widgets::RadioGroup* RadioGroup2 = nullptr;  // "印刷範囲"
  widgets::RadioGroup* RadioGroup3 = nullptr;  // "大科目の0円"
  widgets::RadioGroup* RadioGroup4 = nullptr;  // "０円の表示"
  widgets::RadioGroup* RadioGroup5 = nullptr;  // "大科目の網掛け"
  QLineEdit* Edit1 = nullptr;         // line spacing
  QLineEdit* Edit2 = nullptr;         // font size
  QPushButton* Button1 = nullptr;
  QPushButton* BitBtn1 = nullptr;
};
