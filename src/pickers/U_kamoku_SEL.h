#pragma once
// Tkamoku_SEL: the account picker ("科目選択"). The caller opens Table1
// (kamoku of the data set, in code order), positions its cursor and opens it
// with pick(), which returns the row it closed on (code, 科目名, FlgC). The
// picker closes by choosing only on an account that can be posted to.

#include "pickers/PickerDialog.h"

class QLineEdit;
class QPushButton;

class Tkamoku_SEL : public pickers::PickerDialog {
  Q_OBJECT
 public:
  explicit Tkamoku_SEL(QWidget* parent = nullptr);

  pickers::PickerTable* Table1 = nullptr;
  QLineEdit* Edit1 = nullptr;      // name filter
  QPushButton* Button1 = nullptr;  // "解除"

  // The digits typed into the grid since the last jump; outlives the form.
  static QString TypedCode;

  // Enter in the name filter and "解除".
  void applyNameFilter();
  void clearNameFilter();
};
