#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>

#include "DbFixture.h"
#include "platform/db/Columns.h"
#include "platform/db/Database.h"
#include "platform/db/DirectSqlite.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "platform/db/TableFormat.h"
#include "platform/db/Transaction.h"

TEST(DbConnection, BindingCreatesMissingFolderAndFile) {
  QTemporaryDir tmp;
  // The nested non-ASCII path does not exist yet, so binding must create every folder on the way.
  const QString folder = tmp.path() + QStringLiteral("/年度/2024");
  QString error;
  ASSERT_TRUE(db::bindFolder(db::AAA, folder, &error)) << error.toStdString();
  EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/data.db")));
  // folderOf returns the folder in native separators with a trailing separator, which callers can
  // join to a file name directly.
  EXPECT_EQ(db::folderOf(db::AAA), QDir::toNativeSeparators(folder) + QDir::separator());
  EXPECT_EQ(db::scalar(db::AAA, QStringLiteral("PRAGMA journal_mode")).toString(),
            QStringLiteral("delete"));
  EXPECT_EQ(db::scalar(db::AAA, QStringLiteral("PRAGMA synchronous")).toInt(), 2);  // FULL

  // Rebinding moves the connection to the other folder's file; each name has its file.
  ASSERT_TRUE(db::bindFolder(db::WWW, folder, &error)) << error.toStdString();
  EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/work.db")));
  const QString other = tmp.path() + QStringLiteral("/other");
  // Rebinding AAA moves it to the new folder's data.db, while WWW stays on the first folder.
  ASSERT_TRUE(db::bindFolder(db::AAA, other, &error));
  EXPECT_TRUE(QFileInfo::exists(other + QStringLiteral("/data.db")));
  EXPECT_EQ(db::folderOf(db::AAA), QDir::toNativeSeparators(other) + QDir::separator());
  db::closeConnection(db::AAA);
  db::closeConnection(db::WWW);
  EXPECT_FALSE(db::isOpen(db::AAA));
  // After closing, the connection is no longer open and folderOf is empty rather than the last
  // folder.
  EXPECT_TRUE(db::folderOf(db::AAA).isEmpty());
}

// A new work file has large pages whichever connection creates it; data files keep
// the engine's default.
TEST(DbConnection, NewWorkFilesGetLargePages) {
  QTemporaryDir tmp;
  const auto pageSize = [](const QString& connection) {
    // A table is created first so the page size is read from a file that has been written.
    db::exec(connection, QStringLiteral("CREATE TABLE IF NOT EXISTS t (a INTEGER)"));
    return db::scalar(connection, QStringLiteral("PRAGMA page_size")).toInt();
  };
  ASSERT_TRUE(db::bindFolder(db::WWW, tmp.path() + QStringLiteral("/a")));
  EXPECT_EQ(pageSize(db::WWW), 65536);
  db::closeConnection(db::WWW);
  {
    // Opening with WWW's file name under another connection name also gives large pages, so the
    // page size follows the file, not the connection.
    auto c = db::FolderConnection::open(tmp.path() + QStringLiteral("/b"),
                                        db::FolderConnection::ReadWrite, nullptr,
                                        db::fileNameOf(db::WWW));
    ASSERT_TRUE(c.isOpen());
    EXPECT_EQ(pageSize(c.name()), 65536);
  }
  ASSERT_TRUE(db::bindFolder(db::AAA, tmp.path() + QStringLiteral("/a")));
  // The data file of AAA keeps a smaller, default page size.
  EXPECT_LT(pageSize(db::AAA), 65536);
  db::closeConnection(db::AAA);
}

// Whether an open transaction of the work connection has written the journal
// file: other connections reading that file see what this one sees only while
// it has not.
TEST(DbConnection, TellsWhetherTheJournalFileWasWritten) {
  if (!db::direct::enabled()) GTEST_SKIP() << "no direct SQLite access in this build";
  QTemporaryDir tmp;
  ASSERT_TRUE(db::bindFolder(db::WWW, tmp.path()));
  db::exec(db::WWW, QStringLiteral("CREATE TABLE main.t (a INTEGER)"));
  db::exec(db::WWW, QStringLiteral("CREATE TABLE journal.u (a INTEGER)"));
  // Outside a transaction nothing is pending, so the journal schema counts as unwritten.
  EXPECT_TRUE(db::direct::schemaUnwritten(db::WWW, db::kJournalSchema));
  {
    db::Transaction tx(db::WWW);
    db::exec(db::WWW, QStringLiteral("INSERT INTO t VALUES (1)"));
    // Reading the journal table does not write its file.
    EXPECT_EQ(db::scalar(db::WWW, QStringLiteral("SELECT COUNT(*) FROM u")).toInt(), 0);
    EXPECT_TRUE(db::direct::schemaUnwritten(db::WWW, db::kJournalSchema));
    // The insert into t has written main while journal stays untouched until its own insert.
    EXPECT_FALSE(db::direct::schemaUnwritten(db::WWW, QStringLiteral("main")));
    db::exec(db::WWW, QStringLiteral("INSERT INTO u VALUES (1)"));
    EXPECT_FALSE(db::direct::schemaUnwritten(db::WWW, db::kJournalSchema));
    tx.commit();
  }
  // After the commit, the journal schema is unwritten again.
  EXPECT_TRUE(db::direct::schemaUnwritten(db::WWW, db::kJournalSchema));
  db::closeConnection(db::WWW);
}

// The scratch file of the work connection: tables created there by the script
// runner (no format row, no index), found by their bare names, never synced,
// and gone when the folder is bound again, whatever state the file was left in.
TEST(DbConnection, TheScratchFileIsUnsyncedAndStartsEmptyAtEachBinding) {
  QTemporaryDir tmp;
  const QString scratch = tmp.path() + QStringLiteral("/scratch.db");
  const QString table = QStringLiteral("CREATE TABLE IF NOT EXISTS \"led\" (n INTEGER);");
  ASSERT_TRUE(db::bindFolder(db::WWW, tmp.path()));
  // runScript reports the tables its script created in the scratch schema.
  EXPECT_EQ(db::runScript(db::WWW, table, db::kScratchSchema).createdTables,
            QStringList{QStringLiteral("led")});
  // The table is found by its bare name, and schemaOf places it in the scratch schema.
  EXPECT_EQ(db::schemaOf(db::WWW, u"led"), db::kScratchSchema);
  EXPECT_EQ(db::scratchTableNames(db::WWW), QStringList{QStringLiteral("led")});
  EXPECT_FALSE(db::tableExists(db::WWW, db::kTableFormatTable));
  // synchronous 0 means the scratch file is never synced.
  EXPECT_EQ(db::scalar(db::WWW, QStringLiteral("PRAGMA scratch.synchronous")).toInt(), 0);
  // An index in the scratch schema is refused with DbError.
  EXPECT_THROW(db::runScript(db::WWW, QStringLiteral("CREATE INDEX IF NOT EXISTS i ON led (n);"),
                             db::kScratchSchema),
               db::DbError);
  {
    db::Transaction t(db::WWW);
    db::exec(db::WWW, QStringLiteral("INSERT INTO led VALUES (1)"));
    // ReplacementTable builds led_new beside led, and putInPlace swaps it in within the
    // transaction. Reading 2 afterwards shows that the row 1 written before was replaced.
    db::ReplacementTable r(db::WWW, QStringLiteral("led"), table, db::kScratchSchema);
    db::exec(db::WWW, QStringLiteral("INSERT INTO led_new VALUES (2)"));
    r.putInPlace();
    t.commit();
  }
  EXPECT_EQ(db::scalar(db::WWW, QStringLiteral("SELECT n FROM scratch.led")).toInt(), 2);
  // tableNames lists only main tables, so scratch tables do not appear there.
  EXPECT_TRUE(db::tableNames(db::WWW).isEmpty());

  // Bound again: empty, also after a killed write (its rollback journal left)
  // or with a file that is no database.
  for (const QByteArray& damage : {QByteArray(), QByteArray("journal"), QByteArray(8192, 'x')}) {
    db::closeConnection(db::WWW);
    if (damage == "journal") {
      QFile j(scratch + QStringLiteral("-journal"));
      ASSERT_TRUE(j.open(QIODevice::WriteOnly));
      j.write(QByteArray(4096, '\0'));
    } else if (!damage.isEmpty()) {
      QFile f(scratch);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(damage);
    }
    QString error;
    ASSERT_TRUE(db::bindFolder(db::WWW, tmp.path(), &error)) << error.toStdString();
    EXPECT_FALSE(db::tableExists(db::WWW, u"led")) << damage.left(8).constData();
    // Binding removes a leftover scratch journal rather than replaying it.
    EXPECT_FALSE(QFileInfo::exists(scratch + QStringLiteral("-journal")));
    // The table is created again so the next pass has something that must disappear.
    db::runScript(db::WWW, table, db::kScratchSchema);
  }
  db::closeConnection(db::WWW);
}

TEST_F(DbTest, FolderConnectionReadsAnotherFolderReadOnly) {
  QTemporaryDir otherDir;
  QString error;
  {
    // The read-write connection is scoped so it closes before the read-only one opens the same
    // file.
    auto rw = db::FolderConnection::open(otherDir.path(), db::FolderConnection::ReadWrite, &error);
    ASSERT_TRUE(rw.isOpen()) << error.toStdString();
    db::exec(rw.name(), QStringLiteral("CREATE TABLE denpyou1 (SNo INTEGER)"));
    db::exec(rw.name(), QStringLiteral("INSERT INTO denpyou1 VALUES (7)"));
  }
  // An empty table with the same name in AAA shows that the two connections read different files.
  sql(QStringLiteral("CREATE TABLE denpyou1 (SNo INTEGER)"));  // same name in 'AAA'

  auto ro = db::FolderConnection::open(otherDir.path(), db::FolderConnection::ReadOnly, &error);
  ASSERT_TRUE(ro.isOpen()) << error.toStdString();
  const QString name = ro.name();
  EXPECT_NE(name, db::AAA);
  EXPECT_EQ(db::scalar(name, QStringLiteral("SELECT SNo FROM denpyou1")).toInt(), 7);
  EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM denpyou1")).toInt(), 0);
  // The read-only connection refuses writes as failures rather than throwing.
  EXPECT_FALSE(db::tryExec(name, QStringLiteral("INSERT INTO denpyou1 VALUES (8)")));

  // Each open gets a fresh connection name, even for the same folder.
  auto second = db::FolderConnection::open(otherDir.path(), db::FolderConnection::ReadOnly);
  EXPECT_NE(second.name(), name);
  // Move assignment closes the connection ro held, and its name leaves Qt's connection registry.
  ro = std::move(second);  // closes the first
  EXPECT_FALSE(QSqlDatabase::contains(name));

  QTemporaryDir empty;
  // A read-only open of a folder without data.db fails with a message and does not create the
  // file.
  auto missing = db::FolderConnection::open(empty.path(), db::FolderConnection::ReadOnly, &error);
  EXPECT_FALSE(missing.isOpen());
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(empty.path() + QStringLiteral("/data.db")));
}

TEST(DbNames, QuotingAndIndexNames) {
  EXPECT_EQ(db::quoteId(u"科目名"), QStringLiteral("\"科目名\""));
  // Embedded double quotes are doubled inside the quoted identifier.
  EXPECT_EQ(db::quoteId(u"a\"b"), QStringLiteral("\"a\"\"b\""));
  // Index names join the table and the suffix with an underscore.
  EXPECT_EQ(db::indexName(u"kamoku", u"FlgCBcode"), QStringLiteral("kamoku_FlgCBcode"));
}

TEST_F(DbTest, StatementCounterCountsEveryExecution) {
  sql(QStringLiteral("CREATE TABLE t (a INTEGER)"));
  db::resetStatementCount();
  EXPECT_EQ(db::statementCount(), 0);
  db::Query q(db::AAA);
  q.prepareOrThrow(QStringLiteral("INSERT INTO t VALUES (?)"));
  for (int i = 0; i < 3; ++i) q.bind(0, i).execOrThrow();
  EXPECT_FALSE(q.exec(QStringLiteral("SELECT nonsense FROM t")));  // failures count too
  EXPECT_FALSE(q.error().isEmpty());
  EXPECT_EQ(value(QStringLiteral("SELECT SUM(a) FROM t")).toInt(), 3);
  // Three inserts, the failed select and the SUM read by value() make 5 executions.
  EXPECT_EQ(db::statementCount(), 5);
}

TEST(DbConnection, ClosedConnectionReportsErrorsInsteadOfCrashing) {
  db::closeConnection(db::WWW);
  QString error;
  EXPECT_FALSE(db::tryExec(db::WWW, QStringLiteral("SELECT 1"), {}, &error));
  EXPECT_FALSE(error.isEmpty());
  // An unknown connection name throws from scalar and fails bindFolder, instead of crashing.
  EXPECT_THROW(db::scalar(QStringLiteral("NOSUCH"), QStringLiteral("SELECT ?"), {1}), db::DbError);
  EXPECT_FALSE(db::bindFolder(QStringLiteral("NOSUCH"), QDir::tempPath(), &error));
}
