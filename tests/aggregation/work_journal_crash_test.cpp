// A computation killed at any moment leaves the work files sound: a child process
// (this test program again) computes the trial balance of a generated data set
// over and over and is killed at moments spread over a computation; each time
// work.db and the journal file open and pass SQLite's integrity check, and the
// next computation gives the same work tables as one never interrupted. A kill
// inside the build of the work journal leaves only a half-written new journal
// file, which the next opening throws away.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <optional>
#include <vector>

#include "AggFixture.h"
#include "core/journal/WorkJournal.h"
#include "core/storage/DataFileCheck.h"

namespace aggtest {
namespace {

const char* const kProgramVar = "KAIKEI_CRASH_CHILD_PROGRAM";
const char* const kDataVar = "KAIKEI_CRASH_CHILD_DATA";
constexpr int kDepartment = 0;  // the summary department: every line, apportioned ones included

// Run only as the child: computes until it is killed (or a minute has passed).
TEST(WorkJournalCrash, Child) {
  if (!qEnvironmentVariableIsSet(kProgramVar)) GTEST_SKIP() << "run by KilledComputation";
  GeneratedYear set(qEnvironmentVariable(kProgramVar), qEnvironmentVariable(kDataVar));
  TCalc1 calc;
  TCalc5 calc5;
  QElapsedTimer t;
  t.start();
  std::printf("computing\n");
  std::fflush(stdout);
  // In turn as the trial balance computes (the work journal left pending, then
  // built as the ledger reads it) and with the work journal built first.
  for (bool deferred = true; t.elapsed() < 60000; deferred = !deferred) {
    std::optional<core::WorkJournal::Deferral> deferral;
    if (deferred) deferral.emplace();
    computeFiscalYear(set.dm(), kDepartment);
    deferral.reset();
    core::WorkJournal::ensureBuilt();
  }
}

TEST(WorkJournalCrash, KilledComputationLeavesTheWorkFileSound) {
  datagen::Options o;
  o.seed = 21;
  o.departments = 3;
  o.lines = 8000;
  TestFolders temporary;
  const datagen::Summary folders = datagen::generate(temporary.programDir(), o);
  QStringList expected;
  qint64 computeMs = 0;
  {
    GeneratedYear set(folders.programDir, folders.dataDir);
    TCalc1 calc;
    TCalc5 calc5;
    QElapsedTimer t;
    t.start();
    computeFiscalYear(set.dm(), kDepartment);
    computeMs = qMax<qint64>(t.elapsed(), 20);
    expected = workTableDigests();
  }  // closed: the child has the files to itself

  int hotJournals = 0;  // kills inside a write transaction of work.db
  int halfWritten = 0;  // kills inside the build of a new journal file
  // The fixed moments first; on a loaded machine they may all miss one of the two kinds of
  // write, so further moments spread over the computation follow until both were hit.
  const std::vector<double> moments{0.05, 0.2, 0.35, 0.5, 0.65, 0.8, 1.3};
  constexpr int kMaxKills = 40;
  for (int i = 0; i < kMaxKills; ++i) {
    const bool fixed = i < int(moments.size());
    if (!fixed && hotJournals > 0 && halfWritten > 0) break;
    const double at = fixed ? moments[size_t(i)] : 0.02 + 0.96 * double((i * 37) % 97) / 97.0;
    SCOPED_TRACE(at);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kProgramVar), folders.programDir);
    env.insert(QString::fromLatin1(kDataVar), folders.dataDir);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=WorkJournalCrash.Child")});
    ASSERT_TRUE(child.waitForStarted(30000));
    bool computing = false;
    while (!computing && child.waitForReadyRead(60000))
      computing = child.readAllStandardOutput().contains("computing");
    ASSERT_TRUE(computing) << child.readAllStandardError().toStdString();
    QThread::msleep(static_cast<unsigned long>(double(computeMs) * at));
    child.kill();
    child.waitForFinished(30000);
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit)
        << child.readAllStandardOutput().toStdString()
        << child.readAllStandardError().toStdString();

    const QString work = folders.programDir + "WKData/";
    hotJournals += QFileInfo::exists(work + "work.db-journal") ? 1 : 0;
    halfWritten += QFileInfo::exists(work + "journal.db.new") ? 1 : 0;
    core::removeDamagedJournalFile(work);  // as opening the data set does
    EXPECT_FALSE(QFileInfo::exists(work + "journal.db.new"));
    GeneratedYear reopened(folders.programDir, folders.dataDir);
    // Both files: work.db and the attached journal file.
    EXPECT_EQ(db::integrityCheck(db::WWW), QStringList{QStringLiteral("ok")});
    TCalc1 calc;
    TCalc5 calc5;
    computeFiscalYear(reopened.dm(), kDepartment);
    EXPECT_EQ(workTableDigests(), expected);
  }
  EXPECT_GT(hotJournals, 0);
  EXPECT_GT(halfWritten, 0);
}

}  // namespace
}  // namespace aggtest
