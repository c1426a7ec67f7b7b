// The work journal and work accounts (TCalc1.makeDenpyou, TCalc1.CreateTable) of
// an input and of a summary department; the statements the computation issues;
// what an error in the middle of a step leaves behind.

#include <functional>

#include <QDir>

#include "AggFixture.h"
#include "support/ModuleScope.h"

namespace aggtest {
namespace {

// Tests TCalc1's work-table steps against a fixture database. makeDenpyou builds the work journal
// denpyou1 on the WWW connection, and CreateTable then fills the work accounts kamoku and
// hojokamoku; Calc1, Calc2 and CalcC follow in that order, as compute and the run lambda call
// them. The cases are an input department, a summary department over its chosen departments, a
// journal built inside the caller's open transaction, statement counts that must not grow with the
// journal, and rollback when a step fails part-way. K, S and E are the dates handed to compute and
// Calc1.
const QDate K(2024, 4, 1), S(2024, 10, 1), E(2025, 3, 31);

// Closed means SQLite itself is in autocommit mode: a new BEGIN succeeds.
bool transactionOpen() {
  // If the wrapper already tracks an open transaction, the answer is known at once; otherwise a
  // BEGIN that fails means SQLite has one open.
  if (db::inTransaction(db::WWW)) return true;
  if (!db::tryExec(db::WWW, QStringLiteral("BEGIN"))) return true;
  // The probe BEGIN succeeded, so it is rolled back to leave the connection in autocommit as it
  // was found.
  db::exec(db::WWW, QStringLiteral("ROLLBACK"));
  return false;
}

class WorkTablesTest : public AggTest {
 protected:
  // Gives department dept cash with opening cash, an empty deposit account, the 110 row 30900 with
  // opening net, a 112 row before it that has its own opening 5, a 119 row after it, and an income
  // account holding four budget columns.
  void chart(int dept, qint64 cash, qint64 net) {
    addAccounts(dept, {
                          {"10210", "現金", 0, 1, 0, {}, 1, {}, {{"期首繰越", cash}}},
                          {"10220", "預金", 0, 1, 0, {}, 1, {}, {}},
                          {"30800", "前", 0, 2, 1, {}, 112, {}, {{"期首繰越", 5}}},
                          {"30900", "次期繰越収支差額", 0, 1, 1, {}, 110, {}, {{"期首繰越", net}}},
                          {"31000", "後", 0, 2, 1, {}, 119, {}, {}},
                          {"41110",
                           "会費収入",
                           0,
                           2,
                           1,
                           {},
                           {},
                           {},
                           {{"予算", 100}, {"前年実績", 90}, {"当初予算", 80}, {"補正額３", 7}}},
                      });
  }
};

TEST_F(WorkTablesTest, InputDepartmentAccountsReadyForPosting) {
  addDepartment(1, true, true);
  chart(1, 1000, 700);
  addSub(1, "10210", "001", 400);
  addLine({QDate(2024, 5, 1), "10210", "41110", 50, "x"});
  selectDepartment(1, true);
  // A first complete run leaves amounts everywhere; the second build resets them.
  compute(K, S, E);
  // After the full compute the work tables hold posted amounts, and this rebuild must clear them.
  calc1_.makeDenpyou(scope());
  calc1_.CreateTable(scope(), false);
  // 前残高 takes 期首繰越 as it stands, 1000 for cash.
  EXPECT_EQ(work("10210", "前残高"), 1000);
  EXPECT_FALSE(work("10220", "前残高").has_value());  // empty stays empty
  // 30800 had 5 of its own in chart, yet gets 0, while 31000 takes the 700 of the 110 row.
  EXPECT_EQ(work("30800", "前残高"), 0);              // 112 before the 110 row
  EXPECT_EQ(work("31000", "前残高"), 700);            // 119 after it
  EXPECT_EQ(work("41110", "当初予算"), 80);
  // Every posting and comparison column must be null rather than 0, for an asset, an income and
  // the 110 account alike.
  for (const char* column : {"借方", "貸方", "残高", "残高合計", "差異", "比", "実績比"})
    for (const char* code : {"10210", "41110", "30900"})
      EXPECT_TRUE(workValue(code, column).isNull()) << code << column;
  EXPECT_EQ(workSub("10210", "001", "前残高"), 400);
  EXPECT_FALSE(workSub("10210", "001", "借方").has_value());
  // WTBL7 is created here but stays empty until Calc1 inserts into it.
  EXPECT_TRUE(db::tableExists(db::WWW, u"WTBL7"));
  EXPECT_TRUE(wtbl7().empty());

  // Building again gives the same tables.
  const QStringList before =
      workTableRows("kamoku") + workTableRows("hojokamoku") + workTableRows("denpyou1");
  // A second build on the first must give the same text dumps of all three tables.
  calc1_.makeDenpyou(scope());
  calc1_.CreateTable(scope(), false);
  EXPECT_EQ(workTableRows("kamoku") + workTableRows("hojokamoku") + workTableRows("denpyou1"),
            before);
}

TEST_F(WorkTablesTest, SummaryDepartmentSumsTheChosenDepartments) {
  addDepartment(1, true, true);
  addDepartment(2, true, true);
  addDepartment(3, true, false);  // not chosen
  // Department 10 is the summary department with its own chart, in which 41120 has no match among
  // the chosen departments.
  addDepartment(10, false, false);
  addAccounts(10, {{"10210", "現金（合計）", 0, 1, 0, {}, 1, {}, {}},
                   {"30900", "次期繰越収支差額", 0, 1, 1, {}, 110, {}, {}},
                   {"31000", "後", 0, 2, 1, {}, 119, {}, {}},
                   {"41110", "会費収入", 0, 2, 1, {}, {}, {}, {}},
                   {"41120", "誰も持たない", 0, 2, 1, {}, {}, {}, {}}});
  chart(1, 100, 10);
  chart(2, 250, 20);
  // Department 3's 9999 amounts would show in every total if the unchosen department were summed.
  chart(3, 9999, 9999);
  // 50000 exists only in department 1, so it must not enter the summary's work accounts.
  addAccount(1, {"50000", "合計の表にない", 0, 2, 1, {}, {}, {}, {{"予算", 1}}});
  addSub(1, "10210", "001", 30);
  // An empty sub-account amount, which the build counts as 0.
  addSub(2, "10210", "001", {});
  // An apportioned line of department 0 and lines of each department.
  db::addColumn(db::AAA, "anbunwari", "bumon1", "INTEGER");
  db::addColumn(db::AAA, "anbunwari", "bumon2", "INTEGER");
  db::addColumn(db::AAA, "anbunwari", "bumon3", "INTEGER");
  db::RecordWriter(db::AAA, "anbunwari")
      .insert(
          {{"code", "41110"}, {"合計", 1000}, {"bumon1", 400}, {"bumon2", 400}, {"bumon3", 200}});
  // Department 0's 999 line is the one apportioned; the next three lines belong to departments 1,
  // 2 and 3.
  addLine({QDate(2024, 5, 1), "10210", "41110", 999, "按分", 0});
  addLine({QDate(2024, 5, 2), "10210", "41110", 10, "一", 1});
  addLine({QDate(2024, 5, 3), "10210", "41110", 20, "二", 2});
  addLine({QDate(2024, 5, 4), "10210", "41110", 30, "三", 3});
  selectDepartment(10, false);

  calc1_.makeDenpyou(scope());
  EXPECT_EQ(dm().CurBumonCode, 10);  // the departments summed are not made current
  EXPECT_EQ(dm().CurBumonStr, QStringLiteral("10"));
  // Dumps the work journal as SNo:FlgT=amount in whole units, dividing the stored amount by
  // Amount::kScale.
  const QStringList journal = [] {
    QStringList rows;
    db::Query q(db::WWW);
    q.execOrThrow("SELECT SNo, FlgT, Lkingaku FROM denpyou1 ORDER BY SNo, FlgT");
    while (q.next())
      rows << QStringLiteral("%1:%2=%3")
                  .arg(q.value(0).toInt())
                  .arg(q.value(1).toInt())
                  .arg(q.value(2).toLongLong() / Amount::kScale);
    return rows;
  }();
  // The 999 line becomes three rows under SNo 1: 800 under FlgT 0, split as 401 and 399 between
  // departments 1 and 2, which add up to 800. Department 3's 30 line is absent.
  EXPECT_EQ(journal, QStringList({"1:0=800", "1:1=401", "1:2=399", "2:1=10", "3:2=20"}));

  calc1_.CreateTable(scope(), true);
  // 350 = 100 + 250 from departments 1 and 2; department 3's 9999 is left out.
  EXPECT_EQ(work("10210", "期首繰越"), 350);
  EXPECT_EQ(work("10210", "前残高"), 350);
  EXPECT_EQ(workValue("10210", "科目名").toString(), QStringLiteral("現金（合計）"));
  // 30 = 10 + 20, and the 119 row after the 110 row carries the same 30 as its 前残高.
  EXPECT_EQ(work("30900", "期首繰越"), 30);
  EXPECT_EQ(work("31000", "前残高"), 30);
  // Both charts hold 100, 90, 80 and 7, so each summed budget column is doubled.
  EXPECT_EQ(work("41110", "予算"), 200);
  EXPECT_EQ(work("41110", "前年実績"), 180);
  EXPECT_EQ(work("41110", "当初予算"), 160);
  EXPECT_EQ(work("41110", "補正額３"), 14);
  EXPECT_FALSE(work("41120", "期首繰越").has_value());  // no chosen department has it
  EXPECT_EQ(db::scalar(db::WWW, "SELECT COUNT(*) FROM kamoku WHERE code = '50000'").toInt(), 0);
  EXPECT_EQ(workSub("10210", "001", "期首繰越"), 30);  // an empty amount counts as 0

  // The posting reads the department rows, not the accumulation rows.
  calc1_.Calc1(scope(), K, S, E, false);
  // 830 = 401 + 399 + 10 + 20; the 800 row under FlgT 0 is not posted on top of them.
  EXPECT_EQ(work("41110", "前残高"), 401 + 399 + 10 + 20);
}

// Inside a transaction of its caller the work journal is built line by line
// instead of with the data set attached; both ways give the same rows.
TEST_F(WorkTablesTest, WorkJournalTheSameInsideAnOpenTransaction) {
  addDepartment(1, true, true);
  addDepartment(2, true, true);
  chart(1, 100, 10);
  // Departments 1 and 2 split 41110's 1000 as 700 and 300.
  db::addColumn(db::AAA, "anbunwari", "bumon1", "INTEGER");
  db::addColumn(db::AAA, "anbunwari", "bumon2", "INTEGER");
  db::RecordWriter(db::AAA, "anbunwari")
      .insert({{"code", "41110"}, {"合計", 1000}, {"bumon1", 700}, {"bumon2", 300}});
  addLine({QDate(2024, 5, 1), "10210", "41110", 999, "按分", 0});
  addLine({QDate(2024, 5, 2), "10210", "41110", 10, "一", 1, 1, 1, 2});
  addLine({QDate(2024, 5, 3), "10210", "41110", 20, "二", 2});
  // Each mode builds once with no transaction open and again inside an outer one, then compares
  // the row dumps.
  for (bool input : {true, false}) {
    selectDepartment(input ? 1 : 0, input);
    calc1_.makeDenpyou(scope());
    const QStringList attached = workTableRows("denpyou1");
    db::Transaction outer(db::WWW);
    calc1_.makeDenpyou(scope());
    EXPECT_EQ(workTableRows("denpyou1"), attached);
    outer.commit();
    // Both modes really produce rows: 2 for input department 1 and 5 for summary department 0.
    EXPECT_EQ(attached.size(), input ? 2 : 5);
  }
}

TEST_F(WorkTablesTest, SummaryWithoutChosenDepartments) {
  // Department 1 exists but is not chosen, so the summary has nothing to sum.
  addDepartment(1, true, false);
  addDepartment(10, false, false);
  chart(1, 100, 10);
  addAccounts(10, {{"10210", "現金", 0, 1, 0, {}, 1, {}, {}},
                   {"41110", "会費収入", 0, 2, 1, {}, {}, {}, {}}});
  addLine({QDate(2024, 5, 2), "10210", "41110", 10, "一", 1});
  selectDepartment(10, false);
  calc1_.makeDenpyou(scope());
  calc1_.CreateTable(scope(), false);
  EXPECT_EQ(db::scalar(db::WWW, "SELECT COUNT(*) FROM denpyou1").toInt(), 0);
  EXPECT_EQ(dm().CurBumonCode, 10);
  // The work accounts come from department 10's own two-account chart, with every amount column
  // left empty.
  EXPECT_EQ(workTableRows("kamoku").size(), 2);
  for (const char* column : {"期首繰越", "予算", "前残高", "当初予算"})
    EXPECT_FALSE(work("10210", column).has_value()) << column;
}

// The statements of a whole computation do not grow with the journal: the
// posting and balance steps issue the same number for 40 lines as for 4,000, and
// the work journal grows by its multi-row inserts only.
TEST_F(WorkTablesTest, StatementsDoNotGrowWithTheJournal) {
  addDepartment(1, true, true);
  chart(1, 1000, 700);
  selectDepartment(1, true);
  int next = 1;
  // Appends n journal rows in one recursive-CTE insert, numbered from next. The credit account
  // alternates between 41110 and 10220, dates are spread over 300 days and there are four
  // different summaries.
  const auto lines = [&](int n) {
    db::exec(db::AAA,
             "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1) "
             "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, Lkingaku, Rkingaku, "
             "tekiyou1, FlgT) SELECT ? + i, 1, date('2024-04-01', '+' || (i % 300) || ' days'), "
             "'10210', CASE i % 2 WHEN 1 THEN '41110' ELSE '10220' END, (100 + i) * 10000, "
             "(100 + i) * 10000, '摘要' || (i % 4) || '／x', 1 FROM n",
             {n, next});
    // next keeps SNo unique across both calls: the second batch starts at 41.
    next += n;
  };
  struct Counts {
    qint64 journal, rest;
  };
  // Resets the counter, counts makeDenpyou's statements alone and then those of all the later
  // steps together.
  const auto run = [&] {
    db::resetStatementCount();
    calc1_.makeDenpyou(scope());
    const qint64 journal = db::statementCount();
    calc1_.CreateTable(scope(), false);
    calc1_.Calc1(scope(), K, S, E, false);
    calc1_.Calc2(scope(), false);
    calc1_.CalcC();
    return Counts{journal, db::statementCount() - journal};
  };
  lines(40);
  const Counts small = run();
  lines(3960);
  const Counts large = run();
  EXPECT_EQ(large.rest, small.rest);
  // 3960 more lines may add at most 396 statements, so each journal insert must carry ten or more
  // rows.
  EXPECT_LE(large.journal - small.journal, 3960 / 10);
  // WTBL7's Cnt totals twice the line count: 8000 for 4000 lines.
  EXPECT_EQ(db::scalar(db::WWW, "SELECT SUM(Cnt) FROM WTBL7").toInt(), 2 * 4000);
}

// A step that fails half-way leaves no transaction open and its tables as they
// were before it.
TEST_F(WorkTablesTest, AFailingStepRollsBack) {
  addDepartment(1, true, true);
  chart(1, 1000, 700);
  addAccount(1, {"10000", "資産の部", 9, 1, 0, {}, {}, {}, {}});
  addSub(1, "10210", "001", 400);
  addLine({QDate(2024, 11, 1), "10210", "41110", 50, "x", 1, {}, {}, {}, "001"});
  selectDepartment(1, true);
  // A full compute first, so every table holds rows whose survival can be checked.
  compute(K, S, E);
  // Each case pairs a step with an ABORT trigger on a table that step writes.
  const struct {
    const char* step;
    const char* trigger;  // makes the step's last writes fail
    std::function<void(TCalc1&)> run;
  } cases[] = {
      // The work journal written in place (a new journal file cannot be made).
      {"makeDenpyou", "BEFORE INSERT ON denpyou1", [this](TCalc1& c) { c.makeDenpyou(scope()); }},
      {"CreateTable", "BEFORE UPDATE ON hojokamoku",
       [this](TCalc1& c) { c.CreateTable(scope(), false); }},
      {"Calc1", "BEFORE INSERT ON WTBL7", [this](TCalc1& c) { c.Calc1(scope(), K, S, E, false); }},
      {"Calc2", "BEFORE UPDATE ON kamoku2", [this](TCalc1& c) { c.Calc2(scope(), false); }},
      {"CalcC", "BEFORE UPDATE OF \"次年度予算\" ON kamoku", [](TCalc1& c) { c.CalcC(); }},
  };
  // A kamoku2 row for Calc2's update trigger to fire on.
  db::RecordWriter(db::WWW, "kamoku2").insert({{"SNo", 1}, {"FlgB", 2}, {"FlgC", 1}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    const QStringList before = workTableRows("kamoku") + workTableRows("hojokamoku") +
                               workTableRows("denpyou1") + workTableRows("WTBL7") +
                               workTableRows("kamoku2");
    const bool journal = QByteArray(c.trigger).endsWith("denpyou1");
    // For the journal case, a non-empty directory at the path of the new journal file is in the
    // way of creating it.
    const QString blocker = db::attachedFile(db::WWW, db::kJournalSchema) + ".new";
    if (journal) {
      ASSERT_TRUE(QDir().mkpath(blocker + "/blocked"));
    }
    // The journal trigger goes into the attached journal schema and the others into the main
    // schema, all under the name fail.
    db::exec(db::WWW,
             QStringLiteral("CREATE TRIGGER %1 %2 BEGIN SELECT RAISE(ABORT, 'injected'); END")
                 .arg(journal ? "journal.fail" : "fail", QString::fromUtf8(c.trigger)));
    EXPECT_THROW(c.run(calc1_), db::DbError);
    EXPECT_FALSE(transactionOpen());
    // The bare name also reaches the journal schema's trigger, since SQLite searches the attached
    // schemas when no schema is given.
    db::exec(db::WWW, "DROP TRIGGER fail");
    if (journal) {
      ASSERT_TRUE(QDir(blocker).removeRecursively());
    }
    // Every table dump must match the one taken before, whichever step failed.
    EXPECT_EQ(workTableRows("kamoku") + workTableRows("hojokamoku") + workTableRows("denpyou1") +
                  workTableRows("WTBL7") + workTableRows("kamoku2"),
              before);
  }
}

}  // namespace
}  // namespace aggtest

namespace aggtest {
namespace {

TEST(WorkTablesGenerated, InputDepartmentOfAGeneratedDataSet) {
  datagen::Options o;
  o.seed = 5;
  o.departments = 2;
  o.lines = 400;
  GeneratedYear set(o);
  TCalc1 calc;
  TDM& dm = set.dm();
  // Sets the session to department 2 by hand before building its scope.
  dm.BumonMode = 1;
  dm.CurBumonCode = dm.SelBumonCode = 2;
  dm.CurBumonStr = QStringLiteral("2");
  const core::Scope scope = runScope(departmentOfRun(2, 1), QDate(), QDate());
  calc.makeDenpyou(scope);
  calc.CreateTable(scope, false);

  // The department's rows in code order, with the brought-forward balance the
  // build must give each.
  std::map<QString, QVariant> expected;
  {
    db::Query q(db::AAA);
    q.execOrThrow("SELECT code, FlgG, 期首繰越 FROM Mkamoku WHERE B_ID = 2 ORDER BY code");
    qint64 carried = 0;
    int carriedRows = 0;
    while (q.next()) {
      const int g = q.value(1).toInt();
      // carried starts at 0, so a 112 or 119 row that comes before the 110 row in code order
      // expects 0, like 30800 above.
      if (g == 110) carried = q.value(2).toLongLong();
      if (g == 112 || g == 119) {
        expected[q.value(0).toString()] = qlonglong(carried);
        ++carriedRows;
      } else {
        expected[q.value(0).toString()] = q.value(2);
      }
    }
    // The generated chart must hold exactly one 112 or 119 row.
    EXPECT_EQ(carriedRows, 1);
  }
  std::map<QString, QVariant> actual;
  db::Query q(db::WWW);
  q.execOrThrow(
      "SELECT code, 前残高, 借方, 貸方, 残高, 残高合計, 差異, 比, 実績比 FROM kamoku ORDER BY "
      "code");
  int withOpening = 0;
  while (q.next()) {
    actual[q.value(0).toString()] = q.value(1);
    withOpening += q.value(1).isNull() ? 0 : 1;
    // Columns 2 to 8, from 借方 to 実績比, must all be null.
    for (int i = 2; i < 9; ++i)
      EXPECT_TRUE(q.value(i).isNull()) << q.value(0).toString().toStdString();
  }
  EXPECT_EQ(actual.size(), expected.size());
  for (const auto& [code, value] : expected)
    EXPECT_EQ(actual[code].isNull() ? QVariant() : QVariant(actual[code].toLongLong()),
              value.isNull() ? QVariant() : QVariant(value.toLongLong()))
        << code.toStdString();
  // More than five non-null opening balances keep the comparison from passing on a chart of mostly
  // empty rows.
  EXPECT_GT(withOpening, 5);
  EXPECT_TRUE(db::tableExists(db::WWW, u"WTBL7"));
  EXPECT_EQ(db::scalar(db::WWW, "SELECT COUNT(*) FROM WTBL7").toInt(), 0);
  // The journal must hold lines with FlgT 2.
  EXPECT_GT(db::scalar(db::WWW, "SELECT COUNT(*) FROM denpyou1 WHERE FlgT = 2").toInt(), 0);
}

}  // namespace
}  // namespace aggtest
