// Consolidation of the departments' account copies (TCalc5.WKDataCopy and
// Goukei) and the merged work journal (WDenpyou1Calc).

#include <QDir>

#include "AggFixture.h"
#include "core/services/ScreenRegistry.h"
#include "core/session/DepartmentCheck.h"
#include "support/ScriptedUi.h"

using namespace aggtest;

namespace {

// Reads one cell of a WWW table for the row whose B_ID is bId and whose keyColumn equals key. The
// names are quoted into the SQL and the two values are bound, so the helper serves both the
// code-keyed Mkamoku and the SNo-keyed Mkamoku2 (keyColumn "SNo", key "5").
QVariant cell(const QString& table, int bId, const QString& key, const QString& column,
              const QString& keyColumn = QStringLiteral("code")) {
  return db::scalar(db::WWW,
                    QStringLiteral("SELECT %1 FROM %2 WHERE \"B_ID\" = ? AND %3 = ?")
                        .arg(db::quoteId(column), db::quoteId(table), db::quoteId(keyColumn)),
                    {bId, key});
}

// Stored amounts are 10000 times the yen written by the fixture, and integer division turns them
// back: 4000000 gives 400.
qint64 yenOf(const QVariant& v) { return v.toLongLong() / 10000; }

class ConsolidationTest : public AggTest {
 protected:
  // Departments 1 and 2 chosen, 3 an input department not chosen.
  void threeDepartments() {
    addDepartment(0, false, false);
    addDepartment(1, true, true);
    addDepartment(2, true, true);
    addDepartment(3, true, false);
  }
  // Adds an income row (fourth field 2, where the balance-sheet rows below have 1) with budget,
  // closing balance and previous-year result. flgA 9 makes it a heading row.
  void income(int dept, const QString& code, qint64 budget, qint64 closing,
              std::optional<int> flgA = 0, qint64 lastYear = 0) {
    addAccount(dept, {code,
                      QStringLiteral("会費"),
                      flgA,
                      2,
                      1,
                      {},
                      {},
                      {},
                      {{QStringLiteral("予算"), budget},
                       {QStringLiteral("残高合計"), closing},
                       {QStringLiteral("前年実績"), lastYear}}});
  }
};

}  // namespace

TEST_F(ConsolidationTest, SumsChosenDepartmentsByCodeWithRatiosAndHeadings) {
  threeDepartments();
  // The totals rows 0 and 1000 are seeded with 1 yen and a previous year of 77. This shows that
  // Goukei replaces their amounts rather than adding to them: 51000 comes out 400, not 401, and
  // the heading's previous year 100, not 177.
  for (int dept : {0, 1000}) {
    income(dept, "51000", 1, 1);
    income(dept, "52000", 1, 1);
    income(dept, "50000", 7, 7, 9, 77);
  }
  income(1, "51000", 100, 50);
  income(2, "51000", 300, 150);
  income(3, "51000", 1000, 1000);  // not chosen: deleted, not summed
  // B_ID 999 is added into the 1000 totals only.
  income(999, "51000", 20, 30);
  // 52000: ratio 1,250 is emptied; department 2 lacks the code altogether.
  income(1, "52000", 400, 5000);
  income(1, "50000", 5, 5, 9, 40);  // a heading row
  income(2, "50000", 5, 5, 9, 60);
  addAccount(1, {"11000", "現金", 0, 1, 0, {}, {}, {}, {{QStringLiteral("予算"), 10}}});
  addAccount(2, {"11000", "現金", 0, 1, 0, {}, {}, {}, {{QStringLiteral("予算"), 10}}});
  addAccount(0, {"11000", "現金", 0, 1, 0, {}, {}, {}, {}});

  calc5_.WKDataCopy();
  // After the copy, department 3's row still stands in WWW; only Goukei removes it.
  EXPECT_EQ(db::scalar(db::WWW, "SELECT COUNT(*) FROM \"Mkamoku\" WHERE \"B_ID\" = 3").toInt(), 1);
  calc5_.Goukei();

  const QString k = QStringLiteral("Mkamoku");
  EXPECT_EQ(db::scalar(db::WWW, "SELECT COUNT(*) FROM \"Mkamoku\" WHERE \"B_ID\" = 3").toInt(), 0);
  EXPECT_EQ(yenOf(cell(k, 0, "51000", "予算")), 400);
  EXPECT_EQ(yenOf(cell(k, 0, "51000", "残高合計")), 200);
  // The ratio is closing balance over budget in percent: 200 / 400 × 100 = 50.
  EXPECT_DOUBLE_EQ(cell(k, 0, "51000", "比").toDouble(), 50.0);
  // B_ID 999 counts in 1000 only.
  EXPECT_EQ(yenOf(cell(k, 1000, "51000", "予算")), 420);
  EXPECT_EQ(yenOf(cell(k, 1000, "51000", "残高合計")), 230);
  // Summed by code although department 2 has no row of it; the ratio above 1000 is empty.
  EXPECT_EQ(yenOf(cell(k, 0, "52000", "予算")), 400);
  // Department 1 alone gives 5000 / 400 × 100 = 1250.
  EXPECT_TRUE(cell(k, 0, "52000", "比").isNull());
  // A balance-sheet row gets no ratio.
  EXPECT_EQ(yenOf(cell(k, 0, "11000", "予算")), 20);
  EXPECT_TRUE(cell(k, 0, "11000", "比").isNull());
  // A heading row: budget and balances emptied, previous-year result kept.
  EXPECT_TRUE(cell(k, 0, "50000", "予算").isNull());
  EXPECT_TRUE(cell(k, 0, "50000", "残高合計").isNull());
  // 40 + 60 from the departments, in place of the seeded 77.
  EXPECT_EQ(yenOf(cell(k, 0, "50000", "前年実績")), 100);
}

TEST_F(ConsolidationTest, WithoutChosenDepartmentsTotalsKeepTheirCopiesAnd1000GetsOnly999) {
  addDepartment(0, false, false);
  addDepartment(1, true, false);
  income(0, "51000", 11, 11);
  income(1000, "51000", 0, 0);
  income(1, "51000", 100, 50);
  income(999, "51000", 20, 30);
  calc5_.WKDataCopy();
  calc5_.Goukei();
  // With no department chosen, B_ID 0 keeps its own 11 and department 1 is not summed.
  EXPECT_EQ(yenOf(cell("Mkamoku", 0, "51000", "予算")), 11);
  EXPECT_EQ(yenOf(cell("Mkamoku", 1000, "51000", "予算")), 20);
  // 999's amounts alone give 30 / 20 × 100 = 150, which is not above 1000, so the ratio is kept.
  EXPECT_DOUBLE_EQ(cell("Mkamoku", 1000, "51000", "比").toDouble(), 150.0);
}

TEST_F(ConsolidationTest, SubAccountsAndFundFlowLinesAreSummedByTheirKeys) {
  threeDepartments();
  // Fund-flow rows go straight into the data set for every B_ID, 999 and the totals included. Each
  // has a budget of (B_ID + 1) × 1000, a closing balance of half that, and a stale ratio of 12.5.
  for (int dept : {0, 1, 2, 3, 999, 1000}) {
    db::RecordWriter(db::AAA, QStringLiteral("Mkamoku2"))
        .insert({{QStringLiteral("B_ID"), dept},
                 {QStringLiteral("SNo"), 5},
                 {QStringLiteral("FlgA"), 0},
                 {QStringLiteral("FlgB"), 2},
                 {QStringLiteral("予算"), qint64(dept + 1) * 1000},
                 {QStringLiteral("残高合計"), qint64(dept + 1) * 500},
                 {QStringLiteral("比"), 12.5}});
  }
  addSub(1, "11200", "001", 100);
  addSub(2, "11200", "001", 250);
  addSub(3, "11200", "001", 999);
  addSub(999, "11200", "001", 5);
  addSub(0, "11200", "001", {});
  addSub(1000, "11200", "001", {});
  calc5_.WKDataCopy();
  calc5_.Goukei();
  // Fund-flow line: departments 1 and 2 (2,000 + 3,000).
  EXPECT_EQ(yenOf(cell("Mkamoku2", 0, "5", "予算", "SNo")), 5000);
  // (1000 + 1500) / 5000 × 100 = 50, replacing the stale 12.5.
  EXPECT_DOUBLE_EQ(cell("Mkamoku2", 0, "5", "比", "SNo").toDouble(), 50.0);
  // 999 adds (999 + 1) × 1000.
  EXPECT_EQ(yenOf(cell("Mkamoku2", 1000, "5", "予算", "SNo")), 5000 + 1000000);
  // Sub-accounts.
  const auto sub = [](int bId) {
    return yenOf(db::scalar(db::WWW,
                            "SELECT \"期首繰越\" FROM \"Mhojokamoku\" WHERE \"B_ID\" = ? AND "
                            "\"kamoku_CD\" = '11200' AND \"hojo_CD\" = '001'",
                            {bId}));
  };
  EXPECT_EQ(sub(0), 350);
  // 350 plus 999's 5; department 3's 999 is in neither total.
  EXPECT_EQ(sub(1000), 355);
}

TEST_F(ConsolidationTest, MergedJournalUsesTheMarksLeftByTheMergeDialogEvenWhenCancelled) {
  threeDepartments();
  addLine({QDate(2024, 5, 1), "11100", "51000", 100, "一", 1});
  addLine({QDate(2024, 5, 2), "11100", "51000", 200, "二", 2});
  addLine({QDate(2024, 5, 3), "11100", "51000", 400, "三", 3});
  int shown = 0;
  // For this test the Theigou screen is a function that counts its showings, marks only department
  // 3 in F11 and returns 1, meaning cancelled.
  core::screens().add(QStringLiteral("Theigou"), [&](QWidget*) {
    ++shown;
    db::exec(db::AAA, "UPDATE \"BUMON\" SET \"F11\" = CASE \"code\" WHEN 3 THEN 1 ELSE 0 END");
    return 1;  // cancelled
  });
  // WDenpyou1Calc must leave these values as set (checked below).
  dm().CurBumonCode = 5;
  dm().BumonMode = 1;
  calc5_.WDenpyou1Calc();
  // Unregistered so the function does not outlive this test.
  core::screens().remove(QStringLiteral("Theigou"));
  EXPECT_EQ(shown, 1);
  // Which department is current afterwards is the caller's to set.
  EXPECT_EQ(dm().CurBumonCode, 5);
  EXPECT_EQ(dm().BumonMode, 1);
  EXPECT_EQ(workTableRows(QStringLiteral("denpyou1")).size(), 1);
  // The single row left is department 3's line.
  EXPECT_EQ(db::scalar(db::WWW, "SELECT \"FlgT\" FROM \"denpyou1\"").toInt(), 3);
}

// An account's total keeps its own 予算増減額 (the fund-flow line's is summed),
// and a ratio left from an earlier run goes where no ratio applies.
TEST_F(ConsolidationTest, TotalsKeepTheirBudgetChangeAndLoseStaleRatios) {
  threeDepartments();
  const auto account = [&](int dept, qint64 change) {
    addAccount(dept, {"51000",
                      "会費",
                      0,
                      2,
                      1,
                      {},
                      {},
                      {},
                      {{QStringLiteral("予算"), 100}, {QStringLiteral("予算増減額"), change}}});
  };
  // FlgB 1 means no ratio applies, so the stale 12.5 must be emptied.
  const auto line = [&](int dept, qint64 change) {
    db::RecordWriter(db::AAA, QStringLiteral("Mkamoku2"))
        .insert({{QStringLiteral("B_ID"), dept},
                 {QStringLiteral("SNo"), 5},
                 {QStringLiteral("FlgA"), 0},
                 {QStringLiteral("FlgB"), 1},  // no ratio applies
                 {QStringLiteral("予算"), qint64(1000)},
                 {QStringLiteral("予算増減額"), change},
                 {QStringLiteral("比"), 12.5}});
  };
  for (const auto& [dept, change] : std::initializer_list<std::pair<int, qint64>>{
           {0, 7}, {1, 30}, {2, 40}, {999, 5}, {1000, 9}}) {
    account(dept, change);
    line(dept, change);
  }
  // Plants stale ratios in every account copy of the data set before the copy.
  db::exec(db::AAA, "UPDATE \"Mkamoku\" SET \"比\" = 12.5, \"実績比\" = 12.5");
  calc5_.WKDataCopy();
  calc5_.Goukei();
  for (const auto& [bId, own, sum] :
       std::initializer_list<std::tuple<int, qint64, qint64>>{{0, 7, 70}, {1000, 9, 75}}) {
    SCOPED_TRACE(bId);
    // Each total keeps its own change (7, 9), not the departments' 30 + 40.
    EXPECT_EQ(yenOf(cell("Mkamoku", bId, "51000", "予算増減額")), own);
    // Budgets do sum: 100 + 100 for 0, plus 999's 100 for 1000.
    EXPECT_EQ(yenOf(cell("Mkamoku", bId, "51000", "予算")), bId == 0 ? 200 : 300);
    // With no closing balance given, the recomputed ratio is 0, not the stale 12.5.
    EXPECT_DOUBLE_EQ(cell("Mkamoku", bId, "51000", "比").toDouble(), 0.0);
    EXPECT_TRUE(cell("Mkamoku", bId, "51000", "実績比").isNull());
    // The fund-flow change is summed: 30 + 40 = 70, and 75 with 999's 5.
    EXPECT_EQ(yenOf(cell("Mkamoku2", bId, "5", "予算増減額", "SNo")), sum);
    EXPECT_TRUE(cell("Mkamoku2", bId, "5", "比", "SNo").isNull());
  }
  // A department's own ratio is not the totals' business.
  EXPECT_DOUBLE_EQ(cell("Mkamoku2", 1, "5", "比", "SNo").toDouble(), 12.5);
}
