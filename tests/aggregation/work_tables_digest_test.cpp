// The work tables of whole computations on generated data sets, compared with
// digests recorded from the one-pass build of the work journal before it was
// made faster: an input department, a summary department and, on a data set of
// seven departments with many apportioned (department-0) lines, both kinds in
// turn on the same work folder. Every table the computation leaves in work.db
// counts, every row and column of it.
//
// A change to the generator or to the computation rules changes the digests on
// purpose; set KAIKEI_PRINT_DIGESTS=1 to print the new ones.

#include <QThread>

#include "AggFixture.h"
#include "core/journal/WorkJournal.h"
#include "platform/db/ParallelScan.h"

namespace aggtest {
namespace {

void check(const char* name, const QStringList& actual, const QStringList& expected) {
  if (qEnvironmentVariableIsSet("KAIKEI_PRINT_DIGESTS"))
    std::printf("%s:\n  \"%s\"\n", name, qPrintable(actual.join(QStringLiteral("\",\n  \""))));
  EXPECT_EQ(actual.join(u'\n').toStdString(), expected.join(u'\n').toStdString()) << name;
}

// Many more apportioned lines than generated: every fifth voucher's lines of an
// account apportioned in full become department-0 lines.
void moreApportionedLines() {
  db::exec(db::AAA,
           "UPDATE denpyou1 SET FlgT = 0, FlgW = NULL WHERE FlgT <> 0 AND SNo % 5 = 0 AND "
           "(Lcode IN (SELECT code FROM anbunwari WHERE 合計 = 1000) OR Rcode IN (SELECT code "
           "FROM anbunwari WHERE 合計 = 1000))");
}

struct Case {
  const char* name;
  quint64 seed;
  int departments;
  qint64 lines;
  std::vector<int> computed;  // departments computed in turn on one work folder
  std::vector<QStringList> expected;
};

TEST(WorkTablesDigest, TheSameRowsAsTheOnePassBuild) {
  const std::vector<Case> cases = {
      {"input department",
       11,
       3,
       3000,
       {2},
       {{"denpyou1=956:811017b4420739e5", "kamoku=102:033b7e2e24e6a17b",
         "kamoku2=0:e3b0c44298fc1c14", "hojokamoku=6:dc7d078b1ce8cd72",
         "WTBL7=725:143e12fbba8861db"}}},
      {"summary department",
       12,
       5,
       3000,
       {0},
       {{"denpyou1=3530:d0d45a2744834a0b", "kamoku=102:2d82aff403441fcc",
         "kamoku2=0:e3b0c44298fc1c14", "hojokamoku=6:a94d543acdcbbe99",
         "WTBL7=1453:6489542a1d1d416d"}}},
      {"seven departments with department-0 lines",
       13,
       7,
       4000,
       {0, 7, 0},
       {{"denpyou1=7164:4e00ef715c1dd284", "kamoku=102:340c82716190f362",
         "kamoku2=0:e3b0c44298fc1c14", "hojokamoku=6:1bd0d78ba863fd11",
         "WTBL7=1676:a412e7da9ca27695"},
        {"denpyou1=836:2df49e0d7627de2c", "kamoku=102:ebe8e268e00ae212",
         "kamoku2=0:e3b0c44298fc1c14", "hojokamoku=6:619f02540c512c51",
         "WTBL7=685:c46d14da609bb069"},
        {"denpyou1=7164:4e00ef715c1dd284", "kamoku=102:340c82716190f362",
         "kamoku2=0:e3b0c44298fc1c14", "hojokamoku=6:1bd0d78ba863fd11",
         "WTBL7=1676:a412e7da9ca27695"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    datagen::Options o;
    o.seed = c.seed;
    o.departments = c.departments;
    o.lines = c.lines;
    GeneratedYear set(o);
    TCalc1 calc;
    TCalc5 calc5;
    if (c.departments == 7) moreApportionedLines();
    EXPECT_GT(db::scalar(db::AAA, "SELECT COUNT(*) FROM denpyou1 WHERE FlgT = 0").toInt(), 0);
    for (std::size_t i = 0; i < c.computed.size(); ++i) {
      computeFiscalYear(set.dm(), c.computed[i]);
      check(c.name, workTableDigests(), c.expected[i]);
    }
  }
}

// A computation may leave its work journal pending: the posting then reads the
// data set itself. Its work accounts and the journal built afterwards (also by
// a later connection to the work folder) are those of building first, with and
// without the exclusion of internal lines, whether the data set's lines are
// read in parts side by side or in one pass on its own connection.
TEST(WorkTablesDigest, APendingJournalGivesTheSameTables) {
  datagen::Options o;
  o.seed = 13;
  o.departments = 7;
  o.lines = 4000;
  GeneratedYear set(o);
  TCalc1 calc;
  moreApportionedLines();
  // Department-0 lines of accounts without ratios (every department takes them
  // whole), and internal lines among own and department-0 lines.
  db::exec(db::AAA,
           "UPDATE denpyou1 SET FlgT = 0 WHERE FlgT <> 0 AND SNo % 11 = 0 AND Lcode NOT IN "
           "(SELECT code FROM anbunwari WHERE 合計 <> 0) AND Rcode NOT IN (SELECT code FROM "
           "anbunwari WHERE 合計 <> 0)");
  db::exec(db::AAA, "UPDATE denpyou1 SET FlgW = 1 WHERE SNo % 7 = 0");
  for (const char* kind : {"Lcode IN (SELECT code FROM anbunwari WHERE 合計 <> 0)",
                           "Lcode NOT IN (SELECT code FROM anbunwari WHERE 合計 <> 0)"})
    ASSERT_GT(db::scalar(db::AAA, QStringLiteral("SELECT COUNT(*) FROM denpyou1 WHERE FlgT = 0 "
                                                 "AND FlgW = 1 AND %1")
                                      .arg(QString::fromUtf8(kind)))
                  .toInt(),
              0)
        << kind;
  const struct {
    int department;
    bool naitori;
    bool reopen;
    bool inParts;  // the data set's lines read in parts as on a large journal
  } runs[] = {{2, false, false, true}, {2, true, false, true},  {0, false, false, true},
              {5, true, true, true},   {2, true, false, false}, {0, true, false, false}};
  for (const auto& run : runs) {
    SCOPED_TRACE(run.department);
    SCOPED_TRACE(run.naitori);
    SCOPED_TRACE(run.inParts);
    db::setScanSplitFrom(run.inParts ? 500 : 0);
    computeFiscalYear(set.dm(), run.department, run.naitori);
    ASSERT_FALSE(core::WorkJournal::pending());
    const QStringList built = workTableDigests();
    {
      core::WorkJournal::Deferral deferral;
      computeFiscalYear(set.dm(), run.department, run.naitori);
    }
    ASSERT_TRUE(core::WorkJournal::pending());
    EXPECT_EQ(db::scalar(db::WWW, "SELECT COUNT(*) FROM denpyou1").toInt(), 0);
    if (run.reopen) {
      const QString folder = db::folderOf(db::WWW);
      db::closeConnection(db::WWW);
      ASSERT_TRUE(db::bindFolder(db::WWW, folder));
      ASSERT_TRUE(core::WorkJournal::pending());
    }
    core::WorkJournal::ensureBuilt();
    EXPECT_FALSE(core::WorkJournal::pending());
    EXPECT_EQ(workTableDigests().join(u'\n').toStdString(), built.join(u'\n').toStdString());
  }
  db::setScanSplitFrom(0);

  // A note left by another data set's computation (the work folder stays when the
  // data folder changes) is dropped unbuilt.
  {
    core::WorkJournal::Deferral deferral;
    computeFiscalYear(set.dm(), 2);
  }
  ASSERT_TRUE(core::WorkJournal::pending());
  db::exec(db::WWW, "UPDATE journal.wj_pending SET dataset = dataset || '.other'");
  EXPECT_FALSE(core::WorkJournal::pending());
  core::WorkJournal::ensureBuilt();
  EXPECT_EQ(db::scalar(db::WWW, "SELECT COUNT(*) FROM denpyou1").toInt(), 0);
}

// The journal a computation leaves pending is built ahead on a thread of its
// own and taken by the first reader, unless the data set has changed since:
// then the reader builds it from the data set as it stands. Both ways of
// copying: the department's own lines alone (one department of three), and
// every line copied whole then the others deleted (the only department).
TEST(WorkTablesDigest, AJournalBuiltAheadIsTakenOnlyWhileTheDataSetIsUnchanged) {
  for (const auto& [departments, department] : {std::pair{3, 2}, std::pair{1, 1}}) {
    SCOPED_TRACE(departments);
    datagen::Options o;
    o.seed = 11;
    o.departments = departments;
    o.lines = 3000;
    GeneratedYear set(o);
    TCalc1 calc;
    computeFiscalYear(set.dm(), department);
    const QStringList built = workTableDigests();
    const auto leavePending = [&] {
      {
        core::WorkJournal::Deferral deferral(true);
        computeFiscalYear(set.dm(), department);
      }
      ASSERT_TRUE(core::WorkJournal::pending());
      QThread::msleep(500);  // the build ahead has ended
    };
    // The statements the reader runs: few where it takes what was built ahead.
    const auto ensureBuilt = [] {
      db::resetStatementCount();
      core::WorkJournal::ensureBuilt();
      EXPECT_FALSE(core::WorkJournal::pending());
      return db::statementCount();
    };

    leavePending();
    const qint64 taken = ensureBuilt();
    EXPECT_EQ(workTableDigests().join(u'\n').toStdString(), built.join(u'\n').toStdString());

    leavePending();
    const QVariant line = db::scalar(db::AAA,
                                     "SELECT SNo FROM denpyou1 WHERE FlgT = ? AND Lkingaku > 0 "
                                     "ORDER BY rowid LIMIT 1",
                                     {department});
    db::exec(db::AAA,
             "UPDATE denpyou1 SET Lkingaku = Lkingaku + 1, Rkingaku = Rkingaku + 1 WHERE FlgT = ? "
             "AND SNo = ?",
             {department, line});
    const QString amounts =
        "SELECT group_concat(Lkingaku || '/' || Rkingaku) FROM (SELECT * FROM denpyou1 WHERE "
        "FlgT = ? AND SNo = ? ORDER BY Sub_No)";
    const qint64 rebuilt = ensureBuilt();
    EXPECT_EQ(db::scalar(db::WWW, amounts, {department, line}).toString().toStdString(),
              db::scalar(db::AAA, amounts, {department, line}).toString().toStdString());
    EXPECT_LT(taken * 2, rebuilt);
  }
}

}  // namespace
}  // namespace aggtest
