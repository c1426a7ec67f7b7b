#pragma once
// The computation modules created at start, for the screens that drive them:
// the logic and the prints take the module they drive as an argument.

#include "aggregation/AccountTotals.h"
#include "aggregation/DepartmentComputations.h"

// The module created at start; aborts when there is none.
TCalc1& calc1();
bool hasCalc1();
TCalc5& calc5();
bool hasCalc5();
