#pragma once
// Opening the trial balance screen. Its period change opens the period dialog
// of the ledger and the trial balance (Tkikan1B) through the screen registry.

class QWidget;

namespace aggregation {
class PeriodChoice;
}

namespace books {
// Shows the trial balance screen modally, maximised, and releases it;
// `period` is the period dialog whose run computed its figures.
int openTrialBalance(const aggregation::PeriodChoice& period, QWidget* parent);
}  // namespace books
