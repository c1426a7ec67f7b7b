// A roll-over killed at any moment leaves nothing of the new year: a child
// process (this test program again) rolls a generated year over and is killed
// at moments spread over the whole run; each time the closing year is as it
// was, the year list and the remembered folder are the closing year's, no new
// folder is opened as a year, and a second roll-over under the same name
// succeeds and gives the same new year as one never interrupted. Half of the
// runs clear the leftovers as the next start does, the other half leave them
// to the second roll-over.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "aggregation/AccountTotals.h"
#include "core/session/DataPathChoice.h"
#include "core/session/UnfinishedYear.h"
#include "masters/NewYearRollover.h"
#include "masters/screens/RolloverModule.h"
#include "platform/db/Db.h"
#include "platform/shell/FolderCopy.h"
#include "support/GeneratedYear.h"
#include "support/ScriptedUi.h"

namespace {

const char* const kChildVar = "KAIKEI_ROLLOVER_CHILD";
const QDate kBoundary(2024, 3, 31);

// Every row of every table of a database file, as one digest.
QByteArray digest(const QString& file) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  {
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("digest"));
    d.setDatabaseName(file);
    EXPECT_TRUE(d.open()) << file.toStdString();
    QSqlQuery tables(d);
    tables.exec(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    QStringList names;
    while (tables.next()) names << tables.value(0).toString();
    for (const QString& t : names) {
      QStringList rows;
      QSqlQuery q(d);
      EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM ") + db::quoteId(t)));
      while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString();
        rows << cells.join(u'\x1f');
      }
      rows.sort();
      hash.addData(t.toUtf8());
      hash.addData(rows.join(u'\x1e').toUtf8());
    }
  }
  QSqlDatabase::removeDatabase(QStringLiteral("digest"));
  return hash.result().toHex();
}

// The bytes of a file, as one digest.
QByteArray fileDigest(const QString& file) {
  QFile f(file);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(&f);
  return hash.result().toHex();
}

// The year list and the remembered folder of a program folder.
QByteArray yearList(const QString& programDir) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  {
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("years"));
    d.setDatabaseName(programDir + QStringLiteral("program.db"));
    EXPECT_TRUE(d.open());
    QSqlQuery q(d);
    EXPECT_TRUE(q.exec(QStringLiteral(
        "SELECT \"No\" || '|' || \"会計年度\" || '|' || \"データパス名\" FROM \"PathRec\" "
        "UNION ALL SELECT \"PathName1\" FROM \"HeadM\"")));
    while (q.next()) hash.addData(q.value(0).toString().toUtf8() + '\n');
  }
  QSqlDatabase::removeDatabase(QStringLiteral("years"));
  return hash.result().toHex();
}

// The names in a folder, sorted; a rollback journal SQLite left unused (a
// kill while program.db began a write) is not a folder and holds nothing.
QStringList entries(const QString& folder, const QStringList& plus = {}) {
  QStringList names =
      QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) + plus;
  names.removeIf([](const QString& n) { return n.endsWith(QLatin1String("-journal")); });
  names.sort();
  return names;
}

// The roll-over of the program folder's year 2023 into 2024, as the dialog runs it.
masters::NewYearRollover::Outcome rollOver(const QString& programDir, ScriptedUi& ui,
                                           qint64* ms = nullptr) {
  GeneratedYear set(programDir, programDir + QStringLiteral("2023/"));
  TCalc1 calc;
  ui.clear();
  ui.answer(core::Answer::Yes);
  QElapsedTimer t;
  t.start();
  const masters::NewYearRollover::Outcome outcome =
      masters::rolloverOf(set.dm()).run(QStringLiteral("2024"), kBoundary);
  if (ms) *ms = t.elapsed();
  EXPECT_EQ(outcome, masters::NewYearRollover::Outcome::Done)
      << ui.texts().join(u'|').toStdString();
  return outcome;
}

// Run only as the child: started ahead, it reads the program folder from its
// input, rolls that folder's year over and waits to be killed.
TEST(RolloverCrash, Child) {
  if (!qEnvironmentVariableIsSet(kChildVar)) GTEST_SKIP() << "run by KilledRollOver";
  std::printf("ready\n");
  std::fflush(stdout);
  char line[4096] = {};
  if (!std::fgets(line, sizeof line, stdin)) return;
  const QString program = QString::fromUtf8(line).trimmed();
  std::printf("rolling\n");
  std::fflush(stdout);
  ScriptedUi ui;
  rollOver(program, ui);
  QThread::sleep(60);
}

// A child started ahead, so that its start-up is not part of the moments.
std::unique_ptr<QProcess> startChild() {
  auto child = std::make_unique<QProcess>();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QString::fromLatin1(kChildVar), QStringLiteral("1"));
  child->setProcessEnvironment(env);
  child->start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=RolloverCrash.Child")});
  return child;
}

// Reads the child's output until it holds text (or the child ends).
bool waitFor(QProcess& child, const char* text, QByteArray& out) {
  while (!out.contains(text) && child.waitForReadyRead(60000)) out += child.readAllStandardOutput();
  return out.contains(text);
}

TEST(RolloverCrash, KilledRollOverLeavesNothingAndTheNextOneSucceeds) {
  datagen::Options o;
  o.seed = 5;
  o.departments = 1;
  o.lines = 2000;
  o.fiscalStart = QDate(2023, 4, 1);
  o.numbering = 1;
  TestFolders temporary;
  const QString pristine =
      datagen::generate(temporary.folder(QStringLiteral("pristine")), o).programDir;
  const QStringList pristineEntries = entries(pristine);
  const QByteArray years = yearList(pristine);

  ScriptedUi ui;
  std::unique_ptr<QProcess> next = startChild();
  // The new year of a run never interrupted, and how long the run takes.
  const QString reference = temporary.folder(QStringLiteral("reference"));
  ASSERT_TRUE(shell::copyFolderInto(pristine, reference));
  qint64 runMs = 0;
  ASSERT_EQ(rollOver(reference + QStringLiteral("pristine/"), ui, &runMs),
            masters::NewYearRollover::Outcome::Done);
  const QByteArray expected = digest(reference + QStringLiteral("pristine/2024/data.db"));
  runMs = qMax<qint64>(runMs, 20);

  int leftovers = 0;  // kills that left a folder behind
  int finished = 0;   // kills once the new year was registered
  constexpr int kKills = 24;
  for (int i = 0; i < kKills; ++i) {
    const double at = (i + 0.5) / kKills;
    SCOPED_TRACE(at);
    const QString root = temporary.folder(QStringLiteral("run%1").arg(i));
    ASSERT_TRUE(shell::copyFolderInto(pristine, root));
    const QString program = root + QStringLiteral("pristine/");
    const QByteArray closing = fileDigest(program + QStringLiteral("2023/data.db"));

    const std::unique_ptr<QProcess> child = std::move(next);
    QByteArray out;
    ASSERT_TRUE(waitFor(*child, "ready", out)) << child->readAllStandardError().toStdString();
    child->write(program.toUtf8() + '\n');
    ASSERT_TRUE(waitFor(*child, "rolling", out)) << child->readAllStandardError().toStdString();
    QThread::msleep(static_cast<unsigned long>(double(runMs) * at));
    child->kill();
    child->waitForFinished(30000);
    ASSERT_EQ(child->exitStatus(), QProcess::CrashExit)
        << out.toStdString() << child->readAllStandardError().toStdString();
    if (i + 1 < kKills) next = startChild();

    // The closing year is as it was, whenever the kill came.
    EXPECT_EQ(fileDigest(program + QStringLiteral("2023/data.db")), closing);
    if (yearList(program) != years) {
      // Killed once the new year was registered: the run had ended.
      ++finished;
      EXPECT_EQ(digest(program + QStringLiteral("2024/data.db")), expected);
      QDir(root).removeRecursively();
      continue;
    }
    // Nothing but the closing year is listed, and no new folder opens as a year.
    for (const QString& name : entries(program)) {
      if (pristineEntries.contains(name)) continue;
      ++leftovers;
      EXPECT_FALSE(core::acceptDataFolder(program + name, core::FolderChooser::DataPath))
          << name.toStdString();
      EXPECT_FALSE(core::acceptDataFolder(program + name, core::FolderChooser::PathRec))
          << name.toStdString();
    }
    if (i % 2 == 0) {
      // The next start clears what the run left.
      ASSERT_TRUE(db::bindFolder(db::HM, program));
      core::clearAtStart(program);
      db::closeConnection(db::HM);
      EXPECT_EQ(entries(program), pristineEntries);
    }
    // A second roll-over under the same name gives the uninterrupted new year.
    ASSERT_EQ(rollOver(program, ui), masters::NewYearRollover::Outcome::Done);
    EXPECT_EQ(digest(program + QStringLiteral("2024/data.db")), expected);
    EXPECT_EQ(entries(program), entries(pristine, {QStringLiteral("2024")}));
    QDir(root).removeRecursively();
  }
  std::printf("[          ] %d kills over a run of %lld ms: %d left a folder, %d after the end\n",
              kKills, static_cast<long long>(runMs), leftovers, finished);
  // The kills fell inside the run, not only before or after it (a slower
  // child on a busy machine moves them towards the start).
  EXPECT_GE(leftovers, kKills / 4);
}

}  // namespace
