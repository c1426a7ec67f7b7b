#pragma once
// What a report screen needs of the period dialog whose run computed its
// figures: the scope of that run (its department, period and options), to
// show the dialog again, to run it again for the period chosen, and whether
// that run excluded internal transactions. The period dialogs implement it;
// screens of other subsystems hold this, never a dialog's class.

#include "core/services/Scope.h"

namespace aggregation {

class PeriodChoice {
 public:
  virtual ~PeriodChoice() = default;
  // The scope of the last completed run (an empty period before the first).
  virtual core::Scope scope() const = 0;
  // Shows the dialog; its result (QDialog::Accepted when it ran).
  virtual int choosePeriod() = 0;
  // Runs the computation again for the period last chosen.
  virtual void runAgain() = 0;
  // The last run excluded internal transactions.
  virtual bool excludesInternal() const { return scope().naitori == 1; }
};

}  // namespace aggregation
