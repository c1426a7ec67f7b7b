/*
 * Registers the start-up period dialogs by name in the screen registry. Each entry shows its
 * dialog modally, returns exec's result and fills the optional output with the completed run's
 * scope, leaving it empty when no run completed. The ledger entry also takes a PeriodRequest and
 * can rerun without showing; the breakdown entry returns a BreakdownRun instead of a bare scope.
 */
#include "aggregation/screens/Registration.h"

#include "aggregation/screens/U_kikan.h"
#include "aggregation/screens/U_kikan1B.h"
#include "aggregation/screens/U_kikan3C.h"
#include "aggregation/screens/U_kikanD.h"
#include "core/services/ScreenRegistry.h"
#include "core/services/ScreenRequests.h"

namespace aggregation {

namespace {

// A long-lived period dialog shown modally; it hands back the scope of the
// run it completed.
void addPeriodDialog(core::ScreenRegistry& r, const QString& name, PeriodDialogBase& dialog) {
  // The dialog is captured by reference, so it must outlive the registry entry.
  r.addReturning<core::Scope>(name, [&dialog](std::optional<core::Scope>& scope, QWidget*) {
    const int result = dialog.exec();
    scope = dialog.completed();
    return result;
  });
}

}  // namespace

void registerLedgerPeriod(core::ScreenRegistry& r, Tkikan1B& kikan1B) {
  r.addReturning<core::PeriodRequest, core::Scope>(
      QStringLiteral("Tkikan1B"),
      [&kikan1B](const core::PeriodRequest& request, std::optional<core::Scope>& scope, QWidget*) {
        // take comes first so the run's ledger mode follows this request, whether shown or rerun
        // hidden.
        kikan1B.take(request);
        // request.again reruns with the period and options of the last showing, without the
        // window.
        const int result = request.again ? kikan1B.runAgainHidden() : kikan1B.exec();
        scope = kikan1B.completed();
        return result;
      });
}

void registerScreens(core::ScreenRegistry& r, Tkikan1B& kikan1B, Tkikan& kikan, TkikanD& kikanD,
                     Tkikan3C& kikan3C) {
  registerLedgerPeriod(r, kikan1B);
  addPeriodDialog(r, QStringLiteral("Tkikan"), kikan);
  addPeriodDialog(r, QStringLiteral("TkikanD"), kikanD);
  // The breakdown's dialog hands back the columns of the table its run built
  // with the scope.
  r.addReturning<BreakdownRun>(QStringLiteral("Tkikan3C"),
                               [&kikan3C](std::optional<BreakdownRun>& run, QWidget*) {
                                 const int result = kikan3C.exec();
                                 // The columns are read only when a run completed, so a cancelled
                                 // showing leaves run empty.
                                 if (const std::optional<core::Scope> scope = kikan3C.completed())
                                   run = BreakdownRun{*scope, kikan3C.columns()};
                                 return result;
                               });
}

}  // namespace aggregation
