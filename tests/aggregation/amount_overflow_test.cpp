// The largest accepted amount on enough lines to pass what a sum can hold:
// the trial balance's computation and the department breakdown stop with one
// message and leave their work tables as they were; one line fewer and every
// figure is exact.

#include <gtest/gtest.h>

#include "AggFixture.h"
#include "aggregation/AggregationRun.h"
#include "aggregation/ModuleBreakdownSteps.h"
#include "aggregation/ModuleSteps.h"
#include "aggregation/PeriodRuns.h"
#include "aggregation/screens/Modules.h"
#include "core/services/SilentAbort.h"
#include "support/ModuleScope.h"
#include "support/ScriptedUi.h"

using namespace aggtest;

namespace {

const QDate K(2024, 4, 1), E(2025, 3, 31);
constexpr int kFit = 9223;  // lines of the largest amount a sum still holds

class NoProgress : public aggregation::RunProgress {
 public:
  void start(int) override {}
  void step(int) override {}
  void end() override {}
};

class AmountOverflowTest : public AggTest {
 public:  // the computations are named in the test's table
  AmountOverflowTest() {
    addDepartment(0, false, true);  // the breakdown's own column layout
    addDepartment(1, true, true);
    // Each account closed by a total row, as a chart has them: the running
    // totals start afresh after it.
    const std::vector<Account> chart = {
        {"11110", "現金", 0, 1, 0, 1, {}, {}, {}},
        {"19000", "資産合計", 4, 1, 0, {}, {}, {}, {}},
        {"51110", "会費収入", 0, 2, 1, {}, {}, {}, {}},
        {"59000", "収入合計", 4, 2, 1, {}, {}, {}, {}},
    };
    addAccounts(1, chart);
    addAccounts(0, chart);
    for (const Account& a : chart)
      db::RecordWriter(db::AAA, QStringLiteral("kamoku"))
          .insert({{"code", a.code},
                   {"科目名", a.name},
                   {"FlgA", *a.A},
                   {"FlgB", *a.B},
                   {"FlgC", *a.C},
                   {"FlgE", a.E ? QVariant(*a.E) : QVariant()}});
  }

  // Lines of department 1 moving the largest accepted amount from income to cash.
  void largestLines(int n) {
    db::Transaction tx(db::AAA);
    db::exec(db::AAA,
             QStringLiteral(
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                 "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, Lkingaku, Rkingaku, "
                 "FlgT) SELECT ? + i, 1, '2024-05-01', '11110', '51110', ?, ?, 1 FROM n"),
             {n, nextSNo_, Amount::kLimitRaw, Amount::kLimitRaw});
    tx.commit();
    nextSNo_ += n;
  }

  bool trialBalance() {
    selectDepartment(1, true);
    return core::runHandler([this] {
      aggregation::ModuleSteps steps(calc1(), calc5());
      NoProgress progress;
      aggregation::AggregationRun::ledgerTrial(runScope(department_, K, E), DM().NaitoriMode, K,
                                               steps, progress);
    });
  }

  bool breakdown() {
    selectDepartment(0, false);
    return core::runHandler([this] {
      aggregation::ModuleBreakdownSteps steps(calc1_, calc5_);
      NoProgress progress, lines;
      aggregation::PeriodRuns::breakdown(runScope(department_, K, E), DM().NaitoriMode, 0, steps,
                                         progress, lines);
    });
  }

  qint64 raw(const QString& sql) { return db::scalar(db::WWW, sql).toLongLong(); }

  ScriptedUi ui_;
};

}  // namespace

TEST_F(AmountOverflowTest, SumsStopWithOneMessageAndLeaveTheWorkTablesAsTheyWere) {
  const qint64 fit = kFit * Amount::kLimitRaw;  // 9,222,999,999,999,990,777 units
  struct Computation {
    const char* what;
    std::function<bool(AmountOverflowTest&)> run;
    QStringList tables;
    std::function<qint64(AmountOverflowTest&)> figure;  // the sum that reaches the limit
  };
  const Computation computations[] = {
      {"trial balance",
       &AmountOverflowTest::trialBalance,
       {"kamoku", "kamoku2", "hojokamoku", "WTBL7"},
       [](AmountOverflowTest& t) {
         return t.raw("SELECT \"借方\" FROM kamoku WHERE code = '11110'");
       }},
      {"department breakdown",
       &AmountOverflowTest::breakdown,
       {"utiwake"},
       [](AmountOverflowTest& t) {
         return t.raw("SELECT \"部門1\" FROM utiwake WHERE kubun = 1 AND code = '11110'");
       }},
  };
  largestLines(kFit);
  for (const Computation& c : computations) {
    ui_.clear();
    ASSERT_TRUE(c.run(*this)) << c.what << ": " << ui_.texts().join("\n").toStdString();
    EXPECT_TRUE(ui_.messages().isEmpty()) << c.what;
    EXPECT_EQ(c.figure(*this), fit) << c.what;
  }
  if (HasFailure()) return;

  std::map<QString, QStringList> before;
  for (const Computation& c : computations)
    for (const QString& t : c.tables) before[t] = workTableRows(t);
  largestLines(1);
  for (const Computation& c : computations) {
    ui_.clear();
    EXPECT_FALSE(c.run(*this)) << c.what;
    EXPECT_EQ(ui_.texts(), QStringList{core::amountOverflowText()}) << c.what;
    for (const QString& t : c.tables)
      EXPECT_EQ(workTableRows(t), before[t]) << c.what << ": " << t.toStdString();
  }
}
