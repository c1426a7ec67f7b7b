/*
 * Tests VoucherWriter::put on vouchers laid out in a VoucherEntry's work table. The cases cover
 * the order of the checks and their messages, the date-box parser, and what reaches denpyou1 for
 * new vouchers and corrections. They also cover rollback on a failed write, a locked data set,
 * numbers taken meanwhile, and every caller's form of the numbering rule. Line-level refusals
 * naming line and field, vouchers longer than the screen, amount limits and the list after each
 * save are tested too. The fixture adds chart and ratio rows, sets the fiscal-year start to
 * 2026-04-01 and loads a new department-1 voucher; each test fills the grid with grid() and saves
 * with put().
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "VoucherFixture.h"
#include "core/services/PasswordHash.h"
#include "vouchers/CodeLookup.h"
#include "vouchers/VoucherEntry.h"
#include "vouchers/VoucherNumbering.h"
#include "vouchers/VoucherWriter.h"

namespace {

// One grid line: codes with amounts (< 0 = empty), the line's department, a
// sub-account and the first description.
struct L {
  // n is the grid line number, 1 to 20, used as SuB_No.
  int n;
  const char* lcode = "";
  // A negative amount stands for an empty amount, not a negative value; grid()'s money lambda
  // turns it into Amount().
  qint64 lyen = -1;
  const char* rcode = "";
  qint64 ryen = -1;
  // Lines fall in department 1 unless a case gives another department text, including "" or "0".
  const char* dept = "1";
  const char* lh = "";
  const char* t1 = "";
};

class VoucherWriterTest : public VoucherFixture {
 protected:
  void SetUp() override {
    VoucherFixture::SetUp();
    // 51200 has sub-accounts; 52000 and 51300 are apportioned; 11100 has a
    // ratio row that is not complete.
    for (const char* row : {"51200,備品費,1", "51300,水道光熱費,0"}) {
      const QStringList v = QString::fromUtf8(row).split(u',');
      db::exec(db::AAA, R"(INSERT INTO kamoku (code, "科目名", FlgA, FlgD) VALUES (?, ?, 0, ?))",
               {v[0], v[1], v[2].toInt()});
    }
    // Ratio totals per code: 1000 for 52000 and 51300, and 600 for 11100, whose row the comment
    // above calls not complete.
    for (const auto& [code, total] : {std::pair{"52000", 1000}, {"51300", 1000}, {"11100", 600}})
      db::exec(db::AAA, R"(INSERT INTO anbunwari (code, "合計") VALUES (?, ?))",
               {QString::fromLatin1(code), total});
    // With the start at 2026-04-01, a date of 2026-03-31 is refused and 2026-04-01 itself is
    // accepted.
    t.dm().KaikeiKisyu = QDate(2026, 4, 1);
    entry.setDataSet(*t.dm().dataSet());
    entry.recreateWorkTable();
    entry.setDepartment(1);
    entry.DataGet();
  }

  // The grid holds these lines and nothing else.
  void grid(const std::vector<L>& lines) {
    const auto money = [](qint64 yen) { return yen < 0 ? Amount() : Amount::fromYen(yen); };
    db::Transaction tx(db::WWW);
    // All 20 rows are blanked before the given lines are written over them, so no line from an
    // earlier case survives. One transaction commits the lot.
    for (int n = 1; n <= 20; ++n) entry.putWorkRow(TDenpyou3::empty(entry.voucherNo(), n));
    for (const L& l : lines) {
      TDenpyou3 e = TDenpyou3::empty(entry.voucherNo(), l.n);
      e.LCode = QString::fromUtf8(l.lcode);
      e.RCode = QString::fromUtf8(l.rcode);
      e.Lkingaku = money(l.lyen);
      e.Rkingaku = money(l.ryen);
      e.flgT = QString::fromUtf8(l.dept);
      e.LHCode = QString::fromUtf8(l.lh);
      e.tekiyou1 = QString::fromUtf8(l.t1);
      entry.putWorkRow(e);
    }
    tx.commit();
  }
  // The head of the voucher: the date boxes as typed and the adjusting mark.
  struct Head {
    QDate date;
    bool seiri = false;
  };
  // The boxes go through boxDate, so a bad date reaches put as a null QDate.
  static Head on(const char* y, const char* m, const char* d, bool seiri = false) {
    return {
        vouchers::boxDate(QString::fromLatin1(y), QString::fromLatin1(m), QString::fromLatin1(d)),
        seiri};
  }
  // The save of the voucher with this head and the grid's lines.
  vouchers::VoucherWriter::Outcome put(const Head& head) {
    vouchers::Voucher v;
    v.date = head.date;
    v.seiri = head.seiri;
    v.lines = entry.workRows();
    // The lock flag is DataLock == 1, so setting DataLock makes put return Locked.
    return writer.put(v, t.dm().DataLock == 1);
  }
  // Hides the fixture's version and rebinds the entry, so the entry sees the per-department
  // numbering mode.
  void perDepartment() {
    VoucherFixture::perDepartment();
    entry.setDataSet(*t.dm().dataSet());
  }
  static int journalLines() { return db::scalar(db::AAA, "SELECT COUNT(*) FROM denpyou1").toInt(); }
  // Opens a stored voucher in correction mode.
  void correct(int sno) {
    entry.setNewEntry(false);
    entry.openList();
    ASSERT_TRUE(entry.locate(QString::number(sno)));
    entry.DataGet();
  }

  vouchers::VoucherEntry entry{*t.dm().dataSet()};
  vouchers::VoucherWriter writer{entry, [this](const QString& typed) {
                                   return vouchers::departmentRefusal(*t.dm().dataSet(), typed);
                                 }};
};

// Every case must end Refused with exactly one message and no journal line. Which message appears
// shows the order of the checks.
TEST_F(VoucherWriterTest, ChecksRunInOrderWithTheirMessages) {
  const QString incomplete = "伝票が不備ですから登録できません。";
  struct Case {
    const char* what;
    Head input;
    std::vector<L> lines;
    QString message;
    bool errorIcon;
  } cases[] = {
      {"not a date",
       on("2026", "2", "30"),
       {{1, "52000", 100, "11100", 100}},
       "[エラー] 年月日が正しい日付ではありません。",
       false},
      {"a box without a number",
       on("2026", "x", "1"),
       {},
       "[エラー] 年月日が正しい日付ではありません。",
       false},
      {"before the fiscal-year start, before any line check",
       on("2026", "3", "31"),
       {{1, "52000", 100}},
       "会計期首よりも古い年月日になっていますので、訂正してください。",
       false},
      {"the last account lacking a sub-account is named, before completeness",
       on("2026", "5", "1"),
       {{1, "52000", -1},
        {2, "51100", 100, "11100", 100},
        {4, "11100", 50, "51200", 50},
        {5, "51300", 10, "11100", 10}},
       "【51200】に補助科目がありませんので登録できません。",
       false},
      {"debit code without amount",
       on("2026", "5", "1"),
       {{1, "52000", -1, "11100", 100}},
       incomplete,
       true},
      {"debit amount without code",
       on("2026", "5", "1"),
       {{1, "", 100, "11100", 100}},
       incomplete,
       true},
      {"credit code without amount",
       on("2026", "5", "1"),
       {{1, "52000", 100, "11100", -1}},
       incomplete,
       true},
      {"a code without a department",
       on("2026", "5", "1"),
       {{1, "52000", 100, "11100", 100, ""}},
       incomplete,
       true},
      {"department 0: the first check runs over all lines before the second",
       on("2026", "5", "1"),
       {{1, "52000", 1000, "11100", 900, "0"}, {2, "11100", 5, "11300", 5, "0"}},
       "番号【2】の仕訳は、按分科目ではありませんので、伝票登録は出来ません。",
       false},
      {"department 0 between two apportioned accounts",
       on("2026", "5", "1"),
       {{1, "11100", 5, "11300", 5}, {3, "52000", 7, "51300", 7, "0"}},
       "番号【3】の仕訳は、按分科目どうしの仕訳ですので、伝票登録は出来ません。",
       false},
      {"department 0 compound",
       on("2026", "5", "1"),
       {{1, "52000", 1000, "11100", 900, "0"}},
       "番号【1】の仕訳は複合仕訳になっていますので、伝票登録は出来ません。",
       false},
      {"department 0 with one side",
       on("2026", "5", "1"),
       {{2, "52000", 1000, "", -1, "0"}},
       "番号【2】の仕訳は複合仕訳になっていますので、伝票登録は出来ません。",
       false},
      {"unequal totals",
       on("2026", "5", "1"),
       {{1, "52000", 1000, "11100", 1000}, {2, "51300", 300}, {3, "", -1, "11100", 200}},
       incomplete,
       true},
  };
  // grid() resets all 20 rows, so no case's lines leak into the next.
  for (const Case& c : cases) {
    ui.clear();
    grid(c.lines);
    EXPECT_EQ(put(c.input), vouchers::VoucherWriter::Outcome::Refused) << c.what;
    ASSERT_EQ(ui.messages().size(), 1) << c.what;
    EXPECT_EQ(ui.lastText(), c.message) << c.what;
    // Only the incomplete-voucher message uses the error icon; the others are informational.
    EXPECT_EQ(ui.messages().last().kind,
              c.errorIcon ? ShownMessage::Error : ShownMessage::Information)
        << c.what;
    EXPECT_EQ(journalLines(), 0) << c.what;
  }
}

// Spaces around the digits are accepted. 2026-02-29, month 13, an empty day, "1.", year 0 and a
// full-width digit all give a null date, while 2028-02-29 is valid.
TEST_F(VoucherWriterTest, TheDateBoxesFormADateOnlyAsWholeNumbersOfACalendarDay) {
  struct Case {
    const char *y, *m, *d;
    QDate date;
  } cases[] = {{"2026", "5", "1", QDate(2026, 5, 1)}, {" 2026", "05 ", " 1 ", QDate(2026, 5, 1)},
               {"2026", "2", "29", QDate()},          {"2028", "2", "29", QDate(2028, 2, 29)},
               {"2026", "13", "1", QDate()},          {"2026", "5", "", QDate()},
               {"2026", "5", "1.", QDate()},          {"0", "5", "1", QDate()},
               {"2026", "５", "1", QDate()}};
  for (const Case& c : cases)
    EXPECT_EQ(
        vouchers::boxDate(QString::fromUtf8(c.y), QString::fromUtf8(c.m), QString::fromUtf8(c.d)),
        c.date)
        << c.y << "/" << c.m << "/" << c.d;
}

// The writer writes the lines of the voucher it is given, whatever the work
// table holds; a sub-account typed on an account without them is refused
// (never dropped unseen) and stays in the work table's line of that number.
TEST_F(VoucherWriterTest, TheVoucherGivenIsWhatIsWritten) {
  grid({{1, "52000", 7, "11100", 7}});
  vouchers::Voucher v;
  v.date = QDate(2026, 6, 3);
  // mikessai set on the voucher is stored as FlgV 1, checked below.
  v.mikessai = true;
  for (int n = 1; n <= 20; ++n) v.lines.append(TDenpyou3::empty(entry.voucherNo(), n));
  TDenpyou3& l = v.lines[2];
  l.LCode = "52000";
  l.LHCode = "009";
  l.RCode = "11100";
  l.Lkingaku = l.Rkingaku = Amount::fromYen(40);
  l.flgT = "2";
  ASSERT_EQ(writer.put(v, false), vouchers::VoucherWriter::Outcome::Refused);
  EXPECT_EQ(ui.lastText(), "【52000】に補助科目【009】がありませんので登録できません。");
  ASSERT_TRUE(writer.lastRefusal());
  EXPECT_EQ(writer.lastRefusal()->line, 3);
  EXPECT_EQ(writer.lastRefusal()->field, "LHcode");
  EXPECT_EQ(journalLines(), 0);
  l.LHCode.clear();
  ASSERT_EQ(writer.put(v, false), vouchers::VoucherWriter::Outcome::Written);
  EXPECT_EQ(journalLines(), 1);
  EXPECT_EQ(db::scalar(db::AAA,
                       "SELECT COUNT(*) FROM denpyou1 WHERE SNo = 1 AND Sub_No = 3 AND "
                       "hizuke = '2026-06-03' AND LHcode IS NULL AND FlgT = 2 AND FlgV = 1 AND "
                       "Lkingaku = ?",
                       {Amount::fromYen(40).raw()})
                .toInt(),
            1);
  // Refused (unbalanced) after the line pass: line 3 of the work table lost
  // the sub-account name left without its code, the others are as they were.
  grid({{1, "52000", 7, "11100", 7}});
  l.LHkamoku = "名だけ";
  l.Rkingaku = Amount::fromYen(41);
  ASSERT_EQ(writer.put(v, false), vouchers::VoucherWriter::Outcome::Refused);
  const QList<TDenpyou3> rows = entry.workRows();
  EXPECT_EQ(rows[0].Lkingaku, Amount::fromYen(7));
  EXPECT_EQ(rows[2].LCode, "52000");
  EXPECT_EQ(rows[2].LHCode, "");
  EXPECT_EQ(rows[2].LHkamoku, "");
  EXPECT_EQ(journalLines(), 1);
}

TEST_F(VoucherWriterTest, AcceptedVouchersAndTheLinesAsWritten) {
  // A compound voucher of one-sided lines, dated on the fiscal-year start; a
  // description-only line; gaps in the line numbers; a department-0 line of
  // one apportioned account.
  grid({{1, "52000", 1000, "", -1, "1", "", "電話代"},
        {2, "", -1, "11100", 1000},
        {5, "", -1, "", -1, "1", "", "メモだけ"},
        {7, "51300", 300, "11100", 300, "0"}});
  ASSERT_EQ(put(on("2026", "4", "1")), vouchers::VoucherWriter::Outcome::Written);
  EXPECT_TRUE(ui.messages().isEmpty()) << ui.lastText().toStdString();
  db::Query q(db::AAA);
  q.execOrThrow(
      "SELECT SNo, Sub_No, hizuke, Lcode, Rcode, LHcode, Lkingaku IS NULL, Rkingaku IS NULL, "
      "tekiyou1, FlgT, FlgU IS NULL, FlgV IS NULL, FlgW FROM denpyou1 ORDER BY Sub_No");
  // NULL shows as "-", so absent codes compare with the expected text directly.
  const auto text = [](const QVariant& v) { return v.isNull() ? QString("-") : v.toString(); };
  struct Row {
    int sub;
    const char *lcode, *rcode, *lh;
    bool lnull, rnull;
    const char* t1;
    int flgT;
  } rows[] = {{1, "52000", "-", "-", false, true, "電話代", 1},
              {2, "-", "11100", "-", true, false, "-", 1},
              {5, "-", "-", "-", true, true, "メモだけ", 1},
              {7, "51300", "11100", "-", false, false, "-", 0}};
  for (const Row& r : rows) {
    ASSERT_TRUE(q.next()) << r.sub;
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), r.sub);
    EXPECT_EQ(q.value(2).toString(), "2026-04-01");
    EXPECT_EQ(text(q.value(3)), QString::fromUtf8(r.lcode)) << r.sub;
    EXPECT_EQ(text(q.value(4)), QString::fromUtf8(r.rcode)) << r.sub;
    EXPECT_EQ(text(q.value(5)), QString::fromUtf8(r.lh)) << r.sub;
    EXPECT_EQ(q.value(6).toBool(), r.lnull) << r.sub;
    EXPECT_EQ(q.value(7).toBool(), r.rnull) << r.sub;
    EXPECT_EQ(text(q.value(8)), QString::fromUtf8(r.t1)) << r.sub;
    EXPECT_EQ(q.value(9).toInt(), r.flgT) << r.sub;
    // Neither mark is set, so FlgU and FlgV stay NULL, and FlgW is written as 0.
    EXPECT_TRUE(q.value(10).toBool());
    EXPECT_TRUE(q.value(11).toBool());
    EXPECT_EQ(q.value(12).toInt(), 0);
  }
  EXPECT_FALSE(q.next());
  // Reloaded: the next new voucher, the date kept.
  EXPECT_TRUE(entry.isNewEntry());
  // After saving voucher 1 in one series, the entry reloads as new voucher 2 with an empty grid
  // and keeps the date typed.
  EXPECT_EQ(entry.voucherNo(), 2);
  EXPECT_EQ(entry.date(), QDate(2026, 4, 1));
  EXPECT_TRUE(entry.workRows()[0].LCode.isEmpty());

  // A date after the fiscal year's end is taken.
  grid({{1, "52000", 5, "11100", 5}});
  // A date more than a year past the start is written; the refused date in the order test lies
  // before the start.
  ASSERT_EQ(put(on("2027", "6", "30")), vouchers::VoucherWriter::Outcome::Written);
  EXPECT_EQ(db::scalar(db::AAA, "SELECT hizuke FROM denpyou1 WHERE SNo = 2").toString(),
            "2027-06-30");
}

// Refused for 009 on 52000. The work table keeps LHCode 009 and the amounts, while RHkamoku, a
// name without a code, is cleared.
TEST_F(VoucherWriterTest, SubAccountsOfAccountsWithoutThemAreRefusedNamesWithoutCodeCleared) {
  TDenpyou3 e = TDenpyou3::empty(entry.voucherNo(), 1);
  grid({});
  e.LCode = "52000";
  e.LHCode = "009";
  e.LHkamoku = "ない補助";
  e.Lkingaku = Amount::fromYen(10);
  e.Rkingaku = Amount::fromYen(10);
  e.RCode = "11100";
  e.RHkamoku = "名だけ";
  e.flgT = "1";
  entry.putWorkRow(e);
  ASSERT_EQ(put(on("2026", "5", "1")), vouchers::VoucherWriter::Outcome::Refused);
  EXPECT_EQ(ui.lastText(), "【52000】に補助科目【009】がありませんので登録できません。");
  EXPECT_EQ(journalLines(), 0);
  const TDenpyou3 shown = entry.workRows()[0];
  EXPECT_EQ(shown.LHCode, "009");
  EXPECT_TRUE(shown.RHkamoku.isEmpty());
  EXPECT_EQ(shown.Lkingaku, Amount::fromYen(10));
  // The line array keeps the copied lines.
  EXPECT_EQ(entry.draft()[0].LCode, "52000");
}

TEST_F(VoucherWriterTest, DescriptionsAreCutToFortyBytes) {
  // Each 'あ' counts as 2 bytes: 19 of them are 38, and with "abcd" the text is 42. Cutting at 40
  // keeps "ab", and 21 'い' become 20.
  const QString longText = QString(19, QChar(u'あ')) + QStringLiteral("abcd");  // 38 + 4 bytes
  grid({{1, "52000", 5, "11100", 5}});
  TDenpyou3 e = entry.workRows()[0];
  e.tekiyou1 = longText;
  e.tekiyou2 = QString(21, QChar(u'い'));
  entry.putWorkRow(e);
  ASSERT_EQ(put(on("2026", "5", "1")), vouchers::VoucherWriter::Outcome::Written);
  EXPECT_EQ(db::scalar(db::AAA, "SELECT tekiyou1 FROM denpyou1").toString(),
            QString(19, QChar(u'あ')) + "ab");
  EXPECT_EQ(db::scalar(db::AAA, "SELECT tekiyou2 FROM denpyou1").toString(),
            QString(20, QChar(u'い')));
}

TEST_F(VoucherWriterTest, CorrectionReplacesTheVoucherWithTheMarksOfTheBoxes) {
  line(4, 1, 1, "52000", "11100", 100, 100);
  line(4, 2, 1, "52000", "11100", 50, 50);
  line(4, 3, 1, "52000", "11100", 25, 25);
  db::exec(db::AAA, "UPDATE denpyou1 SET FlgW = 3 WHERE Sub_No = 1");
  line(9, 1, 2, "52000", "11100", 7, 7);
  correct(4);
  TDenpyou3 second = entry.workRows()[1];
  second.LCode.clear();
  second.RCode.clear();
  second.Lkingaku = second.Rkingaku = Amount();
  second.tekiyou1.clear();
  entry.putWorkRow(second);  // line 2 emptied on the screen
  ASSERT_EQ(put(on("2026", "4", "12", true)), vouchers::VoucherWriter::Outcome::Written);
  db::Query q(db::AAA);
  q.execOrThrow("SELECT Sub_No, FlgU, FlgW, hizuke FROM denpyou1 WHERE SNo = 4 ORDER BY Sub_No");
  const int expected[][2] = {{1, 3}, {3, 0}};
  for (const auto& [sub, flgW] : expected) {
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), sub);
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toInt(), flgW);
    EXPECT_EQ(q.value(3).toString(), "2026-04-12");
  }
  EXPECT_FALSE(q.next());
  EXPECT_EQ(linesOf(9), 1);
  // Reloaded as stored, still in correction mode; unticked clears the mark.
  EXPECT_FALSE(entry.isNewEntry());
  EXPECT_EQ(entry.voucherNo(), 4);
  EXPECT_TRUE(entry.seiri());
  // Saving again unticked leaves FlgU NULL on both remaining lines.
  ASSERT_EQ(put(on("2026", "4", "12", false)), vouchers::VoucherWriter::Outcome::Written);
  EXPECT_EQ(
      db::scalar(db::AAA, "SELECT COUNT(*) FROM denpyou1 WHERE SNo = 4 AND FlgU IS NULL").toInt(),
      2);
}

// A new voucher with an empty grid reports Written but stores nothing and keeps its number. In
// correction, the same empty grid deletes voucher 3, and the entry shows the last listed voucher,
// 6.
TEST_F(VoucherWriterTest, AnEmptyVoucherDeletesInCorrectionAndWritesNothingWhenNew) {
  line(3, 1, 1, "52000", "11100", 100, 100);
  line(6, 1, 1, "52000", "11100", 60, 60);
  entry.DataGet();
  const int number = entry.voucherNo();
  grid({});
  ASSERT_EQ(put(on("2026", "5", "1")), vouchers::VoucherWriter::Outcome::Written);
  EXPECT_EQ(journalLines(), 2);
  EXPECT_EQ(entry.voucherNo(), number);

  correct(3);
  grid({});
  ASSERT_EQ(put(on("2026", "5", "1")), vouchers::VoucherWriter::Outcome::Written);
  EXPECT_EQ(linesOf(3), 0);
  EXPECT_EQ(linesOf(6), 1);
  // The list has no voucher 3 any more: the last one is shown.
  EXPECT_EQ(entry.voucherNo(), 6);
}

// Voucher 4's two stored lines total 150. The new grid has three lines of 1, 2 and 3.
TEST_F(VoucherWriterTest, AFailedWriteLeavesTheJournalAndTheScreenAsTheyWere) {
  line(4, 1, 1, "52000", "11100", 100, 100);
  line(4, 2, 1, "52000", "11100", 50, 50);
  correct(4);
  grid({{1, "52000", 1, "11100", 1}, {2, "52000", 2, "11100", 2}, {3, "52000", 3, "11100", 3}});
  // The journal refuses the last line.
  db::exec(db::AAA,
           "CREATE TEMP TRIGGER refuse_last BEFORE INSERT ON denpyou1 WHEN NEW.Sub_No = 3 "
           "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
  EXPECT_EQ(put(on("2026", "5", "1")), vouchers::VoucherWriter::Outcome::Failed);
  db::exec(db::AAA, "DROP TRIGGER refuse_last");
  EXPECT_EQ(ui.lastText(), "書込み時のエラーB　　ホルネ工房にご連絡ください。");
  EXPECT_EQ(db::scalar(db::AAA, "SELECT SUM(Lkingaku) FROM denpyou1 WHERE SNo = 4").toLongLong(),
            Amount::fromYen(150).raw());
  EXPECT_EQ(linesOf(4), 2);
  // The work table still holds the three new lines, so the same grid can be saved again once the
  // trigger is dropped.
  EXPECT_EQ(entry.workRows()[2].Lkingaku, Amount::fromYen(3));
  EXPECT_FALSE(db::inTransaction(db::AAA));
  // Written once the journal takes it.
  ASSERT_EQ(put(on("2026", "5", "1")), vouchers::VoucherWriter::Outcome::Written);
  EXPECT_EQ(linesOf(4), 3);
}

// DataLock and the explicit flag each give Locked, with no message and nothing written.
TEST_F(VoucherWriterTest, ALockedDataSetIsNeverWritten) {
  grid({{1, "52000", 5, "11100", 5}});
  t.dm().DataLock = 1;
  EXPECT_EQ(put(on("2026", "5", "1")), vouchers::VoucherWriter::Outcome::Locked);
  EXPECT_EQ(writer.put({}, true), vouchers::VoucherWriter::Outcome::Locked);
  EXPECT_EQ(journalLines(), 0);
  EXPECT_TRUE(ui.messages().isEmpty());
}

// Per-department numbering with other departments' lines in place. Department 5 shows 10000, but
// its second save skips 10001, which department 1 holds. Department 99 shows 990001, which
// department 0 holds, so its first save lands on 990002.
TEST_F(VoucherWriterTest, NewNumbersAreTakenAgainAndNeverReplaceAnotherDepartment) {
  perDepartment();
  // Departments 5 and 99 take lines too.
  t.addDepartment(5, true, false);
  t.addDepartment(99, true, false);
  line(9999, 1, 5, "52000", "11100", 1, 1);
  line(10001, 1, 1, "52000", "11100", 1, 1);
  line(990001, 1, 0, "52000", "11100", 1, 1);
  line(57, 1, 2, "52000", "11100", 1, 1);
  struct Case {
    int department;
    int shown;
    std::vector<int> saved;  // numbers of consecutive saves
  } cases[] = {
      {2, 20058, {20058, 20059}},
      {3, 30001, {30001, 30002}},
      {5, 10000, {10000, 10002}},      // 10001 is department 1's voucher
      {99, 990001, {990002, 990003}},  // 990001 is department 0's voucher
  };
  for (const Case& c : cases) {
    entry.setDepartment(c.department);
    entry.setNewEntry(true);
    entry.DataGet();
    EXPECT_EQ(entry.voucherNo(), c.shown) << c.department;
    // Every save stores FlgT as the entry's department, not the "7" typed on the line.
    for (int expected : c.saved) {
      grid({{1, "52000", 10, "11100", 10, "7"}});
      ASSERT_EQ(put(on("2026", "5", "1")), vouchers::VoucherWriter::Outcome::Written);
      EXPECT_EQ(db::scalar(db::AAA, "SELECT FlgT FROM denpyou1 WHERE SNo = ? AND Lkingaku = ?",
                           {expected, Amount::fromYen(10).raw()})
                    .toInt(),
                c.department)
          << c.department << " " << expected;
    }
  }
  // None of the other departments' vouchers gained or lost a line.
  for (int other : {10001, 990001, 9999, 57}) EXPECT_EQ(linesOf(other), 1) << other;
  // A number taken by someone else meanwhile is taken again on save.
  entry.setDepartment(2);
  entry.DataGet();
  EXPECT_EQ(entry.voucherNo(), 20060);
  // 20060 is taken after DataGet showed it, so the save moves to 20061 and leaves 20060's single
  // line alone.
  line(20060, 1, 2, "52000", "11100", 3, 3);
  grid({{1, "52000", 10, "11100", 10}});
  ASSERT_EQ(put(on("2026", "5", "1")), vouchers::VoucherWriter::Outcome::Written);
  EXPECT_EQ(linesOf(20060), 1);
  EXPECT_EQ(linesOf(20061), 1);
}

// 10001 and 10002 are used, 10002 also in department 2. From either of them the first free number
// is 10003. 10003 is free itself, 10004 gives 10005, and 1 is free.
TEST_F(VoucherWriterTest, TheFirstFreeNumberEndsTheRunOfUsedOnes) {
  for (int sno : {10001, 10002, 10004}) line(sno, 1, 1, "52000", "11100", 1, 1);
  line(10002, 2, 2, "52000", "11100", 1, 1);
  const std::pair<int, int> cases[] = {
      {10001, 10003}, {10002, 10003}, {10003, 10003}, {10004, 10005}, {1, 1}};
  for (const auto& [from, free] : cases)
    EXPECT_EQ(vouchers::VoucherNumbering::firstFree(from), free) << from;
}

// Each case empties the journal and sets PM1 to its renban, then asks every caller's form for the
// same department.
TEST_F(VoucherWriterTest, EveryWritersFormOfTheNumberingRule) {
  struct Case {
    const char* what;
    int renban, department;
    std::vector<std::pair<int, int>> journal;  // (SNo, FlgT)
    int entry, cashBook, loadStart, renumberBase, importStart;
  } cases[] = {
      {"one series, empty", 0, 1, {}, 1, 1, 0, 0, 0},
      {"one series", 0, 1, {{1, 1}, {2, 2}, {5, 2}}, 6, 6, 5, 0, 5},
      {"per-dept leftovers",
       0,
       2,
       {{10003, 1}, {20001, 2}, {990002, 0}},
       990003,
       990003,
       990002,
       0,
       990002},
      {"department 3 empty", 1, 3, {{5, 1}}, 30001, 30001, 30000, 30000, 30000},
      {"department 3", 1, 3, {{30001, 3}}, 30002, 30002, 30001, 30000, 30001},
      {"department 0 empty", 1, 0, {}, 990001, 990001, 990000, 990000, 990000},
      {"department 0", 1, 0, {{990001, 0}}, 990002, 990002, 990001, 990000, 990001},
      {"department 2 with an old 57", 1, 2, {{57, 2}}, 20058, 58, 57, 20000, 20057},
      {"department 2, 57, 20003", 1, 2, {{57, 2}, {20003, 2}}, 20004, 20004, 20003, 20000, 20003},
      {"department 5 with an old 9999", 1, 5, {{9999, 5}}, 10000, 10000, 9999, 50000, 9999},
      {"department 1 at its bound", 1, 1, {{19999, 1}}, 20000, 20000, 19999, 10000, 19999},
      {"department 99", 1, 99, {}, 990001, 990001, 990000, 990000, 990000},
  };
  for (const Case& c : cases) {
    db::exec(db::AAA, "DELETE FROM denpyou1");
    for (const auto& [sno, dept] : c.journal) line(sno, 1, dept, "52000", "11100", 1, 1);
    t.dm().writeMHead({{"PM1", c.renban}});
    const vouchers::VoucherNumbering numbering(c.renban, c.department);
    // importCounterStart is one below the entry number in every case, and so is loadCounterStart,
    // except with department 2's old 57: there the load start is 57 and the cash book gives 58.
    // renumberBase is 0 in one series, and department×10000 in renban 1 (990000 for departments 0
    // and 99).
    EXPECT_EQ(numbering.nextEntry(), c.entry) << c.what;
    EXPECT_EQ(numbering.nextEntry(c.department), c.entry) << c.what;
    EXPECT_EQ(vouchers::VoucherNumbering::nextCashBook(c.department), c.cashBook) << c.what;
    EXPECT_EQ(numbering.loadCounterStart(c.department), c.loadStart) << c.what;
    EXPECT_EQ(numbering.renumberBase(c.department), c.renumberBase) << c.what;
    EXPECT_EQ(numbering.importCounterStart(c.department), c.importStart) << c.what;
  }
}

// Codes typed and left by Tab, a click or an arrow never met their Enter: the
// write judges every line as the Enter would have, with its messages.
TEST_F(VoucherWriterTest, CodesThatTheirEnterWouldRefuseAreRefusedAtTheWrite) {
  // A subtotal row of the chart; 51100's sub-account 001; department 2 behind
  // a password that is not the login's (the login text is empty).
  db::exec(db::AAA,
           R"(INSERT INTO kamoku (code, "科目名", FlgA, FlgD) VALUES ('50000', '事業費計', 1, 0))");
  db::exec(db::AAA, R"(INSERT INTO hojokamoku (kamoku_CD, hojo_CD, "補助科目名")
                       VALUES ('51100', '001', '文具'))");
  // Fewer hash iterations for the department-password check; the default is set back at the end of
  // the test.
  core::PasswordHash::setIterations(500);
  // Department 2 gets F2 = 12 and the password flag is switched on, which by the comment above
  // puts it beyond the empty login's password.
  db::exec(db::AAA, "UPDATE BUMON SET F2 = 12 WHERE code = 2");
  t.dm().BumonPassF = 1;
  // Each case gives the message, the 1-based line and the field of the code at fault. With two
  // lines, the bad line is named even when it is not the first.
  struct Case {
    const char* what;
    std::vector<L> lines;
    const char* message;
    int line;
    const char* field;
  } cases[] = {
      {"an account not in the chart",
       {{1, "52000", 100, "11100", 100}, {2, "59999", 10, "11100", 10}},
       "【59999】は勘定科目にありませんので登録できません。",
       2,
       "Lcode"},
      {"a subtotal code",
       {{1, "52000", 100, "50000", 100}},
       "【50000】は仕訳に使えない科目ですので登録できません。",
       1,
       "Rcode"},
      {"a sub-account the account does not have",
       {{1, "51100", 100, "11100", 100, "1", "002"}},
       "【51100】に補助科目【002】がありませんので登録できません。",
       1,
       "LHcode"},
      {"a department that does not exist",
       {{1, "52000", 100, "11100", 100, "7"}},
       "該当する部門がありません。",
       1,
       "flgT"},
      {"a summary department",
       {{1, "52000", 100, "11100", 100, "9"}},
       "ここは入力部門ではないので、選択できません。",
       1,
       "flgT"},
      {"a department outside the login's password",
       {{1, "52000", 100, "11100", 100, "1"}, {3, "52000", 40, "11100", 40, "2"}},
       "権限がないので、選択できません。",
       3,
       "flgT"},
  };
  // Each case saves a freshly filled grid and must yield one message, a refusal naming line and
  // field, and no journal line.
  for (const Case& c : cases) {
    ui.clear();
    grid(c.lines);
    EXPECT_EQ(put(on("2026", "5", "1")), vouchers::VoucherWriter::Outcome::Refused) << c.what;
    ASSERT_EQ(ui.messages().size(), 1) << c.what;
    EXPECT_EQ(ui.lastText(), QString::fromUtf8(c.message)) << c.what;
    ASSERT_TRUE(writer.lastRefusal()) << c.what;
    EXPECT_EQ(writer.lastRefusal()->line, c.line) << c.what;
    EXPECT_EQ(writer.lastRefusal()->field, QString::fromLatin1(c.field)) << c.what;
    EXPECT_EQ(journalLines(), 0) << c.what;
  }
  // The same lines with codes the Enter takes are written.
  ui.clear();
  // 51100 with its sub-account 001 and a department-0 line of the apportioned 52000 pass every
  // check and store two lines.
  grid({{1, "51100", 100, "11100", 100, "1", "001"}, {2, "52000", 7, "11100", 7, "0"}});
  EXPECT_EQ(put(on("2026", "5", "1")), vouchers::VoucherWriter::Outcome::Written)
      << ui.lastText().toStdString();
  EXPECT_EQ(journalLines(), 2);
  core::PasswordHash::setIterations(core::PasswordHash::kDefaultIterations);
}

// A voucher stored with more lines than the screen holds (an older import) is
// shown cut to them; a correction written from there would delete the lines
// not shown. It is refused, and so is a copy of its first lines.
TEST_F(VoucherWriterTest, AVoucherStoredLongerThanTheScreenNeverLosesALine) {
  // 25 lines are stored for voucher 8. Opened for correction, it shows 20 rows, with storedLines
  // 25 and cutShort set.
  for (int n = 1; n <= 25; ++n) line(8, n, 1, "52000", "11100", n, n);
  correct(8);
  EXPECT_EQ(entry.storedLines(), 25);
  EXPECT_TRUE(entry.cutShort());
  EXPECT_EQ(entry.workRows().size(), 20);
  const QString refusal = "伝票番号【8】は25行ありますので、20行までの入力画面では訂正できません。";
  // As shown, or with a line emptied: the first 20 lines balance on their own.
  for (const bool emptied : {false, true}) {
    if (emptied) {
      TDenpyou3 first = entry.workRows()[0];
      first.LCode.clear();
      first.RCode.clear();
      first.Lkingaku = first.Rkingaku = Amount();
      first.tekiyou1.clear();
      entry.putWorkRow(first);
    }
    ui.clear();
    EXPECT_EQ(put(on("2026", "4", "10")), vouchers::VoucherWriter::Outcome::Refused);
    EXPECT_EQ(ui.lastText(), refusal);
    EXPECT_EQ(linesOf(8), 25);
    EXPECT_EQ(db::scalar(db::AAA, "SELECT SUM(Lkingaku) FROM denpyou1 WHERE SNo = 8").toLongLong(),
              Amount::fromYen(325).raw());
  }
  // The copy is refused with the same text, and the entry stays in correction mode.
  EXPECT_FALSE(entry.copyVoucher());
  EXPECT_EQ(ui.lastText(), refusal);
  EXPECT_FALSE(entry.isNewEntry());
  EXPECT_EQ(journalLines(), 25);

  // A voucher of exactly the screen's lines is corrected as before.
  for (int n = 1; n <= 20; ++n) line(9, n, 1, "52000", "11100", n, n);
  // Exactly 20 stored lines is not cut short, and the correction rewrites all 20.
  correct(9);
  EXPECT_FALSE(entry.cutShort());
  ui.clear();
  EXPECT_EQ(put(on("2026", "4", "10")), vouchers::VoucherWriter::Outcome::Written)
      << ui.lastText().toStdString();
  EXPECT_EQ(linesOf(9), 20);
}

}  // namespace

// Each line's amount lies within the limit, so the totals of a voucher are
// exact: twenty lines of the largest amount balance to the unit; an amount
// beyond the limit (whose totals could once wrap around 2^64 units and pass
// the balance check) is refused with its line named.
TEST_F(VoucherWriterTest, TotalsOfTheLargestAmountsAreExactAndLargerAmountsAreRefused) {
  // Ten lines of kLimitYen per side total 10 × kLimitYen units of kScale. totalText reads
  // 999,999,999,990, so kLimitYen is 99,999,999,999, as in the refusal text below.
  constexpr qint64 kLargest = Amount::kLimitYen;
  std::vector<L> full;
  for (int n = 1; n <= 10; ++n) full.push_back({n, "52000", kLargest, "", -1});
  for (int n = 11; n <= 20; ++n) full.push_back({n, "", -1, "11100", kLargest});
  grid(full);
  const vouchers::VoucherEntry::Totals t = entry.totals();
  EXPECT_EQ(t.debit.raw(), 10 * kLargest * Amount::kScale);
  EXPECT_EQ(t.credit, t.debit);
  EXPECT_EQ(vouchers::VoucherEntry::totalText(t.debit).trimmed(),
            QStringLiteral("999,999,999,990"));
  ASSERT_EQ(put(on("2026", "5", "1")), vouchers::VoucherWriter::Outcome::Written)
      << ui.lastText().toStdString();
  EXPECT_EQ(journalLines(), 20);

  // Per the comment, twice this value in units passes 2^63.
  const qint64 wraps = 922'337'203'685'477LL;  // two of these pass 2^63 units
  struct Case {
    const char* what;
    std::vector<L> lines;
    const char* line;
  } cases[] = {
      {"one yen beyond", {{1, "52000", kLargest + 1, "11100", kLargest + 1}}, "1"},
      {"debit totals beyond the 64-bit units",
       {{1, "52000", wraps, "", -1}, {2, "52000", wraps, "", -1}, {3, "", -1, "11100", 1}},
       "1"},
  };
  for (const Case& c : cases) {
    ui.clear();
    // A fresh work table for each case, so the refused grid starts clean.
    entry.recreateWorkTable();
    grid(c.lines);
    EXPECT_EQ(put(on("2026", "5", "2")), vouchers::VoucherWriter::Outcome::Refused) << c.what;
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("番号【%1】の金額は 99,999,999,999 円以内で"
                                                     "入力してください。")
                                          .arg(QLatin1String(c.line))})
        << c.what;
    EXPECT_EQ(journalLines(), 20) << c.what;
  }
}

// After every save, delete and copy the voucher list is the one a whole read
// gives, whether the entry put the voucher's entries in place or read
// everything again: in both numbering modes, for new vouchers and corrections
// (a date changed, lines of two dates made one, a voucher left without lines
// of the department), and where the journal was changed meanwhile on this
// connection or by another.
TEST_F(VoucherWriterTest, TheListAfterASaveIsTheListAWholeReadGives) {
  using Outcome = vouchers::VoucherWriter::Outcome;
  // The list as one string of "SNo date" pairs, so a saved entry's list and a fresh read compare
  // in one check.
  const auto listOf = [](const vouchers::VoucherEntry& e) {
    QStringList out;
    for (const auto& l : e.list())
      out << QStringLiteral("%1 %2").arg(l.SNo).arg(l.hizuke.toString(Qt::ISODate));
    return out.join(QStringLiteral(", ")).toStdString();
  };
  // A new entry for the department reads the whole list from scratch, for comparison.
  const auto wholeRead = [&](int department) {
    vouchers::VoucherEntry fresh(*t.dm().dataSet());
    fresh.setDepartment(department);
    fresh.openList();
    return listOf(fresh);
  };
  // The same sequence runs in one series and per department, and the journal is reset for each
  // run.
  for (const bool byDepartment : {false, true}) {
    SCOPED_TRACE(byDepartment ? "per department" : "one series");
    if (byDepartment) perDepartment();
    db::exec(db::AAA, "DELETE FROM denpyou1");
    // Voucher 5 has lines in departments 1 and 2 on two dates, and voucher 8 is in department 2
    // only.
    line(2, 1, 1, "52000", "11100", 5, 5);
    line(5, 1, 1, "52000", "11100", 5, 5);
    line(5, 2, 2, "52000", "11100", 5, 5);
    db::exec(db::AAA, "UPDATE denpyou1 SET hizuke = '2026-05-02' WHERE SNo = 5 AND Sub_No = 2");
    line(8, 1, 2, "52000", "11100", 5, 5);
    entry.setDepartment(1);
    entry.setNewEntry(true);
    entry.DataGet();

    // A new voucher, then another.
    for (int n = 0; n < 2; ++n) {
      grid({{1, "52000", 10, "11100", 10}});
      ASSERT_EQ(put(on("2026", "6", "1")), Outcome::Written);
      EXPECT_EQ(listOf(entry), wholeRead(1));
    }
    // Corrections: a new date; lines of two dates (and departments) made one;
    // a voucher whose lines all move to another department.
    const struct {
      // The last correction moves all of voucher 5 into department 3, so it leaves department 1's
      // list.
      int sno;
      const char* dept;
      const char* day;
    } corrections[] = {{2, "1", "20"}, {5, "1", "21"}, {5, "3", "22"}};
    for (const auto& c : corrections) {
      correct(c.sno);
      grid({{1, "52000", 10, "11100", 10, c.dept}});
      ASSERT_EQ(put(on("2026", "4", c.day)), Outcome::Written) << c.sno;
      EXPECT_EQ(listOf(entry), wholeRead(1)) << c.sno;
      // listedNumber is checked only where the voucher stays in department 1.
      if (std::string(c.dept) == "1") {
        EXPECT_EQ(entry.listedNumber(), c.sno);
      }
    }

    // Changed meanwhile on this connection, then by another connection.
    entry.setNewEntry(true);
    entry.DataGet();
    line(700, 1, 1, "52000", "11100", 1, 1);
    grid({{1, "52000", 10, "11100", 10}});
    ASSERT_EQ(put(on("2026", "6", "2")), Outcome::Written);
    EXPECT_NE(listOf(entry).find("700 2026-04-10"), std::string::npos);
    EXPECT_EQ(listOf(entry), wholeRead(1));

    db::FolderConnection other =
        db::FolderConnection::open(t.folders().dataDir(), db::FolderConnection::ReadWrite);
    ASSERT_TRUE(other.isOpen());
    // Voucher 800 is inserted by the other connection, and the next save's list must show it.
    db::exec(other.name(),
             "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, FlgT) "
             "VALUES (800, 1, '2026-04-11', '52000', '11100', 1)");
    grid({{1, "52000", 10, "11100", 10}});
    ASSERT_EQ(put(on("2026", "6", "3")), Outcome::Written);
    EXPECT_NE(listOf(entry).find("800 2026-04-11"), std::string::npos);
    EXPECT_EQ(listOf(entry), wholeRead(1));

    // A voucher deleted, then copied; each after a change by another
    // connection as well.
    for (const bool changedMeanwhile : {false, true}) {
      // In the second pass, the other connection changes voucher 800's date just before both the
      // delete and the copy.
      SCOPED_TRACE(changedMeanwhile ? "changed meanwhile" : "unchanged");
      correct(2);
      if (changedMeanwhile)
        db::exec(other.name(), "UPDATE denpyou1 SET hizuke = '2026-04-12' WHERE SNo = 800");
      // Deleting voucher 2 must leave the same list a whole read gives; voucher 2 is then stored
      // again for the copy.
      ASSERT_TRUE(entry.deleteVoucher(false));
      EXPECT_EQ(listOf(entry), wholeRead(1));
      line(2, 1, 1, "52000", "11100", 5, 5);
      correct(2);
      if (changedMeanwhile)
        db::exec(other.name(), "UPDATE denpyou1 SET hizuke = '2026-04-13' WHERE SNo = 800");
      // The copy becomes a new voucher, and the list must still match a whole read.
      entry.copyVoucher();
      EXPECT_EQ(listOf(entry), wholeRead(1));
    }
  }
}
