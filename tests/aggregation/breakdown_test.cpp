// The department breakdown: column map and table, openings and budgets, the
// posting of the work journal, the totals and group columns, the clean-up.

#include <gtest/gtest.h>

#include <QDate>

#include "aggregation/DepartmentComputations.h"
#include "core/services/SilentAbort.h"
#include "core/session/TDM.h"
#include "platform/db/Db.h"
#include "support/ModuleScope.h"
#include "support/ScriptedUi.h"
#include "support/TestDM.h"

namespace {

using Money = std::optional<qint64>;  // yen

// Turns an empty optional into a null QVariant, so an unset flag is written as NULL rather than 0.
QVariant opt(std::optional<int> v) { return v ? QVariant(*v) : QVariant(); }
// Wraps a yen amount with Amount::fromYen; cell() divides by Amount::kScale on the way back, so
// tests state plain yen on both sides.
QVariant yen(std::optional<qint64> y) {
  return y ? QVariant::fromValue(Amount::fromYen(*y)) : QVariant();
}

// One chart row. Defaults are FlgA 0, FlgB 2 and FlgC 0, while E, G and H stay empty and are
// written as NULL.
struct Acct {
  QString code, name;
  std::optional<int> A = 0, B = 2, C = 0, E = {}, G = {}, H = {};
};

// One BUMON row. level becomes F4, and S1 to S3 are written as given, empty by default.
struct Dept {
  int code;
  bool input;
  int level = 2;
  QString S1 = {}, S2 = {}, S3 = {};
};

// Fiscal-year bounds. post() passes S as the period start and, by default, also as the posting
// start.
const QDate S(2024, 4, 1), E(2025, 3, 31);

class BreakdownTest : public ::testing::Test {
 protected:
  // NaitoriMode starts at 0 for every test. OpeningEliminationOfInterDivisionAccounts changes it
  // per case.
  BreakdownTest() { dm().NaitoriMode = 0; }
  TDM& dm() { return t_.dm(); }

  // Writes the chart to the AAA database. A row with an empty name takes its code as the name.
  void chart(const QList<Acct>& rows) {
    db::RecordWriter w(db::AAA, QStringLiteral("kamoku"));
    for (const Acct& a : rows)
      w.insert({{"code", a.code},
                {"科目名", a.name.isEmpty() ? a.code : a.name},
                {"FlgA", opt(a.A)},
                {"FlgB", opt(a.B)},
                {"FlgC", opt(a.C)},
                {"FlgE", opt(a.E)},
                {"FlgG", opt(a.G)},
                {"FlgH", opt(a.H)}});
  }
  // The summary department 0 first, then the others; all chosen.
  void departments(const QList<Dept>& rows) {
    // Every department gets F11 = 1 and F12 = 1. F1 is 1 only for input departments.
    db::RecordWriter w(db::AAA, QStringLiteral("BUMON"));
    for (const Dept& d : rows)
      w.insert({{"code", d.code},
                {"Bumonmei", QStringLiteral("部署%1").arg(d.code)},
                {"F1", d.input ? 1 : 0},
                {"F4", d.level},
                {"F11", 1},
                {"F12", 1},
                {"S1", d.S1},
                {"S2", d.S2},
                {"S3", d.S3}});
  }
  // Per-department row in Mkamoku holding an opening (期首繰越), a budget (予算) and a next-year budget
  // (次年度予算). Each empty Money is written as NULL.
  void perDept(int dept, const QString& code, int B, std::optional<int> G, Money opening,
               Money budget = {}, Money next = {}) {
    db::RecordWriter(db::AAA, QStringLiteral("Mkamoku"))
        .insert({{"B_ID", dept},
                 {"code", code},
                 {"FlgB", B},
                 {"FlgG", opt(G)},
                 {"期首繰越", yen(opening)},
                 {"予算", yen(budget)},
                 {"次年度予算", yen(next)}});
  }
  // Writes one journal line with the same amount on both sides. The tests pass the department code
  // as FlgT, and 999 marks an elimination line. sno_ is pre-incremented, so the first line gets
  // SNo 1 and every line has its own number.
  void line(int T, const QString& L, const QString& R, qint64 amount,
            QDate date = QDate(2024, 5, 1), const QString& LH = {}, const QString& RH = {},
            std::optional<int> U = {}) {
    db::RecordWriter(db::WWW, QStringLiteral("denpyou1"))
        .insert({{"SNo", ++sno_},
                 {"Sub_No", 1},
                 {"hizuke", date},
                 {"Lcode", L},
                 {"Rcode", R},
                 {"LHcode", LH},
                 {"RHcode", RH},
                 {"Lkingaku", yen(amount)},
                 {"Rkingaku", yen(amount)},
                 {"FlgT", T},
                 {"FlgU", opt(U)}});
  }
  // Returns nullopt both when the row is missing and when the column is NULL. The integer division
  // drops any fraction of a yen.
  Money cell(int kubun, const QString& code, const QString& field) {
    db::Query q(db::WWW);
    q.prepareOrThrow(
        QStringLiteral("SELECT %1 FROM \"utiwake\" WHERE \"kubun\" = ? AND \"code\" = ?")
            .arg(db::quoteId(field)));
    q.addBind(kubun).addBind(code).execOrThrow();
    if (!q.next()) return std::nullopt;
    if (q.value(0).isNull()) return std::nullopt;
    return q.value(0).toLongLong() / Amount::kScale;
  }
  // The clause is appended unquoted. The default "1" makes the query count every row.
  int rowCount(const QString& where = QStringLiteral("1")) {
    return db::scalar(db::WWW, QStringLiteral("SELECT COUNT(*) FROM \"utiwake\" WHERE ") + where)
        .toInt();
  }
  // Keeps the returned column map in columns_, so each build replaces what earlier assertions
  // read.
  void build(int RG3 = 0) {
    columns_ = calc5_.utiwakeCreateTable(scope_, DM().NaitoriMode, RG3, true);
  }
  // The period runs from S to E. Only the posting start s can be moved.
  void post(QDate s = S) { calc5_.utiwakeCalc1(scope_, DM().NaitoriMode, S, s, E, false); }
  // Runs the stages in their required order: create, post, totals (Calc2), Calc3, clean-up.
  // TotalsStayWithinTheirKubun stops after Calc2 to look at the totals before the later stages
  // run.
  void all(int RG3 = 0) {
    build(RG3);
    post();
    calc5_.utiwakeCalc2(scope_);
    calc5_.utiwakeCalc3();
    calc5_.utiwakeZero();
  }

  // Declared first, so it is constructed before scope_ and calc5_. The constructor body runs after
  // all members exist.
  TestDM t_;
  // The breakdown's run: the summary department over the fiscal year.
  core::Scope scope_ = runScope(departmentOfRun(0, 0), S, E);
  TCalc5 calc5_;
  aggregation::BreakdownColumns columns_;  // those the last build returned
  int sno_ = 0;
};

TEST_F(BreakdownTest, ColumnsOfTheChosenDepartments) {
  chart({{"11100", "現金"}});
  // Department 0 is the summary with level 0. Departments 3, 5 and 7 take the default level 2.
  departments({{0, false, 0}, {3, true}, {5, true}, {7, true}});
  // A department that is not chosen.
  db::RecordWriter(db::AAA, "BUMON").insert({{"code", 4}, {"F1", 1}, {"F11", 0}});
  // Department 4 has F11 = 0, so it gets no slot. Bpoint therefore gives -1 for it, as it does for
  // 0 and 101.
  build();

  const aggregation::Columns& c = columns_.map;
  EXPECT_EQ(c.UtiwakeCount, 4);
  // Six columns in all: three departments plus 合計, 内部取引消去 and 計, matching the six captions and
  // money fields.
  EXPECT_EQ(c.UtiwakeColumn[101], 6);
  EXPECT_EQ(calc5_.Bpoint(3), 0);
  EXPECT_EQ(calc5_.Bpoint(5), 1);
  EXPECT_EQ(calc5_.Bpoint2(7), 2);
  EXPECT_EQ(calc5_.Bpoint(4), -1);
  EXPECT_EQ(calc5_.Bpoint(0), -1);
  EXPECT_EQ(calc5_.Bpoint(101), -1);
  EXPECT_EQ(c.UtiwakeCaption,
            QStringList({"部署3", "部署5", "部署7", "合計", "内部取引消去", "計"}));
  EXPECT_EQ(c.UtiwakeLevel[0], 2);
  EXPECT_EQ(columns_.moneyFields,
            QStringList({"部門3", "部門5", "部門7", "部門0", "naitori", "kei"}));

  EXPECT_EQ(db::tableLayout(db::WWW, u"utiwake").names(),
            QStringList({"code", "科目名", "FlgA", "FlgB", "FlgC", "FlgE", "FlgH", "kubun", "部門3",
                         "部門5", "部門7", "部門0", "naitori", "kei", "FlgG", "G1", "G2", "chk"}));
  QStringList indexNames;
  for (const db::IndexInfo& i : db::indexes(db::WWW, u"utiwake")) indexNames << i.name;
  indexNames.sort();
  EXPECT_EQ(indexNames, QStringList({"utiwake_FlgCBH", "utiwake_kubunFlgCCode"}));
  // One row per kubun 1 to 3 for the single account.
  EXPECT_EQ(rowCount(), 3);  // one account, three kubun
}

TEST_F(BreakdownTest, OnlyTheSummaryDepartmentAndAStaleDepartment100) {
  chart({{"11100", "現金", 0, 1, 0}});
  departments({{0, false, 0}, {100, true}});
  perDept(100, "11100", 1, {}, 700);
  build();
  // While department 100 is chosen it takes slot 0, and its Mkamoku opening is loaded.
  EXPECT_EQ(calc5_.Bpoint(100), 0);
  EXPECT_EQ(cell(1, "11100", "部門100"), Money(700));  // department 100 read as well

  // Rebuilding after turning F11 off shows that build rereads BUMON each time rather than keeping
  // the old map.
  db::exec(db::AAA, "UPDATE \"BUMON\" SET \"F11\" = 0 WHERE \"code\" = 100");
  build();
  const aggregation::Columns& c = columns_.map;
  EXPECT_EQ(calc5_.Bpoint(100), -1);  // no stale slot
  EXPECT_EQ(c.UtiwakeColumn[101], 3);
  EXPECT_EQ(c.UtiwakeCaption, QStringList({"合計", "内部取引消去", "計"}));
  // Skips the eight fixed columns code through kubun. What follows are only the summary,
  // elimination and total columns.
  EXPECT_EQ(db::tableLayout(db::WWW, u"utiwake").names().mid(8, 3),
            QStringList({"部門0", "naitori", "kei"}));
}

TEST_F(BreakdownTest, OpeningsBudgetsAndTheRunningSumsOfAllKubun) {
  chart({{"11100", "現金", 0, 1, 0, {}, 110},
         {"21100", "借入金", 0, 1, 1, {}, 100},
         {"31100", "基本金", 0, 1, 1, {}, 901},
         {"31200", "前期繰越", 0, 1, 1, {}, 112},
         {"31300", "基本金計", 0, 1, 1, {}, 132},
         {"31400", "振替先", 0, 1, 1, {}, 923},
         {"41100", "会費収入", 0, 2, 1}});
  departments({{0, false, 0}, {1, true}, {2, true}});
  // 31200 (FlgG 112) collects the openings of FlgG 110 and 100 rows. For department 1 that is 1000
  // + 200 = 1200; for department 2 it is 300.
  perDept(1, "11100", 1, 110, 1000);
  perDept(2, "11100", 1, 110, 300);
  perDept(1, "21100", 1, 100, 200);
  // 901 rows feed 31300 (FlgG 132): 40 for department 1 and 60 for department 2, in each of the
  // three kubun.
  perDept(1, "31100", 1, 901, 40);
  perDept(2, "31100", 1, 901, 60);
  // Kubun 2 takes 予算 (5000) and kubun 3 takes 次年度予算 (6000).
  perDept(1, "41100", 2, {}, {}, 5000, 6000);
  perDept(3, "41100", 2, {}, {}, 9, 9);  // no column: ignored

  build(0);
  EXPECT_EQ(cell(1, "11100", "部門1"), Money(1000));
  for (int kubun = 1; kubun <= 3; ++kubun) {
    EXPECT_EQ(cell(kubun, "31200", "部門1"), Money(1200)) << kubun;  // 110 + 100 rows
    EXPECT_EQ(cell(kubun, "31200", "部門2"), Money(300)) << kubun;
    EXPECT_EQ(cell(kubun, "31300", "部門1"), Money(40)) << kubun;  // fund openings
    EXPECT_EQ(cell(kubun, "31300", "部門2"), Money(60)) << kubun;
  }
  EXPECT_EQ(cell(2, "41100", "部門1"), Money(5000));
  EXPECT_EQ(cell(3, "41100", "部門1"), Money(6000));
  EXPECT_EQ(cell(2, "41100", "部門2"), std::nullopt);
  // The 923 account becomes the third redirect target and the 901 account the first fund target.
  // Both lists are emptied when RG3 is 1.
  EXPECT_EQ(columns_.map.UtiwakeTarget11[2], "31400");
  EXPECT_EQ(columns_.map.UtiwakeTarget920[0], "31100");

  // With RG3 = 1 the openings are not loaded at all, so those cells stay NULL, not 0. Budgets are
  // loaded either way.
  build(1);
  EXPECT_EQ(cell(1, "11100", "部門1"), std::nullopt);
  EXPECT_EQ(cell(1, "31200", "部門1"), std::nullopt);
  EXPECT_EQ(cell(1, "31300", "部門1"), std::nullopt);
  EXPECT_EQ(cell(2, "41100", "部門1"), Money(5000));  // budgets always
  EXPECT_TRUE(columns_.map.UtiwakeTarget11[2].isEmpty());
  EXPECT_TRUE(columns_.map.UtiwakeTarget920[0].isEmpty());
}

TEST_F(BreakdownTest, OpeningEliminationOfInterDivisionAccounts) {
  chart({{"12100", "拠点区分間貸付金", 0, 1, 0}, {"12200", "事業区分間貸付金", 0, 1, 0}});
  departments({{0, false, 0}, {1, true}, {2, true}, {3, false, 1}});
  for (const QString& code : {QString("12100"), QString("12200")}) {
    perDept(1, code, 1, {}, 200000);
    perDept(2, code, 1, {}, 50000);
    perDept(3, code, 1, {}, 7);  // not an input department
  }
  struct Case {
    int level, naitoriMode, RG3;
    Money kyoten, jigyou;
  };
  // naitori is minus the openings of input departments only: −(200000 + 50000) = −250000, while
  // department 3's 7 is left out. Level 1 with mode 1 eliminates only the 拠点区分 account. Level 2
  // and mode 2 eliminate nothing. RG3 = 1 gives 0 rather than NULL.
  const QList<Case> cases = {
      {0, 0, 0, -250000, -250000},
      {1, 1, 0, -250000, std::nullopt},
      {2, 0, 0, std::nullopt, std::nullopt},
      {0, 2, 0, std::nullopt, std::nullopt},
      {0, 0, 1, 0, 0},
  };
  // The same fixture is rebuilt for every case. Each build recreates the table from the changed
  // scope and mode.
  for (const Case& c : cases) {
    scope_.department.level = c.level;
    dm().NaitoriMode = c.naitoriMode;
    build(c.RG3);
    EXPECT_EQ(cell(1, "12100", "naitori"), c.kyoten) << c.level << c.naitoriMode << c.RG3;
    EXPECT_EQ(cell(1, "12200", "naitori"), c.jigyou) << c.level << c.naitoriMode << c.RG3;
  }
}

class BreakdownPostingTest : public BreakdownTest {
 protected:
  // Each posting test starts from a built table. FlgH 7 links the loan account to its receipt and
  // payment rows, FlgG 2 mirrors into the FlgG 12 row, and FlgG 923 is the redirect target.
  BreakdownPostingTest() {
    chart({{"11100", "現金", 0, 1, 0, {}, 1},
           {"13100", "貸付金", 0, 1, 0, {}, {}, 7},
           {"14100", "預り金", 0, 1, 0, {}, 2},
           {"14900", "預り金計", 0, 1, 0, {}, 12},
           {"15100", "振替元", 0, 1, 0, {}, 11},
           {"31300", "振替先", 0, 1, 1, {}, 923},
           {"41100", "会費収入", 0, 2, 1},
           {"42100", "貸付金回収", 0, 2, 1, {}, {}, 7},
           {"52100", "貸付金支出", 0, 2, 0, {}, {}, 7}});
    departments({{0, false, 0}, {1, true}, {2, true}});
    build(0);
  }
};

TEST_F(BreakdownPostingTest, LinesIntoTheirDepartmentColumns) {
  // Department 1 cash: +100 from this line, then −50 on the 15100 line, giving 50.
  line(1, "11100", "41100", 100);                    // cash receipt, department 1
  // Department 2 cash: −100 here and +30 on the next line gives −70. The loan account ends at 100
  // − 30 = 70.
  line(2, "13100", "11100", 100);                    // loan paid from cash: linked row 52100
  line(2, "11100", "13100", 30);                     // loan repaid in cash: linked row 42100
  // Elimination lines post only to naitori. 41100 there is −40 + 3 = −37, the 3 coming from the
  // second 999 line.
  line(999, "11100", "41100", -40);                  // elimination: naitori only
  line(1, "11100", "41100", 5, QDate(2024, 3, 31));  // before the period: nothing
  // With scope_.seiri = 1 this FlgU 1 line adds nothing, so 41100 in department 1 stays at 100
  // rather than 107.
  line(1, "11100", "41100", 7, QDate(2024, 6, 1), {}, {}, 1);  // adjusting, left out below
  line(2, "14100", "41100", 8);                                // mirror into 14900
  line(999, "14100", "41100", 3);                              // not mirrored
  // LHcode 923 sends the amount to the account whose FlgG is 923 (31300). 15100 still keeps its
  // own 50.
  line(1, "15100", "11100", 50, QDate(2024, 5, 2), "923");     // redirect into 31300
  scope_.seiri = 1;
  post();

  EXPECT_EQ(cell(1, "11100", "部門1"), Money(50));  // 100 in, 50 out to the redirect account
  EXPECT_EQ(cell(1, "41100", "部門1"), Money(100));
  EXPECT_EQ(cell(1, "11100", "部門2"), Money(-70));
  EXPECT_EQ(cell(1, "13100", "部門2"), Money(70));
  EXPECT_EQ(cell(1, "52100", "部門2"), Money(100));
  EXPECT_EQ(cell(1, "42100", "部門2"), Money(30));
  EXPECT_EQ(cell(1, "11100", "naitori"), Money(-40));
  EXPECT_EQ(cell(1, "41100", "naitori"), Money(-37));
  EXPECT_EQ(cell(1, "14900", "部門2"), Money(8));
  EXPECT_EQ(cell(1, "14900", "部門0"), Money(0));
  EXPECT_EQ(cell(1, "14900", "naitori"), std::nullopt);
  EXPECT_EQ(cell(1, "15100", "部門1"), Money(50));
  EXPECT_EQ(cell(1, "31300", "部門1"), Money(50));
  // Budget rows receive nothing.
  EXPECT_EQ(cell(2, "41100", "部門1"), std::nullopt);
  EXPECT_EQ(cell(2, "14900", "部門2"), std::nullopt);
}

TEST_F(BreakdownPostingTest, SubAccountOutOfRangeRollsBackAndStops) {
  ScriptedUi ui;
  line(1, "11100", "41100", 100);
  // The empty sub-account code is read as 0 and is out of range. post() shows the message, rolls
  // the transaction back and throws SilentAbort.
  line(1, "15100", "11100", 50, QDate(2024, 5, 2), "");  // "" reads as 0
  EXPECT_THROW(post(), core::SilentAbort);
  EXPECT_EQ(ui.lastText(),
            "補助科目コードに不正がありましたので、この処理を終了して伝票入力画面に入って\"伝票点"
            "検\"で確認してください。");
  EXPECT_EQ(cell(1, "11100", "部門1"), std::nullopt);  // nothing posted
  EXPECT_FALSE(db::inTransaction(db::WWW));
}

TEST_F(BreakdownPostingTest, NoStatementPerJournalLine) {
  // Each count starts from a freshly built table. Equal counts for 5 and 400 lines mean posting
  // issues no statement per journal line.
  auto statementsFor = [&](int lines) {
    db::Transaction tx(db::WWW);
    db::exec(db::WWW, "DELETE FROM \"denpyou1\"");
    for (int i = 0; i < lines; ++i) line(1 + i % 2, "11100", "41100", 10 + i);
    tx.commit();
    build(0);
    db::resetStatementCount();
    post();
    return db::statementCount();
  };
  EXPECT_EQ(statementsFor(5), statementsFor(400));
}

class BreakdownTotalsTest : public BreakdownTest {};

// Department columns and groups: 1 a group of level 1 (not an input department),
// 2 and 3 members, 4 a group, 5 a member.
TEST_F(BreakdownTotalsTest, GroupColumnsTotalAndGrandTotal) {
  // Judging by the expected values, each group column holds the sum of the members listed after
  // it: 1 gets 20 + 30 and 4 gets 50. 部門0 is 100, and kei is 100 − 20 = 80.
  chart({{"41000", "収入", 9, 2, 1},
         {"41100", "会費収入", 0, 2, 1},
         {"41900", "収入計", 4, 2, 1},
         {"42100", "雑収入", 0, 2, 1}});
  departments({{0, false, 0},
               {1, false, 1, "10"},
               {2, true, 2, "1"},
               {3, true, 2, "1"},
               {4, false, 1, "10"},
               {5, true, 2, "1"}});
  build();
  line(2, "11100", "41100", 20);
  line(3, "11100", "41100", 30);
  line(5, "11100", "41100", 50);
  line(999, "11100", "41100", -20);
  post();
  calc5_.utiwakeCalc2(scope_);
  calc5_.utiwakeCalc3();
  calc5_.utiwakeZero();

  EXPECT_EQ(cell(1, "41100", "部門1"), Money(50));
  EXPECT_EQ(cell(1, "41100", "部門4"), Money(50));
  EXPECT_EQ(cell(1, "41100", "部門0"), Money(100));
  EXPECT_EQ(cell(1, "41100", "naitori"), Money(-20));
  EXPECT_EQ(cell(1, "41100", "kei"), Money(80));
  EXPECT_EQ(cell(1, "41900", "部門0"), Money(100));  // block total
  EXPECT_EQ(cell(1, "41900", "部門1"), Money(50));
  // kei = 部門0 + naitori on every row.
  EXPECT_EQ(rowCount("\"kei\" <> \"部門0\" + \"naitori\""), 0);
  // chk: 1 where a department column holds an amount, on headings, 0 elsewhere.
  EXPECT_EQ(
      db::scalar(db::WWW, "SELECT \"chk\" FROM \"utiwake\" WHERE kubun=1 AND code='42100'").toInt(),
      0);
  EXPECT_EQ(
      db::scalar(db::WWW, "SELECT \"chk\" FROM \"utiwake\" WHERE kubun=2 AND code='41000'").toInt(),
      1);
  EXPECT_EQ(cell(1, "41000", "部門0"), std::nullopt);  // heading emptied
  EXPECT_EQ(cell(1, "42100", "部門2"), Money(0));      // empty became 0
}

TEST_F(BreakdownTotalsTest, OnlyTheSummaryDepartmentGivesNoShownRow) {
  chart({{"41000", "収入", 9, 2, 1}, {"41100", "会費収入", 0, 2, 1}});
  departments({{0, false, 0}});
  // With no department columns, nothing sets chk, so no row would be shown.
  all();
  EXPECT_EQ(rowCount("\"chk\" <> 0"), 0);
}

TEST_F(BreakdownTotalsTest, Flg999PrintLeavesOutMarkedAccountsEverywhere) {
  chart({{"41100", "会費収入", 0, 2, 1},
         {"41200", "対象外", 0, 2, 1, {}, {}, 999},
         {"41300", "対象外２", 0, 2, 1, {}, {}, 990},
         {"41900", "収入計", 4, 2, 1}});
  departments({{0, false, 0}, {1, true}});
  line(1, "11100", "41100", 10);
  line(1, "11100", "41200", 20);
  line(1, "11100", "41300", 40);
  // Printing 1 keeps both marked accounts in all three kubun (6 rows) and the total is 10 + 20 +
  // 40. Printing 0 drops them from the table and from the total, leaving 10.
  for (const int print : {1, 0}) {
    scope_.flg999Print = print;
    all();
    EXPECT_EQ(rowCount("\"FlgH\" IN (999, 990)"), print ? 6 : 0);
    EXPECT_EQ(cell(1, "41900", "部門1"), Money(print ? 70 : 10)) << print;
  }
}

// Every total stays within its kubun, as on the trial balance of the
// department: the 110 row of the budget kubun holds no actual net, and a minor
// account of the next kubun adds to no FlgA 1 row of this one.
TEST_F(BreakdownTotalsTest, TotalsStayWithinTheirKubun) {
  // 61900 kubun 2 is 12 + 9 = 21 and kubun 3 is 13 + 11 = 24. The single line posts 3 to both
  // 51100 and 61100 in kubun 1. 11000 takes only the 500 of 11100, not the 10500 row placed before
  // it.
  chart({{"10500", "雑収入", 0, 2, 1, 1},
         {"11000", "小計", 1, 1, 0},
         {"11100", "現金", 0, 1, 0, 1},
         {"11900", "差引", 0, 1, 0, {}, 110},
         {"51100", "会議費", 0, 3, 0},
         {"51900", "会議費計", 8, 3, 0},
         {"61100", "会費収入", 0, 2, 1},
         {"61900", "収支差額", 8, 2, 1}});
  departments({{0, false, 0}, {1, true}});
  perDept(1, "10500", 2, {}, {}, 12, 13);
  perDept(1, "11100", 1, {}, 500);
  perDept(1, "51100", 3, {}, {}, 70, 80);
  perDept(1, "61100", 2, {}, {}, 9, 11);
  build();
  line(1, "51100", "61100", 3);
  post();
  calc5_.utiwakeCalc2(scope_);

  struct Case {
    const char* code;
    Money kubun1, kubun2, kubun3;
  };
  const QList<Case> cases = {
      {"11900", 500, 0, 0},  // net N
      {"51900", 3, 70, 80},  // level totals
      {"61900", 3, 21, 24},  // differences
      {"11000", 500, 0, 0},  // minor subtotals: 11100 only
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cell(1, c.code, "部門1"), c.kubun1) << c.code;
    EXPECT_EQ(cell(2, c.code, "部門1"), c.kubun2) << c.code;
    EXPECT_EQ(cell(3, c.code, "部門1"), c.kubun3) << c.code;
  }
}

// The rows the trial balance derives: 合計 (88888) is the sum of the two rows
// before it, actual and budget; the net-assets totals of the budget kubun hold
// budgets (none), not the actual net.
TEST_F(BreakdownTotalsTest, DerivedRowsAsOnTheTrialBalance) {
  // 11100 is 500 + 300 − 100 = 700. 86000 (FlgG 111) is income minus expenditure in each kubun:
  // 300 − 100, 1000 − 800 and 1100 − 900. 88888 (FlgG 152) adds 85000 and 86000, giving 300, 1000
  // and 1100. kei equals the actual amount because no elimination line is posted.
  chart({{"11100", "現金", 0, 1, 0},
         {"19000", "資産合計", 4, 1, 0},
         {"30900", "次期繰越収支差額", 0, 1, 1, {}, 110},
         {"31000", "正味財産合計", 4, 1, 1},
         {"32000", "負債及び正味財産合計", 5, 1, 1},
         {"41100", "会費収入", 0, 2, 1},
         {"59000", "収入合計", 51, 2, 1, {}, 150},
         {"71100", "会議費", 0, 2, 0},
         {"85000", "支出合計", 51, 2, 0, {}, 151},
         {"86000", "次期繰越収支差額", 8, 2, 1, {}, 111},
         {"88888", "合計", 51, 2, 0, {}, 152}});
  departments({{0, false, 0}, {1, true}});
  perDept(1, "11100", 1, {}, 500);
  perDept(1, "30900", 1, 110, 500);
  perDept(1, "41100", 2, {}, {}, 1000, 1100);
  perDept(1, "71100", 2, {}, {}, 800, 900);
  line(1, "11100", "41100", 300);
  line(1, "71100", "11100", 100);
  all();

  struct Case {
    const char* code;
    Money actual, budget, next;
  };
  const QList<Case> cases = {
      {"11100", 700, 0, 0},     {"30900", 700, 0, 0},       {"31000", 700, 0, 0},
      {"32000", 700, 0, 0},     {"59000", 300, 1000, 1100}, {"85000", 100, 800, 900},
      {"86000", 200, 200, 200}, {"88888", 300, 1000, 1100},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cell(1, c.code, "部門1"), c.actual) << c.code;
    EXPECT_EQ(cell(2, c.code, "部門1"), c.budget) << c.code;
    EXPECT_EQ(cell(3, c.code, "部門1"), c.next) << c.code;
    EXPECT_EQ(cell(1, c.code, "kei"), c.actual) << c.code;
  }
}

}  // namespace
