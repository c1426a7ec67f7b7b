// The stored-rows model gives, row by row and column by column, what a
// QSqlQueryModel gives for the same columns in rowid order: integers, reals,
// texts (Japanese and empty ones too) and NULLs, the columns' names as header
// and in records; rows asked for out of order, across its pages, come right,
// and after readAll() it no longer reads the table.

#include <gtest/gtest.h>

#include <QSqlQueryModel>
#include <QSqlRecord>

#include "platform/db/Db.h"
#include "support/TestFolders.h"
#include "widgets/StoredRowsModel.h"

namespace {

class StoredRowsModelTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(db::bindFolder(db::WWW, folders.programDir())); }
  void TearDown() override { db::closeConnection(db::WWW); }

  // Every value of the model against a query model over the same columns.
  void expectSameAsQueryModel(const widgets::StoredRowsModel& stored, const QStringList& names) {
    QSqlQueryModel query;
    query.setQuery(QStringLiteral("SELECT %1 FROM t ORDER BY rowid").arg(names.join(u',')),
                   db::database(db::WWW));
    while (query.canFetchMore()) query.fetchMore();
    ASSERT_EQ(stored.rowCount(), query.rowCount());
    ASSERT_EQ(stored.columnCount(), query.columnCount());
    for (int r = query.rowCount() - 1; r >= 0; --r) {
      for (int c = 0; c < query.columnCount(); ++c) {
        const QVariant want = query.data(query.index(r, c));
        const QVariant got = stored.data(stored.index(r, c));
        ASSERT_EQ(got.isNull(), want.isNull()) << r << "," << c;
        if (want.isNull()) continue;
        ASSERT_EQ(got, want) << r << "," << c;
        ASSERT_EQ(got.typeId(), want.typeId()) << r << "," << c;
        ASSERT_EQ(stored.record(r).value(names[c]), query.record(r).value(names[c]));
      }
    }
  }

  TestFolders folders;
  const QStringList names = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                             QStringLiteral("d"), QStringLiteral("e")};
};

TEST_F(StoredRowsModelTest, GivesWhatAQueryModelGivesForEveryKindOfValue) {
  db::exec(db::WWW, QStringLiteral("CREATE TABLE t (a INTEGER, b VARCHAR(20), c MONEY, d REAL, "
                                   "e DATE)"));
  db::exec(db::WWW, QStringLiteral("INSERT INTO t VALUES (1, '現金', 12340000, 1.5, "
                                   "'2024-06-01'), (NULL, '', NULL, NULL, NULL), "
                                   "(-7, NULL, -5, 0, '2025-03-31')"));
  widgets::StoredRowsModel stored;
  stored.setTable(db::WWW, QStringLiteral("t"), names);
  expectSameAsQueryModel(stored, names);
  for (int c = 0; c < names.size(); ++c)
    EXPECT_EQ(stored.headerData(c, Qt::Horizontal).toString(), names[c]);
  EXPECT_TRUE(stored.record(99).value(QStringLiteral("a")).isNull());

  stored.clear();
  EXPECT_EQ(stored.rowCount(), 0);
  EXPECT_EQ(stored.columnCount(), names.size());
}

TEST_F(StoredRowsModelTest, RowsAcrossPagesInAnyOrderAndKeptOnceAllAreRead) {
  db::exec(db::WWW, QStringLiteral("CREATE TABLE t (a INTEGER, b VARCHAR(20), c MONEY, d REAL, "
                                   "e DATE)"));
  // Rowids with gaps, as rows deleted and added leave them.
  db::exec(db::WWW, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                   "FROM n WHERE i < 1400) INSERT INTO t (rowid, a, b, c) "
                                   "SELECT i * 3, i, '摘要' || i, i * 10000 FROM n"));
  db::exec(db::WWW, QStringLiteral("DELETE FROM t WHERE a % 7 = 0"));
  const int rows = db::scalar(db::WWW, QStringLiteral("SELECT COUNT(*) FROM t")).toInt();
  widgets::StoredRowsModel stored;
  stored.setTable(db::WWW, QStringLiteral("t"), names);
  ASSERT_EQ(stored.rowCount(), rows);
  // The last page first, then one in the middle, then the first.
  const auto a = [&](int row) { return stored.value(row, 0).toLongLong(); };
  const auto expected = [&](int row) {
    return db::scalar(db::WWW,
                      QStringLiteral("SELECT a FROM t ORDER BY rowid LIMIT 1 OFFSET %1").arg(row))
        .toLongLong();
  };
  for (int row : {rows - 1, widgets::StoredRowsModel::kPageRows, 3, 0,
                  2 * widgets::StoredRowsModel::kPageRows - 1})
    EXPECT_EQ(a(row), expected(row)) << row;
  expectSameAsQueryModel(stored, names);

  widgets::StoredRowsModel kept;
  kept.setTable(db::WWW, QStringLiteral("t"), names);
  kept.readAll();
  const QVariant last = kept.value(rows - 1, 1);
  db::exec(db::WWW, QStringLiteral("DELETE FROM t"));
  EXPECT_EQ(kept.value(rows - 1, 1), last);
  EXPECT_EQ(kept.value(0, 0).toLongLong(), 1);
}

}  // namespace
