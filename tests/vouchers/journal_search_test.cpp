/*
 * Tests the journal search and the journal check against a small journal stored through the
 * fixture. A JournalSearch run takes conditions and the login's Access and fills result rows,
 * which the static rows() returns in number or date order. putRow stages an edit of a single line,
 * pendingCount counts staged edits, writeBack saves them unless the data is locked or the save's
 * rules refuse them, and forgetChanges drops them. JournalCheck::run lists lines with bad codes,
 * sub-accounts or departments, writes the same findings into WTBL10 and, when unlocked, clears tax
 * classes on accounts without FlgF.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "VoucherFixture.h"
#include "core/session/Access.h"
#include "vouchers/JournalCheck.h"
#include "vouchers/JournalSearch.h"

namespace {

// A journal line with its date, description, department and marks; amounts
// below 0 are stored empty.
void stored(int sno, int sub, const char* date, const char* lcode, const char* rcode, qint64 lyen,
            qint64 ryen, const char* tekiyou, int flgT, QVariant flgU = {}, const char* lh = "") {
  // A negative amount stands for an empty side: -1 stores NULL, which is how each of the two lines
  // of compound voucher 10003 carries only one side.
  const auto money = [](qint64 yen) {
    return yen < 0 ? QVariant() : db::moneyToSql(Amount::fromYen(yen));
  };
  db::exec(db::AAA,
           "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, LHcode, Lkingaku, Rkingaku, "
           "tekiyou1, FlgT, FlgU) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
           {sno, sub, QString::fromLatin1(date), db::textToSql(QString::fromUtf8(lcode)),
            db::textToSql(QString::fromUtf8(rcode)), db::textToSql(QString::fromUtf8(lh)),
            money(lyen), money(ryen), QString::fromUtf8(tekiyou), flgT, flgU});
}

// Reduces rows to "SNo/Sub_No" keys, so a case compares both which lines were found and in what
// order.
QStringList keys(const QList<vouchers::JournalSearchRow>& rows) {
  QStringList out;
  for (const vouchers::JournalSearchRow& r : rows)
    out << QStringLiteral("%1/%2").arg(r.SNo).arg(r.Sub_No);
  return out;
}

class JournalSearchTest : public VoucherFixture {
 protected:
  // Five lines from April to June. 10003 is compound with FlgT 2 and FlgU 1, and 10004 has
  // sub-account 001, whose name holds a full-width blank. The descriptions hold a quote, a percent
  // sign and an underscore for the literal-text cases.
  void SetUp() override {
    VoucherFixture::SetUp();
    stored(10001, 1, "2026-04-10", "11100", "52000", 3000, 3000, "会費'入金", 1);
    stored(10002, 1, "2026-04-15", "52000", "11100", 1000, 1000, "100%達成", 1);
    stored(10003, 1, "2026-05-01", "11300", "", 5000, -1, "振替", 2, 1);
    stored(10003, 2, "2026-05-01", "", "11100", -1, 5000, "振替", 2, 1);
    stored(10004, 1, "2026-06-01", "51100", "11100", 800, 800, "文具_A", 1, {}, "001");
    db::exec(db::AAA, R"(INSERT INTO hojokamoku (kamoku_CD, hojo_CD, "補助科目名")
                         VALUES ('51100', '001', '文　具'))");
  }
  // The whole year from April 2026 to March 2027 and no other condition, so every stored line
  // matches.
  static vouchers::JournalSearchConditions all() {
    vouchers::JournalSearchConditions c;
    c.from = QDate(2026, 4, 1);
    c.to = QDate(2027, 3, 31);
    return c;
  }
  // Runs with an unrestricted Access and returns the keys in number order; a failed run is
  // recorded, but the keys are still read.
  QStringList found(const vouchers::JournalSearchConditions& c) {
    vouchers::JournalSearch s;
    EXPECT_TRUE(s.run(c, core::Access()));
    return keys(vouchers::JournalSearch::rows(vouchers::JournalSearch::Order::Number));
  }
};

TEST_F(JournalSearchTest, ConditionsSelectTheExpectedLines) {
  struct Case {
    const char* what;
    std::function<void(vouchers::JournalSearchConditions&)> set;
    QStringList expected;
  };
  // With one code on both sides, a line matches when either side has it, so 10002 to 10004 come in
  // by their credit 11100; debit alone matches only 10001. Amounts compare on either side: "from
  // 1000 to 0" finds 10003/2 by its credit 5000 and drops 10004's 800, an upper bound of 0 sets no
  // limit, and "1,000" reads as 1000. Voucher 10003 alone carries FlgT 2 and FlgU 1, so the
  // adjusting and department 2 cases both pick its two lines.
  const Case cases[] = {
      {"same code both sides",
       [](auto& c) { c.debit = c.credit = "11100"; },
       {"10001/1", "10002/1", "10003/2", "10004/1"}},
      {"debit only", [](auto& c) { c.debit = "11100"; }, {"10001/1"}},
      {"debit and credit", [](auto& c) { c.debit = "52000", c.credit = "11100"; }, {"10002/1"}},
      {"quote literally", [](auto& c) { c.text = "'"; }, {"10001/1"}},
      {"percent literally", [](auto& c) { c.text = "%"; }, {"10002/1"}},
      {"underscore literally", [](auto& c) { c.text = "_"; }, {"10004/1"}},
      {"from 1000 to 0",
       [](auto& c) { c.lower = "1000", c.upper = "0"; },
       {"10001/1", "10002/1", "10003/1", "10003/2"}},
      {"from 1000",
       [](auto& c) { c.lower = "1,000"; },
       {"10001/1", "10002/1", "10003/1", "10003/2"}},
      {"to 1000", [](auto& c) { c.upper = "1000"; }, {"10002/1", "10004/1"}},
      {"900 to 3000 with a code",
       [](auto& c) { c.lower = "900", c.upper = "3000", c.debit = "52000"; },
       {"10002/1"}},
      {"adjusting only",
       [](auto& c) { c.kind = vouchers::JournalSearchConditions::Adjusting; },
       {"10003/1", "10003/2"}},
      {"department 2", [](auto& c) { c.department = 2; }, {"10003/1", "10003/2"}},
      {"April", [](auto& c) { c.to = QDate(2026, 4, 30); }, {"10001/1", "10002/1"}},
      {"debit sub-account", [](auto& c) { c.debitSub = "001"; }, {"10004/1"}},
  };
  // Each case starts from all(), so one case's conditions never reach the next.
  for (const Case& k : cases) {
    vouchers::JournalSearchConditions c = all();
    k.set(c);
    EXPECT_EQ(found(c), k.expected) << k.what;
  }
}

// With department passwords in force no search reaches another department's
// lines, whatever the conditions say.
TEST_F(JournalSearchTest, DepartmentPasswordsKeepTheSearchInTheCurrentDepartment) {
  vouchers::JournalSearchConditions c = all();  // "すべて"
  EXPECT_EQ(found(c), QStringList({"10001/1", "10002/1", "10003/1", "10003/2", "10004/1"}));
  // onlyDepartment overrides department: choosing department 1 below still returns department 2's
  // lines.
  c.onlyDepartment = 2;  // department passwords, department 2 current
  EXPECT_EQ(found(c), QStringList({"10003/1", "10003/2"}));
  c.department = 1;  // another department chosen all the same
  EXPECT_EQ(found(c), QStringList({"10003/1", "10003/2"}));
}

// The typed code and text must not appear in the built WHERE text. The search then finds nothing,
// and the journal still holds its five lines. An amount bound that is not a number makes the run
// fail with a message.
TEST_F(JournalSearchTest, TypedTextNeverBecomesStatementText) {
  vouchers::JournalSearchConditions c = all();
  c.debit = "1' OR '1'='1";
  c.text = "x') OR 1=1 --";
  const std::optional<vouchers::JournalSearchQuery> q = vouchers::JournalSearch::condition(c);
  ASSERT_TRUE(q);
  EXPECT_FALSE(q->where.contains("OR '1'")) << q->where.toStdString();
  EXPECT_FALSE(q->where.contains("1=1"));
  EXPECT_TRUE(found(c).isEmpty());
  EXPECT_EQ(db::scalar(db::AAA, "SELECT COUNT(*) FROM denpyou1").toInt(), 5);

  c = all();
  c.lower = "abc";
  vouchers::JournalSearch s;
  EXPECT_FALSE(s.run(c, core::Access()));
  EXPECT_EQ(ui.lastText(), "金額範囲には数値を入力してください。");
}

// In date order the last row is 10004, with its account and sub-account names joined in, and
// rows[2] is the compound voucher's first line. Empty sides add nothing to the totals: 3000 + 1000
// + 5000 + 800 = 9800 on both sides.
TEST_F(JournalSearchTest, ResultCarriesNamesAndTotals) {
  vouchers::JournalSearch s;
  ASSERT_TRUE(s.run(all(), core::Access()));
  const QList<vouchers::JournalSearchRow> rows =
      vouchers::JournalSearch::rows(vouchers::JournalSearch::Order::Date);
  ASSERT_EQ(rows.size(), 5);
  EXPECT_EQ(rows.last().Lkamokumei, "消耗品費");
  EXPECT_EQ(rows.last().LHkamokumei, "文 具");  // full-width blank made half-width
  EXPECT_TRUE(rows[2].compound());
  const vouchers::JournalSearch::Totals t = vouchers::JournalSearch::totals();
  EXPECT_EQ(t.count, 5);
  EXPECT_EQ(t.debit, Amount::fromYen(9800));
  EXPECT_EQ(t.credit, Amount::fromYen(9800));
}

// Only a single-line voucher can be staged; the compound line is refused. With DataLock 1,
// writeBack reports Locked and the column still holds 3000 yen, read raw as 30000000. With
// DataLock -1, both amount columns take 3500, the quote in the description survives, and nothing
// stays pending.
TEST_F(JournalSearchTest, CorrectedSingleLineIsWrittenBackWithBothAmounts) {
  vouchers::JournalSearch s;
  ASSERT_TRUE(s.run(all(), core::Access()));
  QList<vouchers::JournalSearchRow> rows =
      vouchers::JournalSearch::rows(vouchers::JournalSearch::Order::Number);
  vouchers::JournalSearchRow r = rows[0];
  r.Lkingaku = Amount::fromYen(3500);
  ASSERT_TRUE(vouchers::JournalSearch::putRow(r));
  EXPECT_FALSE(vouchers::JournalSearch::putRow(rows[2]));  // compound: read-only
  EXPECT_EQ(vouchers::JournalSearch::pendingCount(), 1);

  t.dm().DataLock = 1;
  EXPECT_EQ(s.writeBack(*t.dm().dataSet()), vouchers::JournalSearch::WriteOutcome::Locked);
  EXPECT_EQ(db::scalar(db::AAA, "SELECT Lkingaku FROM denpyou1 WHERE SNo = 10001").toLongLong(),
            30000000);
  t.dm().DataLock = -1;
  EXPECT_EQ(s.writeBack(*t.dm().dataSet()), vouchers::JournalSearch::WriteOutcome::Written);
  db::Query q(db::AAA);
  q.execOrThrow("SELECT Lkingaku, Rkingaku, tekiyou1 FROM denpyou1 WHERE SNo = 10001");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(db::moneyFromSql(q.value(0)), Amount::fromYen(3500));
  EXPECT_EQ(db::moneyFromSql(q.value(1)), Amount::fromYen(3500));
  EXPECT_EQ(q.value(2).toString(), "会費'入金");
  EXPECT_EQ(vouchers::JournalSearch::pendingCount(), 0);
}

// forgetChanges drops the staged description, so rows show the stored "100%達成" again and writeBack
// has nothing to write.
TEST_F(JournalSearchTest, ForgottenChangesTakeTheJournalsLineAgain) {
  vouchers::JournalSearch s;
  ASSERT_TRUE(s.run(all(), core::Access()));
  vouchers::JournalSearchRow r =
      vouchers::JournalSearch::rows(vouchers::JournalSearch::Order::Number)[1];
  r.tekiyou1 = "書き換え";
  ASSERT_TRUE(vouchers::JournalSearch::putRow(r));
  vouchers::JournalSearch::forgetChanges();
  EXPECT_EQ(vouchers::JournalSearch::pendingCount(), 0);
  EXPECT_EQ(vouchers::JournalSearch::rows(vouchers::JournalSearch::Order::Number)[1].tekiyou1,
            "100%達成");
  EXPECT_EQ(s.writeBack(*t.dm().dataSet()), vouchers::JournalSearch::WriteOutcome::Nothing);
}

// 52000 becomes an apportioned account, 51100 gets FlgD 1, which the messages tie to needing a
// sub-account, and 50000 is a heading with FlgA 1. Voucher 990001 sits in department 0.
TEST_F(JournalSearchTest, WriteBackRefusesWhatTheSaveRefuses) {
  db::exec(db::AAA, R"(INSERT INTO anbunwari (code, "合計") VALUES ('52000', 1000))");
  db::exec(db::AAA, "UPDATE kamoku SET FlgD = 1 WHERE code = '51100'");
  db::exec(db::AAA, R"(INSERT INTO kamoku (code, "科目名", FlgA) VALUES ('50000', '事業費計', 1))");
  stored(990001, 1, "2026-04-20", "52000", "11100", 600, 600, "按分", 0);
  struct Case {
    const char* what;
    std::function<void(vouchers::JournalSearchRow&)> edit;
    const char* message;
  } cases[] = {
      {"department 0 without an apportioned account",
       [](vouchers::JournalSearchRow& r) { r.Lcode = "11300"; },
       "番号【1】の仕訳は、按分科目ではありませんので、伝票登録は出来ません。"},
      {"department 0 with two apportioned accounts",
       [](vouchers::JournalSearchRow& r) {
         // Makes 11100 apportioned as well, so both sides are; the end of each loop iteration
         // deletes it again.
         db::exec(db::AAA, R"(INSERT INTO anbunwari (code, "合計") VALUES ('11100', 1000))");
         r.tekiyou2 = "x";
       },
       "番号【1】の仕訳は、按分科目どうしの仕訳ですので、伝票登録は出来ません。"},
      {"sub-account lacking", [](vouchers::JournalSearchRow& r) { r.Lcode = "51100"; },
       "【51100】に補助科目がありませんので登録できません。"},
      {"summary department", [](vouchers::JournalSearchRow& r) { r.FlgT = 9; },
       "ここは入力部門ではないので、選択できません。"},
      {"an account not in the chart", [](vouchers::JournalSearchRow& r) { r.Rcode = "59999"; },
       "【59999】は勘定科目にありませんので登録できません。"},
      {"a subtotal code", [](vouchers::JournalSearchRow& r) { r.Rcode = "50000"; },
       "【50000】は仕訳に使えない科目ですので登録できません。"},
      {"a sub-account the account does not have",
       [](vouchers::JournalSearchRow& r) {
         r.Lcode = "51100";
         r.LHcode = "002";
       },
       "【51100】に補助科目【002】がありませんので登録できません。"},
  };
  for (const Case& c : cases) {
    vouchers::JournalSearchConditions k = all();
    // Department 0 holds only voucher 990001, so it is the first row of every run.
    k.department = 0;
    vouchers::JournalSearch s;
    ASSERT_TRUE(s.run(k, core::Access()));
    vouchers::JournalSearchRow r =
        vouchers::JournalSearch::rows(vouchers::JournalSearch::Order::Number).value(0);
    ASSERT_EQ(r.SNo, 990001);
    c.edit(r);
    ASSERT_TRUE(vouchers::JournalSearch::putRow(r));
    EXPECT_EQ(s.writeBack(*t.dm().dataSet()), vouchers::JournalSearch::WriteOutcome::Refused)
        << c.what;
    EXPECT_EQ(ui.lastText(), QString::fromUtf8(c.message)) << c.what;
    // Each refusal leaves the stored line unchanged: Lcode 52000 joined with FlgT 0 reads
    // "520000".
    EXPECT_EQ(
        db::scalar(db::AAA, "SELECT Lcode || FlgT FROM denpyou1 WHERE SNo = 990001").toString(),
        "520000")
        << c.what;
    db::exec(db::AAA, "DELETE FROM anbunwari WHERE code = '11100'");
  }
}

// ---- the check ----

class JournalCheckTest : public VoucherFixture {
 protected:
  // 51100 needs a sub-account, every account except 11100 gets FlgF 1, and three accounts are
  // added: 21100 with FlgH 30, 21200 with FlgH 60 and the heading 10000 with FlgA 1.
  void SetUp() override {
    VoucherFixture::SetUp();
    db::exec(db::WWW, "UPDATE kamoku SET FlgD = 1 WHERE code = '51100'");
    db::exec(db::WWW, "UPDATE kamoku SET FlgF = 1 WHERE code <> '11100'");
    db::exec(db::WWW, R"(INSERT INTO kamoku (code, "科目名", FlgA, FlgB, FlgH, FlgF)
                         VALUES ('21100', '未払金', 0, 2, 30, 1), ('21200', '預り金', 0, 2, 60, 1),
                                ('10000', '資産の部', 1, 0, 0, 1))");
  }
  // One text per finding: voucher and sub number, then debit, debit sub, credit, credit sub and
  // the memo.
  static QStringList findingTexts(const QList<vouchers::JournalFinding>& list) {
    QStringList out;
    for (const vouchers::JournalFinding& f : list)
      out << QStringLiteral("%1/%2 %3|%4|%5|%6 %7")
                 .arg(f.denpyoNo)
                 .arg(f.denpyoSuB)
                 .arg(f.LkamokuCD, f.LHkamokuCD, f.RkamokuCD, f.RHkamokuCD, f.Memo);
    return out;
  }
};

TEST_F(JournalCheckTest, ListsExactlyTheInvalidCodesAndSubAccounts) {
  line(1, 1, 1, "99999", "11300", 100, 100);             // bad debit code
  line(2, 1, 1, "52000", "88888", 100, 100);             // bad credit code
  line(3, 1, 2, "51100", "11300", 100, 100);             // sub-account missing
  line(4, 1, 1, "51100", "11300", 100, 100, {}, "999");  // sub-account wrong
  line(5, 1, 1, "51100", "11300", 100, 100, {}, "001");  // fine
  line(6, 1, 1, "52000", "11300", 100, 100, {}, "005");  // sub on an account without: fine
  line(7, 1, 1, "21100", "21200", 100, 100);             // level 30 flagged, 60 not
  line(8, 1, 1, "10000", "99999", 100, 100);             // several findings of one line
  const QList<vouchers::JournalFinding> found = vouchers::JournalCheck::run(*t.dm().dataSet());
  EXPECT_EQ(
      findingTexts(found),
      QStringList({"1/1 99999(?\?)||| 不正な科目コード1", "2/1 ||88888(?\?)| 不正な科目コード1",
                   "3/1 51100|???|| 補助科目がない", "4/1 51100|???|| 補助科目が不正です",
                   "7/1 21100(?\?)||| 不正な科目コード2", "8/1 ||99999(?\?)| 不正な科目コード1",
                   "8/1 10000(?\?)||| 不正な科目コード2"}));
  EXPECT_EQ(found[2].BumonCD, 2);
  EXPECT_EQ(found[2].hizuke, QDate(2026, 4, 10));
  // WTBL10 receives the same findings, numbered from 1 in the order listed.
  db::Query q(db::WWW);
  q.execOrThrow("SELECT SNo, denpyoNo, Memo FROM WTBL10 ORDER BY SNo");
  int n = 0;
  while (q.next()) {
    ++n;
    EXPECT_EQ(q.value(0).toInt(), n);
    EXPECT_EQ(q.value(1).toInt(), found[n - 1].denpyoNo);
  }
  EXPECT_EQ(n, found.size());
}

// Department 7 does not exist, 9 is a summary department, and a NULL FlgT counts as no department.
TEST_F(JournalCheckTest, ListsLinesOfDepartmentsThatDoNotExistOrTakeNoLines) {
  line(1, 1, 1, "11100", "11300", 100, 100);  // an input department: fine
  line(2, 1, 0, "11100", "11300", 100, 100);  // automatic apportionment: fine
  line(3, 1, 7, "11100", "11300", 100, 100);  // no department 7
  line(4, 1, 9, "11100", "11300", 100, 100);  // a summary department
  line(5, 1, 1, "11100", "11300", 100, 100);
  db::exec(db::AAA, "UPDATE denpyou1 SET FlgT = NULL WHERE SNo = 5");
  const QList<vouchers::JournalFinding> found = vouchers::JournalCheck::run(*t.dm().dataSet());
  EXPECT_EQ(findingTexts(found),
            QStringList({"3/1 ||| 部門がありません", "4/1 ||| 入力部門ではありません",
                         "5/1 ||| 部門がありません"}));
  ASSERT_EQ(found.size(), 3);
  EXPECT_EQ(found[0].BumonCD, 7);
  EXPECT_EQ(found[1].BumonCD, 9);
}

// Under DataLock 1 the check still reports nothing and leaves LflgS as it is. Unlocked, it clears
// LflgS of 11100, the one account without FlgF, and keeps RflgS of 52000.
TEST_F(JournalCheckTest, CleanJournalAndTaxClassesOfAccountsWithoutOne) {
  line(1, 1, 1, "11100", "52000", 100, 100);
  db::exec(db::AAA, "UPDATE denpyou1 SET LflgS = 1, RflgS = 2");
  t.dm().DataLock = 1;
  EXPECT_TRUE(vouchers::JournalCheck::run(*t.dm().dataSet()).isEmpty());
  EXPECT_EQ(db::scalar(db::AAA, "SELECT LflgS FROM denpyou1").toInt(), 1);  // locked: kept
  t.dm().DataLock = -1;
  EXPECT_TRUE(vouchers::JournalCheck::run(*t.dm().dataSet()).isEmpty());
  EXPECT_TRUE(db::scalar(db::AAA, "SELECT LflgS FROM denpyou1").isNull());
  EXPECT_EQ(db::scalar(db::AAA, "SELECT RflgS FROM denpyou1").toInt(), 2);
  EXPECT_EQ(db::scalar(db::WWW, "SELECT COUNT(*) FROM WTBL10").toInt(), 0);
}

}  // namespace
