#pragma once
// The period dialogs in the screen registry: the start-up instances, shown
// modally; each hands back the scope of the run it completed (the
// breakdown's, an aggregation::BreakdownRun: with the columns of its table).

namespace core {
class ScreenRegistry;
}

class Tkikan;
class Tkikan1B;
class Tkikan3C;
class TkikanD;

namespace aggregation {

void registerScreens(core::ScreenRegistry& registry, Tkikan1B& kikan1B, Tkikan& kikan,
                     TkikanD& kikanD, Tkikan3C& kikan3C);
// The period dialog of the ledger and the trial balance alone ("Tkikan1B").
void registerLedgerPeriod(core::ScreenRegistry& registry, Tkikan1B& kikan1B);

}  // namespace aggregation
