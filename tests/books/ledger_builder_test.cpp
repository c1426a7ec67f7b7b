// The ledger builders over small work tables: row kinds, row numbers, dates
// and balances, counter accounts, the options of the period dialog and the
// department filters.

#include <gtest/gtest.h>

#include <optional>

#include "WorkTables.h"
#include "books/LedgerBuilder.h"
#include "core/services/Scope.h"
#include "platform/db/Db.h"
#include "platform/db/FileStamp.h"
#include "support/ModuleScope.h"

using namespace worktables;

namespace {

// Amounts in the work tables are stored as yen times Y. add() multiplies by it and yenOf() divides
// by it, so 100 yen is stored as 1,000,000 and read back as 100.
constexpr qint64 Y = 10000;  // stored units per yen

// One row of WTBL2 as the tests read it. The amount columns are in whole yen, and nullopt stands
// for a NULL cell, so a test can tell an empty cell from 0. The QVariant fields keep NULL apart
// from a value for the same reason.
struct LedgerRow {
  qint64 sNo;
  QVariant denpyouNo;
  QString hizuke, tekiyou1;
  std::optional<qint64> debit, credit, zandaka;
  QString aitekamoku, aiteCode, ahojo, bhojo;
  QVariant flg, bumonmei, zei, flgT;
};

// A NULL column gives nullopt, not 0. Any other value is read as an integer and divided by Y;
// integer division drops a remainder below one yen.
std::optional<qint64> yenOf(const QVariant& v) {
  if (v.isNull()) return std::nullopt;
  return v.toLongLong() / Y;
}

// Reads every row of WTBL2 in rowid order, which is the order the rows were inserted. Lkingaku
// becomes debit and Rkingaku becomes credit.
std::vector<LedgerRow> ledgerRows() {
  db::Query q(db::WWW);
  q.execOrThrow(QStringLiteral(
      "SELECT \"SNo\", \"Denpyou_No\", \"hizuke\", \"tekiyou1\", \"Lkingaku\", \"Rkingaku\", "
      "\"zandaka\", \"aitekamoku\", \"aiteCode\", \"Ahojokamoku\", \"Bhojokamoku\", \"Flg\", "
      "\"Bumonmei\", \"zei\", \"FlgT\" FROM \"WTBL2\" ORDER BY rowid"));
  std::vector<LedgerRow> out;
  // Values are taken by position, so this list must follow the SELECT's column order.
  while (q.next())
    out.push_back({q.value(0).toLongLong(), q.value(1), q.value(2).toString(),
                   q.value(3).toString(), yenOf(q.value(4)), yenOf(q.value(5)), yenOf(q.value(6)),
                   q.value(7).toString(), q.value(8).toString(), q.value(9).toString(),
                   q.value(10).toString(), q.value(11), q.value(12), q.value(13), q.value(14)});
  return out;
}

// The run the work tables are set up for: its period, also written into the
// print head for what prints it.
core::Scope run;

// Sets the work tables' period and replaces `run`, whose from and to are what builder() passes on.
// Call it before building when a test needs a period other than SetUp's.
void setRunPeriod(const QDate& kisyu, const QDate& from, const QDate& to) {
  setPeriod(kisyu, from, to);
  run = runScope(departmentOfRun(1, 1), from, to);
}

// The builders with these options for the period of the run.
books::LedgerBuilder builder(books::State& state, books::Options o = {}) {
  // Only run.from and run.to reach the builder here. The department of `run` does not.
  return books::LedgerBuilder(state, o, run.from, run.to);
}

// Tests compare these sequences whole, gaps included: a ledger with one line gives 0, 2, 3, 4,
// while an empty one gives 0, 1, 2.
std::vector<qint64> sNos(const std::vector<LedgerRow>& rows) {
  std::vector<qint64> out;
  for (const LedgerRow& r : rows) out.push_back(r.sNo);
  return out;
}

// A journal line of the work journal with every field the ledger reads.
struct J {
  // The voucher number. Several J lines may share it, told apart by subNo.
  int sNo;
  int subNo;
  QString date;
  QString lcode, rcode;
  // Amounts in yen; add() scales them by Y. nullopt stores NULL, as on one side of a compound
  // voucher's line.
  std::optional<qint64> debit, credit;
  QString text = {};
  // Defaults to 1, the plain line. The option tests use 0 and 2 as well, with flgU, flgV or flgW
  // set.
  int flgT = 1;
  std::optional<int> flgU = {}, flgV = {}, flgW = {};
  QString lh = {}, rh = {};
  // LflgS and RflgS; the both-sides test expects the debit side's value as the row's zei.
  std::optional<int> lflgS = {}, rflgS = {};
};

// Inserts one line into denpyou1. Empty strings and absent amounts or flags are stored as NULL, so
// a J with rcode "" has no credit account at all. FlgT is always written.
void add(const J& j) {
  const auto opt = [](std::optional<qint64> v, qint64 scale) {
    return v ? QVariant(*v * scale) : QVariant();
  };
  const auto optI = [](std::optional<int> v) { return v ? QVariant(*v) : QVariant(); };
  const auto text = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
  db::exec(db::WWW,
           QStringLiteral(
               "INSERT INTO \"denpyou1\" (\"SNo\", \"Sub_No\", \"hizuke\", \"Lcode\", \"Rcode\", "
               "\"LHcode\", \"RHcode\", \"Lkingaku\", \"Rkingaku\", \"tekiyou1\", \"LflgS\", "
               "\"RflgS\", \"FlgT\", \"FlgU\", \"FlgV\", \"FlgW\") "
               "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
           {j.sNo, j.subNo, j.date, text(j.lcode), text(j.rcode), text(j.lh), text(j.rh),
            opt(j.debit, Y), opt(j.credit, Y), text(j.text), optI(j.lflgS), optI(j.rflgS), j.flgT,
            optI(j.flgU), optI(j.flgV), optI(j.flgW)});
}

class LedgerBuilderTest : public ::testing::Test {
 protected:
  // Every test starts from the fiscal year April 2024 to March 2025 and an empty journal. The
  // chart has 10210 and 51000 each opening at 5000, 10300 at 0, and 10300's sub-account 001 at
  // 700, as the carry-forward rows in the tests show.
  void SetUp() override {
    setRunPeriod(QDate(2024, 4, 1), QDate(2024, 4, 1), QDate(2025, 3, 31));
    emptyJournalTables();
    addAccount({"10000", "資産の部", 3, 1, 0, {}, {}, {}, {}, {}, {}, {}, {}});
    addAccount({"10210", "現　　金", 0, 1, 0, {}, {}, {}, 5000, {}, {}, {}, {}});
    addAccount({"10300", "普通預金", 0, 1, 0, 1, {}, {}, 0, {}, {}, {}, {}});
    addAccount({"51000", "組合費収入", 0, 2, 1, {}, {}, {}, 5000, {}, {}, {}, {}});
    addAccount({"52000", "会議費", 0, 2, 0, {}, {}, {}, 0, {}, {}, {}, {}});
    addSub(QStringLiteral("10300"), QStringLiteral("001"), QStringLiteral("労金"), 700, 0, 0, 0);
    addSub(QStringLiteral("10300"), QStringLiteral("002"), QStringLiteral("郵貯"), 0, 0, 0, 0);
    // Resets the shared ledger state so that MotoMode, MotoCode and the other values set by one
    // test do not carry into the next.
    books::state() = books::State();
  }

  // Builds one account's ledger by setting MotoCode on the shared state. MotoMode is left as the
  // state holds it, 0 after SetUp.
  books::Figures account(const QString& code, books::Options o = {}) {
    books::state().MotoCode = code;
    return builder(books::state(), o).MotoMake();
  }

  TestDM dm;
};

}  // namespace

// With no lines the ledger still has three rows: carry-forward, a month subtotal numbered 00, and
// the total. All three show the opening balance of 5000.
TEST_F(LedgerBuilderTest, AccountWithoutLinesGivesCarryForwardSubtotalAndTotal) {
  const books::Figures f = account(QStringLiteral("10210"));
  const auto rows = ledgerRows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(sNos(rows), (std::vector<qint64>{0, 1, 2}));
  EXPECT_EQ(rows[0].tekiyou1, QStringLiteral("繰越"));
  EXPECT_EQ(rows[0].zandaka, 5000);
  EXPECT_FALSE(rows[0].debit || rows[0].credit);
  EXPECT_EQ(rows[1].tekiyou1, QStringLiteral(" ＊＊ 00 月　計　＊＊"));
  EXPECT_EQ(rows[1].flg, QVariant(1));
  EXPECT_EQ(rows[1].debit, 0);
  EXPECT_EQ(rows[1].credit, 0);
  EXPECT_EQ(rows[1].zandaka, 5000);
  EXPECT_EQ(rows[2].tekiyou1, QStringLiteral("　　　　合　　　計"));
  EXPECT_TRUE(rows[2].flg.isNull());
  EXPECT_EQ(rows[2].debit, 0);
  EXPECT_EQ(rows[2].credit, 0);
  EXPECT_EQ(rows[2].zandaka, 5000);
  for (const LedgerRow& r : rows) EXPECT_EQ(r.bumonmei, QVariant(QStringLiteral("10210")));
  EXPECT_EQ(f.count, 0);
  EXPECT_EQ(f.balance, 5000 * Y);
  EXPECT_EQ(books::figureText(f.balance), QStringLiteral("5,000"));
  EXPECT_EQ(books::state().MotoKind, 1);
  // Each ledger is one indexed query on the work journal.
  const QString schema = db::schemaOf(db::WWW, u"denpyou1");
  // Both indexes must be in the same schema as denpyou1; a NULL scalar means the index is not
  // there.
  for (const char* index : {"denpyou1_Lcode", "denpyou1_Rcode"})
    EXPECT_FALSE(db::scalar(db::WWW,
                            QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'index' "
                                           "AND name = ?")
                                .arg(db::quoteId(schema)),
                            {QString::fromLatin1(index)})
                     .isNull())
        << index;
}

// The scope alone sets May 2024 and seiri 1, while `run` still spans the whole year. Voucher 1
// (April) and 4 (June) are outside the period and 3 is adjusting, so only voucher 2 remains and
// the debit figure is 200.
TEST_F(LedgerBuilderTest, TheScopeGivesThePeriodAndTheOptionsNotThePrintHead) {
  add({1, 1, "2024-04-05", "10210", "51000", 100, 100});
  add({2, 1, "2024-05-02", "10210", "51000", 200, 200});
  add({3, 1, "2024-05-03", "10210", "51000", 400, 400, "", 1, 1});  // adjusting
  add({4, 1, "2024-06-01", "10210", "51000", 800, 800});
  // The print head still holds April to March.
  core::Scope scope;
  scope.department.mode = 1;
  scope.from = QDate(2024, 5, 1);
  scope.to = QDate(2024, 5, 31);
  scope.seiri = 1;
  books::state().MotoCode = QStringLiteral("10210");
  // The constructor is given a scope instead of options and dates, with false as its last
  // argument.
  const books::Figures f = books::LedgerBuilder(books::state(), scope, false).MotoMake();
  std::vector<qint64> vouchers;
  for (const LedgerRow& r : ledgerRows())
    if (!r.denpyouNo.isNull()) vouchers.push_back(r.denpyouNo.toLongLong());
  EXPECT_EQ(vouchers, (std::vector<qint64>{2}));
  EXPECT_EQ(f.debit, 200 * Y);
}

// On 51000, the credit of 1000 raises the balance from 5000 to 6000 instead of lowering it.
TEST_F(LedgerBuilderTest, CreditSideAccountAddsCredits) {
  add({7, 1, "2024-04-10", "10210", "51000", 1000, 1000, "組合費"});
  const books::Figures f = account(QStringLiteral("51000"));
  const auto rows = ledgerRows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(sNos(rows), (std::vector<qint64>{0, 2, 3, 4}));
  EXPECT_EQ(rows[1].denpyouNo, QVariant(7));
  EXPECT_FALSE(rows[1].debit);
  EXPECT_EQ(rows[1].credit, 1000);
  EXPECT_EQ(rows[1].zandaka, 6000);
  EXPECT_EQ(rows[1].aitekamoku, QStringLiteral("現  金"));  // full-width blanks made half-width
  EXPECT_EQ(rows[1].aiteCode, QStringLiteral("10210"));
  EXPECT_EQ(rows[2].tekiyou1, QStringLiteral(" ＊＊ 04 月　計　＊＊"));
  EXPECT_EQ(rows[3].debit, 0);
  EXPECT_EQ(rows[3].credit, 1000);
  EXPECT_EQ(rows[3].zandaka, 6000);
  EXPECT_EQ(f.count, 1);
  EXPECT_EQ(f.credit, 1000 * Y);
  EXPECT_EQ(books::state().MotoFlgC, QStringLiteral("1"));
}

// The period ends on 31 May 2024, so the 2025 vouchers are left out. April: 5000 + 100 − 30 =
// 5070. May's subtotal sums only May's 200. The total sums 300 and 30 and closes on 5270.
TEST_F(LedgerBuilderTest, MonthSubtotalsNumberRowsAndRestartTheSums) {
  add({1, 1, "2024-04-05", "10210", "51000", 100, 100});
  add({2, 1, "2024-04-20", "52000", "10210", 30, 30});
  add({3, 1, "2024-05-02", "10210", "51000", 200, 200});
  // The same month number a year later: no subtotal between the two Aprils.
  add({4, 1, "2025-04-01", "10210", "51000", 1, 1});
  add({5, 1, "2025-04-02", "10210", "51000", 2, 2});
  setRunPeriod(QDate(2024, 4, 1), QDate(2024, 4, 1), QDate(2024, 5, 31));
  account(QStringLiteral("10210"));
  auto rows = ledgerRows();
  EXPECT_EQ(sNos(rows), (std::vector<qint64>{0, 2, 4, 5, 7, 8, 9}));
  EXPECT_EQ(rows[3].tekiyou1, QStringLiteral(" ＊＊ 04 月　計　＊＊"));
  EXPECT_EQ(rows[3].debit, 100);
  EXPECT_EQ(rows[3].credit, 30);
  EXPECT_EQ(rows[3].zandaka, 5070);
  EXPECT_EQ(rows[5].tekiyou1, QStringLiteral(" ＊＊ 05 月　計　＊＊"));
  EXPECT_EQ(rows[5].debit, 200);  // May starts again from 0
  EXPECT_EQ(rows[5].credit, 0);
  EXPECT_EQ(rows[6].debit, 300);
  EXPECT_EQ(rows[6].credit, 30);
  EXPECT_EQ(rows[6].zandaka, 5270);

  // Without May, the April 2024 and April 2025 lines sit side by side. A single April subtotal of
  // 100 + 1 + 2 = 103 shows that only the month number is compared.
  db::exec(db::WWW, QStringLiteral("DELETE FROM \"denpyou1\" WHERE \"SNo\" = 3"));
  setRunPeriod(QDate(2024, 4, 1), QDate(2024, 4, 1), QDate(2025, 4, 30));
  account(QStringLiteral("10210"));
  rows = ledgerRows();
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[4].hizuke, QStringLiteral("2025-04-02"));
  EXPECT_EQ(rows[5].tekiyou1, QStringLiteral(" ＊＊ 04 月　計　＊＊"));
  EXPECT_EQ(rows[5].debit, 103);
}

// seiriMode 1 leaves voucher 3 out. Voucher 1 shows the date but no balance. Voucher 2 has a blank
// date and the balance 5000 + 100 + 200 = 5300, because it is the last row shown for 04-05.
// Voucher 4 shows 5300 + 800 = 6100.
TEST_F(LedgerBuilderTest, DateOnFirstRowBalanceOnLastRowOfADate) {
  add({1, 1, "2024-04-05", "10210", "51000", 100, 100});
  add({2, 1, "2024-04-05", "10210", "51000", 200, 200});
  // A third line of that date that the options leave out.
  add({3, 1, "2024-04-05", "10210", "51000", 400, 400, "", 1, 1});
  add({4, 1, "2024-04-06", "10210", "51000", 800, 800});
  books::Options o;
  o.seiriMode = 1;
  account(QStringLiteral("10210"), o);
  const auto rows = ledgerRows();
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[1].hizuke, QStringLiteral("2024-04-05"));
  EXPECT_FALSE(rows[1].zandaka);
  EXPECT_TRUE(rows[2].hizuke.isEmpty());
  EXPECT_EQ(rows[2].zandaka, 5300);  // the last row shown of its date
  EXPECT_EQ(rows[3].hizuke, QStringLiteral("2024-04-06"));
  EXPECT_EQ(rows[3].zandaka, 6100);
  EXPECT_EQ(sNos(rows), (std::vector<qint64>{0, 2, 4, 7, 8, 9}));
}

TEST_F(LedgerBuilderTest, TheLastRowShownOfADateCarriesTheBalance) {
  // The last line of 04-05 (and of April) is left out by each option in turn;
  // the lines before and after it on their own dates stay shown. Each line
  // is on the account 10300 and its sub-account 001.
  struct Flags {
    int flgT = 1;
    std::optional<int> flgU = {}, flgV = {}, flgW = {};
  };
  // `shown` flags give lines the options keep, and `hidden` flags give the line each option drops.
  // For "adjusting only" they are swapped, so the plain line is the one hidden.
  struct Case {
    const char* name;
    books::Options o;
    Flags shown, hidden;
  };
  const Case cases[] = {
      {"without adjusting", {1, 1, 0, false}, {}, {1, 1}},
      {"adjusting only", {1, 2, 0, false}, {1, 1}, {}},
      {"without unsettled", {1, 0, 1, false}, {}, {1, {}, 1}},
      {"summary department", {0, 0, 0, false}, {}, {0}},
      {"without internal", {1, 0, 0, true}, {}, {1, {}, {}, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case rewrites the journal from nothing, because it reuses the same voucher numbers.
    db::exec(db::WWW, QStringLiteral("DELETE FROM \"denpyou1\""));
    const auto line = [](int sNo, const char* date, qint64 yen, const Flags& f) {
      add({sNo, 1, date, "10300", "51000", yen, yen, "", f.flgT, f.flgU, f.flgV, f.flgW, "001"});
    };
    line(1, "2024-04-05", 100, c.shown);
    line(2, "2024-04-05", 200, c.shown);
    line(3, "2024-04-05", 400, c.hidden);
    line(4, "2024-05-06", 800, c.shown);
    // May's last two lines are both hidden, so voucher 4 is the only May row and must carry May's
    // balance.
    line(5, "2024-05-06", 1600, c.hidden);
    line(6, "2024-05-06", 3200, c.hidden);

    // Opening balances: 0 for the account, 700 for the sub-account.
    for (const qint64 opening : {0, 700}) {
      SCOPED_TRACE(opening == 0 ? "account ledger" : "sub-account ledger");
      books::State& s = books::state();
      books::Figures f;
      if (opening == 0) {
        f = account(QStringLiteral("10300"), c.o);
      } else {
        s.MotoCode = QStringLiteral("10300");
        s.MotoHojo = QStringLiteral("001");
        // The sub-account ledger takes its account, sub-account and MotoFlgC from the state
        // directly, not through account().
        s.MotoFlgC = QStringLiteral("0");
        f = builder(s, c.o).HojoMotoMake();
      }
      std::vector<std::pair<qint64, std::optional<qint64>>> shown;  // voucher, balance
      for (const LedgerRow& r : ledgerRows())
        if (!r.denpyouNo.isNull()) shown.emplace_back(r.denpyouNo.toLongLong(), r.zandaka);
      const std::vector<std::pair<qint64, std::optional<qint64>>> expected = {
          {1, std::nullopt}, {2, opening + 300}, {4, opening + 1100}};
      // Voucher 1 has no balance because voucher 2 follows it on the same date. Hidden amounts
      // never enter a balance: 300 for April, then 300 + 800 = 1100.
      EXPECT_EQ(shown, expected);
      const auto rows = ledgerRows();
      ASSERT_GE(rows.size(), 3u);
      EXPECT_EQ(rows[rows.size() - 2].zandaka, opening + 1100);  // the May subtotal
      EXPECT_EQ(rows.back().zandaka, opening + 1100);            // the total
      EXPECT_EQ(f.balance, (opening + 1100) * Y);
    }
  }
}

// Cash 10210 opens at 5000 and gains 300 from voucher 1, 300 from voucher 2, and 50 − 50 from
// voucher 3, ending at 5600.
TEST_F(LedgerBuilderTest, CounterAccountCompoundLinesAndBothSides) {
  // Voucher 1 is split over two lines, each with one side empty.
  add({1, 1, "2024-04-05", "10210", "", 300, std::nullopt, "入金"});
  add({1, 2, "2024-04-05", "", "51000", std::nullopt, 300, "入金"});
  // Debit 300 against credit 100: the amounts differ, so the counter account is 諸口 and only the
  // debit appears on the cash row.
  add({2, 1, "2024-04-06", "10210", "51000", 300, 100, "複合"});
  // 10210 on both sides, with LflgS 2 and RflgS 1.
  add({3, 1, "2024-04-07", "10210", "10210", 50, 50, "振替", 1, {}, {}, {}, "", "", 2, 1});
  account(QStringLiteral("10210"));
  const auto rows = ledgerRows();
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[1].aitekamoku, QStringLiteral("諸　口"));  // one-sided line of a compound voucher
  EXPECT_TRUE(rows[1].aiteCode.isEmpty());
  EXPECT_EQ(rows[2].aitekamoku, QStringLiteral("諸　口"));  // 300 against 100
  EXPECT_TRUE(rows[2].aiteCode.isEmpty());
  EXPECT_EQ(rows[2].debit, 300);
  EXPECT_FALSE(rows[2].credit);
  // The account on both sides: one row with both amounts.
  EXPECT_EQ(rows[3].debit, 50);
  EXPECT_EQ(rows[3].credit, 50);
  EXPECT_EQ(rows[3].aitekamoku, QStringLiteral("現  金"));
  EXPECT_EQ(rows[3].zei, QVariant(QStringLiteral("2")));  // the debit side's class first
  EXPECT_EQ(rows[3].zandaka, 5600);
}

TEST_F(LedgerBuilderTest, OptionsAndDepartmentFilters) {
  // One line of each kind, each on its own date. The cases below show which kinds each option
  // keeps.
  add({1, 1, "2024-04-05", "10210", "51000", 100, 100, "", 0});             // accumulation row
  add({2, 1, "2024-04-06", "10210", "51000", 200, 200, "", 1, 1});          // adjusting
  add({3, 1, "2024-04-07", "10210", "51000", 400, 400, "", 2, {}, 1});      // unsettled
  add({4, 1, "2024-05-08", "10210", "51000", 800, 800, "", 2, {}, {}, 2});  // internal
  struct Case {
    const char* name;
    books::Options o;
    std::vector<qint64> vouchers;
  };
  const Case cases[] = {
      {"input department, all", {1, 0, 0, false}, {1, 2, 3, 4}},
      {"summary department", {0, 0, 0, false}, {2, 3, 4}},
      {"without adjusting", {1, 1, 0, false}, {1, 3, 4}},
      {"adjusting only", {1, 2, 0, false}, {2}},
      {"without unsettled", {1, 0, 1, false}, {1, 2, 4}},
      {"without internal", {0, 0, 0, true}, {2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    account(QStringLiteral("10210"), c.o);
    std::vector<qint64> vouchers;
    for (const LedgerRow& r : ledgerRows())
      if (!r.denpyouNo.isNull()) vouchers.push_back(r.denpyouNo.toLongLong());
    EXPECT_EQ(vouchers, c.vouchers);
  }
  // Adjusting only: the first shown line opens the ledger, no subtotal before it.
  account(QStringLiteral("10210"), {1, 2, 0, false});
  const auto rows = ledgerRows();
  ASSERT_EQ(rows.size(), 4u);
  // Carry-forward 0, voucher 2 at 3, April's subtotal 6 and the total 7.
  EXPECT_EQ(sNos(rows), (std::vector<qint64>{0, 3, 6, 7}));
  EXPECT_EQ(rows[2].tekiyou1, QStringLiteral(" ＊＊ 04 月　計　＊＊"));
}

TEST_F(LedgerBuilderTest, EveryAccountAndARange) {
  add({1, 1, "2024-04-05", "10210", "51000", 100, 100});
  // MotoMode 1 builds every account's ledger into WTBL2 one after another. Afterwards the test
  // expects MotoMode back at 0 and MotoCode on the last account built, 52000.
  books::state().MotoMode = 1;
  builder(books::state()).MotoMake();
  EXPECT_EQ(books::state().MotoMode, 0);
  QStringList carry;
  for (const LedgerRow& r : ledgerRows())
    if (r.sNo == 0) carry << r.bumonmei.toString() + u':' + r.tekiyou1;
  // Header account 10000 gets no ledger. In this mode each carry-forward text carries the account
  // name in brackets.
  EXPECT_EQ(carry, QStringList({"10210:【現  金】    繰越", "10300:【普通預金】    繰越",
                                "51000:【組合費収入】    繰越", "52000:【会議費】    繰越"}));
  EXPECT_EQ(books::state().MotoCode, QStringLiteral("52000"));

  // MotoMode 2 builds the accounts from MotoFrom to MotoTo inclusive. Here the carry-forward text
  // is plain 繰越.
  books::state().MotoMode = 2;
  books::state().MotoFrom = QStringLiteral("10300");
  books::state().MotoTo = QStringLiteral("51000");
  builder(books::state()).MotoMake();
  QStringList groups;
  for (const LedgerRow& r : ledgerRows())
    if (r.sNo == 0) groups << r.bumonmei.toString() + u':' + r.tekiyou1;
  EXPECT_EQ(groups, QStringList({"10300:繰越", "51000:繰越"}));
}

TEST_F(LedgerBuilderTest, SubAccountLedgers) {
  // Voucher 1 is internal (flgW 2) on sub-account 001. Voucher 2 uses 002 only, so it is absent
  // from 001's ledger.
  add({1, 1, "2024-04-05", "10300", "51000", 100, 100, "", 1, {}, {}, 2, "001"});
  add({2, 1, "2024-04-06", "52000", "10300", 30, 30, "", 1, {}, {}, {}, "", "002"});
  // Left sub-account 002, right sub-account 001.
  add({3, 1, "2024-04-07", "10300", "10300", 10, 10, "", 1, {}, {}, {}, "002", "001"});
  books::State& s = books::state();
  s.MotoCode = QStringLiteral("10300");
  s.MotoHojo = QStringLiteral("001");
  s.MotoFlgC = QStringLiteral("0");
  // The rows are carry-forward 700, voucher 1 +100, voucher 3 −10, subtotal and total, closing on
  // 700 + 100 − 10 = 790. Bumonmei joins account and sub-account codes.
  builder(s, {0, 0, 0, false}).HojoMotoMake();
  EXPECT_EQ(s.MotoKind, 2);
  auto rows = ledgerRows();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].tekiyou1, QStringLiteral("繰り越し"));
  EXPECT_EQ(rows[0].zandaka, 700);
  EXPECT_EQ(rows[1].debit, 100);
  EXPECT_EQ(rows[1].ahojo, QStringLiteral("労金"));
  EXPECT_EQ(rows[2].credit, 10);  // own side: the credit side's sub-account
  EXPECT_FALSE(rows[2].debit);
  EXPECT_EQ(rows[2].ahojo, QStringLiteral("労金"));
  EXPECT_EQ(rows[2].bhojo, QStringLiteral("郵貯"));
  EXPECT_EQ(rows[4].zandaka, 790);
  for (const LedgerRow& r : rows) EXPECT_EQ(r.bumonmei, QVariant(QStringLiteral("10300001")));
  // Without internal transactions the internal line goes, as from the
  // account's ledger.
  builder(s, {0, 0, 0, true}).HojoMotoMake();
  rows = ledgerRows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1].credit, 10);
  EXPECT_EQ(rows[3].zandaka, 690);

  // Every sub-account of a range; one that is not in the work chart gets no
  // carry-forward row.
  s.MotoMode = 1;
  // The range bounds are account code plus sub-account code, eight digits, and cover 10300's 001
  // and 002.
  s.MotoHojoFrom = QStringLiteral("10300000");
  s.MotoHojoTo = QStringLiteral("10300999");
  builder(s).HojoMotoMake();
  QStringList groups;
  for (const LedgerRow& r : ledgerRows())
    if (r.sNo == 0) groups << r.bumonmei.toString();
  EXPECT_EQ(groups, QStringList({"10300001", "10300002"}));
  s.MotoHojo = QStringLiteral("009");
  // Sub-account 009 is not in the chart. Only a month 00 subtotal and the total remain, two rows.
  builder(s).HojoMotoMake();
  rows = ledgerRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].tekiyou1, QStringLiteral(" ＊＊ 00 月　計　＊＊"));
}

TEST_F(LedgerBuilderTest, LongDescriptionsKeepWholeCharacters) {
  // 39 characters and a character outside the basic plane at the 40th place.
  const QString text = QString(39, QChar(u'あ')) + QString::fromUcs4(U"𠮷");
  add({1, 1, "2024-04-05", "10210", "51000", 1, 1, text});
  account(QStringLiteral("10210"));
  const auto rows = ledgerRows();
  EXPECT_FALSE(rows[1].tekiyou1.isEmpty());
  // rows[1] is voucher 1's row, right after the carry-forward.
  EXPECT_FALSE(rows[1].tekiyou1.back().isSurrogate());
}

TEST_F(LedgerBuilderTest, DescriptionsAreStoredAsTheColumnTakesThem) {
  // Around the column's 50 bytes, with characters of one to four bytes placed
  // across the eight-byte words the widths are counted in.
  const QString pair = QString::fromUcs4(U"𠮷");
  const QStringList texts = {
      QString(50, u'a'),
      QString(51, u'a'),
      QString(25, u'あ'),
      QString(26, u'あ'),
      QStringLiteral("7月分会議費 ") + QString(30, u'b'),
      QStringLiteral("7月分会議費 ") + QString(40, u'b'),
      pair + QString(23, u'い'),
      pair + QString(24, u'い'),
      QString(7, u'x') + pair + QString(20, u'う') + QStringLiteral("y"),
      QString(7, u'x') + pair + QString(21, u'う'),
      QStringLiteral("ｱｲｳｴｵ") + QString(45, u'c'),
      QStringLiteral("é") + QString(48, u'd'),
  };
  int n = 0;
  // Each text gets its own voucher, 1 to 12, all on one date, so rows follow the list's order.
  for (const QString& t : texts) add({++n, 1, "2024-04-05", "10210", "51000", 1, 1, t});
  account(QStringLiteral("10210"));
  const auto rows = ledgerRows();
  ASSERT_EQ(rows.size(), std::size_t(texts.size()) + 3);
  for (qsizetype i = 0; i < texts.size(); ++i)
    EXPECT_EQ(rows[std::size_t(i) + 1].tekiyou1, db::textToSql(texts[i], 50).toString())
        << texts[i].toStdString();
}

TEST_F(LedgerBuilderTest, ABuildThatFailsLeavesTheLedgerAsItWas) {
  add({1, 1, "2024-04-05", "10210", "51000", 100, 100});
  account(QStringLiteral("10210"));
  const auto shown = [] {
    QStringList out;
    for (const LedgerRow& r : ledgerRows())
      out << QStringLiteral("%1:%2:%3")
                 .arg(r.bumonmei.toString())
                 .arg(r.sNo)
                 .arg(r.zandaka.value_or(-1));
    return out;
  };
  const QStringList before = shown();
  // Carry-forward, one line, subtotal and total of 10210.
  ASSERT_EQ(before.size(), 4);

  // The screen's hook fails at the second of every account's ledgers.
  int called = 0;
  books::state().MotoMode = 1;
  books::LedgerBuilder b = builder(books::state());
  // The hook runs before each account's ledger in MotoMode 1 and throws on its second call. None
  // of the failed build's rows may show afterwards.
  b.beforeLedger = [&called] {
    if (++called == 2) throw std::runtime_error("stopped");
  };
  EXPECT_THROW(b.MotoMake(), std::runtime_error);
  EXPECT_EQ(called, 2);
  EXPECT_EQ(shown(), before);

  // The running balance of the last account's ledger goes beyond the range.
  constexpr qint64 kHuge = 500'000'000'000'000;  // yen; twice is more than the range holds
  // Each amount is 5×10^14 yen, stored as 5×10^18. Two debits on 52000 sum to 10^19, above 2^63 −
  // 1 ≈ 9.22×10^18.
  add({2, 1, "2024-04-06", "52000", "10210", kHuge, kHuge});
  add({3, 1, "2024-04-07", "52000", "10300", kHuge, kHuge});
  books::state().MotoMode = 1;
  EXPECT_THROW(builder(books::state()).MotoMake(), AmountOverflow);
  EXPECT_EQ(shown(), before);
}

TEST_F(LedgerBuilderTest, ALargeLedgerIsReplacedWholeOrNotAtAll) {
  add({1, 1, "2024-04-05", "10210", "51000", 100, 100});
  account(QStringLiteral("10210"));
  // The last build left many rows: the next one writes a new table beside
  // them and puts it in their place.
  db::exec(db::WWW, QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                   "FROM c WHERE i < 25000) INSERT INTO \"WTBL2\" (\"SNo\", "
                                   "\"Bumonmei\") SELECT i, 'pad' FROM c"));
  const auto count = [] {
    return db::scalar(db::WWW, QStringLiteral("SELECT COUNT(*) FROM \"WTBL2\"")).toInt();
  };
  const auto leftOver = [] { return db::tableExists(db::WWW, QStringLiteral("WTBL2_new")); };
  ASSERT_EQ(count(), 25004);

  books::state().MotoMode = 1;
  books::LedgerBuilder failing = builder(books::state());
  int called = 0;
  bool besideTheOld = false;
  // At the first ledger, WTBL2_new must already exist while WTBL2 still holds all 25,004 rows. The
  // second call throws.
  failing.beforeLedger = [&] {
    if (++called == 1) besideTheOld = leftOver() && count() == 25004;
    if (called == 2) throw std::runtime_error("stopped");
  };
  EXPECT_THROW(failing.MotoMake(), std::runtime_error);
  EXPECT_TRUE(besideTheOld);
  // After the failure, the old table is untouched and the new one is gone.
  EXPECT_EQ(count(), 25004);
  EXPECT_FALSE(leftOver());

  // A successful build then replaces the large table with 51000's four rows.
  const books::Figures f = account(QStringLiteral("51000"));
  EXPECT_EQ(f.credit, 100 * Y);
  const auto rows = ledgerRows();
  EXPECT_EQ(sNos(rows), (std::vector<qint64>{0, 2, 3, 4}));
  EXPECT_EQ(rows[1].credit, 100);
  EXPECT_FALSE(leftOver());
  // The table has its own layout again, declared types included.
  EXPECT_EQ(db::scalar(db::WWW, QStringLiteral("SELECT type FROM pragma_table_info('WTBL2') "
                                               "WHERE name = 'zandaka'"))
                .toString(),
            QStringLiteral("MONEY"));
}

// The ledgers are written into the scratch file, never synced: a build, small
// or replacing a large table, leaves work.db unwritten.
TEST_F(LedgerBuilderTest, TheLedgerIsWrittenOutsideTheWorkFile) {
  add({1, 1, "2024-04-05", "10210", "51000", 100, 100});
  // The main database file behind the WWW connection; its change counter shows whether the file
  // was written.
  const QString workFile = db::attachedFile(db::WWW, QStringLiteral("main"));
  const auto counter = [&workFile] { return db::changeCounter(workFile); };
  account(QStringLiteral("10210"));  // creates the table
  const auto before = counter();
  // The counter must be readable before anything can be compared.
  ASSERT_TRUE(before);
  account(QStringLiteral("51000"));
  db::exec(db::WWW, QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                   "FROM c WHERE i < 25000) INSERT INTO \"WTBL2\" (\"SNo\", "
                                   "\"Bumonmei\") SELECT i, 'pad' FROM c"));
  account(QStringLiteral("10210"));  // replaces the large table
  // After a small build and a large replacement, the counter is unchanged and WTBL2 lives in the
  // scratch schema.
  EXPECT_EQ(counter(), before);
  EXPECT_EQ(db::schemaOf(db::WWW, u"WTBL2"), db::kScratchSchema);
  EXPECT_EQ(sNos(ledgerRows()), (std::vector<qint64>{0, 2, 3, 4}));
}
