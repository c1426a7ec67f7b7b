#pragma once
// The books' screens in the screen registry: the ledger, the trial balance,
// the monthly totals, the statements and the department breakdown. Each is
// opened with the run of the period dialog whose figures it shows (the menu
// opens that dialog before it): a core::ReportRequest, the breakdown an
// aggregation::BreakdownRun (the scope and the columns of its table).

namespace core {
class ScreenRegistry;
}

namespace books {

void registerScreens(core::ScreenRegistry& registry);

}  // namespace books
