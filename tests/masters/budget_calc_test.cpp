// The budget rules: formulas, level totals, system rows, normalisation, the
// recalculation over a real data set, the copy to next year and the copy of a
// summary department's sums.

#include <gtest/gtest.h>

#include "masters/BudgetCalc.h"
#include "platform/db/Db.h"
#include "support/ScriptedUi.h"
#include "support/TestDM.h"

using namespace masters::budget;

namespace {

Amount yen(qint64 y) { return Amount::fromYen(y); }

// A row of the statement: FlgA as text ("" for none), side, amount in 当初予算.
Row row(const QString& flgA, int flgC, std::optional<qint64> tousho = {}, int flgE = 0,
        int flgG = 0) {
  Row r;
  r.code = QStringLiteral("%1").arg(flgA);
  // An empty text becomes a null QVariant, not an empty string, which the "no FlgA never resets"
  // case needs to see.
  r.FlgA = flgA.isEmpty() ? QVariant() : QVariant(flgA);
  r.FlgC = flgC;
  r.FlgE = flgE;
  r.FlgG = flgG;
  // Without an amount, the 当初予算 cell keeps its default state, so heading and total rows start with
  // no figure of their own.
  if (tousho) r.v[Tousho] = yen(*tousho);
  return r;
}

// at() throws std::out_of_range on a bad index, so a case that expects more rows than
// computeTotals returns fails loudly.
qint64 yenAt(const std::vector<Row>& rows, std::size_t i, int column = Tousho) {
  return rows.at(i).v[column].yen();
}

}  // namespace

TEST(BudgetRules, SwitchedRevisionsMakeTheBudgetAndEqualBudgetsGiveAnEmptyChange) {
  Row r = row("0", 1, 1000);
  r.v[Hosei1] = yen(100);
  r.v[Hosei2] = yen(50);
  r.v[Hosei3] = yen(30);
  r.v[Hosei4] = yen(20);
  r.v[Hosei5] = yen(999);
  r.v[Zennendo] = yen(1150);
  r.v[Jinendo] = yen(1200);
  // The expectations fit a budget made of 当初予算 plus the revisions whose switch is on: 1000 + 100 +
  // 30 + 20 = 1150. 補正額２ is switched off and 補正額５ never counts, so the change from 前年度 is 1150 −
  // 1150 = 0, left empty, and 次年度 minus the budget is 1200 − 1150 = 50.
  applyFormulas(r, {true, false, true, true});
  EXPECT_EQ(r.v[Yosan].yen(), 1150);
  EXPECT_TRUE(r.v[Zougen].isEmpty());
  EXPECT_EQ(r.v[Zougen2].yen(), 50);
  std::vector<Row> rows{r};
  // zeroSet turns that empty change into a stored 0, so the cell has a value rather than staying
  // empty.
  zeroSet(rows);
  EXPECT_TRUE(rows[0].v[Zougen].hasValue());
  EXPECT_EQ(rows[0].v[Zougen].raw(), 0);
}

TEST(BudgetRules, LevelTotalsFollowTheirSignAndResetRules) {
  struct Case {
    const char* what;
    std::vector<Row> rows;
    std::vector<std::pair<std::size_t, qint64>> expected;  // row → 当初予算
  };
  // A worked case from "nets": the first 6 row gets 1000 income − 300 expenditure = 700. The
  // second 6 row counts only from the first one: 200 − 500 = −300. The 7 and 8 rows count from the
  // top: 1000 − 300 + 200 − 500 = 400.
  const std::vector<Case> cases = {
      {"expenditure total of expenditure items",
       {row("3", 0), row("0", 0, 100), row("0", 0, 50)},
       {{0, 150}}},
      {"income total of expenditure items",
       {row("3", 1), row("0", 0, 100), row("0", 0, 50)},
       {{0, -150}}},
      {"level 1 counts only FlgE 1 rows; level 2 stops at level 3",
       {row("2", 1), row("1", 1), row("0", 1, 10, 1), row("0", 1, 5), row("3", 1), row("0", 1, 7)},
       {{0, 15}, {1, 10}, {4, 7}}},
      {"FlgA 10 does not reset levels 1-3, 51 does",
       {row("3", 1), row("0", 1, 10), row("10", 1, 1000), row("0", 1, 5), row("3", 1),
        row("0", 1, 20), row("51", 1), row("0", 1, 40)},
       {{0, 15}, {4, 20}}},
      {"plain sums 4, 5, 51; 5 resets 4; 6 resets all",
       {row("0", 1, 10), row("0", 0, 20), row("4", 1), row("0", 1, 5), row("5", 1), row("4", 1),
        row("51", 1), row("6", 1), row("0", 1, 3), row("51", 1)},
       {{2, 30}, {4, 35}, {5, 0}, {6, 35}, {9, 3}}},
      {"nets: 6 since the previous 6, 7 and 8 from the top",
       {row("0", 1, 1000), row("0", 0, 300), row("6", 1), row("0", 1, 200), row("0", 0, 500),
        row("6", 1), row("7", 1), row("8", 1)},
       {{2, 700}, {5, -300}, {6, 400}, {7, 400}}},
      {"FlgA 10 counts in the nets but not in levels 4/5",
       {row("10", 1, 70), row("0", 1, 30), row("4", 1), row("6", 1)},
       {{2, 30}, {3, 100}}},
      {"system rows take the last values met; a 152 before 151 misses it",
       {row("0", 1, 7, 0, 111), row("0", 1, 0, 0, 152), row("0", 1, 40, 0, 150),
        row("0", 1, 15, 0, 151), row("0", 1, 0, 0, 152), row("0", 1, 0, 0, 153)},
       {{1, 7}, {4, 22}, {5, 25}}},
      {"no FlgA never resets",
       {row("3", 1), row("0", 1, 4), row("", 1), row("0", 1, 6)},
       {{0, 10}}},
  };
  for (const Case& c : cases) {
    // Each case works on its own copy, because computeTotals writes its results into the rows and
    // the case data are const.
    std::vector<Row> rows = c.rows;
    computeTotals(rows);
    for (const auto& [i, value] : c.expected)
      EXPECT_EQ(yenAt(rows, i), value) << c.what << ", row " << i;
  }
}

TEST(BudgetRules, FifthRevisionReachesTotalsButNotTheBudget) {
  std::vector<Row> rows{row("3", 1), row("0", 1, 100), row("0", 1, 10)};
  rows[1].v[Hosei5] = yen(999);
  // The formulas run on each row before the totals. Row 0's budget of 110 is therefore the sum of
  // its children's budgets, 100 + 10, while the 999 of 補正額５ is summed only in its own column.
  for (Row& r : rows) applyFormulas(r, {true, true, true, true});
  computeTotals(rows);
  EXPECT_EQ(yenAt(rows, 0, Hosei5), 999);
  EXPECT_EQ(yenAt(rows, 0, Yosan), 110);
  EXPECT_EQ(yenAt(rows, 1, Yosan), 100);
}

namespace {

// Three departments are set up before any account is added: code 0 with both flags false, codes 1
// and 2 with both true.
class BudgetCalcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.addDepartment(0, false, false);
    t.addDepartment(1, true, true);
    t.addDepartment(2, true, true);
  }
  // An account of a department (amounts in yen; null for empty).
  void account(int bId, const QString& code, QVariant flgA, int flgC, QVariant tousho,
               int flgB = 2) {
    // 科目名 repeats the code, and a null amount stays SQL NULL instead of going through moneyToSql,
    // so headings and totals start empty.
    db::exec(db::AAA,
             "INSERT INTO Mkamoku (B_ID, code, 科目名, FlgA, FlgB, FlgC, 当初予算) "
             "VALUES (?, ?, ?, ?, ?, ?, ?)",
             {bId, code, code, flgA, flgB, flgC,
              tousho.isNull() ? QVariant() : db::moneyToSql(yen(tousho.toLongLong()))});
  }
  static QVariant cell(int bId, const QString& code, const QString& column,
                       const QString& connection = db::AAA) {
    return db::scalar(connection,
                      QStringLiteral("SELECT %1 FROM Mkamoku WHERE B_ID = ? AND code = ?")
                          .arg(db::quoteId(column)),
                      {bId, code});
  }
  static qint64 yenOf(const QVariant& v) { return db::moneyFromSql(v).yen(); }
  // Four columns of every row are joined in B_ID and code order, with '-' for NULL, so any write
  // to them changes the text.
  static QString snapshot() {
    return db::scalar(db::AAA,
                      "SELECT group_concat(B_ID || code || ':' || ifnull(当初予算, '-') || ',' || "
                      "ifnull(予算, '-') || ',' || ifnull(次年度予算, '-') || ',' || "
                      "ifnull(残高, '-'), ';') FROM (SELECT * FROM Mkamoku ORDER BY B_ID, code)")
        .toString();
  }

  TestDM t;
  ScriptedUi ui;
  // calc is declared after t, so the data manager already exists when writeLocked() is called in
  // this initializer.
  masters::BudgetCalc calc{t.dm().writeLocked()};
};

}  // namespace

TEST_F(BudgetCalcTest, RecalculationWritesFormulasEverywhereAndTotalsForTheDepartmentOnly) {
  db::exec(db::AAA, "INSERT INTO head (chk1, chk2, chk3, chk4) VALUES (1, 0, NULL, 1)");
  // chk1..chk4 are 1, 0, NULL and 1, and the expected switches show that the NULL third switch
  // comes out on, while the stored 0 stays off.
  calc.fillEmptySwitches();
  EXPECT_EQ((calc.switches()), (Switches{true, false, true, true}));
  for (int b : {1, 2}) {
    account(b, "50000", 9, 1, {});
    account(b, "51000", 3, 1, {});
    account(b, "51100", 0, 1, 1000);
    account(b, "51200", 0, 1, 200);
    account(b, "11000", 0, 1, 5, 1);  // balance sheet: formula only
  }
  // 補正額２ is 77 everywhere, but switch 2 is off, so it must not reach any budget. Department 2's
  // 51100 budget stays at 1000.
  db::exec(db::AAA, "UPDATE Mkamoku SET 補正額２ = ?, 残高 = NULL", {db::moneyToSql(yen(77))});
  // Only four of department 1's five accounts come back, and the heading's total is 1000 + 200 =
  // 1200.
  const std::vector<Row> rows = calc.recalc(1);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(yenOf(cell(1, "51000", "予算")), 1200);
  EXPECT_EQ(yenOf(cell(1, "51000", "当初予算")), 1200);
  EXPECT_EQ(yenOf(cell(2, "51100", "予算")), 1000);  // the other department: formulas
  EXPECT_TRUE(cell(2, "51000", "予算").isNull());    // but no totals
  EXPECT_EQ(yenOf(cell(2, "11000", "予算")), 5);
  // Normalisation: empties 0, headings empty, balances of the department only.
  EXPECT_EQ(cell(1, "51100", "残高").toLongLong(), 0);
  EXPECT_FALSE(cell(1, "51100", "前年度予算").isNull());
  EXPECT_TRUE(cell(1, "50000", "当初予算").isNull());
  // The heading's 77 in 補正額２ is cleared, not kept.
  EXPECT_TRUE(cell(1, "50000", "補正額２").isNull());
  EXPECT_TRUE(cell(2, "51100", "残高").isNull());
  EXPECT_TRUE(cell(1, "11000", "残高").isNull());
  EXPECT_TRUE(cell(1, "51100", "残高合計").isNull());
}

TEST_F(BudgetCalcTest, LockedDataSetIsComputedForDisplayButNothingIsWritten) {
  db::exec(db::AAA, "INSERT INTO head (chk1, chk2, chk3, chk4) VALUES (NULL, 0, 1, 1)");
  account(1, "51000", 3, 1, {});
  account(1, "51100", 0, 1, 1000);
  account(2, "51100", 0, 1, 300);
  const QString before = snapshot();
  // The two runs cover a view-only access (DataLock −1, ViewOnly 1) and a locked data set
  // (DataLock 1, ViewOnly 0).
  for (int lock : {0, 1}) {
    t.dm().DataLock = lock ? 1 : -1;
    t.dm().ViewOnly = lock ? 0 : 1;
    // BudgetCalc is rebuilt from writeLocked() so that it sees the lock state just set.
    calc = masters::BudgetCalc(t.dm().writeLocked());
    calc.fillEmptySwitches();
    EXPECT_FALSE(calc.setSwitch(1, true));
    const std::vector<Row> rows = calc.recalc(1);
    // Row 0 is the 51000 total. It still gets 1000 in memory even though nothing may be saved.
    EXPECT_EQ(yenAt(rows, 0, Yosan), 1000);
    Row r = rows[1];
    r.v[Tousho] = yen(5);
    EXPECT_FALSE(calc.saveRow(1, r));
    EXPECT_FALSE(calc.copyToNextYear(1, Side::All));
    calc.copySums(1);
    EXPECT_EQ(snapshot(), before);
    // fillEmptySwitches filled the NULL chk1 in memory only; the head row is untouched.
    EXPECT_TRUE(db::scalar(db::AAA, "SELECT chk1 FROM head").isNull());
  }
}

TEST_F(BudgetCalcTest, CopyToNextYearTakesOnlyTheSideShown) {
  account(1, "41000", 0, 1, 100);
  account(1, "51000", 0, 0, 200);
  // 41000 is on the income side (FlgC 1) and 51000 is not, so only 41000's 次年度予算 replaces the 9
  // put here.
  db::exec(db::AAA, "UPDATE Mkamoku SET 予算 = 当初予算, 次年度予算 = ?", {db::moneyToSql(yen(9))});
  ASSERT_TRUE(calc.copyToNextYear(1, Side::Income));
  EXPECT_EQ(yenOf(cell(1, "41000", "次年度予算")), 100);
  EXPECT_EQ(yenOf(cell(1, "51000", "次年度予算")), 9);
}

TEST_F(BudgetCalcTest, SummarySumsAreCopiedByCodeWithoutNotes) {
  // The work copy's sums lack 51100 and have extra 59000 and 59100.
  for (const auto& [code, yenValue] : std::vector<std::pair<QString, qint64>>{
           {"51000", 700}, {"51200", 30}, {"59000", 5}, {"59100", 6}}) {
    // The work copy's rows carry their own note and 1 yen in 補正額５ to show which columns cross
    // over.
    db::exec(db::WWW,
             "INSERT INTO Mkamoku (B_ID, code, FlgA, FlgB, FlgC, 当初予算, 補正額５, 注記) "
             "VALUES (0, ?, 0, 2, 1, ?, ?, '合算の注記')",
             {code, db::moneyToSql(yen(yenValue)), db::moneyToSql(yen(1))});
  }
  for (const char* code : {"51000", "51100", "51200"}) account(0, code, 0, 1, 3);
  // The data set's own notes must survive the copy.
  db::exec(db::AAA, "UPDATE Mkamoku SET 注記 = '自分の注記' WHERE B_ID = 0");
  EXPECT_FALSE(calc.copySums(0));
  EXPECT_EQ(yenOf(cell(0, "51000", "当初予算")), 700);
  EXPECT_EQ(yenOf(cell(0, "51200", "当初予算")), 30);
  EXPECT_EQ(yenOf(cell(0, "51200", "補正額５")), 1);
  // 51100 is missing from the work copy, so it keeps its own 3.
  EXPECT_EQ(yenOf(cell(0, "51100", "当初予算")), 3);
  EXPECT_EQ(cell(0, "51200", "注記").toString(), "自分の注記");
}

TEST_F(BudgetCalcTest, AFigureBeyondTheLimitIsNotSaved) {
  db::exec(db::AAA, "INSERT INTO head (chk1, chk2, chk3, chk4) VALUES (1, 1, 1, 1)");
  calc.fillEmptySwitches();
  account(1, "51000", 3, 1, {});
  account(1, "51100", 0, 1, 1000);
  const Row row = calc.recalc(1)[1];
  const QString before = snapshot();
  const Amount largest = Amount::fromYen(Amount::kLimitYen);
  // One raw unit past the limit, the smallest figure that must be refused.
  const Amount beyond = Amount::fromRaw(Amount::kLimitRaw + 1);
  for (const int column : {int(Tousho), int(Hosei3), int(Zennendo), int(Jinendo)}) {
    ui.clear();
    Row r = row;
    // 前年度予算 gets the negative figure, so the lower bound is checked as well.
    r.v[column] = column == Zennendo ? -beyond : beyond;
    // Each refused save must show the limit message exactly once and leave every stored figure
    // unchanged.
    EXPECT_FALSE(calc.saveRow(1, r)) << column;
    EXPECT_EQ(ui.texts(),
              QStringList{QStringLiteral("金額は 99,999,999,999 円以内で入力してください。")})
        << column;
    EXPECT_EQ(snapshot(), before) << column;
  }
  // The largest figure in every entered column: its sums (beyond the limit
  // themselves) are exact.
  Row r = row;
  for (const int column : {int(Tousho), int(Hosei1), int(Hosei2), int(Hosei3), int(Hosei4)})
    r.v[column] = largest;
  // All four switches are on here, so the budget becomes 当初予算 plus 補正額１ to 補正額４, which is 5 × the
  // limit. That is accepted because only the entered columns are checked.
  applyFormulas(r, calc.switches());
  ASSERT_TRUE(calc.saveRow(1, r));
  EXPECT_EQ(yenOf(cell(1, "51100", "予算")), 5 * Amount::kLimitYen);
  // recalc carries the same sum into the 51000 total.
  calc.recalc(1);
  EXPECT_EQ(yenOf(cell(1, "51000", "予算")), 5 * Amount::kLimitYen);
}
