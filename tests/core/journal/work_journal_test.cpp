#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QThread>
#include <functional>

#include "core/journal/Apportion.h"
#include "core/journal/WorkJournal.h"
#include "platform/db/Db.h"
#include "platform/db/ForwardReader.h"
#include "support/BoundDataSet.h"

namespace {

constexpr qint64 Y = 10000;  // raw units per yen

TEST(Apportion, SharesTruncateToYenAndGiveTheRemainderToTheFirstLargestRatio) {
  struct Case {
    std::vector<qint64> ratios;
    qint64 yen;
    std::vector<qint64> expected;
  };
  const Case cases[] = {
      {{333, 333, 334}, 1000, {333, 333, 334}},
      {{500, 250, 250}, 1001, {501, 250, 250}},
      {{400, 400, 200}, 999, {401, 399, 199}},
      {{333, 333, 334}, -1000, {-333, -333, -334}},
      {{0, 500, 500}, 777, {0, 389, 388}},
      {{0, 0, 0}, 500, {0, 0, 0}},
      // An amount near the MONEY limit does not overflow.
      {{333, 667}, 900'000'000'000'000, {299'700'000'000'000, 600'300'000'000'000}},
  };
  for (const Case& c : cases) {
    std::vector<qint64> got = core::shares(c.yen * Y, c.ratios);
    for (qint64& g : got) g /= Y;
    EXPECT_EQ(got, c.expected) << c.yen;
  }
  // Fractions of a yen are cut off each share and land in the remainder.
  EXPECT_EQ(core::shares(1000 * Y + 5000, {500, 500}),
            (std::vector<qint64>{500 * Y + 5000, 500 * Y}));
}

// Work-journal rows as "FlgT:SNo-Sub_No=L/R(W)".
QStringList workRows() {
  QStringList out;
  db::Query q(db::WWW);
  q.execOrThrow(
      "SELECT FlgT, SNo, Sub_No, Lkingaku, Rkingaku, FlgW FROM denpyou1 ORDER BY FlgT, SNo, "
      "Sub_No");
  while (q.next())
    out << QStringLiteral("%1:%2-%3=%4/%5(%6)")
               .arg(q.value(0).toInt())
               .arg(q.value(1).toInt())
               .arg(q.value(2).toInt())
               .arg(q.value(3).toLongLong() / Y)
               .arg(q.value(4).toLongLong() / Y)
               .arg(q.value(5).toString());
  return out;
}

// Every case both ways: with SQLite stepped directly (the apportioned lines are
// then read on a worker thread) and through Qt SQL.
class WorkJournalTest : public BoundDataSetTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    BoundDataSetTest::SetUp();
    db::ForwardReader::setDirectEnabled(GetParam());
    addRatioColumns(3);
    addRatios("41101", {333, 333, 334});  // 会議費
    addRatios("41102", {400, 400, 200});
    addRatios("41103", {0, 500, 500});
    addRatios("51101", {}, 0);  // 雑収入: a row, not apportioned
  }
  void TearDown() override {
    db::ForwardReader::setDirectEnabled(true);
    BoundDataSetTest::TearDown();
  }
};

TEST_P(WorkJournalTest, InputDepartmentGetsItsLinesAndItsShares) {
  addLine(1, 1, 1, "41101", "11101", 5000);
  addLine(2, 1, 2, "41101", "11101", 7000);
  addLine(3, 1, 0, "41101", "11101", 1000);
  addLine(3, 2, 0, "11101", "41102", 999);   // the credit side apportioned
  addLine(4, 1, 0, "41103", "11101", 800);   // department 1 has ratio 0
  addLine(5, 1, 0, "41101", "51101", 1000);  // the other side has a row of 合計 0
  addLine(6, 1, 0, "41101", "11101", -1000);
  addLine(7, 1, 0, "11101", "11102", 300);  // neither side apportioned: kept whole
  addLine(8, 1, 1, "11101", "11102", 0);    // an own line without amounts stays
  addLine(9, 1, 0, "11101", "11102", 0);    // an apportioned one is dropped
  sql(db::WWW, "INSERT INTO denpyou1 (SNo, Sub_No, FlgT) VALUES (99, 1, 5)");

  core::WorkJournal::make(1, 1, false);
  EXPECT_EQ(workRows(), (QStringList{"1:1-1=5000/5000(1)", "1:3-1=333/333(0)", "1:3-2=401/401(0)",
                                     "1:5-1=333/333(0)", "1:6-1=-333/-333(0)", "1:7-1=300/300(1)",
                                     "1:8-1=0/0(1)"}));

  core::WorkJournal::make(3, 1, false);
  EXPECT_EQ(workRows(),
            (QStringList{"3:3-1=334/334(0)", "3:3-2=199/199(0)", "3:4-1=400/400(0)",
                         "3:5-1=334/334(0)", "3:6-1=-334/-334(0)", "3:7-1=300/300(1)"}));
}

// Every column of the lines of department 1 (SNo < 50), with its stored type,
// in stored order.
std::string storedOwnRows(const QString& connection, const QString& table) {
  QStringList out;
  db::Query q(connection);
  q.execOrThrow(
      QStringLiteral("SELECT * FROM %1 WHERE FlgT = 1 AND SNo < 50 ORDER BY rowid").arg(table));
  while (q.next()) {
    QStringList cells;
    for (int i = 0; i < q.record().count(); ++i)
      cells << QStringLiteral("%1:%2").arg(q.value(i).typeName(), q.value(i).toString());
    out << cells.join(u'|');
  }
  return out.join(u'\n').toStdString();
}

// The own lines go over unchanged, in the data set's stored order and before
// the shares, both when the data set holds little else (its lines are then
// copied whole and the others deleted) and when most lines are other ones.
TEST_P(WorkJournalTest, OwnLinesKeepTheirStoredOrderAndValuesWhateverTheOtherLines) {
  for (const int others : {3, 60}) {
    SCOPED_TRACE(others);
    sql(db::AAA, "DELETE FROM denpyou1");
    {
      // Other lines stored between the own ones, the rest after them.
      db::Transaction t(db::AAA);
      int other = 0;
      for (int i = 40; i >= 1; --i) {
        addLine(i, i % 3 + 1, 1, "41101", "11101", 100 + i);
        if (i % 10 == 0 && other < others) addLine(100 + other++, 1, 2, "41101", "11101", 10);
        if (i == 20) addLine(50, 1, 0, "41101", "11101", 1000);  // apportioned: its share follows
      }
      while (other < others) addLine(100 + other++, 1, 2, "41101", "11101", 10);
      t.commit();
    }
    // Values of every storage class stay as stored; odd departments are not copied.
    sql(db::AAA, "UPDATE denpyou1 SET tekiyou1 = 'a''b', LHcode = NULL, LflgS = 2.5 WHERE SNo = 7");
    sql(db::AAA, "UPDATE denpyou1 SET hizuke = 'not a date', tekiyou2 = X'00ff' WHERE SNo = 9");
    sql(db::AAA,
        "INSERT INTO denpyou1 (SNo, Sub_No, FlgT) VALUES (60, 1, NULL), (61, 1, 'x'), "
        "(62, 1, 1.5), (63, 1, -1)");

    core::WorkJournal::make(1, 1, false);
    EXPECT_EQ(storedOwnRows(db::WWW, "journal.denpyou1"), storedOwnRows(db::AAA, "denpyou1"));
    EXPECT_EQ(value(db::WWW, "SELECT COUNT(*) FROM denpyou1").toInt(), 41);
    EXPECT_EQ(value(db::WWW, "SELECT SNo FROM denpyou1 ORDER BY rowid DESC LIMIT 1").toInt(), 50);
    // Copied whole, the lines deleted leave their rowids unused; copied one by
    // one, the rows are numbered anew.
    EXPECT_EQ(value(db::WWW, "SELECT MAX(rowid) > COUNT(*) FROM denpyou1").toBool(), others == 3);
  }
}

TEST_P(WorkJournalTest, SummaryDepartmentKeepsOneAccumulationRowPerApportionedLine) {
  addLine(1, 1, 1, "41101", "11101", 5000);
  addLine(2, 1, 3, "41101", "11101", 7000);
  addLine(3, 1, 0, "41101", "11101", 1000);
  addLine(4, 1, 0, "41103", "11101", 800);

  const QStringList expected{"0:3-1=666/666(1)", "0:4-1=400/400(1)", "1:1-1=5000/5000(1)",
                             "1:3-1=333/333(0)", "2:3-1=333/333(0)", "2:4-1=400/400(0)"};
  core::WorkJournal::makeSummary({1, 2});
  EXPECT_EQ(workRows(), expected);

  // The same rows as emptying and one build per department in turn.
  sql(db::WWW, "DELETE FROM denpyou1");
  core::WorkJournal::make(1, 0, false);
  core::WorkJournal::make(2, 0, false);
  EXPECT_EQ(workRows(), expected);

  // The accumulation row carries the line's other columns as stored.
  EXPECT_EQ(value(db::WWW, "SELECT tekiyou1 || hizuke FROM denpyou1 WHERE FlgT = 0 AND SNo = 3")
                .toString(),
            value(db::AAA, "SELECT tekiyou1 || hizuke FROM denpyou1 WHERE SNo = 3").toString());
}

TEST_P(WorkJournalTest, AutomaticApportionmentCopiesEveryLineUnsplit) {
  addLine(1, 1, 1, "41101", "11101", 5000);
  addLine(2, 1, 0, "41101", "11101", 1000);
  addLine(3, 1, 0, "11101", "11102", 0);
  addLine(4, 1, 2, "11101", "11102", 0);
  sql(db::WWW, "INSERT INTO denpyou1 (SNo, Sub_No, FlgT) VALUES (99, 1, 5)");

  core::WorkJournal::make(0, 999, false);
  EXPECT_EQ(workRows(), (QStringList{"0:1-1=5000/5000(1)", "0:2-1=1000/1000(1)", "0:4-1=0/0(1)"}));
}

TEST_P(WorkJournalTest, IssuesNoStatementPerJournalLine) {
  {
    db::Transaction t(db::AAA);
    for (int i = 0; i < 3000; ++i)
      addLine(i + 1, 1, i % 5 == 0 ? 0 : 1 + i % 3, i % 2 ? "41101" : "41102", "11101", 1000 + i);
    t.commit();
  }
  db::resetStatementCount();
  core::WorkJournal::makeSummary({1, 2, 3});
  const qint64 statements = db::statementCount();
  const int rows = value(db::WWW, "SELECT COUNT(*) FROM denpyou1").toInt();
  EXPECT_EQ(rows, 2400 + 600 * 3 + 600);
  // Rows are written a few dozen at a time: far fewer statements than lines.
  EXPECT_LT(statements, 10 + rows / 20) << statements;

  db::resetStatementCount();
  core::WorkJournal::make(2, 1, false);
  // Beside the rows: a few dozen statements that do not grow with the journal
  // (the tables looked up in each file, attached, created and indexed).
  EXPECT_LT(db::statementCount(), 25 + 1400 / 20);
}

TEST_P(WorkJournalTest, AnErrorLeavesTheWorkJournalAsItWasAndNoTransactionOpen) {
  {
    db::Transaction t(db::AAA);
    for (int i = 1; i <= 1200; ++i) addLine(i, 1, 0, "41101", "11101", 1000);
    t.commit();
  }
  sql(db::WWW, "INSERT INTO denpyou1 (SNo, Sub_No, FlgT) VALUES (99, 1, 5)");
  const QString journalFile = db::attachedFile(db::WWW, db::kJournalSchema);
  const QString newFile = journalFile + ".new";

  // In a new file: the summary of department 0 (every line) and department 1
  // cannot keep the accumulation row of an apportioned line beside that line,
  // which fails at the end of the build.
  EXPECT_THROW(core::WorkJournal::makeSummary({0, 1}), db::DbError);
  EXPECT_FALSE(db::inTransaction(db::WWW));
  EXPECT_EQ(workRows(), QStringList{"5:99-1=0/0()"});
  EXPECT_EQ(db::attachedFile(db::WWW, db::kJournalSchema), journalFile);
  EXPECT_FALSE(QFileInfo::exists(newFile));

  // In place (no new file can be made): a write refused half-way.
  ASSERT_TRUE(QDir().mkpath(newFile + "/blocked"));
  sql(db::WWW,
      "CREATE TRIGGER journal.fail BEFORE INSERT ON denpyou1 WHEN NEW.SNo = 1100 "
      "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
  for (int mode : {1, 0}) {
    EXPECT_THROW(
        mode ? core::WorkJournal::make(1, 1, false) : core::WorkJournal::makeSummary({1, 2}),
        db::DbError);
    EXPECT_FALSE(db::inTransaction(db::WWW));
    EXPECT_EQ(workRows(), QStringList{"5:99-1=0/0()"});
    EXPECT_EQ(db::attachedFile(db::WWW, db::kJournalSchema), journalFile);
  }
  sql(db::WWW, "DROP TRIGGER fail");
  ASSERT_TRUE(QDir(newFile).removeRecursively());

  core::WorkJournal::make(1, 1, false);
  EXPECT_EQ(value(db::WWW, "SELECT COUNT(*) FROM denpyou1").toInt(), 1200);
}

// A computation that leaves pending the journal already in place keeps that
// file for the first reader, unless the data set or the journal file was
// written since it was built, or a transaction is open. Other builds build.
TEST_P(WorkJournalTest, AJournalBuiltOfTheDataSetAsItStandsIsKeptUntilEitherFileIsWritten) {
  addLine(1, 1, 1, "41101", "11101", 5000);
  addLine(2, 1, 0, "41101", "11101", 1000);
  addLine(3, 1, 2, "41101", "11101", 700);
  const QString journalFile = db::attachedFile(db::WWW, db::kJournalSchema);
  // True when the journal file in place after f is the one before it. The
  // file is held open meanwhile, so that no new file gets its node.
  const auto sameFileAfter = [&](const std::function<void()>& f) {
    const auto node = [&] {
      struct stat st {};
      return ::stat(QFile::encodeName(journalFile).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    QFile held(journalFile);
    EXPECT_TRUE(held.open(QIODevice::ReadOnly));
    const ino_t before = node();
    f();
    return node() == before;
  };
  // As the period dialogs compute: the journal left pending, then read.
  const auto compute = [&](int d) {
    return sameFileAfter([d] {
      {
        core::WorkJournal::Deferral deferral;
        core::WorkJournal::make(d, 1, false);
        EXPECT_TRUE(core::WorkJournal::pending().has_value());
      }
      core::WorkJournal::ensureBuilt();
    });
  };
  const QStringList one{"1:1-1=5000/5000(1)", "1:2-1=333/333(0)"};

  EXPECT_FALSE(compute(1));
  EXPECT_TRUE(compute(1));
  EXPECT_TRUE(compute(1));
  EXPECT_EQ(workRows(), one);

  // A build not deferred builds, so does one of another journal.
  EXPECT_FALSE(sameFileAfter([] { core::WorkJournal::make(1, 1, false); }));
  EXPECT_TRUE(compute(1));
  core::WorkJournal::makeSummary({1});
  EXPECT_FALSE(compute(1));
  EXPECT_EQ(workRows(), one);

  // A line written to the data set since.
  addLine(4, 1, 1, "41101", "11101", 10);
  EXPECT_FALSE(compute(1));
  EXPECT_EQ(workRows().size(), 3);
  // The same, after the journal was set aside for the first reader.
  {
    core::WorkJournal::Deferral deferral;
    core::WorkJournal::make(1, 1, false);
  }
  addLine(5, 1, 1, "41101", "11101", 20);
  core::WorkJournal::ensureBuilt();
  EXPECT_EQ(workRows().size(), 4);
  sql(db::AAA, "DELETE FROM denpyou1 WHERE SNo = 5");
  EXPECT_FALSE(compute(1));
  EXPECT_EQ(workRows().size(), 3);

  // The journal file written since.
  sql(db::WWW, "UPDATE denpyou1 SET Lkingaku = 0");
  EXPECT_FALSE(compute(1));
  EXPECT_EQ(workRows().size(), 3);
  EXPECT_EQ(workRows().first(), one.first());

  // Inside a transaction the counters do not show what it wrote yet: rows the
  // work connection's transaction changed are built again, and a build inside
  // a transaction of the data set's connection is not noted.
  {
    db::Transaction t(db::WWW);
    sql(db::WWW, "UPDATE denpyou1 SET Lkingaku = 0");
    core::WorkJournal::Deferral deferral;
    core::WorkJournal::make(1, 1, false);
    EXPECT_EQ(workRows().first(), one.first());
  }
  EXPECT_TRUE(compute(1));
  {
    db::Transaction t(db::AAA);
    addLine(6, 1, 1, "41101", "11101", 30);
    EXPECT_FALSE(compute(1));
  }
  EXPECT_FALSE(compute(1));
  EXPECT_TRUE(compute(1));
  EXPECT_EQ(workRows().size(), 3);

  // A journal built ahead (or, without direct reads, on reading) is noted too.
  {
    core::WorkJournal::Deferral deferral(true);
    core::WorkJournal::make(2, 1, false);
  }
  core::WorkJournal::ensureBuilt();
  EXPECT_TRUE(compute(2));
  EXPECT_EQ(workRows(), (QStringList{"2:2-1=333/333(0)", "2:3-1=700/700(1)"}));
}

// A build ahead stopped (as the data module's end stops it) leaves nothing
// behind; the journal stays pending and is built on reading.
TEST_P(WorkJournalTest, ABuildAheadStoppedLeavesTheJournalPending) {
  addLine(1, 1, 2, "41101", "11101", 5000);
  addLine(2, 1, 0, "41101", "11101", 1000);
  {
    core::WorkJournal::Deferral deferral(true);
    core::WorkJournal::make(2, 1, false);
  }
  // Its file (made only with direct reads, once the build is under way) goes
  // with it.
  const QString ahead = db::attachedFile(db::WWW, db::kJournalSchema) + ".ahead";
  for (int waited = 0; GetParam() && !QFile::exists(ahead) && waited < 5000; waited += 10)
    QThread::msleep(10);
  EXPECT_EQ(QFile::exists(ahead), GetParam());
  core::WorkJournal::stopBuildAhead();
  EXPECT_FALSE(QFile::exists(ahead));
  EXPECT_TRUE(core::WorkJournal::pending().has_value());
  core::WorkJournal::ensureBuilt();
  EXPECT_EQ(workRows(), (QStringList{"2:1-1=5000/5000(1)", "2:2-1=333/333(0)"}));
}

TEST_P(WorkJournalTest, ChosenDepartmentsAreTheMarkedInputDepartmentsInCodeOrder) {
  sql(db::AAA, "DELETE FROM BUMON");
  addBumon(0, "合　計", {}, {});
  addBumon(3, "C", 1, 2);
  addBumon(1, "A", 1, 2);
  addBumon(2, "B", {}, 1);
  addBumon(4, "D", 1, 2);
  sql(db::AAA, "UPDATE BUMON SET F11 = 1 WHERE code IN (0, 1, 2, 3)");
  EXPECT_EQ(core::WorkJournal::chosenDepartments(), (QList<int>{1, 3}));
}

INSTANTIATE_TEST_SUITE_P(BothWays, WorkJournalTest, ::testing::Values(true, false));

}  // namespace
