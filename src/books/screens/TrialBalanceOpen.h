#pragma once
// Opening the trial balance screen. Its period change opens the period dialog
// of the ledger and the trial balance (Tkikan1B) through the screen registry.

class QWidget;

namespace books {
// Shows the trial balance screen modally, maximised, and releases it.
int openTrialBalance(QWidget* parent);
}  // namespace books
