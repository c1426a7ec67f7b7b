#pragma once
// The books' screens in the screen registry: the ledger (with its print
// actions), the trial balance, the monthly totals, the statements and the
// department breakdown. ledgerPeriod is the period dialog of the ledger and
// the trial balance; it must outlive the registration.

class PeriodChoice;
class ScreenRegistry;

namespace books {

void registerScreens(ScreenRegistry& registry, PeriodChoice& ledgerPeriod);
// Takes back what registerScreens set beside the registry.
void unregisterScreens();

}  // namespace books
