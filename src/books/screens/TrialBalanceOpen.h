#pragma once
// Opening the trial balance screen. Its period change opens the period dialog
// of the ledger and the trial balance (Tkikan1B) through the screen registry.

class QWidget;

namespace core {
struct ReportRequest;
}

namespace books {
// Shows the trial balance screen modally, maximised, and releases it; the
// request holds the scope of the run that computed its figures.
int openTrialBalance(const core::ReportRequest& request, QWidget* parent);
}  // namespace books
