// Description totals of a summary and an input department against their trial
// balances, on a
// generated year with internal transfers between departments, adjusting and
// unsettled vouchers and apportioned lines: under every option of the period
// dialog each internal account's descriptions add up to its debits and credits
// (and, for an income or expenditure account, to its brought-forward amount),
// as every other account's do.

#include <gtest/gtest.h>

#include <algorithm>

#include "CalcSteps.h"
#include "aggregation/AggregationRun.h"
#include "books/DescriptionTotals.h"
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

struct Account {
  QString code;
  int flgB = 0;
  qint64 zenZan = 0, kari = 0, kashi = 0;
  bool internal = false;
};

// Posting accounts of the work chart whose figures come from their own lines
// alone (no mirror, linked or carry-over rows), with their computed figures:
// every internal account, then the first others by code.
std::vector<Account> plainAccounts() {
  std::vector<Account> list;
  db::Query q(db::WWW);
  q.execOrThrow(
      "SELECT \"code\", \"FlgB\", COALESCE(\"前残高\", 0), COALESCE(\"借方\", 0), "
      "COALESCE(\"貸方\", 0), \"科目名\" LIKE '%区分間%' FROM \"kamoku\" WHERE \"FlgA\" = 0 "
      "AND COALESCE(\"FlgG\", 1) = 1 AND COALESCE(\"FlgH\", 0) = 0 ORDER BY 6 DESC, "
      "\"code\" LIMIT 12");
  while (q.next())
    list.push_back({q.value(0).toString(), q.value(1).toInt(), q.value(2).toLongLong(),
                    q.value(3).toLongLong(), q.value(4).toLongLong(), q.value(5).toBool()});
  return list;
}

}  // namespace

TEST(DescriptionTotalsWithInternalTest, AgreeWithTheTrialBalanceUnderEveryOption) {
  ScriptedUi ui;
  datagen::Options o;
  o.departments = 2;
  o.lines = 800;
  GeneratedYear year(o);
  TDM& dm = year.dm();
  db::exec(db::AAA, QStringLiteral("UPDATE \"BUMON\" SET \"F11\" = 1, \"F12\" = 1"));
  const QDate K = o.fiscalStart, S = K.addMonths(6), E = K.addYears(1).addDays(-1);
  CalcSteps steps;
  NoProgress progress;

  const struct {
    const char* label;
    int seiri, mikessai, naitori;
  } cases[] = {
      {"everything", 0, 0, 0},
      {"internal transactions excluded", 0, 0, 1},
      {"adjusting vouchers excluded", 1, 0, 1},
      {"adjusting vouchers only", 2, 0, 1},
      {"unsettled vouchers excluded", 0, 1, 1},
      {"adjusting and unsettled excluded, internal included", 1, 1, 0},
  };
  int eliminated = 0;
  for (const int department : {0, 1})
    for (const auto& c : cases) {
      SCOPED_TRACE(c.label);
      SCOPED_TRACE(department);
      // The scope of the run, as its period dialog hands it to the screens.
      const core::Scope scope =
          runScope(departmentOfRun(department, department), S, E, c.seiri, c.mikessai, c.naitori);
      aggregation::AggregationRun::ledgerTrial(scope, dm.NaitoriMode, K, steps, progress);
      const std::vector<Account> accounts = plainAccounts();
      ASSERT_GE(std::count_if(accounts.begin(), accounts.end(),
                              [](const Account& a) { return a.internal; }),
                2);
      if (c.naitori == 1 && department == 0)
        eliminated +=
            db::scalar(db::WWW, "SELECT COUNT(*) FROM \"denpyou1\" WHERE \"FlgT\" = 999").toInt();
      for (const Account& a : accounts) {
        SCOPED_TRACE(a.code.toStdString());
        books::descriptiontotals::build(a.code, scope, K, c.naitori == 1);
        const auto sums = books::descriptiontotals::sums();
        EXPECT_EQ(sums[1], a.kari);
        EXPECT_EQ(sums[2], a.kashi);
        if (a.flgB == 2) {
          EXPECT_EQ(sums[0], a.zenZan);
        }
        // The journal details of all descriptions add up to the same.
        qint64 debit = 0, credit = 0;
        db::Query q(db::WWW);
        q.execOrThrow("SELECT \"tekiyoumei\" FROM \"Wktbl4\"");
        while (q.next())
          for (const auto& d : books::descriptiontotals::details(q.value(0).toString())) {
            debit += d.lkin;
            credit += d.rkin;
          }
        EXPECT_EQ(debit, a.kari);
        EXPECT_EQ(credit, a.kashi);
      }
    }
  EXPECT_GT(eliminated, 0);
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'\n').toStdString();
}
