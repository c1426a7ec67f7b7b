// A read on a worker thread gives the file's committed rows in the statement's
// order while the caller writes elsewhere, and reports its errors on take().

#include <limits>

#include "DbFixture.h"
#include "platform/db/BackgroundRows.h"
#include "platform/db/ForwardReader.h"
#include "platform/db/Transaction.h"

namespace {

class BackgroundRowsTest : public DbTest {
 protected:
  QString file() const { return db::database(db::AAA).databaseName(); }
};

// Every row of a read, taken one by one into the same cells.
std::vector<std::vector<db::Cell>> allOf(db::BackgroundRows::Rows rows) {
  std::vector<std::vector<db::Cell>> all;
  std::vector<db::Cell> row;
  while (rows.next(row)) all.push_back(row);
  EXPECT_FALSE(rows.next(row));
  return all;
}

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
  const auto got = allOf(rows.take());
  tx.rollback();
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0][0].integer, 1);
  EXPECT_EQ(got[4][0].integer, 4001);
  EXPECT_EQ(got[2][1].kind, db::Cell::Text);
  EXPECT_EQ(QString::fromStdString(got[2][1].text), QStringLiteral("会議費／2001"));
  EXPECT_EQ(got[2][2].kind, db::Cell::Real);
  EXPECT_DOUBLE_EQ(got[2][2].real, 500.25);
}

// The rows are kept packed in chunks until taken: every value comes back as
// stored whatever its kind and size, across the chunks, into cells reused from
// row to row (a null after a text, a short text after a long one).
TEST_F(BackgroundRowsTest, EveryValueComesBackAsStoredAcrossTheChunksOfTheRead) {
  if (!db::ForwardReader::directAvailable()) GTEST_SKIP() << "direct SQLite reads not built";
  sql(QStringLiteral("CREATE TABLE v (n INTEGER, t VARCHAR(40), r FLOAT, x)"));
  const QString longText = QString(70000, QChar(u'会'));  // 210,000 bytes of UTF-8
  const auto textOf = [&](int i) -> QVariant {
    switch (i % 5) {
      case 0: return QVariant();
      case 1: return QStringLiteral("");  // empty, not null
      case 2: return QStringLiteral("摘要%1").arg(i);
      case 3: return longText.left(1 + i % 997);
      default: return i % 50 == 4 ? longText : QStringLiteral("x");
    }
  };
  const int n = 3000;  // some 40 MB: a few dozen chunks
  {
    db::Transaction tx(db::AAA);
    for (int i = 0; i < n; ++i)
      sql(QStringLiteral("INSERT INTO v VALUES (?, ?, ?, ?)"),
          {i == 1 ? QVariant(std::numeric_limits<qint64>::min())
                  : i == 2 ? QVariant(std::numeric_limits<qint64>::max()) : QVariant(i - 1500),
           textOf(i), i % 3 ? QVariant(i * 0.125) : QVariant(), i % 7 ? QVariant(i) : textOf(i + 2)});
    tx.commit();
  }
  db::BackgroundRows rows(file(), QStringLiteral("SELECT n, t, r, x FROM v ORDER BY rowid"));
  db::BackgroundRows::Rows taken = rows.take();
  EXPECT_EQ(taken.size(), std::size_t(n));
  const auto got = allOf(std::move(taken));
  ASSERT_EQ(got.size(), std::size_t(n));
  const auto expectCell = [](const db::Cell& c, const QVariant& v, int i, int column) {
    SCOPED_TRACE(testing::Message() << "row " << i << ", column " << column);
    if (v.isNull() && v.typeId() != QMetaType::QString) {
      EXPECT_EQ(c.kind, db::Cell::Null);
    } else if (v.typeId() == QMetaType::QString) {
      ASSERT_EQ(c.kind, db::Cell::Text);
      EXPECT_EQ(QString::fromStdString(c.text), v.toString());
    } else if (v.typeId() == QMetaType::Double) {
      ASSERT_EQ(c.kind, db::Cell::Real);
      EXPECT_DOUBLE_EQ(c.real, v.toDouble());
    } else {
      ASSERT_EQ(c.kind, db::Cell::Integer);
      EXPECT_EQ(c.integer, v.toLongLong());
    }
  };
  for (int i = 0; i < n; ++i) {
    const std::vector<db::Cell>& row = got[std::size_t(i)];
    ASSERT_EQ(row.size(), 4u);
    expectCell(row[0],
               i == 1 ? QVariant(std::numeric_limits<qint64>::min())
               : i == 2 ? QVariant(std::numeric_limits<qint64>::max()) : QVariant(i - 1500),
               i, 0);
    expectCell(row[1], textOf(i), i, 1);
    expectCell(row[2], i % 3 ? QVariant(i * 0.125) : QVariant(), i, 2);
    expectCell(row[3], i % 7 ? QVariant(i) : textOf(i + 2), i, 3);
    if (HasFailure()) break;
  }
}

TEST_F(BackgroundRowsTest, ErrorsComeWithTakeAndTurnedOffMeansNotStarted) {
  if (!db::ForwardReader::directAvailable()) GTEST_SKIP() << "direct SQLite reads not built";
  db::BackgroundRows bad(file(), QStringLiteral("SELECT nosuch FROM nowhere"));
  EXPECT_TRUE(bad.started());
  EXPECT_THROW(bad.take(), db::DbError);
  EXPECT_THROW(bad.take(), db::DbError);  // once only, failed or not
  db::BackgroundRows missing(dir.filePath(QStringLiteral("none.db")), QStringLiteral("SELECT 1"));
  EXPECT_THROW(missing.take(), db::DbError);

  db::ForwardReader::setDirectEnabled(false);
  db::BackgroundRows off(file(), QStringLiteral("SELECT 1"));
  db::ForwardReader::setDirectEnabled(true);
  EXPECT_FALSE(off.started());
}

}  // namespace
