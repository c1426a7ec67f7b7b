#pragma once
// TBumon_SEL: the department picker ("部門選択"). The caller opens BumonTB,
// finds the department to start from and, for a counterpart department,
// switches the filter on (departments only, no "自動按分" row) while the
// picker is shown; pick() returns the row it closed on (code, Bumonmei).

#include "pickers/PickerDialog.h"

class TBumon_SEL : public pickers::PickerDialog {
  Q_OBJECT
 public:
  explicit TBumon_SEL(QWidget* parent = nullptr);

  pickers::PickerTable* BumonTB = nullptr;

 private:
  void choose();
};
