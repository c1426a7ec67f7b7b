#pragma once
// What the breakdown screen needs of the period dialog whose run built the
// breakdown table, besides its scope (PeriodChoice): the columns that run
// returned. The breakdown's period dialog implements it.

#include "aggregation/BreakdownTable.h"

namespace aggregation {

class BreakdownOfRun {
 public:
  virtual ~BreakdownOfRun() = default;
  // The columns of the table the last completed run built (none before the first).
  virtual BreakdownColumns columns() const = 0;
};

}  // namespace aggregation
