#pragma once
// The books' screens in the screen registry: the ledger, the trial balance,
// the monthly totals, the statements and the department breakdown. Each is
// opened with a core::ReportRequest: the scope of the period dialog's run
// whose figures it shows (the menu opens that dialog before it).

namespace core {
class ScreenRegistry;
}

namespace books {

void registerScreens(core::ScreenRegistry& registry);

}  // namespace books
