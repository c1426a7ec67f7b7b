// Sub-account ledgers with internal transactions excluded, on a generated year
// whose transfers between departments go through the bank account's
// sub-accounts: an input department's ledgers close on the balances the
// computation gave with the same choice, and the total's list no elimination
// lines.

#include <gtest/gtest.h>

#include <map>

#include "CalcSteps.h"
#include "aggregation/AggregationRun.h"
#include "books/LedgerBuilder.h"
#include "core/session/TDM.h"
#include "platform/db/Db.h"
#include "support/GeneratedYear.h"
#include "support/ModuleScope.h"
#include "support/ScriptedUi.h"

namespace {

class NoProgress : public aggregation::RunProgress {
 public:
  void start(int) override {}
  void step(int) override {}
  void end() override {}
};

// Every sub-account ledger of the run `scope`, internal transactions
// excluded, as the ledger screen builds them after its period dialog.
void subAccountLedgers(const core::Scope& scope) {
  books::State& s = books::state();
  s = books::State();
  s.MotoMode = 1;
  s.MotoHojoFrom = QStringLiteral("00000000");
  s.MotoHojoTo = QStringLiteral("99999999");
  books::LedgerBuilder(s, scope, true).HojoMotoMake();
}

}  // namespace

TEST(SubAccountLedgerWithoutInternalTest, ClosesOnTheComputedBalanceAndListsNoEliminationLines) {
  ScriptedUi ui;
  datagen::Options o;
  o.departments = 2;
  o.lines = 800;
  GeneratedYear year(o);
  TDM& dm = year.dm();
  db::exec(db::AAA, QStringLiteral("UPDATE \"BUMON\" SET \"F11\" = 1, \"F12\" = 1"));
  const QDate K = o.fiscalStart, E = K.addYears(1).addDays(-1);
  CalcSteps steps;
  NoProgress progress;
  core::Scope scope;  // the last run's
  const auto compute = [&](int d) {
    scope = runScope(departmentOfRun(d, d > 0 ? 1 : 0), K, E, 0, 0, 1);
    ASSERT_TRUE(
        aggregation::AggregationRun::ledgerTrial(scope, dm.NaitoriMode, K, steps, progress));
  };

  // An input department: each ledger's total row ends on the sub-account's
  // balance computed without the internal transactions.
  compute(1);
  ASSERT_GT(db::scalar(db::AAA,
                       "SELECT COUNT(*) FROM \"denpyou1\" WHERE \"FlgT\" = 1 AND \"FlgW\" = 1 AND "
                       "(\"LHcode\" <> '' OR \"RHcode\" <> '')")
                .toInt(),
            0);
  subAccountLedgers(scope);
  std::map<QString, qint64> closing;  // by account + sub-account: the total row's balance
  {
    db::Query q(db::WWW);
    q.execOrThrow("SELECT \"Bumonmei\", \"zandaka\" FROM \"WTBL2\" ORDER BY rowid");
    while (q.next()) closing[q.value(0).toString()] = q.value(1).toLongLong();
  }
  ASSERT_FALSE(closing.empty());
  {
    db::Query q(db::WWW);
    q.execOrThrow(
        "SELECT \"kamoku_CD\" || \"hojo_CD\", COALESCE(\"残高合計\", 0) FROM \"hojokamoku\" "
        "WHERE \"kamoku_CD\" IN (SELECT \"code\" FROM \"kamoku\")");
    int compared = 0;
    while (q.next()) {
      ++compared;
      EXPECT_EQ(closing[q.value(0).toString()], q.value(1).toLongLong())
          << q.value(0).toString().toStdString();
    }
    EXPECT_GT(compared, 1);
  }

  // The total: the elimination lines (department 999, one side emptied) are
  // left out with the internal lines they cancel, as from the account ledger.
  compute(0);
  ASSERT_GT(db::scalar(db::WWW, "SELECT COUNT(*) FROM \"denpyou1\" WHERE \"FlgT\" = 999").toInt(),
            0);
  subAccountLedgers(scope);
  EXPECT_EQ(db::scalar(db::WWW, "SELECT COUNT(*) FROM \"WTBL2\" WHERE \"FlgT\" = 999").toInt(), 0);
  EXPECT_EQ(db::scalar(db::WWW,
                       "SELECT COUNT(*) FROM \"WTBL2\" WHERE \"Denpyou_No\" IS NOT NULL AND "
                       "\"Lkingaku\" IS NULL AND \"Rkingaku\" IS NULL")
                .toInt(),
            0);
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'\n').toStdString();
}
