// Rows written from memory in one statement keep exact integers, escaped texts,
// reals and empty values, and update only the rows of their keys.

#include "DbFixture.h"
#include "platform/db/JsonRows.h"

namespace {

TEST_F(DbTest, JsonRowsInsertAndUpdateInOneStatementEach) {
  sql(
      QStringLiteral("CREATE TABLE t (code VARCHAR(5), n MONEY, r FLOAT, s VARCHAR(40), "
                     "PRIMARY KEY (code))"));
  db::JsonRows rows;
  // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, so reading it back unchanged
  // shows it went in as a 64-bit integer; the text carries a quote, a backslash and a newline,
  // each of which must survive escaping.
  rows.row().add(u"a").add(qint64(9007199254740993)).add(1.25).add(u"引用\"符\\と\n改行");
  rows.row().add(u"b").addNull().add(std::optional<double>()).addValue(QVariant());
  db::resetStatementCount();
  db::insertJsonRows(
      db::AAA, QStringLiteral("t"),
      {QStringLiteral("code"), QStringLiteral("n"), QStringLiteral("r"), QStringLiteral("s")},
      rows);
  EXPECT_EQ(db::statementCount(), 1);
  EXPECT_EQ(value(QStringLiteral("SELECT n FROM t WHERE code = 'a'")).toLongLong(),
            9007199254740993LL);
  EXPECT_EQ(value(QStringLiteral("SELECT r FROM t WHERE code = 'a'")).toDouble(), 1.25);
  EXPECT_EQ(value(QStringLiteral("SELECT s FROM t WHERE code = 'a'")).toString(),
            QStringLiteral("引用\"符\\と\n改行"));
  EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM t WHERE code = 'b' AND n IS NULL AND r IS "
                                 "NULL AND s IS NULL"))
                .toInt(),
            1);

  db::JsonRows changes;
  changes.row().add(u"b").add(qint64(-5));
  db::updateJsonRows(db::AAA, QStringLiteral("t"), {QStringLiteral("code")}, {QStringLiteral("n")},
                     changes);
  EXPECT_EQ(value(QStringLiteral("SELECT n FROM t WHERE code = 'b'")).toLongLong(), -5);
  EXPECT_EQ(value(QStringLiteral("SELECT n FROM t WHERE code = 'a'")).toLongLong(),
            9007199254740993LL);
  // An empty batch throws nothing and writes nothing: the count stays 2.
  db::insertJsonRows(db::AAA, QStringLiteral("t"), {QStringLiteral("code")}, db::JsonRows());
  EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 2);
}

}  // namespace
