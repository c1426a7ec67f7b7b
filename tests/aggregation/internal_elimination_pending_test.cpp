// The elimination of internal transactions on a total whose work journal is
// left pending: the internal rows are computed from the data set and the
// elimination lines kept in the pending journal until it is built. On a generated year with
// several departments, apportioned lines and internal lines among own and
// apportioned ones, in each marking mode, WTBL8, the work accounts and the
// work journal built afterwards are those of eliminating on the built journal.

#include "AggFixture.h"
#include "aggregation/screens/Modules.h"
#include "core/journal/WorkJournal.h"
#include "platform/db/ParallelScan.h"
#include "support/ModuleScope.h"

namespace aggtest {
namespace {

// The total of the chosen departments over the fiscal year with internal
// transactions eliminated, as the trial balance's run computes it.
void computeTotalWithoutInternal(TDM& dm) {
  dm.CurBumonCode = dm.SelBumonCode = 0;
  dm.CurBumonStr = QStringLiteral("0");
  dm.BumonMode = 0;
  dm.countBumon();
  const QDate K = dm.MHead().value(QStringLiteral("会計期首")).toDate();
  const QDate E = K.addYears(1).addDays(-1);
  dm.writeDS_head({{QStringLiteral("自期日"), K}, {QStringLiteral("至期日"), E}});
  const core::Scope run = runScope(departmentOfRun(0, 0), K, E);
  calc1().makeDenpyou(run);
  calc5().naitoriDenpyou(DM().NaitoriMode, run.department.selected);
  calc1().CreateTable(run, true);
  calc1().Calc1(run, K, K, E, false);
  calc1().Calc2(run, true);
  calc1().CalcC();
}

QStringList tables() {
  QStringList out = workTableDigests();
  QStringList wtbl8 = workTableRows(QStringLiteral("WTBL8"));
  wtbl8.sort();
  out << wtbl8;
  return out;
}

}  // namespace

TEST(InternalEliminationPendingTest, GivesTheTablesOfEliminatingOnTheBuiltJournal) {
  datagen::Options o;
  o.seed = 17;
  o.departments = 5;
  o.lines = 3000;
  GeneratedYear set(o);
  TCalc1 calc;
  TCalc5 calc5;
  TDM& dm = set.dm();
  db::exec(db::AAA, "UPDATE BUMON SET F11 = 1, F12 = 1");
  // Groups below the total for mode 1: departments 1, 3, 5 and 2, 4 share
  // one; department 5 has none.
  db::exec(db::AAA,
           "UPDATE BUMON SET F5 = CASE WHEN code = 5 THEN NULL ELSE code % 2 END "
           "WHERE code > 0");
  // Apportioned lines of accounts with and without ratios, some of them marked.
  db::exec(db::AAA,
           "UPDATE denpyou1 SET FlgT = 0 WHERE FlgT <> 0 AND SNo % 9 = 0 AND (Lcode IN (SELECT "
           "code FROM anbunwari WHERE 合計 <> 0) OR SNo % 2 = 0)");
  ASSERT_GT(db::scalar(db::AAA, "SELECT COUNT(*) FROM denpyou1 WHERE FlgT = 0").toInt(), 50);

  const struct {
    int mode;
    const char* mark;  // FlgW of the marked lines
  } modes[] = {{0, "1"}, {1, "(SNo % 6)"}, {2, "-1"}};
  db::setScanSplitFrom(500);
  for (const auto& m : modes) {
    SCOPED_TRACE(m.mode);
    db::exec(db::AAA, QStringLiteral("UPDATE denpyou1 SET FlgW = CASE WHEN SNo % 4 = 0 OR SNo % "
                                     "9 = 0 THEN %1 ELSE NULL END")
                          .arg(QLatin1String(m.mark)));
    ASSERT_GT(
        db::scalar(db::AAA, "SELECT COUNT(*) FROM denpyou1 WHERE FlgT = 0 AND FlgW <> 0").toInt(),
        0);
    dm.NaitoriMode = m.mode;

    computeTotalWithoutInternal(dm);
    ASSERT_FALSE(core::WorkJournal::pending());
    const QStringList built = tables();
    ASSERT_GT(db::scalar(db::WWW, "SELECT COUNT(*) FROM denpyou1 WHERE FlgT = 999").toInt(), 0);
    ASSERT_GT(db::scalar(db::WWW, "SELECT COUNT(*) FROM WTBL8").toInt(), 0);

    {
      core::WorkJournal::Deferral deferral;
      computeTotalWithoutInternal(dm);
    }
    ASSERT_TRUE(core::WorkJournal::pending());
    // Only the elimination lines stand in the pending journal.
    EXPECT_EQ(db::scalar(db::WWW, "SELECT COUNT(*) FROM denpyou1 WHERE FlgT <> 999").toInt(), 0);
    EXPECT_GT(db::scalar(db::WWW, "SELECT COUNT(*) FROM denpyou1").toInt(), 0);
    const QStringList pendingTables = tables();
    core::WorkJournal::ensureBuilt();
    EXPECT_FALSE(core::WorkJournal::pending());
    const QStringList afterBuild = tables();
    // The work accounts and WTBL8 before the build; everything after it.
    ASSERT_EQ(pendingTables.size(), built.size());
    for (qsizetype i = 1; i < built.size(); ++i)
      EXPECT_EQ(pendingTables[i].toStdString(), built[i].toStdString()) << i;
    EXPECT_EQ(afterBuild.join(u'\n').toStdString(), built.join(u'\n').toStdString());
  }
  db::setScanSplitFrom(0);
}

}  // namespace aggtest
