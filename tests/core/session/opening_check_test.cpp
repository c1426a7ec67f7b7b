// The checks of an opening started ahead (while the login waits): taken only
// for the same files at the same depth, unchanged since they began.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>

#include "core/session/OpeningCheck.h"
#include "support/TestDM.h"

namespace {

void runSql(const QString& file, const QString& sql) {
  const QString name = QStringLiteral("opening-check-test");
  {
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    d.setDatabaseName(file);
    ASSERT_TRUE(d.open());
    QSqlQuery q(d);
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
  }
  QSqlDatabase::removeDatabase(name);
}

// A data file with its table "head" and an empty work folder beside it.
class OpeningCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(work));
    runSql(data, "CREATE TABLE head (x INTEGER)");
  }
  QTemporaryDir dir;
  const QString data = dir.filePath("data.db");
  const QString work = dir.filePath("WKData") + "/";
};

}  // namespace

TEST_F(OpeningCheck, IsTakenOnlyForTheSameFilesUnchangedSinceTheyBegan) {
  {
    QFile f(work + "work.db");  // damaged: set aside only when applied
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'x'));
  }
  using core::Depth;

  core::startOpeningCheck(data, work, Depth::Quick);
  std::unique_ptr<core::OpeningCheck> taken = core::takeOpeningCheck(data, work, Depth::Quick);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->dataFile().verdict, core::Verdict::Sound);
  EXPECT_FALSE(core::takeOpeningCheck(data, work, Depth::Quick)) << "taken once";
  EXPECT_TRUE(QFile::exists(work + "work.db"));
  EXPECT_TRUE(taken->workFolder().apply().startsWith(work + "work.db."));
  EXPECT_FALSE(QFile::exists(work + "work.db"));

  // Another depth, another file, a file written meanwhile, a rollback journal
  // beside a file: checked again by the opening.
  const std::function<void()> changes[] = {
      [] {},
      [] {},
      [&] { runSql(data, "CREATE TABLE later (y INTEGER)"); },
      [&] { runSql(work + "work.db", "CREATE TABLE t (z INTEGER)"); },
  };
  const struct {
    Depth depth;
    QString file;
  } asked[] = {{Depth::Full, data},
               {Depth::Quick, dir.filePath("other.db")},
               {Depth::Quick, data},
               {Depth::Quick, data}};
  for (std::size_t i = 0; i < std::size(asked); ++i) {
    core::startOpeningCheck(data, work, Depth::Quick);
    changes[i]();
    EXPECT_FALSE(core::takeOpeningCheck(asked[i].file, work, asked[i].depth)) << i;
  }
  {
    QFile f(data + "-journal");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  EXPECT_FALSE(core::OpeningCheck::canStartFor(data, work));
  core::startOpeningCheck(data, work, Depth::Quick);
  EXPECT_FALSE(core::takeOpeningCheck(data, work, Depth::Quick));
  ASSERT_TRUE(QFile::remove(data + "-journal"));
  EXPECT_TRUE(core::OpeningCheck::canStartFor(data, work));
  // Nor a file in write-ahead-log mode, which the check would turn back.
  runSql(data, "PRAGMA journal_mode=WAL");
  EXPECT_FALSE(core::OpeningCheck::canStartFor(data, work));
}

// A start-up that stops before its opening (a refused program name, a login
// given up) ends the data module with the checks still running: the module
// lets go of them as it ends, before the application object and the database
// driver go away, and none is left for a later opening.
TEST_F(OpeningCheck, IsLetGoWhenTheDataModuleEnds) {
  {
    TestDM dm;
    core::startOpeningCheck(data, work, core::Depth::Full);
  }
  EXPECT_FALSE(core::takeOpeningCheck(data, work, core::Depth::Full));
}
