// A read on a worker thread gives the file's committed rows in the statement's
// order while the caller writes elsewhere, and reports its errors on take().

#include "DbFixture.h"
#include "platform/db/BackgroundRows.h"
#include "platform/db/ForwardReader.h"
#include "platform/db/Transaction.h"

namespace {

class BackgroundRowsTest : public DbTest {
 protected:
  QString file() const { return db::database(db::AAA).databaseName(); }
};

TEST_F(BackgroundRowsTest, ReadsTheCommittedRowsWhileTheCallerWrites) {
  if (!db::ForwardReader::directAvailable()) GTEST_SKIP() << "direct SQLite reads not built";
  sql(QStringLiteral("CREATE TABLE t (a INTEGER, b VARCHAR(40), c FLOAT, d DATE)"));
  {
    db::Transaction tx(db::AAA);
    for (int i = 0; i < 5000; ++i)
      sql(QStringLiteral("INSERT INTO t VALUES (?, ?, ?, ?)"),
          {i, i % 2 ? QVariant(QStringLiteral("会議費／%1").arg(i)) : QVariant(), i / 4.0,
           QStringLiteral("2024-04-01")});
    tx.commit();
  }
  db::resetStatementCount();
  db::BackgroundRows rows(file(), QStringLiteral("SELECT a, b, c FROM t WHERE a % 1000 = 1"));
  ASSERT_TRUE(rows.started());
  EXPECT_EQ(db::statementCount(), 1);
  // Meanwhile the caller's own connection writes in a transaction of its own.
  db::Transaction tx(db::AAA);
  sql(QStringLiteral("INSERT INTO t VALUES (10001, 'x', 0, NULL)"));
  const auto got = rows.take();
  tx.rollback();
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0][0].integer, 1);
  EXPECT_EQ(got[4][0].integer, 4001);
  EXPECT_EQ(got[2][1].kind, db::Cell::Text);
  EXPECT_EQ(QString::fromStdString(got[2][1].text), QStringLiteral("会議費／2001"));
  EXPECT_EQ(got[2][2].kind, db::Cell::Real);
  EXPECT_DOUBLE_EQ(got[2][2].real, 500.25);
}

TEST_F(BackgroundRowsTest, ErrorsComeWithTakeAndTurnedOffMeansNotStarted) {
  if (!db::ForwardReader::directAvailable()) GTEST_SKIP() << "direct SQLite reads not built";
  db::BackgroundRows bad(file(), QStringLiteral("SELECT nosuch FROM nowhere"));
  EXPECT_TRUE(bad.started());
  EXPECT_THROW(bad.take(), db::DbError);
  db::BackgroundRows missing(dir.filePath(QStringLiteral("none.db")), QStringLiteral("SELECT 1"));
  EXPECT_THROW(missing.take(), db::DbError);

  db::ForwardReader::setDirectEnabled(false);
  db::BackgroundRows off(file(), QStringLiteral("SELECT 1"));
  db::ForwardReader::setDirectEnabled(true);
  EXPECT_FALSE(off.started());
}

}  // namespace
