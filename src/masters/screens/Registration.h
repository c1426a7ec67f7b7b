#pragma once
// The master data's screens in the screen registry: departments, the chart
// (with its sub-account, code-change and chart-work dialogs), opening
// balances, budgets, apportionment ratios, the department data exchange, the
// new fiscal year and the merge dialog of the department check.

namespace core {
class ScreenRegistry;
}

namespace masters {

void registerScreens(core::ScreenRegistry& registry);

}  // namespace masters
