// The forward reader gives the same values whichever way it reads, inside the
// connection's open transaction, and counts one statement per execution.

#include "DbFixture.h"
#include "platform/db/Amount.h"
#include "platform/db/ForwardReader.h"
#include "platform/db/Transaction.h"

namespace {

// nullA and nullB are kept because a NULL reads as 0 or as empty text, the same as a stored 0 or
// empty string.
struct Row {
  bool nullA;
  qint64 a;
  std::string b;
  bool nullB;
};

// Each test runs with direct reading switched on and off, and TearDown switches it back on for
// later tests.
class ForwardReaderTest : public DbTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    db::ForwardReader::setDirectEnabled(GetParam());
  }
  void TearDown() override {
    db::ForwardReader::setDirectEnabled(true);
    DbTest::TearDown();
  }

  std::vector<Row> readAll(const QString& sql, const QVariantList& binds = {}) {
    std::vector<Row> rows;
    db::ForwardReader r(db::AAA, sql, binds);
    // The reader reads directly only when switched on and when direct reads are available in the
    // build.
    EXPECT_EQ(r.isDirect(), GetParam() && db::ForwardReader::directAvailable());
    while (r.next())
      rows.push_back({r.isNull(0), r.integer(0), std::string(r.text(1)), r.isNull(1)});
    return rows;
  }
};

TEST_P(ForwardReaderTest, ReadsValuesBindsParametersAndSeesTheOpenTransaction) {
  sql(QStringLiteral("CREATE TABLE t (a MONEY, b VARCHAR(40), d DATE)"));
  sql(QStringLiteral("INSERT INTO t VALUES (?, ?, ?)"),
      {QVariant::fromValue(Amount::fromYen(-1234)), QStringLiteral("組合費／5月"),
       QDate(2024, 5, 10)});
  sql(QStringLiteral("INSERT INTO t VALUES (NULL, NULL, '2024-06-01')"));

  // The reader must see the row inserted inside this still-open transaction.
  db::Transaction tx(db::AAA);
  sql(QStringLiteral("INSERT INTO t VALUES (7, 'x', '2025-01-01')"));
  db::resetStatementCount();
  const auto rows = readAll(QStringLiteral("SELECT a, b FROM t WHERE d >= ? ORDER BY d"),
                            {QDate(2024, 5, 1)});
  // The whole forward read counts as one statement execution.
  EXPECT_EQ(db::statementCount(), 1);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_FALSE(rows[0].nullA);
  // Money comes back as raw integer units, that is yen times Amount::kScale.
  EXPECT_EQ(rows[0].a, -1234 * Amount::kScale);
  EXPECT_EQ(QString::fromStdString(rows[0].b), QStringLiteral("組合費／5月"));
  EXPECT_TRUE(rows[1].nullA);
  EXPECT_EQ(rows[1].a, 0);
  EXPECT_TRUE(rows[1].nullB);
  EXPECT_EQ(rows[1].b, "");
  EXPECT_EQ(rows[2].a, 7);  // the row of the open transaction
  tx.rollback();
}

TEST_P(ForwardReaderTest, ErrorsThrow) {
  EXPECT_THROW(db::ForwardReader(db::AAA, QStringLiteral("SELECT nosuch FROM nowhere")),
               db::DbError);
}

// The values true and false give the direct and the fallback runs of each test.
INSTANTIATE_TEST_SUITE_P(BothWays, ForwardReaderTest, ::testing::Values(true, false));

}  // namespace
