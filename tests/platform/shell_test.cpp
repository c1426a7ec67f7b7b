/*
 * Exercises the shell helpers that copy a data folder or a single database file, flush a folder's
 * entries to disk and download a file. Each test builds its files under a QTemporaryDir, so
 * nothing outlives the test. Databases are opened through the program's db layer, and the results
 * are read back through a separate read-only SQLite connection. The download test runs a local
 * HTTP server and counts the requests that reach it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/shell/FolderCopy.h"
#include "platform/shell/Shell.h"
#include "support/LocalHttpServer.h"

namespace {

// ASSERT here returns only from this helper, so the calling test carries on and reports its own
// mismatches.
void writeFile(const QString& path, const QByteArray& content) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(content);
}

// Gives an empty array when the file cannot be opened, so a missing copy simply compares unequal.
QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Rows of a copied database, read through a connection of its own.
struct CopyReport {
  QString integrity;
  QList<int> rows;
};

// The handle lives in its own block so it is destroyed before removeDatabase, which Qt requires.
// Opening read-only keeps the inspected copy from being changed. If the open fails, integrity and
// rows stay empty and the callers' expectations fail.
CopyReport inspect(const QString& file) {
  CopyReport r;
  {
    QSqlDatabase c =
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("inspect"));
    c.setDatabaseName(file);
    c.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (c.open()) {
      db::Query q(c);
      q.exec(QStringLiteral("PRAGMA integrity_check"));
      if (q.next()) r.integrity = q.value(0).toString();
      q.exec(QStringLiteral("SELECT \"SNo\" FROM \"denpyou1\" ORDER BY 1"));
      while (q.next()) r.rows << q.value(0).toInt();
    }
    c.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("inspect"));
  return r;
}

}  // namespace

TEST(FolderCopy, OpenDatabaseIsCopiedAsSoundSnapshotWithTheOtherFiles) {
  QTemporaryDir tmp;
  const QString data = tmp.path() + QStringLiteral("/2024");
  ASSERT_TRUE(db::bindFolder(db::AAA, data));
  db::exec(db::AAA, QStringLiteral("CREATE TABLE \"denpyou1\" (\"SNo\" INTEGER)"));
  for (int i = 1; i <= 3; ++i)
    db::exec(db::AAA, QStringLiteral("INSERT INTO \"denpyou1\" VALUES (?)"), {i});
  writeFile(data + QStringLiteral("/cyuki1.txt"), "注記");
  QDir(data).mkpath(QStringLiteral("CSV"));
  writeFile(data + QStringLiteral("/CSV/a.csv"), "1,2");

  // A write in progress: its journal lies in the folder and its row is not committed.
  db::Transaction pending(db::AAA);
  db::exec(db::AAA, QStringLiteral("INSERT INTO \"denpyou1\" VALUES (99)"));
  ASSERT_TRUE(QFileInfo::exists(data + QStringLiteral("/data.db-journal")));

  // The copy lands in a subfolder named after the source's last segment, here backup + "/2024".
  const QString backup = tmp.path() + QStringLiteral("/保存/2024年05月01日09時30分");
  int lastDone = 0, lastTotal = 0;
  // The progress total of 3 counts data.db, cyuki1.txt and CSV/a.csv, so the source's journal is
  // not counted.
  EXPECT_TRUE(shell::copyFolderInto(data, backup, [&](int done, int total) {
    lastDone = done;
    lastTotal = total;
  }));
  // Rolled back only after the copy, so the copy ran while the journal and the uncommitted row 99
  // were present.
  pending.rollback();
  db::closeConnection(db::AAA);

  const QString copy = backup + QStringLiteral("/2024");
  const CopyReport report = inspect(copy + QStringLiteral("/data.db"));
  EXPECT_EQ(report.integrity, QStringLiteral("ok"));
  EXPECT_EQ(report.rows, (QList<int>{1, 2, 3}));
  EXPECT_EQ(readFile(copy + QStringLiteral("/cyuki1.txt")), QByteArray("注記"));
  EXPECT_EQ(readFile(copy + QStringLiteral("/CSV/a.csv")), QByteArray("1,2"));
  EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral("/data.db-journal")));
  // QDir::Files lists only data.db and cyuki1.txt. CSV is a directory, and any stray temporary
  // file would raise the count.
  EXPECT_EQ(QDir(copy).entryList(QDir::Files).size(), 2);  // no leftover partial file
  EXPECT_EQ(lastDone, 3);
  EXPECT_EQ(lastTotal, 3);
}

TEST(FolderCopy, CopyIntoTheSourceItselfIsRefusedWithoutWritingAnything) {
  QTemporaryDir tmp;
  const QString data = tmp.path() + QStringLiteral("/data");
  QDir().mkpath(data);
  writeFile(data + QStringLiteral("/a.txt"), "a");
  // Each case ends up at or under the source. This covers the source itself, its slash form, a
  // subfolder, a ".." path that resolves into one, and the parent, whose copy would land at
  // tmp/data.
  const QString cases[] = {data, data + QStringLiteral("/"), data + QStringLiteral("/backup"),
                           data + QStringLiteral("/x/../backup"), tmp.path()};
  for (const QString& destination : cases) {
    EXPECT_TRUE(shell::copyWouldNestInSource(data, destination)) << destination.toStdString();
    EXPECT_FALSE(shell::copyFolderInto(data, destination)) << destination.toStdString();
  }
  EXPECT_EQ(QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("a.txt")});
  // A sibling that only shares the name prefix "data" is not nested, so a plain string-prefix test
  // would not do.
  EXPECT_FALSE(shell::copyWouldNestInSource(data, tmp.path() + QStringLiteral("/data2")));
}

TEST(FolderCopy, ReplacedDatabaseLosesTheOldTargetsJournal) {
  QTemporaryDir tmp;
  const QString source = tmp.path() + QStringLiteral("/src");
  const QString target = tmp.path() + QStringLiteral("/dst/data.db");
  {
    auto c = db::FolderConnection::open(source, db::FolderConnection::ReadWrite);
    db::exec(c.name(), QStringLiteral("CREATE TABLE \"denpyou1\" (\"SNo\" INTEGER)"));
    db::exec(c.name(), QStringLiteral("INSERT INTO \"denpyou1\" VALUES (5)"));
  }
  QDir().mkpath(tmp.path() + QStringLiteral("/dst"));
  writeFile(target, "old contents");
  // The copy must remove this stale journal, because SQLite could take a journal left beside the
  // new file as belonging to it.
  writeFile(target + QStringLiteral("-journal"), "stale journal");
  EXPECT_TRUE(shell::copyFile(source + QStringLiteral("/data.db"), target));
  EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("-journal")));
  EXPECT_EQ(inspect(target).rows, QList<int>{5});
}

// A folder's entries reach the disk; a folder that is not there says so
// where folders can be synced.
TEST(FolderCopy, FolderEntriesAreSynced) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  EXPECT_TRUE(shell::syncFolderEntries(dir.path()));
#ifdef Q_OS_UNIX
  EXPECT_FALSE(shell::syncFolderEntries(dir.filePath(QStringLiteral("missing"))));
#endif
}

TEST(ShellDownload, RefusesUnsafeAddressesAndOversizedBodies) {
  LocalHttpServer server;
  server.route(QStringLiteral("/big"), QByteArray(2000, 'x'));
  QTemporaryDir tmp;
  const QString file = tmp.filePath(QStringLiteral("f"));

  // Plain http to a non-local host and a non-http scheme are both refused, even for loopback.
  EXPECT_FALSE(shell::download(QUrl(QStringLiteral("http://example.com/f")), file));
  EXPECT_FALSE(shell::download(QUrl(QStringLiteral("ftp://127.0.0.1/f")), file));
  // Plain http to another machine, whatever its name or address looks like.
  for (const char* address : {"http://10.0.0.1/f", "http://127.0.0.1.example.com/f",
                              "http://[::ffff:10.0.0.1]/f", "http://[::2]/f"})
    EXPECT_FALSE(shell::download(QUrl(QString::fromLatin1(address)), file)) << address;
  // Every refusal happens before any connection, so the local server saw no request.
  EXPECT_EQ(server.requestCount(), 0);

  // The 1000-byte limit is below the 2000-byte body. The refused download leaves no file, and the
  // default limits then accept it.
  shell::DownloadLimits small;
  small.maxBytes = 1000;
  EXPECT_FALSE(shell::download(QUrl(server.url(QStringLiteral("/big"))), file, small));
  EXPECT_FALSE(QFileInfo::exists(file));
  EXPECT_TRUE(shell::download(QUrl(server.url(QStringLiteral("/big"))), file));
  EXPECT_EQ(QFileInfo(file).size(), 2000);
}
