// Opening balances: the level totals and the normalisation in memory, the
// recalculation of a department on a real data set (order, empty and zero,
// editing rule), the summary department's sums by key, the data lock and the
// rollback of a failed recalculation.

#include <gtest/gtest.h>

#include "core/session/TDM.h"
#include "masters/OpeningBalanceCalc.h"
#include "platform/db/Db.h"
#include "support/ScriptedUi.h"
#include "support/TestDM.h"

using namespace masters::opening;

namespace {

// One grid row as a case writes it: FlgA, FlgC and FlgE copied as given, and an empty yen meaning
// an empty balance rather than zero.
struct Given {
  std::optional<int> FlgA;
  int FlgC;
  int FlgE;
  std::optional<qint64> yen;
};

// Builds the rows in the given order, coded R1, R2, …; an empty yen leaves the balance as a
// default-constructed Amount.
std::vector<Row> rowsOf(const std::vector<Given>& given) {
  std::vector<Row> rows;
  int n = 0;
  for (const Given& g : given) {
    Row r;
    r.code = QStringLiteral("R%1").arg(++n);
    r.FlgA = g.FlgA;
    r.FlgC = g.FlgC;
    r.FlgE = g.FlgE;
    r.balance = g.yen ? Amount::fromYen(*g.yen) : Amount();
    rows.push_back(r);
  }
  return rows;
}

// Reads the balances back as yen, with an empty balance as nullopt, so an expected list can tell a
// cleared heading from a stored 0.
std::vector<std::optional<qint64>> yenOf(const std::vector<Row>& rows) {
  std::vector<std::optional<qint64>> out;
  for (const Row& r : rows)
    out.push_back(r.balance.isEmpty() ? std::nullopt : std::optional<qint64>(r.balance.yen()));
  return out;
}

// One table case: the input rows, the balance each row must hold afterwards, and the footer's
// debit and credit in yen.
struct LevelCase {
  const char* name;
  std::vector<Given> rows;
  std::vector<std::optional<qint64>> expected;
  qint64 debit, credit;
};

// Shorthand for an empty value in the case tables.
constexpr auto E = std::nullopt;

}  // namespace

TEST(KurikoshiLevels, TotalsFollowTheGridOrderFromThePostingRows) {
  // In the second case the debit FlgA 4 row totals 100 + 200 = 300, the debit FlgA 5 row right
  // after it totals 0, and the credit FlgA 5 row totals 50 + 250 + 10 = 310 across both credit
  // FlgA 4 rows; in the third, FlgA 1 adds only FlgE 1 rows (40 + 5 = 45) while FlgA 4 leaves out
  // the FlgA 10 row (40 + 8 + 2 = 50).
  const std::vector<LevelCase> cases = {
      {"levels 2 and 3 walking up",
       {{3, 0, 0, E},
        {2, 0, 0, E},
        {0, 0, 0, 100},
        {0, 0, 0, 50},
        {2, 0, 0, E},
        {0, 0, 0, 30},
        {3, 0, 0, E},
        {0, 0, 0, 7}},
       {180, 150, 100, 50, 30, 30, 7, 7},
       187,
       0},
      {"levels 4 and 5: a debit-side 4 starts a new 5, a credit-side one does not",
       {{0, 0, 0, 100},
        {0, 0, 0, 200},
        {4, 0, 0, E},
        {5, 0, 0, E},
        {0, 1, 0, 50},
        {0, 1, 0, 250},
        {4, 1, 0, E},
        {0, 1, 0, 10},
        {4, 1, 0, E},
        {5, 1, 0, E}},
       {100, 200, 300, 0, 50, 250, 300, 10, 10, 310},
       300,
       310},
      {"level 1 over the minor rows, whatever their level; 10 counts in no total",
       {{1, 0, 0, E},
        {0, 0, 1, 40},
        {10, 0, 1, 5},
        {0, 0, 0, 8},
        {1, 0, 0, E},
        {0, 0, 1, 2},
        {4, 0, 0, E}},
       {45, 40, 5, 8, 2, 2, 50},
       50,
       0},
      {"zero totals store 0, headings stay empty, empty posting rows become 0",
       {{9, 0, 0, 99}, {E, 0, 0, 5}, {3, 0, 0, E}, {0, 0, 0, E}, {5, 0, 0, E}},
       {E, E, 0, 0, 0},
       0,
       0},
      {"stored totals never feed another total",
       {{3, 0, 0, 1000}, {2, 0, 0, 500}, {0, 0, 0, 1}, {4, 0, 0, 777}},
       {1, 1, 1, 1},
       1,
       0},
  };
  // Each case runs computeLevels and then goukeiSet on the same rows; in the first case the first
  // FlgA 3 row sums 100 + 50 + 30 = 180 up to the next FlgA 3 row, the first FlgA 2 row sums 100 +
  // 50 = 150 up to the next FlgA 2 row, and the debit footer comes to 180 + 7 = 187.
  for (const LevelCase& c : cases) {
    std::vector<Row> rows = rowsOf(c.rows);
    computeLevels(rows);
    const Footer f = goukeiSet(rows);
    EXPECT_EQ(yenOf(rows), c.expected) << c.name;
    EXPECT_EQ(f.debit.yen(), c.debit) << c.name;
    EXPECT_EQ(f.credit.yen(), c.credit) << c.name;
  }
}

TEST(KurikoshiLevels, EditingRule) {
  struct Case {
    std::optional<int> FlgA, FlgD;
    int FlgE;
    bool editable;
  };
  // Going by these nine cases, a row is editable with FlgA 0 or 10, an empty FlgD and FlgE other
  // than 10; any FlgD value, FlgE 10, FlgA 2 or 9, or an empty FlgA each makes it read-only.
  const std::vector<Case> cases = {{0, E, 0, true},  {10, E, 0, true},  {0, 0, 0, false},
                                   {0, 1, 0, false}, {0, E, 10, false}, {0, E, 1, true},
                                   {2, E, 0, false}, {9, E, 0, false},  {E, E, 0, false}};
  for (const Case& c : cases) {
    Row r;
    r.FlgA = c.FlgA;
    r.FlgD = c.FlgD;
    r.FlgE = c.FlgE;
    EXPECT_EQ(editable(r), c.editable)
        << c.FlgA.value_or(-1) << "/" << c.FlgD.value_or(-1) << "/" << c.FlgE;
  }
}

namespace {

// Sets up three departments over the test data set: 0 added with both flags false, 1 and 2 with
// both true. Accounts and sub-accounts go straight into the AAA tables, the work copy's sums go
// into WWW, and results are read back with SQL.
class OpeningBalanceCalcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.addDepartment(0, false, false);
    t.addDepartment(1, true, true);
    t.addDepartment(2, true, true);
    t.dm().BumonF1Tbl[1] = t.dm().BumonF1Tbl[2] = 1;
    // calc is built again here, after the departments and BumonF1Tbl are in place, over the same
    // data set the member initialiser used.
    calc = masters::OpeningBalanceCalc(*t.dm().dataSet());
  }
  // Inserts one account of department bId into Mkamoku; an empty FlgA, FlgD or balance is stored
  // as NULL, and FlgB defaults to 1.
  static void account(int bId, const QString& code, std::optional<int> flgA, int flgC,
                      std::optional<qint64> yen, std::optional<int> flgD = E, int flgB = 1) {
    db::exec(db::AAA,
             "INSERT INTO Mkamoku (B_ID, code, 科目名, FlgA, FlgB, FlgC, FlgD, 期首繰越) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
             {bId, code, QStringLiteral("科目") + code, flgA ? QVariant(*flgA) : QVariant(), flgB,
              flgC, flgD ? QVariant(*flgD) : QVariant(),
              yen ? db::moneyToSql(Amount::fromYen(*yen)) : QVariant()});
  }
  // Inserts a sub-account with a balance on the given connection: AAA for a department's own rows,
  // WWW for the work copy's sums.
  static void sub(const QString& connection, int bId, const QString& code, const QString& hojo,
                  qint64 yen) {
    db::exec(
        connection,
        "INSERT INTO Mhojokamoku (B_ID, kamoku_CD, hojo_CD, 補助科目名, 期首繰越) VALUES (?, ?, "
        "?, ?, ?)",
        {bId, code, hojo, QStringLiteral("補助") + hojo, db::moneyToSql(Amount::fromYen(yen))});
  }
  static QVariant stored(int bId, const QString& code) {
    return db::scalar(db::AAA, "SELECT 期首繰越 FROM Mkamoku WHERE B_ID = ? AND code = ?",
                      {bId, code});
  }
  // The stored balance in yen, or nullopt where the column is NULL.
  static std::optional<qint64> yen(int bId, const QString& code) {
    const QVariant v = stored(bId, code);
    return v.isNull() ? std::nullopt : std::optional<qint64>(db::moneyFromSql(v).yen());
  }
  // Every Mkamoku and Mhojokamoku row in key order, NULL balances shown as '-', joined into one
  // string, so any written balance or any added or removed row changes it.
  static QString snapshot() {
    return db::scalar(db::AAA,
                      "SELECT group_concat(B_ID || code || ':' || ifnull(期首繰越, '-'), ';') FROM "
                      "(SELECT * FROM Mkamoku ORDER BY B_ID, code)")
               .toString() +
           db::scalar(db::AAA,
                      "SELECT group_concat(B_ID || kamoku_CD || hojo_CD || ':' || "
                      "ifnull(期首繰越, '-'), ';') FROM (SELECT * FROM Mhojokamoku ORDER BY 1, 2, "
                      "3)")
               .toString();
  }
  // The work copy's consolidated rows, as WKDataCopy and Goukei leave them.
  static void summed(const QString& code, int flgC, qint64 amount) {
    db::exec(
        db::WWW,
        "INSERT INTO Mkamoku (B_ID, code, FlgA, FlgB, FlgC, 期首繰越) VALUES (0, ?, 0, 1, ?, ?)",
        {code, flgC, db::moneyToSql(Amount::fromYen(amount))});
  }

  TestDM t;
  ScriptedUi ui;
  masters::OpeningBalanceCalc calc{*t.dm().dataSet()};
};

}  // namespace

TEST_F(OpeningBalanceCalcTest, RecalculationWalksDebitRowsThenCreditRowsAndStoresEveryRow) {
  // 11500 is a credit-side account among the assets' codes: it moves into the
  // credit block, before the credit side's first total, so the walk up takes
  // it into the assets' level-3 total; the level-5 totals keep to their sides.
  account(1, "10000", 3, 0, {});
  account(1, "11000", 0, 0, 100);
  account(1, "11500", 0, 1, 40);
  account(1, "12000", 0, 0, {}, 0);
  account(1, "19000", 5, 0, 123);
  account(1, "20000", 3, 1, {});
  account(1, "21000", 0, 1, 60);
  account(1, "22000", 9, 1, 5);
  account(1, "29000", 5, 1, {});
  account(1, "50000", 0, 0, 999, E, 2);  // income statement: not on this screen
  account(2, "10000", 3, 0, 77);

  const masters::OpeningBalanceCalc::Result r = calc.recalc(1, false);
  QStringList order;
  for (const Row& row : r.rows) order << row.code;
  EXPECT_EQ(order.join(' '), "10000 11000 12000 19000 11500 20000 21000 22000 29000");
  // 10000 = 100 + 40 + 0, with the empty 12000 counted as 0; 19000 = 100 + 0 from the debit side
  // only, while the credit-side 29000 = 60 + 40.
  EXPECT_EQ(yen(1, "10000"), 140);
  EXPECT_EQ(yen(1, "19000"), 100);
  EXPECT_EQ(yen(1, "12000"), 0);  // empty → 0
  EXPECT_EQ(yen(1, "20000"), 60);
  EXPECT_EQ(yen(1, "29000"), 100);
  EXPECT_EQ(yen(1, "22000"), E);  // heading emptied
  EXPECT_EQ(yen(1, "50000"), 999);
  EXPECT_EQ(yen(2, "10000"), 77);  // another department untouched
  // Both footer sides come to 100, and accountsMatch is true for this data.
  EXPECT_EQ(r.footer.debit.yen(), 100);
  EXPECT_EQ(r.footer.credit.yen(), 100);
  EXPECT_TRUE(r.accountsMatch);

  // FlgD 0 (a stored value) is read-only, an empty FlgD is not.
  const Row& withZeroD = r.rows[2];
  ASSERT_EQ(withZeroD.code, "12000");
  EXPECT_FALSE(calc.saveBalance(1, withZeroD, Amount::fromYen(5)));
  EXPECT_TRUE(calc.saveBalance(1, r.rows[1], Amount::fromYen(5)));
  EXPECT_EQ(yen(1, "11000"), 5);
}

TEST_F(OpeningBalanceCalcTest, AnOpeningBalanceBeyondTheLimitIsNotSaved) {
  account(1, "11000", 0, 0, 100);
  sub(db::AAA, 1, "11000", "001", 10);
  const Row row = calc.recalc(1, false).rows[0];
  const QString before = snapshot();
  const Amount beyond = Amount::fromRaw(Amount::kLimitRaw + 1);
  // One raw unit past kLimitRaw, tried with both signs; each refused save shows the message once,
  // so the two calls give two texts, and neither table changes.
  for (const Amount& a : {beyond, -beyond}) {
    ui.clear();
    EXPECT_FALSE(calc.saveBalance(1, row, a));
    EXPECT_FALSE(calc.saveSubBalance(1, "11000", "001", a));
    EXPECT_EQ(ui.texts(),
              QStringList(2, QStringLiteral("金額は 99,999,999,999 円以内で入力してください。")));
    EXPECT_EQ(snapshot(), before);
  }
  const Amount largest = Amount::fromRaw(Amount::kLimitRaw);
  // Exactly kLimitRaw is accepted with either sign, and the negative value reads back as stored.
  EXPECT_TRUE(calc.saveBalance(1, row, -largest));
  EXPECT_TRUE(calc.saveSubBalance(1, "11000", "001", largest));
  EXPECT_EQ(db::moneyFromSql(stored(1, "11000")), -largest);
}

TEST_F(OpeningBalanceCalcTest, SummaryDepartmentTakesTheSumsByKey) {
  for (const char* code : {"11000", "12000", "13000"}) account(0, code, 0, 0, 1);
  account(0, "10000", 3, 0, {});
  account(0, "10100", 0, 0, 4);  // no sum for it: kept
  sub(db::AAA, 0, "12000", "001", 0);
  sub(db::AAA, 0, "12000", "003", 0);
  // The sums lack 11000 and sub-account 002 is not the department's: nothing shifts.
  summed("10000", 0, 0);
  summed("12000", 0, 300);
  summed("13000", 0, 20);
  summed("14000", 0, 9);
  sub(db::WWW, 0, "12000", "002", 50);
  sub(db::WWW, 0, "12000", "003", 250);
  sub(db::WWW, 0, "12000", "004", 1);

  // recalc(0, true) gives the summary department the work copy's sums for the accounts that have
  // one; 11000 and 10100 have none and keep their balances.
  const masters::OpeningBalanceCalc::Result r = calc.recalc(0, true);
  EXPECT_FALSE(r.accountsMatch);
  EXPECT_FALSE(r.subAccountsMatch);
  EXPECT_EQ(yen(0, "11000"), 1);
  EXPECT_EQ(yen(0, "12000"), 300);
  EXPECT_EQ(yen(0, "13000"), 20);
  EXPECT_EQ(yen(0, "10100"), 4);
  // The FlgA 3 heading is recomputed from the stored rows, 4 + 1 + 300 + 20 = 325, not taken from
  // its summed 0.
  EXPECT_EQ(yen(0, "10000"), 4 + 1 + 300 + 20);
  // Only 001 and 003 remain: the sums for 002 and 004 add no sub-account, and 001 has no sum and
  // keeps its 0.
  EXPECT_EQ(db::scalar(db::AAA, "SELECT count(*) FROM Mhojokamoku").toInt(), 2);
  EXPECT_EQ(db::moneyFromSql(
                db::scalar(db::AAA, "SELECT 期首繰越 FROM Mhojokamoku WHERE hojo_CD = '003'"))
                .yen(),
            250);
  EXPECT_EQ(db::moneyFromSql(
                db::scalar(db::AAA, "SELECT 期首繰越 FROM Mhojokamoku WHERE hojo_CD = '001'"))
                .yen(),
            0);
}

TEST_F(OpeningBalanceCalcTest, SubAccountSumBecomesTheAccountsBalance) {
  account(1, "11000", 0, 0, 999, 1);
  sub(db::AAA, 1, "11000", "001", 120);
  sub(db::AAA, 1, "11000", "002", 30);
  db::exec(db::AAA,
           "INSERT INTO Mhojokamoku (B_ID, kamoku_CD, hojo_CD) VALUES (1, '11000', '003')");
  sub(db::AAA, 2, "11000", "001", 5000);
  EXPECT_TRUE(calc.saveSubBalance(1, "11000", "002", Amount::fromYen(80)));
  // The sum takes 120 plus the 80 just saved; the NULL 003 adds nothing and department 2's 5000 is
  // left out, giving 200, which replaces the account's 999.
  EXPECT_EQ(calc.storeSubAccountSum(1, "11000").yen(), 200);
  EXPECT_EQ(yen(1, "11000"), 200);
  EXPECT_FALSE(calc.saveSubBalance(0, "11000", "001", Amount::fromYen(1)));  // summary department
}

TEST_F(OpeningBalanceCalcTest, LockedOrViewOnlyWritesNothing) {
  account(1, "10000", 3, 0, 5);
  account(1, "11000", 0, 0, 100);
  account(1, "11100", 0, 0, 100, 1);
  sub(db::AAA, 1, "11100", "001", 7);
  summed("11000", 0, 1);
  const QString before = snapshot();
  for (int mode = 0; mode < 2; ++mode) {
    // Mode 0 sets DataLock 1, mode 1 sets DataLock -1 with ViewOnly 1, and calc is rebuilt after
    // the flags change.
    t.dm().DataLock = mode == 0 ? 1 : -1;
    t.dm().ViewOnly = mode == 1 ? 1 : 0;
    calc = masters::OpeningBalanceCalc(*t.dm().dataSet());
    const masters::OpeningBalanceCalc::Result r = calc.recalc(1, false);
    EXPECT_EQ(r.rows[0].balance.yen(), 200) << mode;  // computed for display
    std::vector<Row> rows = r.rows;
    calc.goukeiSet(1, rows);
    calc.recalc(0, true);
    EXPECT_FALSE(calc.saveBalance(1, r.rows[1], Amount::fromYen(1)));
    EXPECT_FALSE(calc.saveSubBalance(1, "11100", "001", Amount::fromYen(1)));
    // The sum of 7 is still returned, but the snapshot check below shows nothing was written.
    EXPECT_EQ(calc.storeSubAccountSum(1, "11100").yen(), 7);
    EXPECT_FALSE(calc.enterable(1));
    EXPECT_EQ(snapshot(), before) << mode;
  }
}

TEST_F(OpeningBalanceCalcTest, FailedRecalculationLeavesTheDepartmentAsItWas) {
  account(1, "10000", 3, 0, {});
  account(1, "11000", 0, 0, 100);
  account(1, "12000", 0, 0, {});
  // The trigger aborts only the update of 12000, so recalc fails partway through its writes for
  // the department.
  db::exec(db::AAA,
           "CREATE TRIGGER refuse BEFORE UPDATE ON Mkamoku WHEN NEW.code = '12000' BEGIN "
           "SELECT RAISE(ABORT, 'refused'); END");
  const QString before = snapshot();
  EXPECT_THROW(calc.recalc(1, false), db::DbError);
  // The failure leaves no transaction open on AAA, and the snapshot shows that any writes the
  // recalculation made before the abort are undone.
  EXPECT_FALSE(db::inTransaction(db::AAA));
  EXPECT_EQ(snapshot(), before);
}
