#pragma once
// The master data's screens in the screen registry: departments, the chart
// (with its sub-account, code-change and chart-work dialogs), opening
// balances, budgets, apportionment ratios, the department data exchange and
// the new fiscal year.

namespace core {
class ScreenRegistry;
}

namespace masters {

void registerScreens(core::ScreenRegistry& registry);
// Takes back what registerScreens set beside the registry.
void unregisterScreens();

}  // namespace masters
