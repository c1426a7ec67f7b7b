#pragma once
// Thojo_SEL: the sub-account picker of the entry screens ("補助科目選択"), over
// the work copy of the current department's sub-accounts. The caller ranges
// Table1 on the line's account (kamoku_CD) and opens it with pick(), which
// returns the row it closed on (hojo_CD, 補助科目名). Enter or a double-click
// closes it.

#include "pickers/PickerDialog.h"

class Thojo_SEL : public pickers::PickerDialog {
  Q_OBJECT
 public:
  explicit Thojo_SEL(QWidget* parent = nullptr);

  pickers::PickerTable* Table1 = nullptr;
};
