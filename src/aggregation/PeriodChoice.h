#pragma once

namespace aggregation {

// What a report screen needs of the period dialog whose run computed its
// figures: to show it again, to run it again for the period chosen, and
// whether that run excluded internal transactions. The ledger's period
// dialog implements it; screens of other subsystems hold this, never the
// dialog's class.

class PeriodChoice {
 public:
  virtual ~PeriodChoice() = default;
  // Shows the dialog; its result (QDialog::Accepted when it ran).
  virtual int choosePeriod() = 0;
  // Runs the computation again for the period last chosen.
  virtual void runAgain() = 0;
  // The last run excluded internal transactions.
  virtual bool excludesInternal() const = 0;
};

}  // namespace aggregation
