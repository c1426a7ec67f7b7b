// Balances, level totals, derived rows and ratios (TCalc1.Calc2, TCalc1.CalcC) on
// work charts written directly as the posting leaves them; and the shortening of
// names (TCalc5.surashdori).

#include <cmath>

#include "AggFixture.h"
#include "support/ModuleScope.h"

namespace aggtest {
namespace {

using Y = std::map<QString, qint64>;

class BalancesTest : public AggTest {
 protected:
  void calc() {
    calc1_.Calc2(scope(), false);
    calc1_.CalcC();
  }
  std::optional<double> ratio(const QString& code, const QString& column = "比",
                              const QString& table = "kamoku") {
    const QVariant v = workValue(code, column, table);
    if (v.isNull()) return std::nullopt;
    return v.toDouble();
  }
};

TEST(Surashdori, CutsThroughTheFirstSlashKeepingLeadingBlanks) {
  const struct {
    QString in, out;
  } cases[] = {
      {QStringLiteral("　　第一／第二"), QStringLiteral("　　第二")},
      {QStringLiteral("X／Y／Z"), QStringLiteral("Y／Z")},
      {QStringLiteral(" \t　現金"), QStringLiteral(" \t　現金")},
      {QStringLiteral("普通預金/A銀行"), QStringLiteral("普通預金/A銀行")},  // half-width: no cut
      {QStringLiteral("　／後"), QStringLiteral("　後")},
      {QStringLiteral("前／"), QString()},
      {QString(), QString()},
  };
  for (const auto& c : cases) EXPECT_EQ(TCalc5::surashdori(c.in), c.out) << c.in.toStdString();
}

// Level walks (A2 to A4) on one income block:
//   40000 large (3) ─ 41000 account (2) ─ 41100 minor total (1) ─ 41110, 41120 minors
//   ─ 41200 ─ 42000 account (2) ─ 42100 ─ 49000 block (4)
TEST_F(BalancesTest, LevelTotalsSumTheirItems) {
  addAccounts(-1, {
                      {"39990", "前の小科目", 0, 2, 1, 1, {}, {}, {{"前残高", 7}}},
                      {"40000", "収入", 3, 2, 1, {}, {}, {}, {}},
                      {"41000", "会費", 2, 2, 1, {}, {}, {}, {}},
                      {"41100", "組合費計", 1, 2, 1, {}, {}, {}, {}},
                      {"41110", "一般", 0, 2, 1, 1, {}, {}, {{"前残高", 50}, {"予算", 5}}},
                      {"41120", "臨時", 0, 2, 1, 1, {}, {}, {{"前残高", 30}}},
                      {"41200", "その他会費", 0, 2, 1, {}, {}, {}, {{"前残高", 800}}},
                      {"41300", "空の小計", 1, 2, 1, {}, {}, {}, {}},
                      {"42000", "雑", 2, 2, 1, {}, {}, {}, {}},
                      {"42100", "雑収入", 0, 2, 1, {}, {}, {}, {{"前残高", 120}}},
                      {"49000", "収入合計", 4, 2, 1, {}, {}, {}, {}},
                  });
  calc();
  EXPECT_EQ(work("41100", "前残高"), 80);  // the two minors after it
  EXPECT_EQ(work("41100", "予算"), 5);
  EXPECT_EQ(work("41300", "前残高"), 0);    // no minor after it: 0, not empty
  EXPECT_EQ(work("41000", "前残高"), 880);  // 50 + 30 + 800
  EXPECT_EQ(work("42000", "前残高"), 120);
  EXPECT_EQ(work("40000", "前残高"), 1000);
  // The minor placed before the first minor total counts in no minor total but in
  // the block total like any posting row.
  EXPECT_EQ(work("49000", "前残高"), 1007);
  // Balances of the totals come from their summed inputs (credit side).
  EXPECT_EQ(work("49000", "残高合計"), 1007);
}

TEST_F(BalancesTest, DebitSideBlockClearsTheSideTotal) {
  // A debit-side balance-sheet block total (FlgA 4, FlgB 1, FlgC 0) resets the side
  // sum, so the later FlgA 5 row totals the credit side only.
  addAccounts(-1, {
                      {"11110", "現金", 0, 1, 0, {}, 1, {}, {{"前残高", 1000}}},
                      {"19000", "資産の部合計", 4, 1, 0, {}, {}, {}, {}},
                      {"21110", "未払金", 0, 1, 1, {}, {}, {}, {{"前残高", 300}}},
                      {"29000", "負債の部合計", 4, 1, 1, {}, {}, {}, {}},
                      {"31110", "積立金", 0, 1, 1, {}, {}, {}, {{"前残高", 200}}},
                      {"99920", "負債及び正味財産合計", 5, 1, 1, {}, {}, {}, {}},
                  });
  calc();
  EXPECT_EQ(work("19000", "前残高"), 1000);
  EXPECT_EQ(work("29000", "前残高"), 300);
  EXPECT_EQ(work("99920", "前残高"), 500);
}

TEST_F(BalancesTest, IncomeAndExpenditureDifferences) {
  // A5: expenditure (FlgC 0) is subtracted on 予算, 前残高 and 前年実績; 借方 and 貸方
  // are plain sums, from which the balance is 貸方 − 借方.
  addAccounts(
      -1, {
              {"41110",
               "会費収入",
               0,
               2,
               1,
               {},
               {},
               {},
               {{"予算", 1200000}, {"前残高", 600000}, {"貸方", 500000}, {"前年実績", 1000000}}},
              {"49000", "収入合計", 4, 2, 1, {}, {}, {}, {}},
              {"61110", "事務費", 0, 2, 0, {}, {}, {}, {{"予算", 400000}, {"借方", 70000}}},
              {"69000", "当期収支差額", 6, 2, 1, {}, {}, {}, {}},
              {"69900", "次期繰越", 8, 2, 1, {}, {}, {}, {}},
          });
  calc();
  EXPECT_EQ(work("69000", "予算"), 800000);
  EXPECT_EQ(work("69000", "前残高"), 600000);
  EXPECT_EQ(work("69000", "借方"), 70000);
  EXPECT_EQ(work("69000", "貸方"), 500000);
  EXPECT_EQ(work("69000", "残高"), 430000);
  EXPECT_EQ(work("69000", "残高合計"), 1030000);
  EXPECT_EQ(work("69000", "差異"), -230000);
  EXPECT_EQ(work("69000", "前年実績"), 1000000);
  EXPECT_EQ(work("69900", "残高合計"), 1030000);
  EXPECT_DOUBLE_EQ(*ratio("69000"), 128.75);
  EXPECT_DOUBLE_EQ(*ratio("69000", "実績比"), 103.0);
  // The block total of income only.
  EXPECT_EQ(work("49000", "貸方"), 500000);
  EXPECT_EQ(work("61110", "差異"), 400000 - 70000);
}

TEST_F(BalancesTest, ComputedBalanceSheetRowFromALaterSourceRow) {
  addAccounts(-1, {
                      {"11110", "現金", 0, 1, 0, {}, 1, {}, {{"前残高", 900}}},
                      {"31000", "正味財産", 0, 1, 1, {}, 130, {}, {{"期首繰越", 400000}}},
                      {"31900",
                       "基",
                       0,
                       1,
                       1,
                       {},
                       131,
                       {},
                       {{"前残高", 520000}, {"借方", 20000}, {"貸方", 15000}}},
                  });
  calc();
  EXPECT_EQ(work("31000", "借方"), 20000);
  EXPECT_EQ(work("31000", "貸方"), 15000);
  EXPECT_EQ(work("31000", "残高"), -5000);
  EXPECT_EQ(work("31000", "残高合計"), 515000);
  EXPECT_EQ(work("31000", "前残高"), 400000);  // shows the opening balance
  EXPECT_EQ(work("31000", "差異"), 115000);
}

TEST_F(BalancesTest, RatiosCompareTheBoundOnExactAmounts) {
  // 残高合計 of an income row (credit side, nothing posted) is its 前残高.
  const struct {
    const char* code;
    qint64 budget, total;
    std::optional<double> hi;
  } cases[] = {
      {"41110", 120000, 60000, 50.0}, {"41120", 1000, 10000, 1000.0},
      {"41130", 1000, 10001, {}},     {"41140", 10000, -5000, -50.0},
      {"41150", 0, 5000, {}},         {"41160", -1000, 10000, -1000.0},
  };
  for (const auto& c : cases)
    addAccount(-1,
               {c.code, "収入", 0, 2, 1, {}, {}, {}, {{"予算", c.budget}, {"前残高", c.total}}});
  addAccount(-1, {"41170", "実績", 0, 2, 1, {}, {}, {}, {{"前年実績", 100}, {"前残高", 5000}}});
  addAccount(-1, {"11110", "現金", 0, 1, 0, {}, {}, {}, {{"予算", 100}, {"前残高", 5000}}});
  calc();
  for (const auto& c : cases) EXPECT_EQ(ratio(c.code), c.hi) << c.code;
  EXPECT_EQ(work("41150", "予算"), 0);                  // empty amounts become 0 ...
  EXPECT_DOUBLE_EQ(*ratio("41170", "実績比"), 5000.0);  // no upper limit
  EXPECT_FALSE(ratio("11110").has_value());             // balance-sheet rows have no ratio
}

TEST_F(BalancesTest, FundFlowLines) {
  const struct {
    int sno, a;
    qint64 budget, opening;
    std::optional<double> hi;
  } cases[] = {
      {1, 0, 1000, -10000, {}},    {2, 0, 1000, -9990, -999.0}, {3, 0, 1000, 10001, {}},
      {4, 0, 1000, 10000, 1000.0}, {5, 5, 1000, 500, {}},
  };
  for (const auto& c : cases)
    db::RecordWriter(db::WWW, "kamoku2")
        .insert({{"SNo", c.sno},
                 {"FlgA", c.a},
                 {"FlgB", 2},
                 {"FlgC", 1},
                 {"予算", QVariant::fromValue(Amount::fromYen(c.budget))},
                 {"前残高", QVariant::fromValue(Amount::fromYen(c.opening))}});
  db::RecordWriter(db::WWW, "kamoku2")
      .insert({{"SNo", 6},
               {"FlgA", 0},
               {"FlgB", 2},
               {"FlgC", 0},
               {"予算", QVariant::fromValue(Amount::fromYen(300))}});
  calc();
  for (const auto& c : cases) {
    const QVariant hi = workValue(QString::number(c.sno), "比", "kamoku2");
    EXPECT_EQ(hi.isNull() ? std::nullopt : std::optional<double>(hi.toDouble()), c.hi) << c.sno;
  }
  EXPECT_EQ(work("6", "残高", "kamoku2"), 0);
  EXPECT_EQ(work("6", "差異", "kamoku2"), 300);  // nothing posts fund-flow lines
  EXPECT_EQ(work("2", "残高合計", "kamoku2"), -9990);
}

TEST_F(BalancesTest, DerivedRowsAndTheTotalRow) {
  addAccounts(-1, {
                      {"60000", "A", 0, 2, 1, {}, 150, {}, {{"貸方", 1000}}},
                      {"60010", "B", 0, 2, 1, {}, 151, {}, {{"貸方", 300}}},
                      {"60020", "C", 0, 2, 1, {}, 111, {}, {{"貸方", 200}}},
                      {"60030", "D", 0, 2, 1, {}, 152, {}, {}},
                      {"60040", "E", 0, 2, 1, {}, 153, {}, {}},
                      {"88880", "F", 4, 2, 1, {}, {}, {}, {}},
                      {"88881", "G", 9, 2, 1, {}, {}, {}, {{"前残高", 5}}},
                      {"88888", "計", 0, 2, 1, {}, {}, {}, {{"予算", 99}, {"期首繰越", 4}}},
                  });
  calc();
  EXPECT_EQ(work("60030", "残高"), 500);  // 151 + 111
  EXPECT_EQ(work("60030", "貸方"), 500);
  EXPECT_EQ(work("60030", "残高合計"), 500);
  EXPECT_EQ(work("60040", "残高"), 700);  // 150 − 151
  EXPECT_EQ(work("60040", "残高合計"), 700);
  EXPECT_EQ(work("60040", "貸方"), 1300);  // 150 + 151
  // 88888: the sum of the two rows above it, whatever their levels; its other
  // amounts and both ratios are 0, not empty.
  EXPECT_EQ(work("88888", "貸方"), 1500);  // the block total
  EXPECT_EQ(work("88888", "前残高"), 5);   // the heading row's amount counts too
  EXPECT_EQ(work("88888", "予算"), 0);
  EXPECT_EQ(work("88888", "期首繰越"), 0);
  EXPECT_EQ(ratio("88888"), 0.0);
  EXPECT_EQ(ratio("88888", "実績比"), 0.0);
  // The heading row shows nothing after the clean-up.
  EXPECT_FALSE(work("88881", "前残高").has_value());
  EXPECT_FALSE(work("88881", "残高合計").has_value());
}

TEST_F(BalancesTest, NamesAreShortenedByEachLevelWalkUnlessKeptWhole) {
  const std::vector<Account> rows = {
      {"41110", "X／Y／Z", 0, 2, 1, {}, {}, {}, {}},
      {"51110", "P／Q", 0, 3, 1, {}, {}, {}, {}},
      {"11110", "　　第一／第二", 0, 1, 0, {}, {}, {}, {}},
  };
  const struct {
    int motocyou, shinnendo;
    const char *income, *asset;
  } cases[] = {{0, 0, "Z", "　　第二"},
               {1, 0, "X／Y／Z", "　　第一／第二"},
               {0, 1, "X／Y／Z", "　　第一／第二"}};
  for (const auto& c : cases) {
    db::exec(db::WWW, "DELETE FROM kamoku");
    addAccounts(-1, rows);
    core::Scope run = scope();
    run.motocyouMode = c.motocyou;
    run.shinnendoMode = c.shinnendo;
    calc1_.Calc2(run, false);
    EXPECT_EQ(workValue("41110", "科目名").toString(), QString::fromUtf8(c.income));
    EXPECT_EQ(workValue("11110", "科目名").toString(), QString::fromUtf8(c.asset));
    EXPECT_EQ(workValue("51110", "科目名").toString(), QStringLiteral("P／Q"));  // never visited
  }
}

TEST_F(BalancesTest, CleanUpZeroesEmptyAmountsAndBlanksHeadings) {
  addAccounts(-1, {
                      {"10000", "資産の部", 9, 1, 0, {}, {}, {}, {{"期首繰越", 3}}},
                      {"10001", "見出し", {}, 1, 0, {}, {}, {}, {{"次年度予算", 3}}},
                      {"11110", "現金", 0, 1, 0, {}, {}, {}, {}},
                  });
  calc1_.CalcC();
  for (const char* column : {"当初予算", "期首繰越", "前残高", "借方", "差異２", "前年実績"})
    EXPECT_EQ(work("11110", column), 0) << column;
  EXPECT_FALSE(work("11110", "次年度予算").has_value());  // not among the zeroed columns
  EXPECT_FALSE(ratio("11110").has_value());
  for (const char* code : {"10000", "10001"})
    for (const char* column : {"期首繰越", "前残高", "次年度予算", "予算増減額２"})
      EXPECT_FALSE(work(code, column).has_value()) << code << column;
}

}  // namespace
}  // namespace aggtest
