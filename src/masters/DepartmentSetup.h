#pragma once
// "実　行" of the department register without a window: the clean-up of a table
// made on this visit, the level check, the set-up of a new data set from a
// template chart (KM/Data1 or KM/Data2 of the program folder) and the closing
// marks on every BUMON row. With the data locked nothing is written.

#include <QString>
#include <optional>

#include "core/session/OpenDataSet.h"

namespace masters {

class DepartmentSetup {
 public:
  // dataSet: the data set as opened (its lock and the program folder).
  explicit DepartmentSetup(core::OpenDataSet dataSet);

  // On a table made on this visit: rows without name and level go and the rest
  // are renumbered 1, 2, 3 … in code order (the ratio columns follow); with no
  // department left, department 1 is added. Throws db::DbError (nothing changed).
  void cleanUp(bool newTable);
  // The first department without a level (F4 empty or not > 0), if any.
  std::optional<int> departmentWithoutLevel() const;
  // The template folder of a radio item (0: KM/Data1, 1: KM/Data2).
  QString templateFolder(int item) const;
  // Copies every account of the template's kamoku (code, 科目名, FlgA…FlgH) into
  // the empty kamoku of the data set and marks every BUMON row (F12 1, F3 empty),
  // in one transaction. With an empty `folder` (an existing data set) only the
  // marks are set. False with the message shown when the template cannot be read.
  bool setUp(const QString& folder);

 private:
  core::OpenDataSet ds_;
};

}  // namespace masters
