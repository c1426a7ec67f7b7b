// The trial balance's run with no shared data module alive: the period
// dialog's computation without a window over a generated year, then the trial
// balance's rows, footers and carry-overs, for a scope built as a plain value.
// Its figures are those of the same run while a module is open on the year.

#include <gtest/gtest.h>

#include <QDir>

#include "DataSetGenerator.h"
#include "aggregation/AggregationRun.h"
#include "aggregation/ModuleSteps.h"
#include "aggregation/U_Calc1.h"
#include "aggregation/U_Calc5.h"
#include "books/TrialBalance.h"
#include "core/SharedRows.h"
#include "core/TDM.h"
#include "platform/db/Db.h"
#include "support/GeneratedYear.h"
#include "support/ModuleScope.h"
#include "support/ScriptedUi.h"
#include "support/TestFolders.h"

namespace {

namespace tb = books::trialbalance;

struct Figures {
  QStringList balanceSheet;  // every row of the list, its columns joined
  QStringList income;
  qint64 debit = 0;  // the balance sheet's footer
  qint64 credit = 0;
  qint64 carryBs = 0;  // the income footer: the carry-overs
  qint64 carryPl = 0;
  friend bool operator==(const Figures&, const Figures&) = default;
};

QStringList rows(tb::Tab tab) {
  QStringList out;
  db::Query q(db::WWW);
  q.execOrThrow(tb::listSql(tab, true));
  while (q.next()) {
    QStringList row;
    for (int c = 0; c < q.record().count(); ++c) row << q.value(c).toString();
    out << row.join(u'|');
  }
  return out;
}

// The run of the ledger and trial balance's period dialog for the scope, then
// what the trial balance screen shows.
Figures trialBalance(const core::Scope& scope, int naitoriMode, const QDate& K) {
  TCalc1 ledgers;
  TCalc5 consolidation;
  aggregation::ModuleSteps steps(ledgers, consolidation);
  struct : aggregation::RunProgress {
    void start(int) override {}
    void step(int) override {}
    void end() override {}
  } progress;
  aggregation::AggregationRun::ledgerTrial(scope, naitoriMode, K, steps, progress);
  Figures f;
  f.balanceSheet = rows(tb::BalanceSheet);
  f.income = rows(tb::IncomeStatement);
  const tb::CarryOvers carry = tb::checkCarryOvers();
  const tb::Footer bs = tb::footer(tb::BalanceSheet, carry);
  f.debit = bs.upper;
  f.credit = bs.lower;
  const tb::Footer pl = tb::footer(tb::IncomeStatement, carry);
  f.carryBs = pl.upper;
  f.carryPl = pl.lower;
  return f;
}

// The generated year's folders bound as the program binds them, with no
// shared data module; put back as they were at the end.
class BoundYear {
 public:
  explicit BoundYear(const datagen::Summary& set) : previousDir_(QDir::currentPath()) {
    QDir::setCurrent(set.programDir);
    QString error;
    if (!db::bindFolder(db::AAA, set.dataDir, &error) ||
        !db::bindFolder(db::WWW, set.programDir + QStringLiteral("WKData/"), &error))
      ADD_FAILURE() << error.toStdString();
  }
  ~BoundYear() {
    for (const QString& c : {db::AAA, db::WWW, db::HM}) db::closeConnection(c);
    QDir::setCurrent(previousDir_);
  }

 private:
  QString previousDir_;
};

TEST(TrialBalanceWithoutModule, GivesTheFiguresOfTheRunWithTheModule) {
  ScriptedUi ui;
  TestFolders folders;
  datagen::Options o;
  o.departments = 2;
  o.lines = 800;
  const datagen::Summary set = datagen::generate(folders.programDir(), o);
  const QDate K = o.fiscalStart, S = K.addMonths(2), E = K.addYears(1).addDays(-1);

  struct Case {
    int department;
    int mode;  // 1 input, 0 summary
    int seiri;
    int naitori;
  };
  for (const Case& c : {Case{1, 1, 0, 0}, Case{2, 1, 1, 0}, Case{0, 0, 0, 0}, Case{0, 0, 0, 1}}) {
    SCOPED_TRACE(c.department * 100 + c.seiri * 10 + c.naitori);
    const core::DepartmentOfRun department = departmentOfRun(c.department, c.mode);

    Figures withModule;
    {
      GeneratedYear year(set.programDir, set.dataDir);
      TDM& dm = year.dm();
      dm.CurBumonCode = dm.SelBumonCode = department.code;
      dm.CurBumonStr = department.str;
      dm.BumonMode = department.mode;
      dm.BumonF1 = department.f1;
      withModule = trialBalance(periodRunScope(S, E, c.seiri, 0, c.naitori), dm.NaitoriMode, K);
    }
    ASSERT_FALSE(withModule.balanceSheet.isEmpty());
    ASSERT_NE(withModule.debit, 0);

    ASSERT_FALSE(hasDM());
    Figures without;
    {
      BoundYear bound(set);
      const int naitoriMode = core::dataHead().value(QStringLiteral("PM4")).toInt();
      without = trialBalance(runScope(department, S, E, c.seiri, 0, c.naitori), naitoriMode, K);
      EXPECT_FALSE(hasDM());
    }
    EXPECT_EQ(without.balanceSheet, withModule.balanceSheet);
    EXPECT_EQ(without.income, withModule.income);
    EXPECT_TRUE(without == withModule);
  }
  EXPECT_TRUE(ui.texts().isEmpty() ||
              ui.texts() == QStringList(ui.texts().size(), tb::mismatchText()));
}

}  // namespace
