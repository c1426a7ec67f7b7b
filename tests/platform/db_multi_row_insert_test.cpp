// Rows copied as cells keep every value's kind (integers beyond 2^53, reals,
// multi-byte texts, nulls) whichever way they are written (read by the statement
// where they lie, or a few hundred bound values a statement), a column's type
// makes of a value what it makes of a bound one, and a refused row throws.

#include "DbFixture.h"
#include "platform/db/Amount.h"
#include "platform/db/CellRowsInsert.h"
#include "platform/db/ForwardReader.h"
#include "platform/db/MultiRowInsert.h"
#include "platform/db/PackedRows.h"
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
    // One reader, then 251 rows in one statement read where they lie, or in
    // three of 100 rows (500 bound values).
    EXPECT_EQ(db::statementCount(), GetParam() ? 1 + 1 : 1 + 3);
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

// What a column's type makes of a value (a number in a text, a text of digits
// in a number column) is the same as for a bound value: the same cells are
// written by a bound INSERT and through CellRowsInsert, wide rows (beyond the
// columns a statement reads where they lie) too, on a connection opened again;
// the same rows packed (db::PackedRows) as well.
TEST_P(MultiRowInsertTest, StoresWhatABoundValueStores) {
  const QString columns = QStringLiteral("i INTEGER, m MONEY, d DATE, v VARCHAR(10), f FLOAT, x");
  sql(QStringLiteral("CREATE TABLE bound (%1)").arg(columns));
  sql(QStringLiteral("CREATE TABLE cells (%1)").arg(columns));
  const QStringList names{QStringLiteral("i"), QStringLiteral("m"), QStringLiteral("d"),
                          QStringLiteral("v"), QStringLiteral("f"), QStringLiteral("x")};
  const std::vector<std::vector<db::Cell>> rows = [] {
    using db::Cell;
    Cell real;
    real.kind = Cell::Real;
    real.real = 2.5;
    Cell whole = real;
    whole.real = 3.0;
    return std::vector<std::vector<Cell>>{
        {Cell::ofText("0012"), Cell::ofText("2024/04/01"), Cell::ofText("2024-04-01"),
         Cell::ofInteger(10110), Cell::ofText("1e3"), Cell::ofText("0012")},
        {Cell::ofInteger(-7), Cell::ofText(" 15 "), Cell::ofText("20240401"), real,
         Cell::ofInteger(4), whole},
        {Cell(), Cell::ofText(""), Cell::ofText("本部　会計"), Cell::ofText(""), Cell(), Cell()},
    };
  }();
  for (const auto& row : rows) {
    db::Query q(db::AAA);
    q.prepareOrThrow(QStringLiteral("INSERT INTO bound VALUES (?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < 6; ++i) q.bind(i, row[std::size_t(i)].toVariant());
    q.execOrThrow();
  }
  EXPECT_EQ(db::CellRowsInsert::overCells(db::AAA, 6), GetParam());
  EXPECT_FALSE(db::CellRowsInsert::overCells(db::AAA, 130));
  std::vector<db::Cell> all;
  for (const auto& row : rows) all.insert(all.end(), row.begin(), row.end());
  db::CellRowsInsert(db::AAA, QStringLiteral("INSERT"), QStringLiteral("cells"), names)
      .insert(all.data(), rows.size());
  // The same rows packed, in a buffer filled, cleared and filled again, one
  // text set twice.
  sql(QStringLiteral("CREATE TABLE packed (%1)").arg(columns));
  db::PackedRows packed(6);
  packed.addRow();
  packed.setText(3, "cleared");
  packed.clear();
  for (const auto& row : rows) {
    packed.addRow();
    for (std::size_t i = 0; i < 6; ++i) packed.set(i, row[i]);
  }
  packed.setText(3, "replaced");
  packed.set(3, rows.back()[3]);
  db::CellRowsInsert(db::AAA, QStringLiteral("INSERT"), QStringLiteral("packed"), names)
      .insert(packed);
  EXPECT_THROW(
      db::CellRowsInsert(db::AAA, QStringLiteral("INSERT"), QStringLiteral("packed"), names)
          .insert(db::PackedRows(5)),
      db::DbError);

  const QString both =
      QStringLiteral("SELECT COUNT(*) FROM bound b JOIN %1 c ON b.rowid = c.rowid WHERE ") +
      QStringLiteral(
          "b.i IS c.i AND typeof(b.i) = typeof(c.i) AND b.m IS c.m AND "
          "typeof(b.m) = typeof(c.m) AND b.d IS c.d AND typeof(b.d) = typeof(c.d) AND "
          "b.v IS c.v AND typeof(b.v) = typeof(c.v) AND b.f IS c.f AND "
          "typeof(b.f) = typeof(c.f) AND b.x IS c.x AND typeof(b.x) = typeof(c.x)");
  EXPECT_EQ(value(both.arg(QStringLiteral("cells"))).toInt(), 3);
  EXPECT_EQ(value(both.arg(QStringLiteral("packed"))).toInt(), 3);
  EXPECT_EQ(value(QStringLiteral("SELECT typeof(i) || typeof(m) || typeof(v) FROM cells WHERE "
                                 "rowid = 1"))
                .toString(),
            QStringLiteral("integertexttext"));

  // A statement that cannot be made says why, the table over the cells known
  // to the connection or not.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      db::CellRowsInsert(db::AAA, QStringLiteral("INSERT"), QStringLiteral("missing"), names)
          .insert(all.data(), 1);
      ADD_FAILURE() << "no error";
    } catch (const db::DbError& e) {
      EXPECT_TRUE(e.message().contains(QStringLiteral("no such table"))) << e.what();
    }
    if (attempt == 0) {
      db::closeConnection(db::AAA);
      QString error;
      ASSERT_TRUE(db::bindFolder(db::AAA, dir.path(), &error)) << error.toStdString();
    }
  }

  // 130 columns, opened again (the connection knows nothing of the last one).
  db::closeConnection(db::AAA);
  QString error;
  ASSERT_TRUE(db::bindFolder(db::AAA, dir.path(), &error)) << error.toStdString();
  QStringList wide, defs;
  std::vector<db::Cell> row;
  for (int i = 0; i < 130; ++i) {
    wide << QStringLiteral("c%1").arg(i);
    defs << QStringLiteral("c%1 INTEGER").arg(i);
    row.push_back(db::Cell::ofInteger(i * 3));
  }
  sql(QStringLiteral("CREATE TABLE wide (%1)").arg(defs.join(u',')));
  row.insert(row.end(), row.begin(), row.end());
  db::CellRowsInsert(db::AAA, QStringLiteral("INSERT"), QStringLiteral("wide"), wide)
      .insert(row.data(), 2);
  db::CellRowsInsert(db::AAA, QStringLiteral("INSERT"), QStringLiteral("cells"), names)
      .insert(all.data(), 1);
  EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) || '/' || SUM(c129) FROM wide")).toString(),
            QStringLiteral("2/774"));
  EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM cells")).toInt(), 4);
}

INSTANTIATE_TEST_SUITE_P(BothWays, MultiRowInsertTest, ::testing::Values(true, false));

}  // namespace
