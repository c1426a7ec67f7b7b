#pragma once
// The master data's screens in the screen registry: departments, the chart
// (with its sub-account, code-change and chart-work dialogs), opening
// balances, budgets, apportionment ratios, the department data exchange and
// the new fiscal year.

class ScreenRegistry;

namespace masters {

void registerScreens(ScreenRegistry& registry);
// Takes back what registerScreens set beside the registry.
void unregisterScreens();

}  // namespace masters
