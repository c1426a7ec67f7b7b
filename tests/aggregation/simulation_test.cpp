// A small year of a union from each template chart: two input departments with
// opening balances, a handful of vouchers (receipts, expenses, a fixed asset
// bought through its link code, an apportioned line of department 0) and the
// trial balance of each department and of the total. The balance sheet's
// carry-over equals the income statement's, and its two sides agree.

#include "AggFixture.h"
#include "aggregation/AggregationRun.h"
#include "aggregation/DepartmentComputations.h"
#include "aggregation/ModuleSteps.h"
#include "platform/db/ParallelScan.h"
#include "support/ModuleScope.h"

namespace aggtest {
namespace {

const QDate K(2024, 4, 1), S(2024, 10, 1), E(2025, 3, 31);

QString rowWith(const QString& condition) {
  return db::scalar(db::WWW,
                    QStringLiteral("SELECT code FROM kamoku WHERE %1 ORDER BY code").arg(condition))
      .toString();
}

qint64 total(const QString& code) {
  return db::scalar(db::WWW, "SELECT 残高合計 FROM kamoku WHERE code = ?", {code}).toLongLong() /
         Amount::kScale;
}

class SimulationTest : public ::testing::TestWithParam<int> {};

TEST_P(SimulationTest, TrialBalanceAgrees) {
  datagen::Options o;
  o.chart = GetParam();
  o.departments = 2;
  o.content = datagen::Content::ChartOnly;
  GeneratedYear set(o);
  TCalc1 calc;

  // Opening balances: money on hand and the carried-over balance.
  for (int d : {1, 2}) {
    const qint64 yen = d * 1000000;
    db::exec(db::AAA,
             "UPDATE Mkamoku SET 期首繰越 = ? WHERE B_ID = ? AND code IN ('10210', '30900')",
             {qlonglong(yen * Amount::kScale), d});
  }
  // An apportioned expense account (ratios adding up to 1000).
  const QString shared =
      db::scalar(db::AAA,
                 "SELECT a.code FROM anbunwari a JOIN kamoku k ON k.code = a.code "
                 "WHERE a.合計 = 1000 AND k.FlgC = 0 ORDER BY a.code")
          .toString();
  ASSERT_FALSE(shared.isEmpty());
  const struct {
    QDate date;
    int dept;
    const char *debit, *credit;
    qint64 yen;
  } vouchers[] = {
      {QDate(2024, 5, 10), 1, "10210", "41010", 300000},   // dues, brought forward
      {QDate(2024, 11, 10), 1, "10220", "41010", 800000},  // dues into the bank
      {QDate(2024, 12, 1), 1, "74020", "10210", 30000},    // supplies
      {QDate(2024, 12, 5), 1, "11110", "10220", 250000},   // furniture (link code 21)
      {QDate(2024, 7, 1), 2, "10210", "41020", 120000},
      {QDate(2025, 1, 15), 2, "72500", "10210", 45000},
      {QDate(2025, 2, 1), 0, "", "10210", 99999},  // department 0, apportioned
  };
  int sno = 1;
  for (const auto& v : vouchers) {
    const QString debit = *v.debit ? QString::fromLatin1(v.debit) : shared;
    db::RecordWriter(db::AAA, "denpyou1")
        .insert({{"SNo", sno++},
                 {"Sub_No", 1},
                 {"hizuke", v.date},
                 {"Lcode", debit},
                 {"Rcode", QString::fromLatin1(v.credit)},
                 {"Lkingaku", QVariant::fromValue(Amount::fromYen(v.yen))},
                 {"Rkingaku", QVariant::fromValue(Amount::fromYen(v.yen))},
                 {"tekiyou1", QStringLiteral("取引%1").arg(sno)},
                 {"FlgT", v.dept}});
  }

  for (int dept : {1, 2, 0}) {
    SCOPED_TRACE(dept);
    const core::Scope run = runScope(departmentOfRun(dept, dept > 0 ? 1 : 0), QDate(), QDate());
    calc.makeDenpyou(run);
    calc.CreateTable(run, false);
    calc.Calc1(run, K, S, E, false);
    calc.Calc2(run, false);
    calc.CalcC();
    const QString carryBs = rowWith("FlgG = 110");
    const QString carryPl = rowWith("FlgG = 111");
    const QString assets = rowWith("FlgA = 4 AND FlgB = 1 AND FlgC = 0");
    const QString liabilitiesAndNet = rowWith("FlgA = 5 AND FlgB = 1");
    ASSERT_FALSE(carryBs.isEmpty() || carryPl.isEmpty() || assets.isEmpty() ||
                 liabilitiesAndNet.isEmpty());
    EXPECT_EQ(total(carryBs), total(carryPl));
    EXPECT_EQ(total(assets), total(liabilitiesAndNet));
    EXPECT_NE(total(assets), 0);
  }
  // The total's assets: both departments' money and the furniture.
  const qint64 expected = 3000000 + 300000 + 800000 - 30000 + 120000 - 45000 - 99999;
  EXPECT_EQ(total(rowWith("FlgA = 4 AND FlgB = 1 AND FlgC = 0")), expected);
}

INSTANTIATE_TEST_SUITE_P(Templates, SimulationTest, ::testing::Values(1, 2));

datagen::Options largeJournal() {
  datagen::Options o;
  o.departments = 3;
  o.lines = 6000;
  return o;
}

// The work accounts the posting writes.
QStringList postedTables() {
  return workTableRows("kamoku") + workTableRows("hojokamoku") + workTableRows("WTBL7");
}

// A large work journal is posted in parts read side by side; the figures are the
// ones of one pass, under each adjusting option and for a summary department.
TEST(SplitPosting, GivesTheFiguresOfOnePass) {
  GeneratedYear set(largeJournal());
  TCalc1 calc;
  for (const auto& [dept, seiri] : {std::pair{1, 0}, {2, 2}, {0, 1}}) {
    SCOPED_TRACE(dept);
    const core::Scope run =
        runScope(departmentOfRun(dept, dept > 0 ? 1 : 0), QDate(), QDate(), seiri);
    calc.makeDenpyou(run);
    QStringList results[2];
    for (int split : {0, 1}) {
      db::setScanSplitFrom(split ? 1 : 0);
      calc.CreateTable(run, false);
      calc.Calc1(run, K, S, E, false);
      results[split] = postedTables();
    }
    db::setScanSplitFrom(0);
    EXPECT_GT(results[0].size(), 500);
    EXPECT_EQ(results[0], results[1]);
  }
}

// The run's steps after the work journal share one transaction of the work
// connection: the posting is still split over the work journal (which that
// transaction has not written) and gives the figures of one pass; a step failing
// at the end leaves the work accounts and the period as they were.
TEST(LedgerTrialRun, StepsShareOneTransaction) {
  GeneratedYear set(largeJournal());
  TDM& dm = set.dm();
  TCalc1 calc;
  TCalc5 consolidation;
  const core::DepartmentOfRun department = departmentOfRun(1, 1);
  aggregation::ModuleSteps steps(calc, consolidation);
  struct : aggregation::RunProgress {
    void start(int) override {}
    void step(int) override {}
    void end() override {}
  } progress;
  QStringList results[2];
  for (int split : {0, 1}) {
    db::setScanSplitFrom(split ? 1 : 0);
    aggregation::AggregationRun::ledgerTrial(runScope(department, S, E), dm.NaitoriMode, K, steps,
                                             progress);
    EXPECT_FALSE(db::inTransaction(db::WWW));
    results[split] = postedTables();
  }
  db::setScanSplitFrom(0);
  EXPECT_GT(results[0].size(), 500);
  EXPECT_EQ(results[0], results[1]);

  struct FailingAtTheEnd : aggregation::ModuleSteps {
    using aggregation::ModuleSteps::ModuleSteps;
    void CalcC() override { throw db::DbError(QStringLiteral("disk I/O error")); }
  } failing(calc, consolidation);
  EXPECT_THROW(aggregation::AggregationRun::ledgerTrial(runScope(department, K, S.addDays(-1)),
                                                        dm.NaitoriMode, K, failing, progress),
               db::DbError);
  EXPECT_FALSE(db::inTransaction(db::WWW));
  EXPECT_EQ(postedTables(), results[1]);
  EXPECT_EQ(db::dateFromSql(dm.DS_head().value(QStringLiteral("自期日"))), S);
  EXPECT_EQ(db::dateFromSql(dm.DS_head().value(QStringLiteral("至期日"))), E);
}

}  // namespace
}  // namespace aggtest
