#include "books/screens/Registration.h"

#include "aggregation/BreakdownOfRun.h"
#include "aggregation/PeriodChoice.h"
#include "books/screens/TrialBalanceOpen.h"
#include "books/screens/U_bumonbetu.h"
#include "books/screens/U_kessansyo1.h"
#include "books/screens/U_motocyou.h"
#include "books/screens/U_motocyou_P.h"
#include "books/screens/U_tukibetu.h"
#include "core/ScreenRegistry.h"

namespace books {

void registerScreens(core::ScreenRegistry& r, const PeriodDialogs& periods) {
  aggregation::PeriodChoice& ledger = periods.ledger;
  aggregation::PeriodChoice& statements = periods.statements;
  aggregation::PeriodChoice& monthly = periods.monthly;
  aggregation::PeriodChoice& breakdown = periods.breakdown;
  aggregation::BreakdownOfRun& breakdownColumns = periods.breakdownColumns;
  r.add(QStringLiteral("Tmotocyou"),
        [&ledger](QWidget* parent) { return openLedger(ledger, parent); });
  r.add(QStringLiteral("Tshisanhyou1"),
        [&ledger](QWidget* parent) { return openTrialBalance(ledger, parent); });
  r.add(QStringLiteral("Ttukibetu"),
        [&monthly](QWidget* parent) { return openMonthlyTotals(monthly.scope(), parent); });
  r.add(QStringLiteral("Tkessansyo1"),
        [&statements](QWidget* parent) { return openStatements(statements.scope(), parent); });
  r.add(QStringLiteral("Tbumonbetu"), [&breakdown, &breakdownColumns](QWidget* parent) {
    return openBreakdown(breakdown.scope(), breakdownColumns.columns(), parent);
  });
}

}  // namespace books
