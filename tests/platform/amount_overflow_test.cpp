// Sums over amounts never wrap: the checked arithmetic of the money type, and
// SQL sums read through the database layer, stop with AmountOverflow where the
// 64-bit units end; below that every figure is exact.

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "DbFixture.h"
#include "platform/db/Amount.h"
#include "platform/db/ForwardReader.h"
#include "platform/db/Transaction.h"

namespace {

// The edges of the 64-bit units where checked arithmetic must stop instead of wrapping.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

}  // namespace

// Raw units carry four decimals: kLimitRaw is 99,999,999,999.9999 yen, which display rounds to
// 100,000,000,000, while the whole-yen limit shows as typed. kMax / kLimitRaw = 9,223, the count
// of largest amounts whose sum still fits.
TEST(AmountLimit, IsTheLargestAmountThatSumsSafelyAndShowsWhole) {
  EXPECT_EQ(Amount::kLimitRaw, 999'999'999'999'999LL);
  EXPECT_EQ(Amount::fromRaw(Amount::kLimitRaw).display(), QStringLiteral("100,000,000,000"));
  EXPECT_EQ(Amount::fromYen(Amount::kLimitYen).display(), QStringLiteral("99,999,999,999"));
  // 9,223 of the largest amount fit the units; one more does not.
  EXPECT_EQ(kMax / Amount::kLimitRaw, 9223);
  EXPECT_TRUE(Amount::fromRaw(Amount::kLimitRaw).withinLimit());
  EXPECT_TRUE(Amount::fromRaw(-Amount::kLimitRaw).withinLimit());
  EXPECT_FALSE(Amount::fromRaw(Amount::kLimitRaw + 1).withinLimit());
  EXPECT_FALSE(Amount::fromRaw(-Amount::kLimitRaw - 1).withinLimit());
  EXPECT_TRUE(Amount().withinLimit());
  const std::optional<Amount> typed = Amount::parse(u"99,999,999,999.9999");
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->raw(), Amount::kLimitRaw);
  EXPECT_FALSE(Amount::parse(u"100000000000")->withinLimit());
}

TEST(AmountArithmetic, ChecksEveryOperationAtTheEdgeOfTheUnits) {
  struct Case {
    const char* what;
    std::function<qint64()> op;
    std::optional<qint64> result;  // nullopt: overflow
  };
  // Each edge case is paired with its result: sub(0, kMin), neg(kMin) and mul(-1, kMin) would all
  // need kMax + 1. 9,223 limits give 9,222,999,999,999,990,777, below kMax
  // 9,223,372,036,854,775,807, while 9,224 limits exceed it.
  const Case cases[] = {
      {"add up to the top", [] { return checked::add(kMax - 1, 1); }, kMax},
      {"add past the top", [] { return checked::add(kMax, 1); }, std::nullopt},
      {"add past the bottom", [] { return checked::add(kMin, -1); }, std::nullopt},
      {"sub down to the bottom", [] { return checked::sub(kMin + 1, 1); }, kMin},
      {"sub past the bottom", [] { return checked::sub(kMin, 1); }, std::nullopt},
      {"sub past the top", [] { return checked::sub(0, kMin); }, std::nullopt},
      {"neg of the bottom", [] { return checked::neg(kMin); }, std::nullopt},
      {"neg of the top", [] { return checked::neg(kMax); }, -kMax},
      {"mul of 9,223 limits", [] { return checked::mul(9223, Amount::kLimitRaw); },
       9223 * Amount::kLimitRaw},
      {"mul of 9,224 limits", [] { return checked::mul(9224, Amount::kLimitRaw); }, std::nullopt},
      {"mul by -1 of the bottom", [] { return checked::mul(-1, kMin); }, std::nullopt},
      {"mul of negatives", [] { return checked::mul(-9223, -Amount::kLimitRaw); },
       9223 * Amount::kLimitRaw},
  };
  for (const Case& c : cases) {
    if (c.result) {
      EXPECT_EQ(c.op(), *c.result) << c.what;
    } else {
      EXPECT_THROW(c.op(), AmountOverflow) << c.what;
    }
  }
}

TEST(AmountArithmetic, AmountsSumExactlyUpToTheUnitsAndStopBeyond) {
  const Amount largest = Amount::fromRaw(Amount::kLimitRaw);
  Amount sum;
  // After 9,223 additions the raw sum is exact, and display rounds 922,299,999,999,999.0777 yen
  // down. The failed 9,224th addition must leave the sum untouched. Negated, the sum sits near
  // kMin, so taking two more limits from it passes the bottom.
  for (int i = 0; i < 9223; ++i) sum += largest;
  EXPECT_EQ(sum.raw(), 9'222'999'999'999'990'777LL);
  EXPECT_EQ(sum.display(), QStringLiteral("922,299,999,999,999"));
  EXPECT_THROW(sum += largest, AmountOverflow);
  EXPECT_EQ(sum.raw(), 9'222'999'999'999'990'777LL);  // unchanged by the failed step
  Amount low = -sum;
  EXPECT_THROW(low -= largest + largest, AmountOverflow);
  EXPECT_TRUE((Amount() + Amount()).isEmpty());
  EXPECT_THROW(-Amount::fromRaw(kMin), AmountOverflow);
  // The message the user reads.
  EXPECT_NE(QString::fromUtf8(AmountOverflow().what()).indexOf(QStringLiteral("金額の合計")), -1);
}

TEST(AmountArithmetic, DoublesBeyondWhatAnAmountHoldsGiveNoAmount) {
  // An out-of-range double gives an empty amount rather than a wrapped one. -9.1e14 yen would
  // still fit the 64-bit units as raw, so the bound applied is narrower than the units.
  EXPECT_TRUE(Amount::fromDouble(1e300).isEmpty());
  EXPECT_TRUE(Amount::fromDouble(-9.1e14).isEmpty());
  EXPECT_EQ(Amount::fromDouble(99999999999.9999).raw(), Amount::kLimitRaw);
}

class SqlSumTest : public DbTest {
 protected:
  // The recursive CTE counts 1 to 9,224: group 1 takes the first 9,223 rows of the largest amount
  // and group 2 takes all 9,224. One transaction holds the whole insert.
  void SetUp() override {
    DbTest::SetUp();
    sql(QStringLiteral("CREATE TABLE t (g INTEGER, kin MONEY)"));
    db::Transaction tx(db::AAA);
    // Group 1 sums to 9,223 limits (exact), group 2 to 9,224 (beyond).
    sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                       "WHERE i < 9224) INSERT INTO t SELECT 1, ? FROM n WHERE i <= 9223 "
                       "UNION ALL SELECT 2, ? FROM n"),
        {Amount::kLimitRaw, Amount::kLimitRaw});
    tx.commit();
  }
};

TEST_F(SqlSumTest, ASumBeyondTheUnitsStopsWhereverSqliteMeetsIt) {
  // In the first row (exec) and in a later group (next).
  EXPECT_EQ(db::checkedSum(value(QStringLiteral("SELECT SUM(kin) FROM t WHERE g = 1"))),
            9223 * Amount::kLimitRaw);
  EXPECT_THROW(value(QStringLiteral("SELECT SUM(kin) FROM t WHERE g = 2")), AmountOverflow);
  db::Query q(db::AAA);
  EXPECT_THROW(
      {
        q.execOrThrow(QStringLiteral("SELECT g, SUM(kin) FROM t GROUP BY g ORDER BY g"));
        while (q.next()) {
        }
      },
      AmountOverflow);
  EXPECT_THROW(
      {
        db::ForwardReader r(db::AAA, QStringLiteral("SELECT g, SUM(kin) FROM t GROUP BY g"));
        while (r.next()) {
        }
      },
      AmountOverflow);
  // SQLite turns + and - beyond 64 bits into a REAL: read as a sum, it stops.
  const QVariant difference =
      value(QStringLiteral("SELECT (SELECT SUM(kin) FROM t WHERE g = 1) - (SELECT -SUM(kin) FROM t "
                           "WHERE g = 1)"));
  // The two exact sums differ by 2 × 9,223 limits, beyond 64 bits, so SQLite yields a REAL and
  // checkedSum rejects it. A NULL reads as 0, a whole REAL is accepted and a fraction is rejected.
  EXPECT_THROW(db::checkedSum(difference), AmountOverflow);
  EXPECT_EQ(db::checkedSum(QVariant()), 0);
  EXPECT_EQ(db::checkedSum(QVariant(1234.0)), 1234);
  EXPECT_THROW(db::checkedSum(QVariant(0.5)), AmountOverflow);
}
