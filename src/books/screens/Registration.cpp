/*
 * Registers five screen names in the registry, each with a lambda that opens its screen from the
 * request and returns the opener's result. Four are registered for a core::ReportRequest, and
 * Tbumonbetu for an aggregation::BreakdownRun, whose scope and columns are passed on.
 */
#include "books/screens/Registration.h"

#include "aggregation/BreakdownRun.h"
#include "books/screens/TrialBalanceOpen.h"
#include "books/screens/U_bumonbetu.h"
#include "books/screens/U_kessansyo1.h"
#include "books/screens/U_motocyou.h"
#include "books/screens/U_motocyou_P.h"
#include "books/screens/U_tukibetu.h"
#include "core/services/ScreenRegistry.h"
#include "core/services/ScreenRequests.h"

namespace books {

void registerScreens(core::ScreenRegistry& r) {
  using Request = core::ReportRequest;
  // The ledger and the trial balance receive the whole request; the monthly totals and the
  // statements get only its scope.
  r.add<Request>(QStringLiteral("Tmotocyou"), [](const Request& request, QWidget* parent) {
    return openLedger(request, parent);
  });
  r.add<Request>(QStringLiteral("Tshisanhyou1"), [](const Request& request, QWidget* parent) {
    return openTrialBalance(request, parent);
  });
  r.add<Request>(QStringLiteral("Ttukibetu"), [](const Request& request, QWidget* parent) {
    return openMonthlyTotals(request.scope, parent);
  });
  r.add<Request>(QStringLiteral("Tkessansyo1"), [](const Request& request, QWidget* parent) {
    return openStatements(request.scope, parent);
  });
  // The request type is the template argument, so this name accepts a BreakdownRun and not a
  // ReportRequest.
  r.add<aggregation::BreakdownRun>(QStringLiteral("Tbumonbetu"),
                                   [](const aggregation::BreakdownRun& run, QWidget* parent) {
                                     return openBreakdown(run.scope, run.columns, parent);
                                   });
}

}  // namespace books
