// Rows written from memory keep exact integers, escaped texts,
// reals and empty values, and update only the rows of their keys.

#include "DbFixture.h"
#include "platform/db/RowBatch.h"

namespace {

TEST_F(DbTest, RowBatchInsertAndUpdateInOneStatementEach) {
  sql(
      QStringLiteral("CREATE TABLE t (code VARCHAR(5), n MONEY, r FLOAT, s VARCHAR(40), "
                     "PRIMARY KEY (code))"));
  db::RowBatch rows;
  // 2^53 + 1 is beyond what a double holds exactly, so an exact read back shows an integer path;
  // the text needs its quote, backslash and newline escaped.
  rows.row().add(u"a").add(qint64(9007199254740993)).add(1.25).add(u"引用\"符\\と\n改行");
  rows.row().add(u"b").addNull().add(std::optional<double>()).addValue(QVariant());
  // Reset after the CREATE so the count of 1 covers only the insert of both rows.
  db::resetStatementCount();
  db::insertRows(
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

  db::RowBatch changes;
  changes.row().add(u"b").add(qint64(-5));
  db::updateRows(db::AAA, QStringLiteral("t"), {QStringLiteral("code")}, {QStringLiteral("n")},
                 changes);
  EXPECT_EQ(value(QStringLiteral("SELECT n FROM t WHERE code = 'b'")).toLongLong(), -5);
  EXPECT_EQ(value(QStringLiteral("SELECT n FROM t WHERE code = 'a'")).toLongLong(),
            9007199254740993LL);
  // Writing an empty batch is allowed and adds no row.
  db::insertRows(db::AAA, QStringLiteral("t"), {QStringLiteral("code")}, db::RowBatch());
  EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 2);

  // 300 rows of two values: 250 rows a statement.
  db::RowBatch many, changed;
  // Codes 10000…10299 are new keys, so the 300 rows are added beside a and b; each change sets n
  // to minus its offset, e.g. code '10007' gets -7.
  for (int i = 0; i < 300; ++i) {
    many.row().add(QString::number(10000 + i)).add(qint64(i));
    changed.row().add(QString::number(10000 + i)).add(qint64(-i));
  }
  db::resetStatementCount();
  db::insertRows(db::AAA, QStringLiteral("t"), {QStringLiteral("code"), QStringLiteral("n")}, many);
  db::updateRows(db::AAA, QStringLiteral("t"), {QStringLiteral("code")}, {QStringLiteral("n")},
                 changed);
  // At 250 rows a statement, 300 rows take 250 + 50, so two statements for the insert and two for
  // the update.
  EXPECT_EQ(db::statementCount(), 2 + 2);
  // Rows a and b also pass the text comparison with '10000' (letters sort after digits), but fail
  // on n, since their codes count as 0 in the subtraction and they would need n = 10000.
  EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM t WHERE code >= '10000' AND n = -(code - "
                                 "10000)"))
                .toInt(),
            300);
}

}  // namespace
