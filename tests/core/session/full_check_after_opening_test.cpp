// The full check of a data file made after the opening (after an unclean
// end): until its verdict no write reaches the file; a damaged file keeps
// every write refused, a sound one lets them through; a check that did not
// pass stays owed to the next start.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

#include "core/session/OpeningCheck.h"
#include "platform/db/Db.h"
#include "platform/db/DirectSqlite.h"
#include "support/TestDM.h"

namespace {

QByteArray bytesOf(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A data set whose journal is larger than the quick depth reads whole, with
// the page of a leaf inside it (which only the full check reads).
class FullCheckAfterOpening : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!db::direct::available()) GTEST_SKIP() << "writes cannot be held back in this build";
    db::exec(db::AAA,
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
             "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, tekiyou1, FlgT) SELECT i, "
             "1, '2024-05-01', '10210', '41100', printf('摘要%06d', i), 1 FROM n");
    pageSize = db::scalar(db::AAA, "PRAGMA page_size").toInt();
    innerLeaf = db::scalar(db::AAA,
                           "SELECT pageno FROM dbstat WHERE name = 'denpyou1' AND pagetype = "
                           "'leaf' ORDER BY path LIMIT 1 OFFSET 100")
                    .toInt();
    ASSERT_GT(innerLeaf, 0);
    db::closeConnection(db::AAA);
  }
  void TearDown() override {
    core::setFullCheckListener({});
    core::dropFullCheck();
  }

  void damageInnerLeaf() {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(qint64(innerLeaf - 1) * pageSize));
    f.write(QByteArray(pageSize, '\x5a'));
  }
  void bind() {
    QString error;
    ASSERT_TRUE(db::bindFolder(db::AAA, env.folders().dataDir(), &error)) << error.toStdString();
  }
  bool owed() const { return core::fullCheckOwed(env.folders().workDir()); }

  TestDM env;
  const QString file = QDir(env.folders().dataDir()).filePath(QStringLiteral("data.db"));
  int pageSize = 0;
  int innerLeaf = 0;
};

const char* const kWrite = "INSERT INTO kamoku (code, \"科目名\") VALUES ('99990', '現金')";

}  // namespace

TEST_F(FullCheckAfterOpening, ADamagedFileRefusesEveryWriteAndNothingReachesIt) {
  damageInnerLeaf();
  const QByteArray damaged = bytesOf(file);
  env.dm().FullFileCheck = true;
  bind();
  ASSERT_TRUE(core::startFullCheck(db::AAA, file, env.folders().workDir()));
  EXPECT_TRUE(owed());
  // Reads go on meanwhile; the write, made before the verdict is taken, waits
  // for it and is refused.
  EXPECT_EQ(db::scalar(db::AAA, "SELECT COUNT(*) FROM kamoku WHERE code = '99999'").toInt(), 0);
  EXPECT_THROW(db::exec(db::AAA, kWrite), db::DbError);
  const std::optional<core::FullCheckVerdict> verdict = core::takeFullCheck();
  ASSERT_TRUE(verdict);
  EXPECT_EQ(verdict->file, file);
  EXPECT_EQ(verdict->check.verdict, core::Verdict::Damaged);
  EXPECT_FALSE(core::takeFullCheck()) << "taken once";
  // Still refused after the verdict, in a transaction too, and for a table
  // created.
  EXPECT_THROW(db::exec(db::AAA, kWrite), db::DbError);
  {
    db::Transaction tx(db::AAA);
    EXPECT_THROW(db::exec(db::AAA, "UPDATE kamoku SET \"科目名\" = 'x'"), db::DbError);
  }
  EXPECT_THROW(db::exec(db::AAA, "CREATE TABLE later (x INTEGER)"), db::DbError);
  EXPECT_THROW(db::exec(db::AAA, "PRAGMA user_version = 7"), db::DbError);
  // Temporary tables are no part of the file.
  db::exec(db::AAA, "CREATE TEMP TABLE scratch (x INTEGER)");
  db::exec(db::AAA, "INSERT INTO scratch VALUES (1)");
  EXPECT_TRUE(env.dm().FullFileCheck);
  EXPECT_TRUE(owed());
  db::closeConnection(db::AAA);
  EXPECT_EQ(bytesOf(file), damaged);
}

TEST_F(FullCheckAfterOpening, ASoundFileTakesItsWritesOnceItHasPassed) {
  env.dm().FullFileCheck = true;
  bind();
  ASSERT_TRUE(core::startFullCheck(db::AAA, file, env.folders().workDir()));
  EXPECT_TRUE(owed());
  db::exec(db::AAA, kWrite);  // waits for the verdict
  const std::optional<core::FullCheckVerdict> verdict = core::takeFullCheck();
  ASSERT_TRUE(verdict);
  EXPECT_EQ(verdict->check.verdict, core::Verdict::Sound);
  // The module's flag is its taker's to clear (the main menu's, or the
  // opening's).
  EXPECT_TRUE(env.dm().FullFileCheck);
  EXPECT_FALSE(owed());
  db::exec(db::AAA, "UPDATE kamoku SET \"科目名\" = '現金預金' WHERE code = '99990'");
  EXPECT_EQ(db::scalar(db::AAA, "SELECT \"科目名\" FROM kamoku WHERE code = '99990'").toString(),
            QStringLiteral("現金預金"));
}

// The verdict reaches the listener once the event loop is free.
TEST_F(FullCheckAfterOpening, DamageFoundIsHandedToTheListener) {
  damageInnerLeaf();
  bind();
  QStringList heard;
  core::setFullCheckListener([&](const core::FullCheckVerdict& v) { heard << v.file; });
  ASSERT_TRUE(core::startFullCheck(db::AAA, file, env.folders().workDir()));
  for (int i = 0; i < 3000 && core::fullCheckPending(); ++i) {
    QThread::msleep(10);
    QCoreApplication::processEvents();
  }
  EXPECT_FALSE(core::fullCheckPending());
  EXPECT_EQ(heard, QStringList{file});
}

// A check stopped before its verdict (the program closed meanwhile) stays
// owed; the file is read by no thread once it is let go.
TEST_F(FullCheckAfterOpening, ACheckStoppedBeforeItsVerdictStaysOwed) {
  bind();
  // Another program holds the file: the check waits for it until stopped.
  const QString other = QStringLiteral("full-check-other");
  {
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
    d.setDatabaseName(file);
    ASSERT_TRUE(d.open());
    QSqlQuery q(d);
    ASSERT_TRUE(q.exec("BEGIN EXCLUSIVE"));
    ASSERT_TRUE(core::startFullCheck(db::AAA, file, env.folders().workDir()));
    core::dropFullCheck();
    EXPECT_FALSE(core::fullCheckPending());
    EXPECT_TRUE(owed());
    ASSERT_TRUE(q.exec("ROLLBACK"));
  }
  QSqlDatabase::removeDatabase(other);
  // Checked again, it passes and is owed no more.
  ASSERT_TRUE(core::startFullCheck(db::AAA, file, env.folders().workDir()));
  ASSERT_TRUE(core::takeFullCheck());
  EXPECT_FALSE(owed());
}
