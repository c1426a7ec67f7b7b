// The cash and deposit book without a window: loading, numbering, saving,
// adding and deleting lines, the posting checks and the four figures.

#include <array>
#include <functional>
#include <random>
#include <string>
#include <utility>

#include <QSqlDatabase>
#include "CashBookFixture.h"
#include "platform/db/ParallelScan.h"
#include "vouchers/VoucherEntry.h"

namespace {

QStringList listed(const vouchers::CashBook& b) {
  QStringList out;
  for (const vouchers::CashRow& r : b.rows())
    out << QStringLiteral("%1-%2 %3 %4%5")
               .arg(r.SNo)
               .arg(r.Sub_No)
               .arg(r.BCode)
               .arg(r.Ikingaku.hasValue() ? QStringLiteral("I") : QStringLiteral("O"))
               .arg((r.Ikingaku.hasValue() ? r.Ikingaku : r.Okingaku).yen());
  return out;
}

}  // namespace

using CashBookTest = CashBookFixture;

TEST_F(CashBookTest, LoadListsSimpleLinesOfTheFundAndCountsCompoundOnesInTheFigures) {
  jline(1, 1, 1, "2026-04-05", "11100", "", "51100", "001", 1000, 1000);   // receipt
  jline(2, 1, 1, "2026-04-06", "52000", "", "11100", "", 500, 500);        // payment
  jline(3, 1, 1, "2026-04-07", "11100", "", "51100", "", 700, 900);        // compound half
  jline(4, 1, 1, "2026-04-08", "11300", "001", "11300", "002", 300, 300);  // both sides
  jline(5, 1, 1, "2026-04-09", "11100", "", "52000", "", 0, 0);            // zero is a value
  jline(6, 1, 2, "2026-04-09", "11100", "", "52000", "", 50, 50);          // other department
  jline(7, 1, 1, "2026-03-31", "11100", "", "52000", "", 60, 60);          // before the period
  jline(8, 1, 1, "2026-04-10", "11300", "002", "11300", "002", 40, 40);    // both on 002
  jline(9, 1, 1, "2026-04-11", "11300", "001", "52000", "", 5, 5);         // sub-account 001

  struct Case {
    const char* fund;
    const char* sub;
    QStringList rows;
    int count;
  };
  const QList<Case> cases{
      {"11100", "", {"1-1 51100 I1000", "2-1 52000 O500", "5-1 52000 I0"}, 3},
      {"11300", "002", {"4-1 11300 O300", "8-1 11300 I40", "8-1 11300 O40"}, 4},
      {"11300", "001", {"4-1 11300 I300", "9-1 52000 I5"}, 2},
  };
  for (const Case& c : cases) {
    vouchers::CashBook b = book(1, c.fund, c.sub);
    b.getdata();
    EXPECT_EQ(listed(b), c.rows) << c.fund << "/" << c.sub;
    EXPECT_EQ(b.count(), c.count) << c.fund << "/" << c.sub;
  }
  vouchers::CashBook cash = book(1, "11100");
  cash.getdata();
  EXPECT_EQ(cash.rows()[0].kamokumei, QStringLiteral("消耗品費"));
  EXPECT_EQ(cash.rows()[0].hojomei, QStringLiteral("文具"));
  // The compound line counts: receipts 1000 + 700 + 0, payments 500.
  const vouchers::CashBook::Figures f = cash.figures();
  EXPECT_EQ(f.receipts, 1700);
  EXPECT_EQ(f.payments, 500);
}

TEST_F(CashBookTest, NewVoucherNumbersByTheBooksOwnFormPastOtherDepartmentsNumbers) {
  struct Case {
    const char* name;
    int pm1;
    QList<std::pair<int, int>> journal;  // (SNo, FlgT)
    int department;
    int expected;
  };
  const QList<Case> cases{
      {"one series, empty", 0, {}, 2, 1},
      {"one series", 0, {{1, 1}, {2, 2}, {5, 1}}, 2, 6},
      {"department 3 without vouchers", 1, {{57, 2}}, 3, 30001},
      {"department 0 without vouchers", 1, {{57, 2}}, 0, 990001},
      {"department 2 with 57", 1, {{57, 2}, {3, 1}}, 2, 58},
      {"58 held by department 3", 1, {{57, 2}, {58, 3}}, 2, 59},
      {"58 and 59 held elsewhere", 1, {{57, 2}, {58, 3}, {59, 1}}, 2, 60},
  };
  for (const Case& c : cases) {
    db::exec(db::AAA, "DELETE FROM denpyou1");
    db::exec(db::AAA, "UPDATE head SET PM1 = ?", {c.pm1});
    for (const auto& [sno, dept] : c.journal)
      jline(sno, 1, dept, "2026-04-10", "11100", "", "52000", "", 10, 10);
    vouchers::CashBook b = book(c.department, "11100");
    b.getdata();
    const std::optional<int> at = b.newVoucher(ds());
    ASSERT_TRUE(at) << c.name;
    EXPECT_EQ(b.rows()[*at].SNo, c.expected) << c.name;
    EXPECT_EQ(b.rows()[*at].Sub_No, 1) << c.name;
  }
}

TEST_F(CashBookTest, BalanceExample) {
  db::exec(db::AAA, R"(INSERT INTO Mkamoku (B_ID, code, "期首繰越") VALUES (1, '11100', ?))",
           {db::moneyToSql(Amount::fromYen(100000))});
  jline(1, 1, 1, "2026-04-01", "11100", "", "51100", "", 5000, 5000);
  jline(2, 1, 1, "2026-04-10", "52000", "", "11100", "", 2000, 2000);
  vouchers::CashBook b = book(1, "11100");
  b.setPeriod(QDate(2026, 4, 5), QDate(2026, 4, 30));
  b.getdata();
  const std::optional<vouchers::CashBook::Figures> f = b.recalc(ds());
  ASSERT_TRUE(f);
  EXPECT_EQ(f->kurikoshi, 105000);
  EXPECT_EQ(f->receipts, 0);
  EXPECT_EQ(f->payments, 2000);
  EXPECT_EQ(f->balance, 103000);

  // With a sub-account only its lines and its own opening balance count.
  db::exec(
      db::AAA,
      R"(INSERT INTO Mhojokamoku (B_ID, kamoku_CD, hojo_CD, "期首繰越") VALUES (1, '11300', '002', ?))",
      {db::moneyToSql(Amount::fromYen(700))});
  jline(3, 1, 1, "2026-04-06", "11300", "002", "51100", "", 30, 30);
  jline(4, 1, 1, "2026-04-06", "11300", "001", "51100", "", 99, 99);
  vouchers::CashBook dep = book(1, "11300", "002");
  dep.setPeriod(QDate(2026, 4, 5), QDate(2026, 4, 30));
  const vouchers::CashBook::Figures g = dep.figures();
  EXPECT_EQ(g.kurikoshi, 700);
  EXPECT_EQ(g.receipts, 30);
  EXPECT_EQ(g.balance, 730);
}

TEST_F(CashBookTest, SaveWritesRowsAsSimpleLinesAndStopsAtAFaultyRow) {
  vouchers::CashBook b = book(1, "11100");
  b.getdata();
  ASSERT_TRUE(b.newVoucher(ds()));
  vouchers::CashRow& r1 = b.row(0);
  b.setCounter(0, QStringLiteral("51100"));
  b.setCounterSub(0, QStringLiteral("001"));
  r1.Ikingaku = Amount::fromYen(300);
  r1.Okingaku = Amount::fromYen(200);       // both: the receipt wins
  r1.tekiyou1 = QString(30, QChar(u'あ'));  // 60 bytes, cut to 40
  ASSERT_TRUE(b.putdata(ds()));
  EXPECT_EQ(stored(1, 1), QStringLiteral("2026-05-31 11100  51100 001 300 300 1"));
  EXPECT_EQ(db::scalar(db::AAA, "SELECT tekiyou1 FROM denpyou1").toString(),
            QString(20, QChar(u'あ')));

  // A payment of 0 on a second row; an edit of the first keeps its line.
  ASSERT_TRUE(b.newVoucher(ds()));
  b.setCounter(1, QStringLiteral("52000"));
  b.row(1).Okingaku = Amount::fromYen(0);
  b.row(0).Ikingaku = Amount();
  ASSERT_TRUE(b.putdata(ds()));
  EXPECT_EQ(stored(1, 1), QStringLiteral("2026-05-31 51100 001 11100  200 200 1"));
  EXPECT_EQ(stored(2, 1), QStringLiteral("2026-05-31 52000  11100  0 0 1"));

  // Each stopping row: its message, the rows before it written, a failed mark.
  struct Case {
    const char* name;
    std::function<void(vouchers::CashRow&)> spoil;
    QString message;
  };
  const QList<Case> cases{
      {"no amount", [](vouchers::CashRow& r) { r.Okingaku = Amount(); }, "2-1は伝票が不備です。"},
      {"no counter", [](vouchers::CashRow& r) { r.BCode.clear(); }, "2-1は伝票が不備です。"},
      {"no date", [](vouchers::CashRow& r) { r.hizuke = QDate(); }, "2-1は伝票が不備です。"},
      {"???", [](vouchers::CashRow& r) { r.BHcode = "???"; }, "2-1補助科目コードが不正です。"},
      {"before 会計期首", [](vouchers::CashRow& r) { r.hizuke = QDate(2026, 3, 31); },
       "2-1会計期首よりも古い年月日になっていますので、訂正してください。"},
  };
  for (const Case& c : cases) {
    vouchers::CashBook s = book(1, "11100");
    s.getdata();
    ASSERT_TRUE(s.newVoucher(ds()));
    s.setCounter(2, QStringLiteral("52000"));
    s.row(2).Okingaku = Amount::fromYen(10);
    s.row(0).tekiyou2 = QStringLiteral("edited");
    c.spoil(s.row(1));
    ui.clear();
    EXPECT_FALSE(s.putdata(ds())) << c.name;
    EXPECT_EQ(ui.lastText(), c.message) << c.name;
    EXPECT_TRUE(s.lastSaveFailed()) << c.name;
    EXPECT_EQ(db::scalar(db::AAA, "SELECT tekiyou2 FROM denpyou1 WHERE SNo = 1").toString(),
              QStringLiteral("edited"))
        << c.name;
    EXPECT_EQ(stored(2, 1), QStringLiteral("2026-05-31 52000  11100  0 0 1")) << c.name;
    EXPECT_EQ(linesOf(3), 0) << c.name;
    db::exec(db::AAA, "UPDATE denpyou1 SET tekiyou2 = NULL");
  }
}

TEST_F(CashBookTest, DepartmentZeroRowNeedsAnApportionedCounterAccount) {
  db::exec(db::AAA,
           R"(INSERT INTO anbunwari (code, "合計") VALUES ('52000', 1000), ('51100', 900))");
  db::exec(db::AAA, "UPDATE head SET PM1 = 1");
  vouchers::CashBook b = book(0, "11100");
  b.getdata();
  ASSERT_TRUE(b.newVoucher(ds()));
  b.setCounter(0, QStringLiteral("52000"));
  b.row(0).Okingaku = Amount::fromYen(10);
  ASSERT_TRUE(b.newVoucher(ds()));
  b.setCounter(1, QStringLiteral("51100"));
  b.row(1).Okingaku = Amount::fromYen(10);
  EXPECT_FALSE(b.putdata(ds()));
  EXPECT_EQ(ui.lastText(), QStringLiteral("990002-1この科目は按分対象科目ではありません。"));
  EXPECT_EQ(linesOf(990001), 1);
  EXPECT_EQ(linesOf(990002), 0);
}

TEST_F(CashBookTest, AnEngineErrorRollsTheWholeSaveBack) {
  vouchers::CashBook b = book(1, "11100");
  b.getdata();
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(b.newVoucher(ds()));
    b.setCounter(i, QStringLiteral("52000"));
    b.row(i).Okingaku = Amount::fromYen(10 + i);
  }
  ASSERT_EQ(journalLines(), 1);  // the first row, saved by the second "新規伝票"
  b.row(0).Okingaku = Amount::fromYen(99);
  db::exec(db::AAA,
           "CREATE TEMP TRIGGER refuse BEFORE INSERT ON denpyou1 WHEN NEW.SNo = 2 "
           "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  EXPECT_FALSE(b.putdata(ds()));
  EXPECT_TRUE(ui.lastText().startsWith(QStringLiteral("[エラー] ")));
  EXPECT_TRUE(b.lastSaveFailed());
  EXPECT_EQ(stored(1, 1), QStringLiteral("2026-05-31 52000  11100  10 10 1"));
  EXPECT_EQ(journalLines(), 1);
  EXPECT_FALSE(db::inTransaction(db::AAA));
  db::exec(db::AAA, "DROP TRIGGER refuse");
  EXPECT_TRUE(b.putdata(ds()));
  EXPECT_EQ(stored(1, 1), QStringLiteral("2026-05-31 52000  11100  99 99 1"));
  EXPECT_EQ(journalLines(), 2);
}

TEST_F(CashBookTest, DeletingTheMiddleLineRenumbersTheVoucher) {
  for (int sub = 1; sub <= 3; ++sub)
    jline(7, sub, 1, "2026-04-10", "52000", "", "11100", "", 10 * sub, 10 * sub);
  jline(8, 1, 1, "2026-04-11", "52000", "", "11100", "", 5, 5);
  vouchers::CashBook b = book(1, "11100");
  b.getdata();
  ASSERT_EQ(b.rows().size(), 4);
  ui.answer(core::Answer::No);
  EXPECT_FALSE(b.deleteRow(ds(), 1));
  EXPECT_EQ(linesOf(7), 3);
  ui.answer(core::Answer::Yes);
  EXPECT_TRUE(b.deleteRow(ds(), 1));
  EXPECT_TRUE(ui.texts().contains(QStringLiteral("7-2の伝票を削除してもよいですか？")));
  EXPECT_EQ(stored(7, 1), QStringLiteral("2026-04-10 52000  11100  10 10 1"));
  EXPECT_EQ(stored(7, 2), QStringLiteral("2026-04-10 52000  11100  30 30 1"));
  EXPECT_EQ(stored(7, 3), QStringLiteral("none"));
  EXPECT_EQ(listed(b), (QStringList{"7-1 52000 O10", "7-2 52000 O30", "8-1 52000 O5"}));

  // After a failed save deleting is refused until a save succeeds.
  ASSERT_TRUE(b.newVoucher(ds()));
  EXPECT_FALSE(b.putdata(ds()));
  EXPECT_FALSE(b.deleteRow(ds(), 0));
  EXPECT_EQ(ui.lastText(), QStringLiteral("削除処理がうまくできませんでした。"));
  EXPECT_EQ(linesOf(7), 2);
}

TEST_F(CashBookTest, AddedLineTakesTheNextLineNumberOrANewVoucherAtTheLimit) {
  jline(4, 1, 1, "2026-04-10", "52000", "", "11100", "", 10, 10);
  jline(4, 2, 2, "2026-04-10", "52000", "", "11300", "", 10, 10);  // another department's line
  jline(5, 1, 1, "2026-04-12", "52000", "", "11100", "", 10, 10);
  vouchers::CashBook b = book(1, "11100");
  b.getdata();
  const std::optional<int> at = b.addLine(ds(), 0);
  ASSERT_TRUE(at);
  EXPECT_EQ(*at, 1);  // after voucher 4's row, before voucher 5
  EXPECT_EQ(b.rows()[1].SNo, 4);
  EXPECT_EQ(b.rows()[1].Sub_No, 3);
  EXPECT_EQ(b.rows()[1].hizuke, QDate(2026, 4, 10));
  b.dropRow(1);

  for (int sub = 1; sub <= 20; ++sub)
    jline(20, sub, 1, "2026-04-20", "52000", "", "11100", "", 1, 1);
  b.getdata();
  const int last = int(b.rows().size()) - 1;
  const std::optional<int> fresh = b.addLine(ds(), last);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(ui.lastText(), QStringLiteral("枝番号が20を超えますので、新規作成になります。"));
  EXPECT_EQ(b.rows()[*fresh].SNo, 21);
  EXPECT_EQ(b.rows()[*fresh].Sub_No, 1);
}

TEST_F(CashBookTest, PostingChecksSubAccountsAndTheVouchersDate) {
  jline(4, 1, 1, "2026-04-10", "52000", "", "11100", "", 10, 10);
  jline(4, 2, 1, "2026-04-10", "52000", "", "11100", "", 10, 10);
  jline(6, 1, 1, "2026-04-11", "52000", "", "11100", "", 10, 10);
  vouchers::CashBook b = book(1, "11100");
  b.getdata();
  // A second line of a one-line voucher may carry another date.
  b.row(2).hizuke = QDate(2026, 4, 15);
  EXPECT_FALSE(b.post(ds(), 2));
  b.row(1).hizuke = QDate(2026, 4, 15);
  EXPECT_TRUE(b.post(ds(), 1));
  EXPECT_EQ(ui.lastText(), QStringLiteral("4-2同じ伝票番号には同じ日付で入力してください。"));
  EXPECT_EQ(b.rows()[1].hizuke, QDate(2026, 4, 10));

  b.row(0).BHcode = QStringLiteral("001");
  b.post(ds(), 0);
  EXPECT_EQ(ui.lastText(),
            QStringLiteral("4-1 この科目には補助コードはありませんので、補助コードを削除します。"));
  EXPECT_TRUE(b.rows()[0].BHcode.isEmpty());
  b.setCounter(0, QStringLiteral("51100"));
  b.post(ds(), 0);
  EXPECT_EQ(ui.lastText(),
            QStringLiteral("4-1不正な補助コードです。もしくは補助コードがありません。"));
  EXPECT_EQ(b.rows()[0].BHcode, QStringLiteral("???"));
  EXPECT_FALSE(b.putdata(ds()));
  EXPECT_EQ(ui.lastText(), QStringLiteral("4-1補助科目コードが不正です。"));
}

TEST_F(CashBookTest, LockedDataSetIsNeverWritten) {
  jline(4, 1, 1, "2026-04-10", "52000", "", "11100", "", 10, 10);
  jline(4, 2, 1, "2026-04-10", "52000", "", "11100", "", 10, 10);
  vouchers::CashBook b = book(1, "11100");
  b.getdata();
  t.dm().DataLock = 1;
  b.row(0).Okingaku = Amount::fromYen(999);
  EXPECT_TRUE(b.putdata(ds()));
  EXPECT_FALSE(b.newVoucher(ds()));
  EXPECT_FALSE(b.addLine(ds(), 0));
  ui.answer(core::Answer::Yes);
  EXPECT_FALSE(b.deleteRow(ds(), 1));
  EXPECT_TRUE(b.recalc(ds()));
  EXPECT_EQ(stored(4, 1), QStringLiteral("2026-04-10 52000  11100  10 10 1"));
  EXPECT_EQ(journalLines(), 2);
  EXPECT_EQ(ui.unansweredQuestions(), 1);
}

// The tax classes of "LflgS|RflgS" of a stored line, an empty one "∅".
static QString classes(int sno, int sub) {
  db::Query q(db::AAA);
  q.prepareOrThrow("SELECT LflgS, RflgS FROM denpyou1 WHERE SNo = ? AND Sub_No = ?");
  q.bindAll({sno, sub}).execOrThrow();
  if (!q.next()) return QStringLiteral("none");
  const auto cell = [&](int i) {
    return q.value(i).isNull() ? QStringLiteral("∅") : q.value(i).toString();
  };
  return cell(0) + u'|' + cell(1);
}

// A line the book writes first takes the default classes (FlgF) of its two
// accounts, as the entry screen gives them, so the consumption tax sees it; a
// stored line keeps its own classes, also after a later save of the book.
TEST_F(CashBookTest, ANewLineTakesItsAccountsDefaultTaxClassesAndAStoredLineKeepsItsOwn) {
  // 現金 without a class as in the template charts; 通信費 and 消耗品費 class
  // 1, 普通預金 class 0 (non-taxable is a class, not none).
  db::exec(db::AAA, "UPDATE kamoku SET FlgF = NULL WHERE code = '11100'");
  db::exec(db::AAA, "UPDATE kamoku SET FlgF = 0 WHERE code = '11300'");
  jline(4, 1, 1, "2026-04-10", "52000", "", "11100", "", 100, 100);
  jline(4, 2, 1, "2026-04-10", "52000", "", "11100", "", 200, 200);
  db::exec(db::AAA, "UPDATE denpyou1 SET LflgS = 5 WHERE SNo = 4 AND Sub_No = 1");
  vouchers::CashBook b = book(1, "11100");
  b.getdata();
  b.row(0).Okingaku = Amount::fromYen(150);
  b.row(1).tekiyou1 = QStringLiteral("changed");

  struct NewRow {
    const char* counter;
    const char* sub;
    bool receipt;
    int sno;
    const char* classes;
  };
  const NewRow added[] = {
      {"52000", "", false, 5, "1|∅"},    // the 5,000-yen payment of 通信費
      {"51100", "001", true, 6, "∅|1"},  // a receipt: the fund on the debit side
      {"11300", "001", false, 7, "0|∅"},
  };
  for (const NewRow& n : added) {
    const std::optional<int> at = b.newVoucher(ds());
    ASSERT_TRUE(at) << n.counter;
    b.setCounter(*at, QString::fromLatin1(n.counter));
    b.setCounterSub(*at, QString::fromLatin1(n.sub));
    (n.receipt ? b.row(*at).Ikingaku : b.row(*at).Okingaku) = Amount::fromYen(5000);
  }
  ASSERT_TRUE(b.putdata(ds()));
  EXPECT_EQ(classes(4, 1), QStringLiteral("5|∅"));
  EXPECT_EQ(classes(4, 2), QStringLiteral("∅|∅"));
  for (const NewRow& n : added) EXPECT_EQ(classes(n.sno, 1), n.classes) << n.counter;
  EXPECT_EQ(stored(5, 1), QStringLiteral("2026-04-10 52000  11100  5000 5000 1"));

  // Saved again, changed or not, the lines keep the classes they have.
  b.getdata();
  b.row(2).Okingaku = Amount::fromYen(4000);
  ASSERT_TRUE(b.putdata(ds()));
  EXPECT_EQ(classes(5, 1), QStringLiteral("1|∅"));
  EXPECT_EQ(classes(4, 2), QStringLiteral("∅|∅"));
}

// Ctrl+Del, the grid's own record deletion: after its question the row and
// its journal line go, the voucher's other lines keep their numbers, and the
// book is neither saved nor reloaded.
TEST_F(CashBookTest, TheGridsOwnDeletionDeletesTheLineWithoutRenumbering) {
  for (int sub = 1; sub <= 3; ++sub)
    jline(7, sub, 1, "2026-04-10", "52000", "", "11100", "", 10 * sub, 10 * sub);
  vouchers::CashBook b = book(1, "11100");
  b.getdata();
  b.row(2).tekiyou1 = QStringLiteral("typed");
  ui.answer(core::Answer::Cancel);
  EXPECT_FALSE(b.deleteRecord(ds(), 1));
  EXPECT_EQ(ui.messages().last().buttons, core::Buttons::OkCancel);
  EXPECT_EQ(ui.messages().last().defaultButton, core::Answer::Cancel);
  EXPECT_EQ(linesOf(7), 3);
  ui.answer(core::Answer::Ok);
  EXPECT_TRUE(b.deleteRecord(ds(), 1));
  EXPECT_EQ(ui.lastText(), QStringLiteral("この行を削除しますか？"));
  EXPECT_EQ(stored(7, 2), QStringLiteral("none"));
  EXPECT_EQ(stored(7, 3), QStringLiteral("2026-04-10 52000  11100  30 30 1"));
  EXPECT_EQ(listed(b), (QStringList{"7-1 52000 O10", "7-3 52000 O30"}));
  EXPECT_EQ(b.rows()[1].tekiyou1, QStringLiteral("typed"));  // not reloaded, not saved
  EXPECT_TRUE(b.unsaved());

  // A row not stored yet leaves the grid only.
  const std::optional<int> fresh = b.newVoucher(ds());  // saves "typed" first
  ASSERT_TRUE(fresh);
  ui.answer(core::Answer::Ok);
  EXPECT_TRUE(b.deleteRecord(ds(), *fresh));
  EXPECT_EQ(listed(b), (QStringList{"7-1 52000 O10", "7-3 52000 O30"}));
  EXPECT_EQ(journalLines(), 2);

  t.dm().DataLock = 1;
  EXPECT_FALSE(b.deleteRecord(ds(), 0));  // no question while locked
  EXPECT_EQ(journalLines(), 2);
  EXPECT_EQ(ui.unansweredQuestions(), 0);
}

// "削　除": whatever the answer, the fund sub-account goes back to the first
// one and the book is reloaded, except where the reload would lose rows not
// yet written: then the rows stay as they are.
TEST_F(CashBookTest, TheDeleteQuestionReloadsWhateverTheAnswerUnlessRowsAreUnsaved) {
  jline(7, 1, 1, "2026-04-10", "52000", "", "11300", "001", 10, 10);
  jline(8, 1, 1, "2026-04-11", "52000", "", "11300", "002", 20, 20);
  vouchers::CashBook b = book(1, "11300", "002");
  b.getdata();
  ASSERT_EQ(listed(b), QStringList{"8-1 52000 O20"});

  // No, with a typed description: nothing changes.
  b.row(0).tekiyou1 = QStringLiteral("typed");
  ui.answer(core::Answer::No);
  EXPECT_FALSE(b.deleteRow(ds(), 0));
  EXPECT_EQ(b.fundSub(), QStringLiteral("002"));
  EXPECT_EQ(b.rows()[0].tekiyou1, QStringLiteral("typed"));
  EXPECT_TRUE(b.unsaved());

  // No, with everything written: the first sub-account, reloaded.
  ASSERT_TRUE(b.putdata(ds()));
  ui.answer(core::Answer::No);
  EXPECT_FALSE(b.deleteRow(ds(), 0));
  EXPECT_EQ(b.fundSub(), QStringLiteral("001"));
  EXPECT_EQ(listed(b), QStringList{"7-1 52000 O10"});
  EXPECT_EQ(linesOf(8), 1);

  // Yes while a new row cannot be saved: the line goes, unrenumbered, and the
  // typed row stays in the grid with its message; deleting waits for a save.
  jline(7, 2, 1, "2026-04-10", "52000", "", "11300", "001", 30, 30);
  b.getdata();
  const std::optional<int> fresh = b.newVoucher(ds());
  ASSERT_TRUE(fresh);
  b.row(*fresh).tekiyou1 = QStringLiteral("typed");
  ui.answer(core::Answer::Yes);
  EXPECT_TRUE(b.deleteRow(ds(), 0));
  EXPECT_EQ(ui.lastText(), QStringLiteral("9-1は伝票が不備です。"));
  EXPECT_EQ(stored(7, 1), QStringLiteral("none"));
  EXPECT_EQ(linesOf(7), 1);  // 7-2 keeps its number
  EXPECT_EQ(listed(b), (QStringList{"7-2 52000 O30", "9-1  O0"}));
  EXPECT_EQ(b.rows()[1].tekiyou1, QStringLiteral("typed"));
  EXPECT_TRUE(b.lastSaveFailed());
}

// The rows and the four figures, read through the account indexes, against
// one pass over the whole journal: the rows in number order (also where a
// number is not a whole number), the sums of every period and sub-account.
TEST_F(CashBookTest, RowsAndFiguresAreThoseOfAWholePassOverTheJournal) {
  db::exec(db::AAA, R"(INSERT INTO Mkamoku (B_ID, code, "期首繰越") VALUES (1, '11300', ?))",
           {db::moneyToSql(Amount::fromYen(1000))});
  // Numbers out of order, a line both a receipt and a payment, lines before
  // the year, before, in and after the periods, of other departments.
  jline(40, 2, 1, "2026-04-20", "11300", "001", "51100", "", 11, 11);
  jline(40, 1, 1, "2026-04-20", "52000", "", "11300", "001", 13, 13);
  jline(7, 1, 1, "2026-04-02", "11300", "001", "11300", "002", 17, 17);
  jline(9, 1, 1, "2026-03-20", "11300", "001", "51100", "", 19, 19);
  jline(12, 3, 1, "2026-05-02", "11300", "002", "52000", "", 23, 23);
  jline(12, 1, 1, "2026-05-02", "52000", "", "11300", "", 29, 29);
  jline(5, 1, 2, "2026-04-10", "11300", "001", "51100", "", 31, 31);
  jline(30, 1, 1, "2026-06-15", "11300", "001", "51100", "", 37, 37);
  jline(31, 1, 1, "2026-04-25", "11300", "001", "51100", "", 41, 43);  // compound half
  jline(3, 1, 1, "2026-05-20", "11300", "002", "11300", "001", 47, 47);
  const auto keysInOrder = [](const QString& fund, int department, const QDate& from,
                              const QDate& to) {
    QStringList keys;
    db::Query q(db::AAA);
    q.prepareOrThrow(
        "SELECT SNo, Sub_No FROM denpyou1 WHERE FlgT = ? AND (Lcode = ? OR Rcode = ?) AND "
        "hizuke >= ? AND hizuke <= ? ORDER BY SNo, Sub_No");
    q.bindAll({department, fund, fund, db::dateToSql(from), db::dateToSql(to)}).execOrThrow();
    while (q.next()) keys << QString::number(q.value(0).toInt()) + "-" + q.value(1).toString();
    return keys;
  };
  // Each sum over every line of the department with the account on either side.
  const auto wholePass = [](const vouchers::CashBook& b) {
    const bool sub = !b.fundSub().isEmpty();
    const auto sum = [&](bool left, const QDate& from, const QDate& to) {
      const QString side = left ? "L" : "R";
      const QString on = sub ? "%1code = ? AND %1Hcode = ?" : "%1code = ?";
      QVariantList binds{b.fund()};
      if (sub) binds << b.fundSub();
      binds << db::dateToSql(from) << db::dateToSql(to) << b.department() << b.fund() << b.fund();
      const QVariant v = db::scalar(
          db::AAA,
          QString("SELECT SUM(CASE WHEN %1 AND hizuke >= ? AND hizuke <= ? THEN %2kingaku END) "
                  "FROM denpyou1 WHERE FlgT = ? AND (Lcode = ? OR Rcode = ?)")
              .arg(on.arg(side), side),
          binds);
      return db::moneyFromSql(v).yen();
    };
    const QDate k(2026, 4, 1);
    return std::array<qint64, 4>{sum(true, k, b.from().addDays(-1)),
                                 sum(false, k, b.from().addDays(-1)), sum(true, b.from(), b.to()),
                                 sum(false, b.from(), b.to())};
  };
  struct Case {
    const char* fund;
    const char* sub;
    QDate from, to;
  };
  const QList<Case> cases{
      {"11300", "001", QDate(2026, 4, 1), QDate(2026, 5, 31)},
      {"11300", "002", QDate(2026, 4, 5), QDate(2026, 4, 30)},
      {"11300", "002", QDate(2026, 4, 1), QDate(2026, 5, 31)},
      {"11300", "001", QDate(2026, 4, 21), QDate(2026, 6, 30)},
      {"11300", "", QDate(2026, 4, 1), QDate(2026, 5, 31)},
      {"11300", "001", QDate(2026, 3, 1), QDate(2026, 4, 10)},
      {"11300", "001", QDate(2026, 5, 10), QDate(2026, 5, 1)},
  };
  // Read on the connection, and side by side as a large journal is (every
  // line of this one split into ranges read on worker threads).
  for (int pass = 0; pass < 4; ++pass) {
    db::setScanSplitFrom(pass % 2 == 1 ? 1 : 0);
    if (pass == 2) db::exec(db::AAA, "UPDATE denpyou1 SET SNo = '12a' WHERE SNo = 12");
    for (const Case& c : cases) {
      const std::string what = std::string(c.fund) + "/" + c.sub + " " +
                               c.from.toString(Qt::ISODate).toStdString() + " pass " +
                               std::to_string(pass);
      vouchers::CashBook b = book(1, c.fund, c.sub);
      b.setPeriod(c.from, c.to);
      b.getdata();
      const QStringList order = keysInOrder(b.fund(), 1, c.from, c.to);
      int at = -1;
      for (const vouchers::CashRow& r : b.rows()) {
        const int i = int(order.indexOf(vouchers::CashBook::rowName(r)));
        EXPECT_GE(i, 0) << what;
        EXPECT_GE(i, at) << what << " " << vouchers::CashBook::rowName(r).toStdString();
        at = i;
      }
      const std::array<qint64, 4> sums = wholePass(b);
      const vouchers::CashBook::Figures f = b.figures();
      EXPECT_EQ(f.kurikoshi, (c.sub[0] == 0 ? 1000 : 0) + sums[0] - sums[1]) << what;
      EXPECT_EQ(f.receipts, sums[2]) << what;
      EXPECT_EQ(f.payments, sums[3]) << what;
    }
  }
  db::setScanSplitFrom(0);
}

namespace {

// One seeded walk over a book: what it starts on, and the book.
struct Walk {
  const char* fund;
  const char* sub;
  int department;
  bool sideBySide;  // the journal read in rowid ranges on worker threads
  bool realAmount;  // one line of the book stored with a REAL amount
  unsigned seed;
};

// The whole journal, every column with its kind (quote()), in key order.
QStringList journal() {
  QStringList out;
  db::Query q(db::AAA);
  q.execOrThrow(
      "SELECT quote(SNo) || ' ' || quote(Sub_No) || ' ' || quote(hizuke) || ' ' || quote(Lcode) "
      "|| ' ' || quote(LHcode) || ' ' || quote(Rcode) || ' ' || quote(RHcode) || ' ' || "
      "quote(Lkingaku) || ' ' || quote(Rkingaku) || ' ' || quote(tekiyou1) || ' ' || "
      "quote(tekiyou2) || ' ' || quote(LflgS) || ' ' || quote(RflgS) || ' ' || quote(FlgT) "
      "FROM denpyou1 ORDER BY SNo, Sub_No");
  while (q.next()) out << q.value(0).toString();
  return out;
}

QString figuresText(const vouchers::CashBook::Figures& f) {
  return QStringLiteral("%1 %2 %3 %4")
      .arg(f.kurikoshi)
      .arg(f.receipts)
      .arg(f.payments)
      .arg(f.balance);
}

}  // namespace

class CashBookKeepingTest : public CashBookFixture {
 protected:
  // Edits, additions, deletions, writes from elsewhere and reloads in a
  // seeded order, each followed by a save ("再  計  算" or the write and the
  // figures); after every step what was shown, the rows and the whole
  // journal. Where the book keeps what it knows, its figures are compared
  // with a whole pass over the journal after every save as well.
  QStringList walk(const Walk& w, bool keeping) {
    vouchers::CashBook::setKeeping(keeping);
    db::setScanSplitFrom(w.sideBySide ? 1 : 0);
    db::exec(db::AAA, "DELETE FROM denpyou1");
    const int d = w.department;
    // Before the year, before the period, in it and after it; a line with
    // the account on both sides (two rows of one line), with other
    // sub-accounts, a compound half, another department's line, and lines
    // stored otherwise than the book writes them.
    jline(1, 1, d, "2026-03-20", "11100", "", "51100", "", 7, 7);
    jline(2, 1, d, "2026-04-05", "11100", "", "51100", "001", 1000, 1000);
    jline(2, 2, d, "2026-04-05", "52000", "", "11300", "001", 30, 30);
    jline(3, 1, d, "2026-04-12", "52000", "", "11100", "", 300, 300);
    jline(4, 1, d, "2026-04-20", "11300", "001", "51100", "", 500, 500);
    jline(4, 2, d, "2026-04-20", "52000", "", "11300", "002", 200, 200);
    jline(5, 1, d, "2026-05-02", "11300", "001", "11300", "002", 70, 70);
    jline(6, 1, d, "2026-05-03", "11100", "", "11100", "", 40, 40);
    jline(7, 1, d, "2026-05-04", "11300", "001", "11300", "001", 60, 60);
    jline(8, 1, d, "2026-05-10", "11100", "", "51100", "", 41, 43);
    jline(9, 1, d + 1, "2026-05-10", "11100", "", "51100", "", 9, 9);
    jline(10, 1, d, "2026-06-10", "11100", "", "52000", "", 8, 8);
    db::exec(db::AAA,
             "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, LHcode, Rcode, RHcode, Lkingaku, "
             "Rkingaku, tekiyou1, FlgT) VALUES (11, 1, '2026-05-20', '11100', NULL, '52000', '', "
             "50000, 50000, ' 空白 ', ?), (12, 1, '2026-05-21', '51100', '', '11300', '001', "
             "60000, 60000, ?, ?)",
             {d, QString(25, QChar(u'あ')), d});
    if (w.realAmount)
      db::exec(db::AAA,
               "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, Lkingaku, Rkingaku, FlgT) "
               "VALUES (13, 1, '2026-05-22', '11100', '52000', 70000.0, 70000.0, ?)",
               {d});
    vouchers::CashBook b = book(d, w.fund, w.sub);
    b.setPeriod(QDate(2026, 4, 10), QDate(2026, 5, 31));
    b.getdata();
    std::mt19937 random(w.seed);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const QList<QDate> dates{QDate(2026, 3, 31), QDate(2026, 4, 1),  QDate(2026, 4, 9),
                             QDate(2026, 4, 10), QDate(2026, 5, 15), QDate(2026, 5, 31),
                             QDate(2026, 6, 5),  QDate(2027, 4, 1)};
    const QStringList counters{"51100", "52000", "11100", "11300", ""};
    const QStringList subs{"", "001", "002", "???"};
    const QStringList texts{"", "摘要", QString(25, QChar(u'い')), " 前後 "};
    const auto fill = [&](std::optional<int> at) {
      if (!at) return;
      b.setCounter(*at, counters[pick(2)]);
      b.row(*at).Okingaku = Amount::fromYen(1 + pick(500));
    };
    QStringList steps;
    for (int step = 0; step < 70; ++step) {
      const int n = int(b.rows().size());
      const int i = n == 0 ? -1 : pick(n);
      const int op = pick(13);
      ui.clear();
      if (i >= 0 || op == 5 || op == 10 || op == 11) switch (op) {
          case 0: {
            vouchers::CashRow& r = b.row(i);
            Amount& a = r.Ikingaku.hasValue() ? r.Ikingaku : r.Okingaku;
            const int kind = pick(3);
            a = kind == 0
                    ? Amount::fromYen(pick(1000))
                    : (kind == 1 ? Amount::fromRaw(qint64(pick(100000))) : Amount::fromYen(0));
            break;
          }
          case 1:
            b.row(i).hizuke = dates[pick(int(dates.size()))];
            break;
          case 2:
            b.setCounter(i, counters[pick(int(counters.size()))]);
            break;
          case 3: {
            vouchers::CashRow& r = b.row(i);
            std::swap(r.Ikingaku, r.Okingaku);
            break;
          }
          case 4:
            b.setCounterSub(i, subs[pick(int(subs.size()))]);
            break;
          case 5:
            fill(b.newVoucher(ds()));
            break;
          case 6:
            fill(b.addLine(ds(), i));
            break;
          case 7:
            b.row(i).tekiyou1 = texts[pick(int(texts.size()))];
            break;
          case 8:
            ui.answer(core::Answer::Ok);
            b.deleteRecord(ds(), i);
            break;
          case 9:
            if (!b.lastSaveFailed()) {
              ui.answer(pick(2) == 0 ? core::Answer::Yes : core::Answer::No);
              b.deleteRow(ds(), i);
            }
            break;
          case 10:  // a write from elsewhere, to a line the book may hold
            db::exec(db::AAA, "UPDATE denpyou1 SET tekiyou2 = ? WHERE SNo = ?",
                     {QStringLiteral("外%1").arg(step), 3 + pick(4)});
            break;
          case 11:
            b.getdata();
            break;
          default:
            b.post(ds(), i);
            break;
        }
      std::optional<vouchers::CashBook::Figures> f;
      if (pick(2) == 0) {
        f = b.recalc(ds());
      } else if (b.putdata(ds())) {
        f = b.figures();
      }
      if (keeping && f) {
        vouchers::CashBook::setKeeping(false);
        const vouchers::CashBook::Figures whole = b.figures();
        vouchers::CashBook::setKeeping(true);
        EXPECT_EQ(figuresText(*f), figuresText(whole)) << "seed " << w.seed << " step " << step;
      }
      steps << QStringLiteral("step %1 op %2 row %3: %4 | %5 | %6 | %7")
                   .arg(step)
                   .arg(op)
                   .arg(i)
                   .arg(f ? figuresText(*f) : QStringLiteral("not saved"))
                   .arg(ui.texts().join(u'/'))
                   .arg(listed(b).join(u','))
                   .arg(journal().join(u'\n'));
    }
    vouchers::CashBook::setKeeping(true);
    db::setScanSplitFrom(0);
    return steps;
  }
};

TEST_F(CashBookKeepingTest, SavesStoreAndShowWhatRewritingEveryRowWould) {
  db::exec(db::AAA,
           R"(INSERT INTO anbunwari (code, "合計") VALUES ('52000', 1000), ('51100', 900))");
  db::exec(db::AAA, R"(INSERT INTO Mkamoku (B_ID, code, "期首繰越") VALUES (1, '11100', ?))",
           {db::moneyToSql(Amount::fromYen(5000))});
  const QList<Walk> walks{
      {"11100", "", 1, false, false, 1},   {"11100", "", 1, true, false, 2},
      {"11300", "001", 1, true, false, 3}, {"11300", "", 1, false, false, 4},
      {"11100", "", 0, true, false, 5},    {"11100", "", 1, true, true, 6},
  };
  for (const Walk& w : walks) {
    const QStringList kept = walk(w, true);
    const QStringList whole = walk(w, false);
    ASSERT_EQ(kept.size(), whole.size());
    for (qsizetype s = 0; s < kept.size(); ++s)
      if (kept[s] != whole[s]) {
        ADD_FAILURE() << "seed " << w.seed << "\nkept:  " << kept[s].toStdString()
                      << "\nwhole: " << whole[s].toStdString();
        break;
      }
  }
}

// The entry screen's voucher list kept from its last opening follows what the
// book writes: a date moved, a new voucher, a line deleted, a voucher's lines
// renumbered by the book's "削　除".
TEST_F(CashBookTest, TheEntrysKeptVoucherListFollowsTheBooksWrites) {
  for (int sub = 1; sub <= 2; ++sub)
    jline(7, sub, 1, "2026-04-10", "52000", "", "11100", "", 10 * sub, 10 * sub);
  jline(8, 1, 1, "2026-04-12", "11100", "", "51100", "", 40, 40);
  jline(9, 1, 1, "2026-04-14", "52000", "", "11100", "", 50, 50);
  const auto list = [this] {
    vouchers::VoucherEntry e(*t.dm().dataSet());
    e.setDepartment(1);
    e.openList();
    QStringList out;
    for (const auto& l : e.list())
      out << QStringLiteral("%1 %2").arg(l.SNo).arg(l.hizuke.toString(Qt::ISODate));
    return out;
  };
  const auto fresh = [&] {
    vouchers::VoucherEntry::dropKept();
    const QStringList l = list();
    vouchers::VoucherEntry::dropKept();
    return l;
  };
  const std::function<void(vouchers::CashBook&)> writes[] = {
      [this](vouchers::CashBook& b) {
        b.row(1).hizuke = QDate(2026, 4, 20);  // 7-2 has a date of its own
        ASSERT_TRUE(b.putdata(ds()));
      },
      [this](vouchers::CashBook& b) {
        ASSERT_TRUE(b.newVoucher(ds()));
        b.setCounter(b.rows().size() - 1, QStringLiteral("52000"));
        b.row(b.rows().size() - 1).Okingaku = Amount::fromYen(5);
        ASSERT_TRUE(b.putdata(ds()));
      },
      [this](vouchers::CashBook& b) {
        ui.answer(core::Answer::Ok);
        ASSERT_TRUE(b.deleteRecord(ds(), 2));  // voucher 8 gone
      },
      [this](vouchers::CashBook& b) {
        ui.answer(core::Answer::Yes);
        ASSERT_TRUE(b.deleteRow(ds(), 0));  // 7-1 gone, 7-2 renumbered
      },
  };
  for (const auto& write : writes) {
    vouchers::VoucherEntry::dropKept();
    list();  // the list an entry leaves behind
    vouchers::CashBook b = book(1, "11100");
    b.getdata();
    write(b);
    const QStringList taken = list();
    EXPECT_EQ(taken, fresh());
  }
}

// Another program folder on the same data folder commits to the journal (or
// to an opening balance) while the book is open: after each commit, and after
// the book's own save that follows it, the four figures the book shows are
// those of a whole read of the journal, read on the connection and side by
// side (with the sums read on a worker from the load on).
TEST_F(CashBookTest, AfterACommitOfAnotherProgramTheFiguresAreThoseOfAWholeRead) {
  const QString otherProgram = QStringLiteral("another program folder");
  {
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), otherProgram);
    other.setDatabaseName(db::database(db::AAA).databaseName());
    ASSERT_TRUE(other.open());
  }
  const auto money = [](qint64 yen) { return db::moneyToSql(Amount::fromYen(yen)); };
  struct Commit {
    const char* what;
    QString sql;
    QVariantList binds;
  };
  const QList<Commit> commits{
      {"a receipt in the period",
       "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, Lkingaku, Rkingaku, FlgT) VALUES "
       "(50, 1, '2026-05-05', '11100', '51100', ?, ?, 1)",
       {money(700), money(700)}},
      {"an amount the book lists",
       "UPDATE denpyou1 SET Lkingaku = ?, Rkingaku = ? WHERE SNo = 3",
       {money(333), money(333)}},
      {"a line before the period gone", "DELETE FROM denpyou1 WHERE SNo = 2", {}},
      {"a line moved before the period",
       "UPDATE denpyou1 SET hizuke = '2026-04-02' WHERE SNo = 4",
       {}},
      {"a payment of another department", "UPDATE denpyou1 SET FlgT = 1 WHERE SNo = 6", {}},
      {"the opening balance",
       R"(UPDATE Mkamoku SET "期首繰越" = ? WHERE B_ID = 1 AND code = '11100')",
       {money(9000)}},
  };
  db::exec(db::AAA, R"(INSERT INTO Mkamoku (B_ID, code, "期首繰越") VALUES (1, '11100', ?))",
           {money(5000)});
  const auto whole = [](const vouchers::CashBook& b) {
    vouchers::CashBook::setKeeping(false);
    const vouchers::CashBook::Figures f = b.figures();
    vouchers::CashBook::setKeeping(true);
    return f;
  };
  const auto text = [](const vouchers::CashBook::Figures& f) {
    return QStringLiteral("%1 %2 %3 %4")
        .arg(f.kurikoshi)
        .arg(f.receipts)
        .arg(f.payments)
        .arg(f.balance)
        .toStdString();
  };
  for (const bool sideBySide : {false, true}) {
    SCOPED_TRACE(sideBySide ? "side by side" : "on the connection");
    db::setScanSplitFrom(sideBySide ? 1 : 0);
    for (int afterLoad = 0; afterLoad < 2; ++afterLoad) {
      db::exec(db::AAA, "DELETE FROM denpyou1");
      jline(1, 1, 1, "2026-04-01", "11100", "", "51100", "", 100, 100);
      jline(2, 1, 1, "2026-04-05", "52000", "", "11100", "", 30, 30);
      jline(3, 1, 1, "2026-04-12", "11100", "", "51100", "", 500, 500);
      jline(4, 1, 1, "2026-04-20", "52000", "", "11100", "", 200, 200);
      jline(5, 1, 1, "2026-05-10", "11100", "", "51100", "", 41, 43);
      jline(6, 1, 2, "2026-05-12", "52000", "", "11100", "", 60, 60);
      db::exec(db::AAA, R"(UPDATE Mkamoku SET "期首繰越" = ? WHERE B_ID = 1 AND code = '11100')",
               {money(5000)});
      // The other program may also commit the moment the book's own commit
      // has ended (told to the entry's voucher list then).
      bool otherCommitsNext = false;
      vouchers::CashBook b([&](const db::ChangeStamp& before, const QList<int>& numbers) {
        vouchers::VoucherEntry::journalWritten(t.dm().RenbanMode, before, numbers);
        if (std::exchange(otherCommitsNext, false))
          db::exec(otherProgram,
                   "UPDATE denpyou1 SET Lkingaku = Lkingaku + ?, Rkingaku = Rkingaku + ? WHERE "
                   "SNo = 3",
                   {money(10), money(10)});
      });
      b.setDepartment(1);
      b.setFund(QStringLiteral("11100"));
      b.setPeriod(QDate(2026, 4, 10), QDate(2026, 5, 31));
      b.getdata();
      // Kept from the load on, or from a first showing of the figures.
      if (afterLoad == 1) {
        EXPECT_EQ(text(b.figures()), text(whole(b)));
      }
      for (const Commit& c : commits) {
        SCOPED_TRACE(c.what);
        db::exec(otherProgram, c.sql, c.binds);
        EXPECT_EQ(text(b.figures()), text(whole(b)));
        // The book's own save of a row after it.
        ASSERT_FALSE(b.rows().isEmpty());
        b.row(0).tekiyou1 = QString::fromUtf8(c.what);
        const std::optional<vouchers::CashBook::Figures> saved = b.recalc(ds());
        ASSERT_TRUE(saved);
        EXPECT_EQ(text(*saved), text(whole(b)));
        // And a commit of the other program straight after the save.
        db::exec(otherProgram,
                 "UPDATE denpyou1 SET Lkingaku = Lkingaku + ?, Rkingaku = Rkingaku + ? WHERE "
                 "SNo = 3",
                 {money(1), money(1)});
        EXPECT_EQ(text(b.figures()), text(whole(b)));
        // A save whose commit the other program's follows at once.
        ASSERT_TRUE(b.recalc(ds()));
        b.row(0).tekiyou2 = QString::fromUtf8(c.what);
        otherCommitsNext = true;
        const std::optional<vouchers::CashBook::Figures> followed = b.recalc(ds());
        ASSERT_TRUE(followed);
        EXPECT_FALSE(otherCommitsNext);
        EXPECT_EQ(text(*followed), text(whole(b)));
      }
    }
  }
  db::setScanSplitFrom(0);
  QSqlDatabase::database(otherProgram, false).close();
  QSqlDatabase::removeDatabase(otherProgram);
}
