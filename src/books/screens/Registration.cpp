#include "books/screens/Registration.h"

#include "aggregation/PeriodChoice.h"
#include "books/screens/TrialBalanceOpen.h"
#include "books/screens/U_bumonbetu.h"
#include "books/screens/U_kessansyo1.h"
#include "books/screens/U_motocyou.h"
#include "books/screens/U_motocyou_P.h"
#include "books/screens/U_tukibetu.h"
#include "core/ScreenRegistry.h"

namespace books {

void registerScreens(core::ScreenRegistry& r, aggregation::PeriodChoice& ledgerPeriod) {
  r.add(QStringLiteral("Tmotocyou"),
        [&ledgerPeriod](QWidget* parent) { return openLedger(&ledgerPeriod, parent); });
  r.add(QStringLiteral("Tshisanhyou1"),
        [&ledgerPeriod](QWidget* parent) { return openTrialBalance(&ledgerPeriod, parent); });
  r.add(QStringLiteral("Ttukibetu"), &openMonthlyTotals);
  r.add(QStringLiteral("Tkessansyo1"), &openStatements);
  r.add(QStringLiteral("Tbumonbetu"), &openBreakdown);
}

}  // namespace books
