#pragma once
// Thojo_SEL2: the sub-account picker of the ledger ("補助科目選択") over every
// work sub-account with its account's name. Each row carries what the
// account follows in the work chart: kamokumei (its 科目名) and FlgC. The caller
// moves the cursor with a nearest-key search on its last account code and
// opens it with pick(), which returns the row it closed on (kamoku_CD,
// hojo_CD, 補助科目名, FlgC and kamokumei).

#include "pickers/PickerDialog.h"

class Thojo_SEL2 : public pickers::PickerDialog {
  Q_OBJECT
 public:
  explicit Thojo_SEL2(QWidget* parent = nullptr);

  pickers::PickerTable* Table1 = nullptr;

  // The digits typed into the grid since the last jump; outlives the form.
  static QString TypedCode;
};
