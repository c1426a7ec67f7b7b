// The postings of every department summed in one pass over the data set's
// journal (TCalc1::holdPostings, what the new-year roll-over uses) against
// each department's own work journal posted by Calc1: the work accounts,
// sub-accounts and description totals come out the same, for departments
// with own lines, apportioned shares, lines of accounts without ratios and
// lines after the period, as the roll-over runs it (ShinnendoMode) and as a
// trial balance of an input department does.

#include "AggFixture.h"
#include "core/journal/WorkJournal.h"
#include "platform/db/ParallelScan.h"
#include "support/ModuleScope.h"

namespace aggtest {
namespace {

// The work tables but the work journal (the held postings do not build it).
QStringList postedTables() {
  QStringList digests = workTableDigests();
  digests.removeIf([](const QString& d) { return d.startsWith(QLatin1String("denpyou1=")); });
  return digests;
}

// Both ways: one pass on the data set's connection, and the pass split into
// rowid ranges read side by side (as on a large journal).
class HeldPostings : public ::testing::TestWithParam<qint64> {
 protected:
  void SetUp() override { db::setScanSplitFrom(GetParam()); }
  void TearDown() override { db::setScanSplitFrom(0); }
};

TEST_P(HeldPostings, EveryDepartmentPostsAsItsOwnWorkJournalDoes) {
  datagen::Options o;
  o.seed = 17;
  o.departments = 5;
  o.lines = 2000;
  GeneratedYear set(o);
  TCalc1 calc;
  TDM& dm = set.dm();
  // More apportioned lines, lines of accounts without ratios in department 0
  // (every department takes them whole), and lines beyond the period.
  db::exec(db::AAA,
           "UPDATE denpyou1 SET FlgT = 0, FlgW = NULL WHERE FlgT <> 0 AND SNo % 5 = 0 AND "
           "(Lcode IN (SELECT code FROM anbunwari WHERE 合計 = 1000) OR Rcode IN (SELECT code "
           "FROM anbunwari WHERE 合計 = 1000))");
  db::exec(db::AAA,
           "UPDATE denpyou1 SET FlgT = 0 WHERE FlgT <> 0 AND SNo % 11 = 0 AND Lcode NOT IN "
           "(SELECT code FROM anbunwari WHERE 合計 <> 0) AND Rcode NOT IN (SELECT code FROM "
           "anbunwari WHERE 合計 <> 0)");
  const QDate K = dm.MHead().value(QStringLiteral("会計期首")).toDate();
  const QDate E = K.addYears(1).addDays(-1);
  db::exec(db::AAA, "UPDATE denpyou1 SET hizuke = ? WHERE SNo % 13 = 0", {K.addYears(1)});
  ASSERT_GT(db::scalar(db::AAA, "SELECT COUNT(*) FROM denpyou1 WHERE FlgT = 0").toInt(), 0);
  if (GetParam() > 0) {
    ASSERT_GT(db::scanParts(o.lines), 1);
  }

  QList<int> departments;
  for (int d = 1; d <= o.departments; ++d) departments << d;
  for (const int shinnendo : {1, 0}) {
    SCOPED_TRACE(shinnendo);
    dm.ShinnendoMode = shinnendo;
    dm.BumonMode = 1;
    dm.SeiriMode = dm.MikessaiMode = 0;
    const QDate S = shinnendo ? K : K.addMonths(3);
    calc.holdPostings(departments, K, S, E);
    core::Scope run;
    for (const int d : departments) {
      SCOPED_TRACE(d);
      dm.CurBumonCode = dm.SelBumonCode = d;
      dm.CurBumonStr = QString::number(d);
      dm.WdenpyoMake();
      run = runScope(departmentOfRun(d, 1), QDate(), QDate());
      run.shinnendoMode = shinnendo;
      calc.CreateTable(run, false);
      calc.Calc1(run, K, S, E, false);
      const QStringList posted = postedTables();
      calc.CreateTable(run, false);
      ASSERT_TRUE(calc.Calc1Held(run, K, S, E));
      EXPECT_EQ(postedTables().join(u'\n').toStdString(), posted.join(u'\n').toStdString());
      calc.Calc2(run, false);  // the held sums serve every department in turn
    }
    // Another period, or none held: the caller posts the work journal.
    EXPECT_FALSE(calc.Calc1Held(run, K, S, E.addDays(-1)));
    calc.releasePostings();
    EXPECT_FALSE(calc.Calc1Held(run, K, S, E));
  }
  dm.ShinnendoMode = 0;
}

INSTANTIATE_TEST_SUITE_P(OnePassOrParts, HeldPostings, ::testing::Values(0, 500));

}  // namespace
}  // namespace aggtest
