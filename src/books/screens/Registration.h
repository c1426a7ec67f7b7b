#pragma once
// The books' screens in the screen registry: the ledger, the trial balance,
// the monthly totals, the statements and the department breakdown.
// ledgerPeriod is the period dialog of the ledger; it must outlive the
// registration.

namespace aggregation {
class PeriodChoice;
}

namespace core {
class ScreenRegistry;
}

namespace books {

void registerScreens(core::ScreenRegistry& registry, aggregation::PeriodChoice& ledgerPeriod);

}  // namespace books
