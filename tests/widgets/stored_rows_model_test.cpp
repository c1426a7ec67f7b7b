// The stored-rows model gives, row by row and column by column, what a
// QSqlQueryModel gives for the same query: integers, reals, texts (Japanese
// and empty ones too) and NULLs, the columns' names as header and in records.

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>

#include "platform/db/Db.h"
#include "support/TestFolders.h"
#include "widgets/StoredRowsModel.h"

namespace {

TEST(StoredRowsModel, GivesWhatAQueryModelGivesForEveryKindOfValue) {
  TestFolders folders;
  const QString connection = db::WWW;
  ASSERT_TRUE(db::bindFolder(connection, folders.programDir()));
  db::exec(connection, QStringLiteral("CREATE TABLE t (a INTEGER, b VARCHAR(20), c MONEY, d REAL, "
                                      "e DATE)"));
  db::exec(connection, QStringLiteral("INSERT INTO t VALUES (1, '現金', 12340000, 1.5, "
                                      "'2024-06-01'), (NULL, '', NULL, NULL, NULL), "
                                      "(-7, NULL, -5, 0, '2025-03-31')"));
  const QString sql = QStringLiteral("SELECT a, b, c, d, e FROM t ORDER BY rowid");
  const QStringList names = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                             QStringLiteral("d"), QStringLiteral("e")};
  widgets::StoredRowsModel stored;
  stored.setQuery(connection, sql, names);
  QSqlQueryModel query;
  query.setQuery(sql, db::database(connection));
  while (query.canFetchMore()) query.fetchMore();

  ASSERT_EQ(stored.rowCount(), query.rowCount());
  ASSERT_EQ(stored.columnCount(), query.columnCount());
  for (int r = 0; r < query.rowCount(); ++r) {
    for (int c = 0; c < query.columnCount(); ++c) {
      const QVariant want = query.data(query.index(r, c));
      const QVariant got = stored.data(stored.index(r, c));
      EXPECT_EQ(got.isNull(), want.isNull()) << r << "," << c;
      if (!want.isNull()) {
        EXPECT_EQ(got, want) << r << "," << c;
        EXPECT_EQ(got.typeId(), want.typeId()) << r << "," << c;
      }
      EXPECT_EQ(stored.record(r).value(names[c]).toString(),
                query.record(r).value(names[c]).toString());
    }
  }
  for (int c = 0; c < names.size(); ++c)
    EXPECT_EQ(stored.headerData(c, Qt::Horizontal).toString(), names[c]);
  EXPECT_TRUE(stored.record(99).value(QStringLiteral("a")).isNull());

  stored.clear();
  EXPECT_EQ(stored.rowCount(), 0);
  EXPECT_EQ(stored.columnCount(), names.size());
  db::closeConnection(connection);
}

}  // namespace
