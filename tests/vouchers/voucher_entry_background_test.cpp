// The voucher list read on a worker thread (as for a large journal): whatever
// is asked of the entry while or after the list is read, it answers as an
// entry that read its list at once.

#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "VoucherFixture.h"
#include "platform/db/ChangeStamp.h"
#include "platform/db/DirectSqlite.h"
#include "vouchers/VoucherEntry.h"

namespace {

// Journal for the worker-read tests. Department 1 holds 3, 12, 40 and 41, where voucher 12 has a
// second line on another date. Department 2 holds 20001 and 20002, and department 0 holds 990001.
class VoucherEntryBackgroundTest : public VoucherFixture {
 protected:
  void SetUp() override {
    VoucherFixture::SetUp();
    // GTEST_SKIP in SetUp skips the test body as well.
    if (!db::direct::enabled()) GTEST_SKIP() << "the list is read on a worker only directly";
    // Numbers of both departments, a voucher with two dates, department 0.
    for (int sno : {3, 12, 40, 41}) line(sno, 1, 1, "52000", "11100", sno, sno);
    line(12, 2, 1, "52000", "11100", 1, 1);
    // The second line of voucher 12 is moved to 2026-03-01, so one voucher carries two dates.
    db::exec(db::AAA, "UPDATE denpyou1 SET hizuke = '2026-03-01' WHERE SNo = 12 AND Sub_No = 2");
    for (int sno : {20001, 20002}) line(sno, 1, 2, "52000", "11100", 5, 5);
    line(990001, 1, 0, "52000", "11100", 7, 7);
  }
  // Puts back 0, the setting these tests use for reading at once, so no later test reads on a
  // worker.
  void TearDown() override { vouchers::VoucherEntry::setBackgroundListFrom(0); }

  // Packs each listed number with its date, the position and the listed number into one string.
  // Worker and at-once entries then compare in one EXPECT_EQ.
  static std::string state(vouchers::VoucherEntry& e) {
    QStringList out;
    for (const auto& l : e.list())
      out << QStringLiteral("%1 %2").arg(l.SNo).arg(l.hizuke.toString(Qt::ISODate));
    return QStringLiteral("[%1] at %2, number %3")
        .arg(out.join(QStringLiteral(", ")))
        .arg(e.position())
        .arg(e.listedNumber())
        .toStdString();
  }
};

// One step of a case: something asked of both entries, or a change of the
// journal made once between them.
struct Step {
  // Only one of ask or change is set. The loop runs change when it is set, and ask otherwise.
  Step(std::function<void(vouchers::VoucherEntry&)> a) : ask(std::move(a)) {}
  // The cases wrap journal changes in std::function<void()>, so they reach this constructor and
  // not the one for asks.
  Step(std::function<void()> c) : change(std::move(c)) {}
  std::function<void(vouchers::VoucherEntry&)> ask;
  std::function<void()> change;
};

// The same steps run on two entries. The worker entry is asked with worker reading and the atOnce
// entry with reading at once. Changes run once between asks, so both entries see the same journal,
// and their final states must agree.
TEST_F(VoucherEntryBackgroundTest, EveryUseOfTheListAnswersAsAListReadAtOnce) {
  // A second connection to the same data folder. It commits outside db::AAA.
  db::FolderConnection other =
      db::FolderConnection::open(t.folders().dataDir(), db::FolderConnection::ReadWrite);
  ASSERT_TRUE(other.isOpen());
  using Ask = std::function<void(vouchers::VoucherEntry&)>;
  const Ask open = [](vouchers::VoucherEntry& e) { e.openList(); };
  const Ask last = [](vouchers::VoucherEntry& e) { e.last(); };
  const Ask prior = [](vouchers::VoucherEntry& e) { e.prior(); };
  const Ask next = [](vouchers::VoucherEntry& e) { e.next(); };
  const Ask first = [](vouchers::VoucherEntry& e) { e.first(); };
  const auto locate = [](const char* text) {
    return Ask([text](vouchers::VoucherEntry& e) { e.locate(QString::fromLatin1(text)); });
  };
  // Written numbers start at 51, above the vouchers of department 1 and below 20001.
  int added = 50;
  const auto lineHere = [&added] {
    return std::function<void()>([&added] { line(++added, 1, 1, "52000", "11100", 1, 1); });
  };
  const struct {
    const char* what;
    int numbering;
    std::vector<Step> steps;
  } cases[] = {
      {"opened on the last", 0, {{open}, {last}}},
      {"opened on the last, per department", 1, {{open}, {last}}},
      {"the last asked twice, opened twice", 0, {{open}, {last}, {open}, {last}, {prior}}},
      {"walked from the first", 0, {{open}, {first}, {next}, {next}}},
      {"a number located", 0, {{open}, {locate("12")}, {next}}},
      {"a number not listed", 1, {{open}, {locate("20001")}}},
      {"a number located, then the last asked", 0, {{open}, {locate("40")}, {last}, {prior}}},
      {"a number of no voucher", 0, {{open}, {locate("77")}, {prior}}},
      {"a number located, a line written after",
       0,
       {{open}, {locate("12")}, {lineHere()}, {open}, {next}}},
      {"a number located per department", 1, {{open}, {last}, {locate("3")}, {next}}},
      {"the position kept", 0, {{open}, {first}, {next}, {open}, {next}}},
      {"a line of this connection while read", 0, {{open}, {lineHere()}, {open}, {last}}},
      {"a line of this connection after the last", 0, {{open}, {last}, {lineHere()}, {open}}},
      {"a commit of another connection while read",
       0,
       {{open},
        {std::function<void()>([&] {
          // Commits voucher 2 of department 1 through the other connection, while the worker entry
          // may still be reading.
          db::exec(
              other.name(),
              "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, FlgT) VALUES (2, 1, '2026-04-02', 1)");
        })},
        {open},
        {last},
        {first}}},
  };
  for (const auto& c : cases) {
    // Each case's numbering applies to both entries: 1 numbers per department.
    t.dm().RenbanMode = c.numbering;
    vouchers::VoucherEntry worker(*t.dm().dataSet()), atOnce(*t.dm().dataSet());
    worker.setDepartment(1);
    atOnce.setDepartment(1);
    for (const Step& s : c.steps) {
      if (s.change) {
        s.change();
        continue;
      }
      // The worker setting is in force only for the worker entry's call. It is switched off before
      // the at-once entry is asked.
      vouchers::VoucherEntry::setBackgroundListFrom(1);
      s.ask(worker);
      vouchers::VoucherEntry::setBackgroundListFrom(0);
      s.ask(atOnce);
    }
    EXPECT_EQ(state(worker), state(atOnce)) << c.what;
  }
}

// The list outlives its entry and is read ahead: an entry takes it only where
// nothing has changed since, and then lists what a read of its own gives.
TEST_F(VoucherEntryBackgroundTest, AListKeptOrReadAheadIsTakenOnlyAsItStands) {
  // Each case leaves a list behind, by reading ahead or by closing an entry. It then changes the
  // journal and opens a new entry. The new entry must list what an entry reading everything afresh
  // lists.
  db::FolderConnection other =
      db::FolderConnection::open(t.folders().dataDir(), db::FolderConnection::ReadWrite);
  ASSERT_TRUE(other.isOpen());
  // Numbers from 71 up, all above the existing department-1 vouchers.
  int added = 70;
  const std::function<void()> nothing = [] {};
  const std::function<void()> lineHere = [&added] { line(++added, 1, 1, "52000", "11100", 1, 1); };
  // Commits from the other connection use 5, 6 and so on, numbers no voucher holds.
  int elsewhere = 4;
  const std::function<void()> commitElsewhere = [&] {
    db::exec(other.name(),
             "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, FlgT) VALUES (?, 1, '2026-04-02', 1)",
             {++elsewhere});
  };
  // Changes the schema but not denpyou1.
  const std::function<void()> dropped = [] {
    db::exec(db::AAA, "CREATE TABLE spare (a)");
    db::exec(db::AAA, "DROP TABLE spare");
  };
  // A writer that tells which numbers it wrote: a new voucher, and a date of
  // a listed one moved.
  const std::function<void()> notedWrite = [&] {
    // The stamp is taken before the writes. journalWritten receives it together with the numbering
    // and the numbers written: the new voucher and voucher 3, whose date moved.
    const db::ChangeStamp before = db::changeStamp(db::AAA);
    line(++added, 1, 1, "52000", "11100", 1, 1);
    db::exec(db::AAA, "UPDATE denpyou1 SET hizuke = '2026-02-01' WHERE SNo = 3");
    vouchers::VoucherEntry::journalWritten(t.dm().RenbanMode, before, {added, 3});
  };
  const std::function<void()> notedBackAgain = [&] {
    const db::ChangeStamp before = db::changeStamp(db::AAA);
    // Voucher 3's date is put back to the one it had after the SetUp line was written, and only 3
    // is noted.
    db::exec(db::AAA, "UPDATE denpyou1 SET hizuke = '2026-04-10' WHERE SNo = 3");
    vouchers::VoucherEntry::journalWritten(t.dm().RenbanMode, before, {3});
  };
  const std::function<void()> notedThenUnnoted = [&] {
    notedWrite();
    // A second write follows the noted one without being noted.
    lineHere();
  };
  const std::function<void()> notedWithACommitElsewhere = [&] {
    const db::ChangeStamp before = db::changeStamp(db::AAA);
    line(++added, 1, 1, "52000", "11100", 1, 1);
    // Between the stamp and the note, another connection commits a voucher that the note does not
    // name.
    commitElsewhere();
    vouchers::VoucherEntry::journalWritten(t.dm().RenbanMode, before, {added});
  };
  // How the list was left: read ahead, left by an entry that only read, or left by an entry that
  // deleted voucher 41.
  enum class Before { ReadAhead, EntryClosed, EntryWrote };
  const struct {
    const char* what;
    Before before;
    int numbering;
    int department;  // of the entry that opens after
    const std::function<void()>* change;
  } cases[] = {
      {"read ahead, nothing changed", Before::ReadAhead, 0, 1, &nothing},
      {"read ahead, a line written", Before::ReadAhead, 0, 1, &lineHere},
      {"read ahead, another connection's commit", Before::ReadAhead, 0, 1, &commitElsewhere},
      {"read ahead, a table made and dropped", Before::ReadAhead, 0, 1, &dropped},
      {"read ahead, another department", Before::ReadAhead, 1, 2, &nothing},
      {"read ahead, another numbering", Before::ReadAhead, 1, 1, &nothing},
      {"an entry closed, nothing changed", Before::EntryClosed, 0, 1, &nothing},
      {"an entry closed, a line written", Before::EntryClosed, 1, 1, &lineHere},
      {"an entry closed, another department", Before::EntryClosed, 1, 2, &nothing},
      {"an entry that deleted a voucher closed", Before::EntryWrote, 0, 1, &nothing},
      {"an entry that deleted a voucher closed, a line written", Before::EntryWrote, 1, 1,
       &lineHere},
      {"an entry closed, a write noted", Before::EntryClosed, 0, 1, &notedWrite},
      {"an entry closed, a write noted, per department", Before::EntryClosed, 1, 1, &notedWrite},
      {"an entry closed, a write noted, another department", Before::EntryClosed, 1, 2,
       &notedWrite},
      {"an entry closed, a date put back, noted", Before::EntryClosed, 0, 1, &notedBackAgain},
      {"an entry closed, a noted write, then another", Before::EntryClosed, 0, 1,
       &notedThenUnnoted},
      {"an entry closed, a noted write beside another connection's commit", Before::EntryClosed, 0,
       1, &notedWithACommitElsewhere},
      {"read ahead, a write noted", Before::ReadAhead, 0, 1, &notedWrite},
  };
  for (const auto& c : cases) {
    // Each case starts with no list kept.
    vouchers::VoucherEntry::dropKept();
    vouchers::VoucherEntry::setBackgroundListFrom(1);
    // Read for department 1, with the numbering the case opens with, or the
    // one before the case changes it.
    t.dm().RenbanMode = c.numbering == 1 && c.department == 1 && c.before == Before::ReadAhead &&
                                c.change == &nothing
                            ? 0
                            : c.numbering;
    // In "read ahead, another numbering" the list is read with numbering 0 and the entry then
    // opens with numbering 1. Every other case reads with its own numbering.
    if (c.before == Before::ReadAhead) {
      vouchers::VoucherEntry::readAhead(*t.dm().dataSet(), 1);
      // The wait lets the read ahead finish before the noted write.
      if (c.change == &notedWrite) QTest::qWait(200);  // the read ahead has ended
    } else {
      // This entry is destroyed at the end of the block, and it leaves its list behind.
      vouchers::VoucherEntry first(*t.dm().dataSet());
      first.recreateWorkTable();
      first.setDepartment(1);
      first.openList();
      // last waits for the worker list before the entry closes.
      first.last();  // the list waited for, as the screen does
      if (c.before == Before::EntryWrote) {
        ASSERT_TRUE(first.locate("41"));
        first.setNewEntry(false);
        // Voucher 41 is loaded before deleting, as deleting the shown voucher needs.
        first.DataGet();
        ASSERT_TRUE(first.deleteVoucher(false));
      }
    }
    // The case's numbering is set now, after the list was read.
    t.dm().RenbanMode = c.numbering;
    (*c.change)();
    // This entry may take the kept list. Its state is recorded before anything is reset.
    vouchers::VoucherEntry e(*t.dm().dataSet());
    e.setDepartment(c.department);
    e.openList();
    e.last();
    const std::string taken = state(e);

    // The reference is read at once with nothing kept, so it is an entry that reads everything
    // afresh.
    vouchers::VoucherEntry::dropKept();
    vouchers::VoucherEntry::setBackgroundListFrom(0);
    vouchers::VoucherEntry fresh(*t.dm().dataSet());
    fresh.setDepartment(c.department);
    fresh.openList();
    fresh.last();
    EXPECT_EQ(taken, state(fresh)) << c.what;
    // Voucher 41 is put back so the next EntryWrote case finds it again.
    if (c.before == Before::EntryWrote) line(41, 1, 1, "52000", "11100", 41, 41);
  }
  // No list is left for later tests.
  vouchers::VoucherEntry::dropKept();
}

// With worker reading, a new entry loads at once without waiting for the list. It takes 990002,
// one past the highest number 990001.
TEST_F(VoucherEntryBackgroundTest, ANewVoucherNeedsNoListAndTheListFollows) {
  vouchers::VoucherEntry::setBackgroundListFrom(1);
  vouchers::VoucherEntry e(*t.dm().dataSet());
  e.recreateWorkTable();
  e.setDepartment(1);
  e.DataGet();
  EXPECT_TRUE(e.isNewEntry());
  EXPECT_EQ(e.voucherNo(), 990002);
  // The list arrives on the worker within five seconds.
  EXPECT_TRUE(QTest::qWaitFor([&] { return e.listRead(); }, 5000));
  // Eight lines: 3, both lines of 12, 40, 41, 20001, 20002 and 990001.
  EXPECT_EQ(e.list().size(), 8);
  EXPECT_EQ(e.listedNumber(), 990001);
  // From the new voucher to the one before the last, as the screen moves.
  e.openList();
  e.last();
  e.prior();
  e.setNewEntry(false);
  e.DataGet();
  // One before the last, 990001, is 20002, so the list is in number order across departments.
  EXPECT_EQ(e.voucherNo(), 20002);
}

// Voucher 40 is deleted while the list is being read again on the worker. Afterwards the entry
// must match a fresh at-once list at the same position, under both numberings.
TEST_F(VoucherEntryBackgroundTest, AVoucherDeletedWhileTheListIsReadLeavesTheListAWholeReadGives) {
  for (int numbering : {0, 1}) {
    t.dm().RenbanMode = numbering;
    vouchers::VoucherEntry::setBackgroundListFrom(0);
    vouchers::VoucherEntry e(*t.dm().dataSet());
    e.recreateWorkTable();
    e.setDepartment(1);
    e.openList();
    EXPECT_TRUE(e.locate("40"));
    e.setNewEntry(false);
    e.DataGet();
    // Voucher 40 is loaded before the list is read again.
    ASSERT_EQ(e.voucherNo(), 40);
    // The list read again on the worker (a line written since), then the
    // voucher shown deleted: the list is brought up to date in place.
    line(60 + numbering, 1, 1, "52000", "11100", 1, 1);
    vouchers::VoucherEntry::setBackgroundListFrom(1);
    e.openList();
    ASSERT_TRUE(e.deleteVoucher(false));
    vouchers::VoucherEntry::setBackgroundListFrom(0);
    vouchers::VoucherEntry fresh(*t.dm().dataSet());
    fresh.setDepartment(1);
    fresh.openList();
    // The fresh entry is placed where the deleting entry stands, so the position takes part in the
    // comparison.
    fresh.setPosition(e.position());
    EXPECT_EQ(state(e), state(fresh)) << numbering;
    // After 40 is deleted, the entry shows the next voucher, 41.
    EXPECT_EQ(e.voucherNo(), 41) << numbering;
    // Voucher 40 is put back for the next numbering.
    line(40, 1, 1, "52000", "11100", 40, 40);
  }
}

}  // namespace
