#pragma once
// Opening the trial balance screen, and the period dialog it shows for a
// period change.

#include <functional>

class QWidget;

namespace books::trialbalance {

// The period dialog of the ledger and the trial balance (Tkikan1B): shown
// modally, it runs its computation on OK. Its result is not read.
using PeriodDialog = std::function<int(QWidget* parent)>;
void setPeriodDialog(PeriodDialog dialog);
// Shows the period dialog when one is set.
void runPeriodDialog(QWidget* parent);

}  // namespace books::trialbalance

namespace books {
// Shows the trial balance screen modally, maximised, and releases it.
int openTrialBalance(QWidget* parent);
}  // namespace books
