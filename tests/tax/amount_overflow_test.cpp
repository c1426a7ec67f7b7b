// The consumption tax over the largest accepted amount on enough lines to pass
// what a sum can hold: one message and the work tables as they were; one line
// fewer and the sums are exact.

#include "TaxFixture.h"
#include "core/services/SilentAbort.h"
#include "platform/db/Db.h"
#include "tax/TaxGeneralCalc.h"
#include "tax/TaxWorkTables.h"

using namespace taxtest;

namespace {

const QDate kFrom(2024, 4, 1), kTo(2025, 3, 31);

class TaxOverflowTest : public TaxTest {
 protected:
  // Purchases of class 1 at the largest accepted amount, paid in cash.
  void largestPurchases(int n) {
    db::Transaction tx(db::AAA);
    db::exec(db::AAA,
             QStringLiteral(
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                 "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, Lkingaku, Rkingaku, "
                 "LflgS, FlgT) SELECT ? + i, 1, '2024-05-01', '50100', '10100', ?, ?, 1, 1 "
                 "FROM n"),
             {n, nextSNo_, Amount::kLimitRaw, Amount::kLimitRaw});
    tx.commit();
    nextSNo_ += n;
  }
  static QStringList tables() {
    return rows("WTBL9a", {"code", "kin", "kin1", "kin2"}, "code") +
           rows("WTBL9b", {"code", "kin"}, "rowid") +
           rows("WTBL9", {"code", "kin2", "kin3"}, "SNo");
  }
};

}  // namespace

TEST_F(TaxOverflowTest, SumsStopWithOneMessageAndLeaveTheWorkTablesAsTheyWere) {
  largestPurchases(9223);
  ASSERT_TRUE(core::runHandler([] { runGeneral(kFrom, kTo); })) << ui_.lastText().toStdString();
  const qint64 fit = 9223 * Amount::kLimitRaw;
  EXPECT_EQ(rows("WTBL9a", {"code", "kin", "kin1"}, "code"),
            (QStringList{"10100|∅|∅", "50100|" + Amount::fromRaw(fit).plainText() + "|" +
                                          Amount::fromRaw(fit).plainText()}));
  const QStringList before = tables();

  largestPurchases(1);
  ui_.clear();
  EXPECT_FALSE(core::runHandler([] { runGeneral(kFrom, kTo); }));
  EXPECT_EQ(ui_.texts(), QStringList{core::amountOverflowText()});
  EXPECT_EQ(tables(), before);
  for (const char* t : {"WTBL9b_new", "WTBL9_new"})
    EXPECT_FALSE(db::tableExists(db::WWW, QString::fromLatin1(t))) << t;
}

// The tax form's calculation runs in doubles: a yearly sum within the limit of
// one amount keeps every yen; a larger one stops it with the same message.
TEST_F(TaxOverflowTest, TheFormsCalculationTakesSumsUpToTheLimitOfOneAmount) {
  largestPurchases(1);
  runGeneral(kFrom, kTo);
  const tax::TaxGeneralCalc::Sums one = tax::TaxGeneralCalc::readSums(0);
  EXPECT_EQ(one.kin1, 99'999'999'999.9999);
  // 99,999,999,999.9999 yen including 10 %: 90,909,090,909.0908 without it.
  EXPECT_EQ(tax::TaxGeneralCalc::T(one.kin1 / 1.1), 90'909'090'909.0);

  largestPurchases(1);
  runGeneral(kFrom, kTo);
  ui_.clear();
  EXPECT_FALSE(core::runHandler([] { tax::TaxGeneralCalc::readSums(0); }));
  EXPECT_EQ(ui_.texts(), QStringList{core::amountOverflowText()});
}
