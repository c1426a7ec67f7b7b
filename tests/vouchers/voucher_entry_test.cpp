/*
 * Tests VoucherEntry and VoucherNumbering against the journal the fixture builds. The cases cover
 * how the next voucher number follows from the journal in one series or per department, and how a
 * stored voucher fills the fixed 20-row work table. They also cover locating and refreshing the
 * voucher list, and inserting and deleting grid lines, deleting vouchers and copying them. A
 * stored voucher is opened by calling recreateWorkTable, setNewEntry(false), openList and locate
 * before DataGet. DataGet without a located voucher starts a new one under a fresh number.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "VoucherFixture.h"
#include "vouchers/VoucherEntry.h"
#include "vouchers/VoucherNumbering.h"
#include "vouchers/VoucherWriter.h"

namespace {

using VoucherEntryTest = VoucherFixture;

// Each case is the greatest number found, the renban mode, the department and the expected number.
// With renban 0 the result is the greatest plus one in every department. With renban 1, an empty
// department 3 starts at 30001, and departments 0 and 99 both start at 990001. A department-2
// greatest of 57 maps to 20058, while 20003 just advances to 20004.
TEST(VoucherNumberingRule, OneSeriesAndPerDepartment) {
  struct Case {
    int greatest, renban, department, expected;
  } cases[] = {
      {0, 0, 1, 1},         {5, 0, 2, 6},        {990002, 0, 1, 990003}, {0, 1, 3, 30001},
      {30001, 1, 3, 30002}, {0, 1, 0, 990001},   {990001, 1, 0, 990002}, {57, 1, 2, 20058},
      {20003, 1, 2, 20004}, {9999, 1, 5, 10000}, {19999, 1, 1, 20000},   {0, 1, 99, 990001},
  };
  // The streamed values name the failing case, which the loop alone would not.
  for (const Case& c : cases)
    EXPECT_EQ(vouchers::VoucherNumbering::entryNumber(c.greatest, c.renban, c.department),
              c.expected)
        << c.greatest << " " << c.renban << " " << c.department;
}

TEST_F(VoucherEntryTest, NextNumberReadsTheListOfTheSeries) {
  // sno / 10000 % 100 files each line under the department its number falls in: 10003 under 1,
  // 20001 under 2 and 990002 under 99.
  for (int sno : {10003, 20001, 990002}) line(sno, 1, sno / 10000 % 100, "52000", "11100", 1, 1);
  line(57, 1, 2, "52000", "11100", 1, 1);
  EXPECT_EQ(vouchers::VoucherNumbering(0, 2).nextEntry(), 990003);
  // Department 2 holds 20001 and 57, so its greatest, 20001, gives 20002. The one-series call
  // above takes 990002 across all departments and gives 990003.
  EXPECT_EQ(vouchers::VoucherNumbering(1, 2).nextEntry(), 20002);
  // Department 3 has no lines, so its series starts at 30001.
  EXPECT_EQ(vouchers::VoucherNumbering(1, 3).nextEntry(), 30001);
  db::exec(db::AAA, "DELETE FROM denpyou1 WHERE SNo = 20001");
  // With 20001 gone, department 2's greatest is 57, which the rule maps to 20058 as in the table
  // above.
  EXPECT_EQ(vouchers::VoucherNumbering(1, 2).nextEntry(), 20058);
}

// gridRows turns a screen height into visible grid rows: 1080 gives 13 and 768 gives 7.
TEST(VoucherEntryRules, GridRowsTaxLabelsAndTotals) {
  EXPECT_EQ(vouchers::VoucherEntry::gridRows(1080), 13);
  EXPECT_EQ(vouchers::VoucherEntry::gridRows(768), 7);
  std::array<QString, 51> labels;
  labels[1] = "課税";
  labels[50] = "末尾";
  // Indices 1 and 50 return their labels. 51, 99, -1, an empty text and the non-number "x" all
  // give an empty label and do not index past the 51-slot array.
  const std::pair<QString, QString> cases[] = {
      {"1", "課税"}, {"50", "末尾"}, {"51", ""}, {"99", ""}, {"-1", ""}, {"", ""}, {"x", ""}};
  for (const auto& [cls, label] : cases)
    EXPECT_EQ(vouchers::VoucherEntry::taxLabel(labels, cls), label) << cls.toStdString();
  // totalText right-aligns to 17 characters with thousands separators, for example 8 spaces plus
  // "1,234,567". An empty Amount prints as 0, and a negative keeps its sign.
  EXPECT_EQ(vouchers::VoucherEntry::totalText(Amount::fromYen(1234567)),
            QString("        1,234,567"));
  EXPECT_EQ(vouchers::VoucherEntry::totalText(Amount()), QString("                0"));
  EXPECT_EQ(vouchers::VoucherEntry::totalText(Amount::fromYen(-500)), QString("             -500"));
}

TEST_F(VoucherEntryTest, StoredVoucherClosesGapsAndKeepsEmptyApartFromZero) {
  line(7, 1, 1, "51100", "11100", 1000, 1000, {}, "001");
  line(7, 2, 1, "52000", "", 0, -1);
  line(7, 5, 0, "", "11300", -1, 0, 1);
  vouchers::VoucherEntry e(*t.dm().dataSet());
  e.recreateWorkTable();
  e.setNewEntry(false);
  e.openList();
  ASSERT_TRUE(e.locate("7"));
  e.DataGet();
  EXPECT_FALSE(e.isNewEntry());
  EXPECT_EQ(e.voucherNo(), 7);
  EXPECT_EQ(e.date(), QDate(2026, 4, 10));
  EXPECT_TRUE(e.seiri());  // the last line's mark decides

  const QList<TDenpyou3> rows = e.workRows();
  ASSERT_EQ(rows.size(), 20);
  EXPECT_EQ(db::scalar(db::WWW, "SELECT COUNT(*) FROM wkdenpyo").toInt(), 20);
  EXPECT_EQ(rows[0].SuB_No, 1);
  EXPECT_EQ(rows[1].SuB_No, 2);
  EXPECT_EQ(rows[2].SuB_No, 3);
  EXPECT_EQ(rows[2].tekiyou1, "摘要5");
  EXPECT_EQ(rows[0].Lkamoku, "消耗品費");
  EXPECT_EQ(rows[0].LHkamoku, "文具");
  EXPECT_EQ(rows[0].LflgF, "1");
  EXPECT_EQ(rows[2].Bumonmei, "自動按分");
  EXPECT_EQ(rows[1].Bumonmei, "部門1");
  // Empty and zero stay apart, in the array and in the work table.
  EXPECT_EQ(rows[1].Lkingaku, Amount::fromYen(0));
  EXPECT_TRUE(rows[1].Rkingaku.isEmpty());
  EXPECT_TRUE(rows[2].Lkingaku.isEmpty());
  // The NULL-versus-0 split is checked in the work table's SQL as well as in the loaded rows.
  EXPECT_TRUE(
      db::scalar(db::WWW, "SELECT RKingaku IS NULL FROM wkdenpyo WHERE Sub_No = 2").toBool());
  EXPECT_EQ(db::scalar(db::WWW, "SELECT LKingaku FROM wkdenpyo WHERE Sub_No = 2").toLongLong(), 0);
  EXPECT_TRUE(rows[5].LCode.isEmpty());
  EXPECT_EQ(rows[19].SuB_No, 20);
  EXPECT_EQ(e.totals().debit, Amount::fromYen(1000));
  EXPECT_EQ(e.totals().credit, Amount::fromYen(1000));
}

// QVariant() stores a NULL mark. Only the second, last line decides: NULL or 0 there leaves seiri
// off even when the first line holds 1.
TEST_F(VoucherEntryTest, TheLastLineDecidesTheMarks) {
  struct Case {
    QVariant first, last;
    bool ticked;
  } cases[] = {{QVariant(), 1, true}, {1, QVariant(), false}, {1, 0, false}, {0, 1, true}};
  vouchers::VoucherEntry e(*t.dm().dataSet());
  e.recreateWorkTable();
  // Each case gets a new voucher number, so the lines of earlier cases never join its voucher.
  int sno = 100;
  for (const Case& c : cases) {
    line(sno, 1, 1, "52000", "11100", 5, 5, c.first);
    line(sno, 2, 1, "52000", "11100", 5, 5, c.last);
    // openList runs again in each case so that the voucher just added is in the list before
    // locate.
    e.setNewEntry(false);
    e.openList();
    ASSERT_TRUE(e.locate(QString::number(sno)));
    e.DataGet();
    EXPECT_EQ(e.seiri(), c.ticked) << sno;
    ++sno;
  }
}

// Per-department numbering with an old 57 in department 2: DataGet with nothing located starts new
// voucher 20058, and its 20 rows already carry that number.
TEST_F(VoucherEntryTest, NewVoucherAndAVoucherWithoutLines) {
  line(57, 1, 2, "52000", "11100", 1, 1);
  perDepartment();
  vouchers::VoucherEntry e(*t.dm().dataSet());
  e.recreateWorkTable();
  e.setDepartment(2);
  e.DataGet();
  EXPECT_TRUE(e.isNewEntry());
  EXPECT_EQ(e.voucherNo(), 20058);
  EXPECT_EQ(e.workRows().size(), 20);
  EXPECT_EQ(e.workRows()[0].SNo, 20058);
  EXPECT_TRUE(e.totals().debit.isEmpty());
  // Correction mode on a listed number whose lines are gone becomes new entry.
  e.setNewEntry(false);
  e.openList();
  // The journal is emptied after the list was read, so the listed voucher has no lines. DataGet
  // falls back to new entry, and with department 2 now empty the number is 20001.
  db::exec(db::AAA, "DELETE FROM denpyou1");
  e.DataGet();
  EXPECT_TRUE(e.isNewEntry());
  EXPECT_EQ(e.voucherNo(), 20001);
}

TEST_F(VoucherEntryTest, LocateMatchesTheNumberText) {
  for (int sno : {3, 12, 40}) line(sno, 1, 1, "52000", "11100", 1, 1);
  line(12, 2, 1, "52000", "11100", 1, 1);
  db::exec(db::AAA, "UPDATE denpyou1 SET hizuke = '2026-03-01' WHERE SNo = 12 AND Sub_No = 2");
  vouchers::VoucherEntry e(*t.dm().dataSet());
  e.openList();
  ASSERT_EQ(e.list().size(), 4);
  // The first of the number's entries; a number not listed, or written
  // otherwise, leaves the list on its last voucher.
  const struct {
    const char* text;
    bool found;
    int position;
  } cases[] = {{"12", true, 1},    {"40", true, 3},   {"3", true, 0}, {"13", false, 3},
               {"0012", false, 3}, {"+12", false, 3}, {"", false, 3}};
  // first() before each search gives every case the same start. A failed search ends on position
  // 3, the last voucher.
  for (const auto& c : cases) {
    e.first();
    EXPECT_EQ(e.locate(QString::fromLatin1(c.text)), c.found) << c.text;
    EXPECT_EQ(e.position(), c.position) << c.text;
  }
  // A journal whose numbers are not all whole numbers is walked from the first.
  db::exec(db::AAA, "UPDATE denpyou1 SET SNo = 'x' WHERE SNo = 3");
  e.openList();
  e.first();
  EXPECT_TRUE(e.locate("40"));
  EXPECT_EQ(e.listedNumber(), 40);
}

// The list stands as read only while nothing it was read of has changed;
// after each kind of change it is what a whole read gives.
TEST_F(VoucherEntryTest, TheListIsReadAgainAfterAnyChangeOfWhatItWasReadOf) {
  // Renders the list as "SNo date" pairs joined into one string, so two lists compare in a single
  // expectation.
  const auto listOf = [](const vouchers::VoucherEntry& e) {
    QStringList out;
    for (const auto& l : e.list())
      out << QStringLiteral("%1 %2").arg(l.SNo).arg(l.hizuke.toString(Qt::ISODate));
    return out.join(QStringLiteral(", ")).toStdString();
  };
  for (int sno : {3, 12}) line(sno, 1, 1, "52000", "11100", 1, 1);
  line(20, 1, 2, "52000", "11100", 1, 1);
  // A second read-write connection to the same data folder. Its changes are made outside db::AAA,
  // so the list has to notice writes this connection did not make.
  db::FolderConnection other =
      db::FolderConnection::open(t.folders().dataDir(), db::FolderConnection::ReadWrite);
  ASSERT_TRUE(other.isOpen());
  vouchers::VoucherEntry e(*t.dm().dataSet());
  e.setDepartment(1);
  const struct {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"nothing", [] {}},
      {"a row on this connection",
       [] { db::exec(db::AAA, "UPDATE denpyou1 SET hizuke = '2026-05-01' WHERE SNo = 3"); }},
      {"a commit of another connection",
       [&other] {
         db::exec(other.name(), "UPDATE denpyou1 SET hizuke = '2026-05-02' WHERE SNo = 12");
       }},
      {"the table replaced, no row changed",
       [] {
         // The table is rebuilt without voucher 12 by copy, drop and rename. No UPDATE or DELETE
         // touches denpyou1's rows.
         db::exec(db::AAA, "CREATE TABLE copied AS SELECT * FROM denpyou1 WHERE SNo <> 12");
         db::exec(db::AAA, "DROP TABLE denpyou1");
         db::exec(db::AAA, "ALTER TABLE copied RENAME TO denpyou1");
       }},
      {"the numbering",
       [this, &e] {
         // The numbering mode changes in the data set, and setDataSet rebinds the entry so it
         // reads the new mode.
         perDepartment();
         e.setDataSet(*t.dm().dataSet());
       }},
      {"the department", [&e] { e.setDepartment(2); }},
      {"the data set bound again",
       [this, &other] {
         // db::AAA is closed and bound to the folder again. The other connection's insert of
         // voucher 30 lands while it is unbound.
         db::closeConnection(db::AAA);
         db::exec(other.name(),
                  "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, FlgT) "
                  "VALUES (30, 1, '2026-04-15', 2)");
         EXPECT_TRUE(db::bindFolder(db::AAA, t.folders().dataDir()));
       }},
  };
  // Each case reads the list, applies the change, reads it again and compares it with a new
  // entry's list for the same department.
  for (const auto& c : cases) {
    e.openList();
    const std::string before = listOf(e);
    c.change();
    e.openList();
    vouchers::VoucherEntry fresh(*t.dm().dataSet());
    fresh.setDepartment(e.department());
    fresh.openList();
    EXPECT_EQ(listOf(e), listOf(fresh)) << c.what;
    // Every change except "nothing" must also alter the fresh list. This shows the change really
    // affected what the list is read from.
    if (std::string(c.what) != "nothing") {
      EXPECT_NE(listOf(fresh), before) << c.what;
    }
  }
}

class LineOperationsTest : public VoucherFixture {
 protected:
  void SetUp() override {
    VoucherFixture::SetUp();
    entry.setDataSet(*t.dm().dataSet());
    entry.recreateWorkTable();
    entry.DataGet();
    // Lines 1–19 carry their number as the debit amount and description.
    for (int n = 1; n <= 19; ++n) {
      TDenpyou3 l = TDenpyou3::empty(entry.voucherNo(), n);
      l.LCode = "52000";
      l.Lkingaku = Amount::fromYen(n);
      l.tekiyou1 = QString::number(n);
      entry.putWorkRow(l);
    }
  }
  QStringList descriptions() const {
    QStringList d;
    for (const TDenpyou3& l : entry.workRows()) d << l.tekiyou1;
    return d;
  }
  // Built from the fixture's data set at construction and bound again in SetUp before use.
  vouchers::VoucherEntry entry{*t.dm().dataSet()};
};

TEST_F(LineOperationsTest, InsertMovesTheLinesBelowDown) {
  TDenpyou3 last = TDenpyou3::empty(entry.voucherNo(), 20);
  last.tekiyou1 = "消える";  // a last line without codes goes, description and all
  entry.putWorkRow(last);
  ASSERT_TRUE(entry.insertLine(3));
  const QList<TDenpyou3> rows = entry.workRows();
  ASSERT_EQ(rows.size(), 20);
  EXPECT_TRUE(rows[2].tekiyou1.isEmpty());
  EXPECT_FALSE(rows[2].hasCode());
  for (int n = 4; n <= 20; ++n) {
    EXPECT_EQ(rows[n - 1].SuB_No, n);
    EXPECT_EQ(rows[n - 1].tekiyou1, QString::number(n - 1));
  }
  EXPECT_EQ(rows[1].tekiyou1, "2");
  EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(LineOperationsTest, InsertIsRefusedOnTheLastLineOrWhenItHasACode) {
  const QStringList before = descriptions();
  EXPECT_FALSE(entry.insertLine(20));
  EXPECT_EQ(ui.lastText(), "これ以上の挿入は出来ません。");
  TDenpyou3 last = TDenpyou3::empty(entry.voucherNo(), 20);
  last.RCode = "11100";
  last.tekiyou1 = "20";
  entry.putWorkRow(last);
  ui.clear();
  EXPECT_FALSE(entry.insertLine(3));
  EXPECT_EQ(ui.lastText(), "これ以上の挿入は出来ません。");
  QStringList expected = before;
  expected[19] = "20";
  EXPECT_EQ(descriptions(), expected);
}

TEST_F(LineOperationsTest, DeleteMovesTheLinesUpAndAppendsAnEmptyLast) {
  entry.deleteLine(2);
  const QList<TDenpyou3> rows = entry.workRows();
  ASSERT_EQ(rows.size(), 20);
  EXPECT_EQ(rows[1].tekiyou1, "3");
  EXPECT_EQ(rows[17].tekiyou1, "19");
  EXPECT_EQ(rows[19].SuB_No, 20);
  EXPECT_FALSE(rows[19].hasCode());
  EXPECT_EQ(entry.totals().debit, Amount::fromYen(190 - 2));
}

// Vouchers 1, 2 and 5 have two lines each, and voucher 2 is opened for correction.
TEST_F(VoucherEntryTest, DeleteAndCopyOfAStoredVoucher) {
  for (int sno : {1, 2, 5}) {
    line(sno, 1, 1, "52000", "11100", sno, sno);
    line(sno, 2, 1, "51100", "11100", sno, sno);
  }
  vouchers::VoucherEntry e(*t.dm().dataSet());
  e.recreateWorkTable();
  e.setNewEntry(false);
  e.openList();
  e.locate("2");
  e.DataGet();

  // With the lock flag set, deleteVoucher returns false and both lines of voucher 2 stay.
  EXPECT_FALSE(e.deleteVoucher(true));  // locked
  EXPECT_EQ(linesOf(2), 2);
  ASSERT_TRUE(e.deleteVoucher(false));
  EXPECT_EQ(linesOf(2), 0);
  // After voucher 2 is deleted, the entry shows voucher 5, the one now at the old list position,
  // and the list has two entries.
  EXPECT_EQ(e.voucherNo(), 5);  // the old list position
  EXPECT_EQ(e.list().size(), 2);

  // The copy becomes new entry numbered 6, one past the greatest 5. All 20 work rows move to 6 and
  // keep voucher 5's amounts.
  e.copyVoucher();
  EXPECT_TRUE(e.isNewEntry());
  EXPECT_EQ(e.voucherNo(), 6);
  EXPECT_EQ(db::scalar(db::WWW, "SELECT COUNT(*) FROM wkdenpyo WHERE SNo = 6").toInt(), 20);
  EXPECT_EQ(e.workRows()[0].Lkingaku, Amount::fromYen(5));
}

// The lock flag alone makes put return Locked, even for an empty voucher.
TEST_F(VoucherEntryTest, TheWriterRefusesALockedDataSet) {
  vouchers::VoucherEntry e(*t.dm().dataSet());
  EXPECT_EQ(vouchers::VoucherWriter(e, {}).put({}, true), vouchers::VoucherWriter::Outcome::Locked);
}

}  // namespace
