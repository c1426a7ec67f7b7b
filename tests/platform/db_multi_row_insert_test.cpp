// Rows copied as cells keep every value's kind (integers beyond 2^53, reals,
// multi-byte texts, nulls) whichever way they are written, a few hundred values
// a statement, and a refused row throws.

#include "DbFixture.h"
#include "platform/db/Amount.h"
#include "platform/db/ForwardReader.h"
#include "platform/db/MultiRowInsert.h"
#include "platform/db/Transaction.h"

namespace {

class MultiRowInsertTest : public DbTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    db::ForwardReader::setDirectEnabled(GetParam());
  }
  void TearDown() override {
    db::ForwardReader::setDirectEnabled(true);
    DbTest::TearDown();
  }
};

TEST_P(MultiRowInsertTest, CopiesCellsAsStoredInFewStatements) {
  sql(QStringLiteral("CREATE TABLE src (n INTEGER, m MONEY, r FLOAT, s VARCHAR(40), d DATE)"));
  sql(
      QStringLiteral("CREATE TABLE dst (n INTEGER PRIMARY KEY, m MONEY, r FLOAT, s VARCHAR(40), "
                     "d DATE)"));
  sql(QStringLiteral(
      "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 250) "
      "INSERT INTO src SELECT i, CASE WHEN i % 7 = 0 THEN NULL ELSE 9007199254740993 - i END, "
      "i / 4.0, CASE WHEN i % 5 = 0 THEN NULL ELSE '組合費／' || i || '月' END, "
      "date('2024-04-01', '+' || i || ' days') FROM k"));

  {
    db::Transaction tx(db::AAA);
    db::resetStatementCount();
    db::MultiRowInsert out(db::AAA, QStringLiteral("dst"),
                           {QStringLiteral("n"), QStringLiteral("m"), QStringLiteral("r"),
                            QStringLiteral("s"), QStringLiteral("d")});
    db::ForwardReader in(db::AAA, QStringLiteral("SELECT n, m, r, s, d FROM src ORDER BY n"));
    std::vector<db::Cell> row(5);
    while (in.next()) {
      for (int i = 0; i < 5; ++i) in.cell(i, row[std::size_t(i)]);
      out.add(row);
    }
    out.add(QVariantList{1000, QVariant::fromValue(Amount::fromYen(-5)), QVariant(),
                         QStringLiteral("x"), QDate(2025, 3, 31)});
    out.flush();
    EXPECT_EQ(out.rowsWritten(), 251);
    // One reader, then 100 rows (500 values) a statement: 251 rows in three.
    EXPECT_EQ(db::statementCount(), 1 + 3);
    tx.commit();
  }

  EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM src JOIN dst USING (n) WHERE "
                                 "src.m IS dst.m AND src.r IS dst.r AND src.s IS dst.s AND "
                                 "src.d IS dst.d AND typeof(src.m) = typeof(dst.m) AND "
                                 "typeof(src.r) = typeof(dst.r)"))
                .toInt(),
            250);
  EXPECT_EQ(value(QStringLiteral("SELECT m || '|' || d || '|' || typeof(r) FROM dst WHERE n = "
                                 "1000"))
                .toString(),
            QStringLiteral("-50000|2025-03-31|null"));

  db::MultiRowInsert again(db::AAA, QStringLiteral("dst"), {QStringLiteral("n")});
  again.add(QVariantList{1});  // the key is taken
  EXPECT_THROW(again.flush(), db::DbError);
  EXPECT_THROW(again.add(QVariantList{1, 2}), db::DbError);
}

INSTANTIATE_TEST_SUITE_P(BothWays, MultiRowInsertTest, ::testing::Values(true, false));

}  // namespace
