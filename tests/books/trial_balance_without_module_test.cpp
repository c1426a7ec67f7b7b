// The report runs with no shared data module alive: the period dialog's
// computation without a window over a generated year, then what the trial
// balance, the ledger or the statements show, for a scope built as a plain
// value. Their figures are those of the same runs while a module is open on
// the year.

#include <gtest/gtest.h>

#include <QDir>

#include "DataSetGenerator.h"
#include "aggregation/AccountTotals.h"
#include "aggregation/AggregationRun.h"
#include "aggregation/DepartmentComputations.h"
#include "aggregation/ModuleStatementSteps.h"
#include "aggregation/ModuleSteps.h"
#include "aggregation/NetAssets.h"
#include "aggregation/PeriodRuns.h"
#include "books/LedgerBuilder.h"
#include "books/TrialBalance.h"
#include "core/session/TDM.h"
#include "core/storage/SharedRows.h"
#include "core/tables/Work_Stock1.h"
#include "core/tables/Work_Stock2.h"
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

// Every row of a work table in stored order, its columns joined.
QStringList tableRows(const QString& table) {
  QStringList out;
  db::Query q(db::WWW);
  q.execOrThrow(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(db::quoteId(table)));
  while (q.next()) {
    QStringList row;
    for (int c = 0; c < q.record().count(); ++c) row << q.value(c).toString();
    out << row.join(u'|');
  }
  return out;
}

enum class Report { Ledger, Statements };

// The period dialog's run for the report, then what the report shows: every
// account's ledger (the ledger's run) and its figures, or the two statements'
// tables.
QStringList reportRows(Report report, const core::Scope& scope, int naitoriMode, const QDate& K) {
  TCalc1 ledgers;
  TCalc3 statements;
  TCalc5 consolidation;
  aggregation::ModuleSteps steps(ledgers, consolidation);
  aggregation::ModuleStatementSteps statementSteps(statements, consolidation);
  struct : aggregation::RunProgress {
    void start(int) override {}
    void step(int) override {}
    void end() override {}
  } progress;
  QStringList out;
  if (report == Report::Ledger) {
    core::Scope ledger = scope;
    ledger.motocyouMode = 1;
    aggregation::AggregationRun::ledgerTrial(ledger, naitoriMode, K, steps, progress);
    books::State state;
    state.MotoMode = 1;  // every account
    books::LedgerBuilder builder(state, ledger, ledger.naitori == 1);
    const books::Figures f = builder.MotoMake();
    out << QStringLiteral("%1 %2 %3 %4").arg(f.count).arg(f.debit).arg(f.credit).arg(f.balance);
    out << tableRows(books::kTable);
  } else {
    aggregation::PeriodRuns::statements(scope, naitoriMode, K, steps, statementSteps, progress);
    out << tableRows(core::tables::work::Stock1::kTable.name())
        << tableRows(core::tables::work::Stock2::kTable.name());
  }
  return out;
}

TEST(ReportsWithoutModule, GiveTheFiguresOfTheRunsWithTheModule) {
  ScriptedUi ui;
  TestFolders folders;
  datagen::Options o;
  o.departments = 2;
  o.lines = 600;
  const datagen::Summary set = datagen::generate(folders.programDir(), o);
  const QDate K = o.fiscalStart, S = K.addMonths(1), E = K.addYears(1).addDays(-1);

  struct Case {
    Report report;
    int department;
    int mode;  // 1 input, 0 summary
    int naitori;
  };
  for (const Case& c : {Case{Report::Ledger, 1, 1, 0}, Case{Report::Ledger, 0, 0, 1},
                        Case{Report::Statements, 2, 1, 0}, Case{Report::Statements, 0, 0, 1}}) {
    SCOPED_TRACE(int(c.report) * 100 + c.department * 10 + c.naitori);
    const core::DepartmentOfRun department = departmentOfRun(c.department, c.mode);

    QStringList withModule;
    {
      GeneratedYear year(set.programDir, set.dataDir);
      TDM& dm = year.dm();
      dm.CurBumonCode = dm.SelBumonCode = department.code;
      dm.CurBumonStr = department.str;
      dm.BumonMode = department.mode;
      dm.BumonF1 = department.f1;
      withModule = reportRows(c.report, periodRunScope(S, E, 0, 0, c.naitori), dm.NaitoriMode, K);
    }
    ASSERT_GT(withModule.size(), 10);

    ASSERT_FALSE(hasDM());
    QStringList without;
    {
      BoundYear bound(set);
      const int naitoriMode = core::dataHead().value(QStringLiteral("PM4")).toInt();
      without = reportRows(c.report, runScope(department, S, E, 0, 0, c.naitori), naitoriMode, K);
      EXPECT_FALSE(hasDM());
    }
    EXPECT_EQ(without, withModule);
  }
}

}  // namespace
