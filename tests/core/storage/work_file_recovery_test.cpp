// A damaged work file: set aside, made afresh, and what the user keeps in it
// carried over as far as it can still be read.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/storage/DataFileCheck.h"
#include "core/storage/TableMaker.h"
#include "platform/db/Db.h"
#include "support/TestDM.h"

TEST(WorkFileRecovery, TheUsersListsSurviveDamageElsewhereInTheFile) {
  TestDM env;
  const QString work = env.folders().workDir();
  db::exec(db::WWW, "INSERT INTO WKTBL0 (renNo, code1, F) VALUES (1, '10210', 0), (2, '41100', 1)");
  db::exec(db::WWW,
           "INSERT INTO TEKIYOU (code1, code2, RenNo, 摘要名) VALUES ('10210', '', 1, '会費')");
  // A computed table filling the end of the file, whose last page is then overwritten.
  db::exec(db::WWW, "CREATE TABLE filler (x TEXT)");
  db::exec(db::WWW,
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
           "INSERT INTO filler SELECT printf('%0200d', i) FROM n");
  const int pageSize = db::scalar(db::WWW, "PRAGMA page_size").toInt();
  db::closeConnection(db::WWW);
  {
    QFile f(work + "work.db");
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(f.size() - pageSize));
    f.write(QByteArray(pageSize, '\x5a'));
  }
  // A sound file is left where it is; this one is set aside.
  const QString aside = core::setAsideDamagedWorkFile(work);
  ASSERT_FALSE(aside.isEmpty());
  EXPECT_FALSE(QFile::exists(work + "work.db"));
  EXPECT_TRUE(core::setAsideDamagedWorkFile(work).isEmpty());  // nothing there now

  ASSERT_TRUE(db::bindFolder(db::WWW, work));
  TMakeTable().MkTableW();
  const QString message = core::carryOverWorkTables(aside, db::WWW);
  EXPECT_TRUE(message.endsWith(
      "科目の学習テーブル・摘要・伝票のひな型は、読み取れたものを引き継ぎました。"))
      << message.toStdString();
  EXPECT_EQ(db::scalar(db::WWW,
                       "SELECT group_concat(code1, ',') FROM (SELECT code1 FROM WKTBL0 "
                       "ORDER BY renNo)")
                .toString(),
            "10210,41100");
  EXPECT_EQ(db::scalar(db::WWW, "SELECT 摘要名 FROM TEKIYOU").toString(), "会費");
  EXPECT_FALSE(db::tableExists(db::WWW, u"filler"));
  EXPECT_TRUE(core::setAsideDamagedWorkFile(work).isEmpty());  // the new file is sound
}

// The journal file holds only the work journal, which every computation builds
// again: whatever has become of it, the work folder opens with the user's
// tables untouched and a work journal to build into.
TEST(WorkFileRecovery, TheJournalFileIsRemovedWhenDamagedAndNeverStopsTheOpening) {
  enum Damage { None, NotADatabase, LastPageOverwritten, LeftHalfBuilt };
  const struct {
    Damage damage;
    bool removed;      // by the check at the opening
    qint64 rowsAfter;  // work journal rows once the folder is open again
  } cases[] = {
      {None, false, 3000},
      {NotADatabase, true, 0},
      {LastPageOverwritten, true, 0},
      {LeftHalfBuilt, false, 3000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.damage));
    TestDM env;
    const QString work = env.folders().workDir();
    db::exec(db::WWW, "INSERT INTO WKTBL0 (renNo, code1, F) VALUES (1, '10210', 0)");
    db::exec(db::WWW,
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
             "INSERT INTO denpyou1 (SNo, Sub_No, FlgT, tekiyou1) SELECT i, 1, 1, "
             "printf('%0200d', i) FROM n");
    const int pageSize = db::scalar(db::WWW, "PRAGMA journal.page_size").toInt();
    db::closeConnection(db::WWW);
    {
      QFile f(work + "journal.db");
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      if (c.damage == NotADatabase) {
        f.resize(0);
        f.write(QByteArray(4096, 'x'));
      } else if (c.damage == LastPageOverwritten) {
        ASSERT_TRUE(f.seek(f.size() - pageSize));
        f.write(QByteArray(pageSize, '\x5a'));
      }
    }
    if (c.damage == LeftHalfBuilt) {
      for (const char* name : {"journal.db.new", "journal.db.ahead"}) {
        QFile half(work + name);
        ASSERT_TRUE(half.open(QIODevice::WriteOnly));
        half.write(QByteArray(1000, '\0'));
      }
    }
    EXPECT_EQ(core::removeDamagedJournalFile(work), c.removed);
    EXPECT_FALSE(QFile::exists(work + "journal.db.new"));
    EXPECT_FALSE(QFile::exists(work + "journal.db.ahead"));
    EXPECT_EQ(core::setAsideDamagedWorkFile(work), QString());  // work.db is sound

    // A file that is not a database at all is replaced even without the check.
    if (c.damage == NotADatabase) {
      QFile f(work + "journal.db");
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(QByteArray(4096, 'x'));
    }
    ASSERT_TRUE(db::bindFolder(db::WWW, work));
    TMakeTable().MkTableW();
    EXPECT_EQ(db::scalar(db::WWW, "SELECT COUNT(*) FROM denpyou1").toLongLong(), c.rowsAfter);
    EXPECT_EQ(db::scalar(db::WWW, "SELECT code1 FROM WKTBL0").toString(), "10210");
    EXPECT_EQ(db::integrityCheck(db::WWW), QStringList{"ok"});
  }
}

// After an unclean end (the full depth) the journal file is not kept, sound
// as it may look: written without syncs, it is built again instead.
TEST(WorkFileRecovery, AfterAnUncleanEndTheJournalFileIsBuiltAgain) {
  TestDM env;
  const QString work = env.folders().workDir();
  db::exec(db::WWW, "INSERT INTO WKTBL0 (renNo, code1, F) VALUES (1, '10210', 0)");
  db::exec(db::WWW,
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
           "INSERT INTO denpyou1 (SNo, Sub_No, FlgT, tekiyou1) SELECT i, 1, 1, "
           "printf('%0200d', i) FROM n");
  db::closeConnection(db::WWW);
  EXPECT_FALSE(core::removeDamagedJournalFile(work, core::Depth::Quick));
  EXPECT_TRUE(core::removeDamagedJournalFile(work, core::Depth::Full));
  EXPECT_FALSE(QFile::exists(work + "journal.db"));
  ASSERT_TRUE(db::bindFolder(db::WWW, work));
  TMakeTable().MkTableW();
  EXPECT_EQ(db::scalar(db::WWW, "SELECT COUNT(*) FROM denpyou1").toLongLong(), 0);
  EXPECT_EQ(db::scalar(db::WWW, "SELECT code1 FROM WKTBL0").toString(), "10210");
}

// A work folder of an older layout kept the work journal and the rows of the
// ledgers and of the consumption tax in work.db: they are dropped (they would
// hide the tables of the journal and scratch files) and built again where
// they belong.
TEST(WorkFileRecovery, TablesOfOtherFilesKeptInWorkDbAreDropped) {
  TestDM env;
  db::exec(db::WWW, "CREATE TABLE main.denpyou1 (SNo INTEGER, Sub_No INTEGER, FlgT SMALLINT)");
  db::exec(db::WWW, "INSERT INTO main.denpyou1 VALUES (1, 1, 1)");
  for (const char* created : {"WTBL2", "WTBL2C", "WTBL9a", "WTBL9b", "WTBL9"})
    db::exec(db::WWW, QStringLiteral("CREATE TABLE main.%1 (SNo INTEGER)").arg(created));
  TMakeTable().MkTableW();
  for (const char* table : {"denpyou1", "WTBL2", "WTBL2C", "WTBL9a", "WTBL9b", "WTBL9"})
    EXPECT_TRUE(
        db::scalar(db::WWW, "SELECT 1 FROM main.sqlite_master WHERE name = ?", {table}).isNull())
        << table;
  EXPECT_EQ(db::scalar(db::WWW, "SELECT COUNT(*) FROM denpyou1").toInt(), 0);
  EXPECT_TRUE(db::tableLayout(db::WWW, u"denpyou1").has(u"tekiyou2"));
}

// Opening a data set checks the work folder's two files while it checks the
// data file, and changes the work folder only once the data file has passed:
// the checks alone leave every file as it is.
TEST(WorkFileRecovery, TheWorkFolderChangesOnlyWhenTheChecksAreApplied) {
  QTemporaryDir dir;
  const QString work = dir.path() + "/";
  const auto write = [&](const char* name, const QByteArray& bytes) {
    QFile f(work + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  write("work.db", QByteArray(8192, 'x'));
  write("journal.db", QByteArray(8192, 'y'));
  write("journal.db.ahead", QByteArray(100, '\0'));
  { const core::WorkFolderCheck checks(work, core::Depth::Quick); }
  for (const char* name : {"work.db", "journal.db", "journal.db.ahead"})
    EXPECT_TRUE(QFile::exists(work + name)) << name;

  core::WorkFolderCheck checks(work, core::Depth::Quick);
  const QString aside = checks.apply();
  EXPECT_TRUE(aside.startsWith(work + "work.db.")) << aside.toStdString();
  EXPECT_TRUE(QFile::exists(aside));
  for (const char* name : {"work.db", "journal.db", "journal.db.ahead"})
    EXPECT_FALSE(QFile::exists(work + name)) << name;
}
