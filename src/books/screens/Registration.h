#pragma once
// The books' screens in the screen registry: the ledger (with its print
// actions), the trial balance, the monthly totals, the statements and the
// department breakdown. ledgerPeriod is the period dialog of the ledger and
// the trial balance; it must outlive the registration.

namespace aggregation {
class PeriodChoice;
}

namespace core {
class ScreenRegistry;
}

namespace books {

void registerScreens(core::ScreenRegistry& registry, aggregation::PeriodChoice& ledgerPeriod);
// Takes back what registerScreens set beside the registry.
void unregisterScreens();

}  // namespace books
