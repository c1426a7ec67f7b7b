#pragma once
// The books' screens in the screen registry: the ledger, the trial balance,
// the monthly totals, the statements and the department breakdown. Each shows
// the last run of the period dialog the menu opens before it; the dialogs
// must outlive the registration.

namespace aggregation {
class BreakdownOfRun;
class PeriodChoice;
}  // namespace aggregation

namespace core {
class ScreenRegistry;
}

namespace books {

struct PeriodDialogs {
  aggregation::PeriodChoice& ledger;      // the ledger's and the trial balance's (Tkikan1B)
  aggregation::PeriodChoice& statements;  // Tkikan
  aggregation::PeriodChoice& monthly;     // TkikanD
  aggregation::PeriodChoice& breakdown;   // Tkikan3C
  // Tkikan3C: the columns of the breakdown table of its last run.
  aggregation::BreakdownOfRun& breakdownColumns;
};

void registerScreens(core::ScreenRegistry& registry, const PeriodDialogs& periods);

}  // namespace books
