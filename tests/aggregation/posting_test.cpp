// Posting of the work journal (TCalc1.Calc1) through the whole computation of an
// input department: brought-forward and period amounts under every adjusting and
// unsettled option, description totals, mirror and linked rows, sub-accounts.

#include "AggFixture.h"
#include "support/ModuleScope.h"

namespace aggtest {
namespace {

// Calc1 takes these as its three dates. Journal lines before S go into 前残高 and lines from S to E
// into 借方/貸方, so the 2025-04-02 line is counted nowhere. For example, 11110's 前残高 1070000 =
// opening 500000 + 600000 (May) − 30000 (June).
const QDate K(2024, 4, 1), S(2024, 10, 1), E(2025, 3, 31);

// The chart and journal of the worked example: K = 2024-04-01, S = 2024-10-01,
// E = 2025-03-31.
class PostingTest : public AggTest {
 protected:
  void SetUp() override {
    addDepartment(1, true, true);
    // The last field of each account seeds named amounts. Only 期首繰越 shows up in 前残高, as 11110's
    // 500000; 41110's 予算 and 前年実績 leave its 前残高 empty.
    addAccounts(
        1,
        {
            {"11110", "現金", 0, 1, 0, {}, 1, 0, {{"期首繰越", 500000}}},
            {"19000", "資産の部合計", 4, 1, 0, {}, {}, 0, {}},
            {"21110", "未払金", 0, 1, 1, {}, {}, 0, {{"期首繰越", 30000}}},
            {"31000", "次期繰越収支差額", 0, 1, 1, {}, 110, 0, {{"期首繰越", 470000}}},
            {"99920", "", 5, 1, 1, {}, {}, 0, {}},
            {"41110", "会費収入", 0, 2, 1, {}, {}, 0, {{"予算", 1200000}, {"前年実績", 1000000}}},
            {"61110", "事務費", 0, 2, 0, {}, {}, 0, {{"予算", 400000}}},
            {"69000", "当期収支差額", 6, 2, 1, {}, {}, 0, {}},
        });
    addLine({QDate(2024, 5, 10), "11110", "41110", 600000, "組合費／5月"});
    addLine({QDate(2024, 6, 20), "21110", "11110", 30000, "未払金支払"});
    addLine({QDate(2024, 11, 5), "61110", "11110", 50000, "事務用品／11月"});
    // With its trailing 1, 1 this is the line the adjusting options act on. The seiri 1 case drops
    // its 500000 from 11110's debits and 41110's credits.
    addLine({QDate(2024, 12, 10), "11110", "41110", 500000, "組合費／12月", 1, 1});
    // This is SNo 5 in the tests below, as their sums show. Marking it unsettled and choosing
    // mikessai 1 drops its 20000 from 61110's debits and 21110's credits.
    addLine({QDate(2025, 2, 1), "61110", "21110", 20000, "事務用品／2月"});
    // It is dated after E, so no sum and no description total ever includes its 9999.
    addLine({QDate(2025, 4, 2), "61110", "11110", 9999, ""});
    selectDepartment(1, true);
  }

  // The run's posting with the adjusting and unsettled choices.
  void post(int seiri = 0, int mikessai = 0) {
    // The scope's own dates stay null; the period reaches Calc1 only as its K, S and E arguments.
    const core::Scope run = runScope(department_, QDate(), QDate(), seiri, mikessai);
    // This is the same order as the dialog run. Each post() rebuilds the voucher set and work
    // table, so repeated calls with other options do not accumulate (61110 gives 70000, then
    // 50000).
    calc1_.makeDenpyou(run);
    calc1_.CreateTable(run, false);
    calc1_.Calc1(run, K, S, E, false);
  }
};

// Holds one account's expected 前残高, 借方 and 貸方. A default Money means the work-table cell stays
// empty, which the checks tell apart from 0.
struct Expected {
  const char* code;
  Money zenZan, kari, kashi;
};

TEST_F(PostingTest, BroughtForwardAndPeriodUnderEachOption) {
  // This means empty, not zero. 21110's 前残高 is 0 (opening 30000 less the June payment of 30000),
  // while its 借方, never posted, stays none.
  const Money none;
  // Under seiri 2 the ordinary period lines move into 前残高 and only the adjusting line stays in the
  // period. So 11110's 前残高 is 1020000 = 1070000 − 50000 (November) and its 借方 is 500000, while
  // 61110's 70000 becomes brought forward.
  const struct {
    const char* label;
    int seiri, mikessai;
    // Says whether SNo 5 carries the unsettled mark; the last case shows that the mark alone
    // changes nothing while mikessai is 0.
    bool unsettledL5;
    std::vector<Expected> rows;
  } cases[] = {
      {"all vouchers",
       0,
       0,
       false,
       {{"11110", 1070000, 500000, 50000},
        {"21110", 0, none, 20000},
        {"41110", 600000, none, 500000},
        {"61110", none, 70000, none}}},
      {"without adjusting vouchers",
       1,
       0,
       false,
       {{"11110", 1070000, none, 50000},
        {"41110", 600000, none, none},
        {"61110", none, 70000, none}}},
      {"adjusting vouchers only",
       2,
       0,
       false,
       {{"11110", 1020000, 500000, none},
        {"21110", 20000, none, none},
        {"41110", 600000, none, 500000},
        {"61110", 70000, none, none}}},
      {"without unsettled vouchers",
       0,
       1,
       true,
       {{"11110", 1070000, 500000, 50000}, {"21110", 0, none, none}, {"61110", none, 50000, none}}},
      {"unsettled marks ignored", 0, 0, true, {{"21110", 0, none, 20000}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The mark is set or cleared to null for every case, so a mark from an earlier case never
    // leaks into the next.
    db::exec(db::AAA, "UPDATE denpyou1 SET FlgV = ? WHERE SNo = 5",
             {c.unsettledL5 ? QVariant(1) : QVariant()});
    post(c.seiri, c.mikessai);
    for (const Expected& e : c.rows) {
      EXPECT_EQ(work(e.code, "前残高"), e.zenZan) << e.code;
      EXPECT_EQ(work(e.code, "借方"), e.kari) << e.code;
      EXPECT_EQ(work(e.code, "貸方"), e.kashi) << e.code;
    }
  }
}

TEST_F(PostingTest, DescriptionTotalsUnderEachOption) {
  using R = std::vector<qint64>;
  using Rows = std::map<QString, R>;
  // Keys are account|flag|description, where the middle field is the account's fifth chart field.
  // The six numbers are kin0 (before S), kinL (period debits), kinR (period credits), the total,
  // the period net and the line count, all signed by that flag. For example, 11110 credited 50000
  // gives −50000, 21110 credited 20000 gives +20000, and 41110 gives 600000 + 500000 = 1100000.
  const Rows all = {
      {"11110|0|組合費", R{600000, 500000, 0, 1100000, 500000, 2}},
      {"41110|1|組合費", R{600000, 0, 500000, 1100000, 500000, 2}},
      {"21110|1|未払金支払", R{-30000, 0, 0, -30000, 0, 1}},
      {"11110|0|未払金支払", R{-30000, 0, 0, -30000, 0, 1}},
      {"61110|0|事務用品", R{0, 70000, 0, 70000, 70000, 2}},
      {"11110|0|事務用品", R{0, 0, 50000, -50000, -50000, 1}},
      {"21110|1|事務用品", R{0, 0, 20000, 20000, 20000, 1}},
  };
  Rows withoutAdjusting = all;
  // Without the December adjusting line its 500000 leaves kinL/kinR and the count drops to 1; the
  // May 600000 in kin0 stays.
  withoutAdjusting["11110|0|組合費"] = R{600000, 0, 0, 600000, 0, 1};
  withoutAdjusting["41110|1|組合費"] = R{600000, 0, 0, 600000, 0, 1};
  Rows withoutUnsettled = all;
  // The unsettled 20000 leaves 61110's debits; the November 50000 remains.
  withoutUnsettled["61110|0|事務用品"] = R{0, 50000, 0, 50000, 50000, 1};
  withoutUnsettled.erase("21110|1|事務用品");  // counted nowhere, not even in Cnt
  const struct {
    const char* label;
    int seiri, mikessai;
    const Rows& rows;
  } cases[] = {
      {"all vouchers", 0, 0, all},
      {"without adjusting vouchers", 1, 0, withoutAdjusting},
      // The split into kin0 and kinL/kinR looks at the date alone.
      {"adjusting vouchers only", 2, 0, all},
      {"without unsettled vouchers", 0, 1, withoutUnsettled},
  };
  // The line is marked once for every case; only mikessai 1 lets the mark matter.
  db::exec(db::AAA, "UPDATE denpyou1 SET FlgV = 1 WHERE SNo = 5");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    post(c.seiri, c.mikessai);
    // The whole map is compared, so a stray row, such as one for the 2025-04-02 line, would fail.
    EXPECT_EQ(wtbl7(), c.rows);
  }
}

TEST_F(PostingTest, BalanceSheetNetAfterTheBalances) {
  post();
  calc1_.Calc2(scope(), false);
  calc1_.CalcC();
  // 31000 takes its 前残高 from the balance-sheet accounts before it, not from its own 470000
  // opening: 11110's 1070000 less 21110's 0.
  EXPECT_EQ(work("31000", "前残高"), 1070000);
  EXPECT_EQ(work("31000", "借方"), 70000);   // the credits of the accounts before it
  EXPECT_EQ(work("31000", "貸方"), 500000);  // and their debits
  // This is 500000 − 70000.
  EXPECT_EQ(work("31000", "残高"), 430000);
  // This is 1070000 + 430000, the same as 11110's 1520000 less 21110's 20000.
  EXPECT_EQ(work("31000", "残高合計"), 1500000);  // assets less liabilities
  // This is 1070000 + 500000 − 50000.
  EXPECT_EQ(work("11110", "残高合計"), 1520000);
  EXPECT_EQ(work("21110", "残高合計"), 20000);
  // Never posted: 0 after the clean-up.
  EXPECT_EQ(work("61110", "前残高"), 0);
  EXPECT_EQ(work("21110", "借方"), 0);
}

TEST_F(PostingTest, NothingInRangeLeavesThePreparedAccounts) {
  calc1_.makeDenpyou(scope());
  calc1_.CreateTable(scope(), false);
  // The period ends before every journal line, so nothing posts.
  calc1_.Calc1(scope(), QDate(2023, 4, 1), QDate(2023, 10, 1), QDate(2024, 3, 31), false);
  EXPECT_EQ(work("11110", "前残高"), 500000);
  EXPECT_FALSE(work("11110", "借方").has_value());
  // Income accounts have no 期首繰越 here, so their 前残高 stays empty rather than 0.
  EXPECT_FALSE(work("41110", "前残高").has_value());
  EXPECT_TRUE(wtbl7().empty());
}

// Mirror rows, linked income-and-expenditure rows, sub-accounts and the
// description key.
class PostingLinksTest : public AggTest {
 protected:
  void SetUp() override {
    addDepartment(1, true, true);
    // The seventh field is the FlgG and the eighth the FlgH that the comments below refer to.
    addAccounts(1, {
                       {"10210", "現金", 0, 1, 0, {}, 1, {}, {{"期首繰越", 1000000}}},
                       {"11110", "什器備品", 0, 1, 0, {}, 2, 21, {}},
                       {"12110", "貸付金", 0, 1, 0, {}, {}, 7, {}},
                       {"30110", "固定資産相当額", 0, 1, 1, {}, 12, {}, {}},
                       {"30111", "固定資産相当額２", 0, 1, 1, {}, 12, {}, {}},
                       {"30120", "積立金", 0, 1, 1, {}, 13, {}, {}},
                       {"41110", "会費収入", 0, 2, 1, {}, {}, {}, {}},
                       {"42110", "貸付金回収収入", 0, 2, 1, {}, {}, 7, {}},
                       {"62110", "貸付金支出", 0, 2, 0, {}, {}, 7, {}},
                       {"62120", "貸付金支出２", 0, 2, 0, {}, {}, 7, {}},
                       {"63110", "什器備品支出", 0, 2, 0, {}, {}, 21, {}},
                   });
    // Sub-account 001 opens at 200000, and 002 has no opening amount.
    addSub(1, "10210", "001", 200000);
    addSub(1, "10210", "002", {});
    selectDepartment(1, true);
  }
  void post() {
    calc1_.makeDenpyou(scope());
    calc1_.CreateTable(scope(), false);
    calc1_.Calc1(scope(), K, S, E, false);
  }
};

TEST_F(PostingLinksTest, MirrorRowsReverseTheSides) {
  addLine({QDate(2024, 11, 1), "11110", "10210", 300000, "備品購入"});  // period debit
  addLine({QDate(2024, 5, 1), "11110", "10210", 100000, "備品購入"});   // brought forward
  addLine({QDate(2024, 11, 2), "11110", "30110", 50000, "振替"});       // against the mirror
  addLine({QDate(2024, 11, 3), "10210", "11110", 20000, "売却"});       // period credit
  addLine({QDate(2024, 6, 3), "10210", "11110", 5000, "売却"});         // credit brought forward
  post();
  for (const char* mirror : {"30110", "30111"}) {  // each FlgG 12 row gets the whole sums
    SCOPED_TRACE(mirror);
    const qint64 own = QString::fromLatin1(mirror) == u"30110" ? 50000 : 0;
    // 11110's 300000 period debit against 10210 comes back as a credit. The 50000 against 30110 is
    // not mirrored, although 11110's 借方 counts it (350000); only 30110 gets it, as its own
    // posting.
    EXPECT_EQ(work(mirror, "貸方"), 300000 + own);
    EXPECT_EQ(work(mirror, "借方"), 20000);
    // This mirrors 11110's brought forward: its 100000 May debit less its 5000 June credit.
    EXPECT_EQ(work(mirror, "前残高"), 100000 - 5000);
  }
  EXPECT_EQ(work("30120", "借方"), 0);  // other mirror numbers get zero sums
  EXPECT_EQ(work("11110", "借方"), 350000);
  EXPECT_EQ(work("11110", "貸方"), 20000);
  EXPECT_EQ(work("11110", "前残高"), 100000 - 5000);
}

TEST_F(PostingLinksTest, LinkedRowsOfAccountsPaidThroughAFundAccount) {
  addLine({QDate(2024, 11, 4), "12110", "10210", 100000, "貸付"});
  addLine({QDate(2024, 11, 5), "10210", "12110", 40000, "回収"});
  addLine({QDate(2024, 5, 5), "12110", "10210", 10000, "貸付"});
  addLine({QDate(2024, 5, 6), "10210", "12110", 3000, "回収"});
  addLine({QDate(2024, 11, 6), "12110", "41110", 7000, "振替"});  // not against a fund account
  post();
  // This is 100000 + 7000, because the account itself takes every line.
  EXPECT_EQ(work("12110", "借方"), 107000);
  EXPECT_EQ(work("12110", "貸方"), 40000);
  EXPECT_EQ(work("62110", "借方"), 100000);  // the first (FlgC 0, FlgB 2, FlgH 7) row only
  // The May loan, dated before S, goes to the linked row's 前残高; the 7000 against 41110 reaches no
  // linked row.
  EXPECT_EQ(work("62110", "前残高"), 10000);
  EXPECT_FALSE(work("62120", "借方").has_value());
  // Collections credit the linked income row: 40000 in the period and 3000 brought forward.
  EXPECT_EQ(work("42110", "貸方"), 40000);
  EXPECT_EQ(work("42110", "前残高"), 3000);
  // A fixed asset bought through a fund account posts to its linked expenditure.
  addLine({QDate(2024, 12, 1), "11110", "10210", 80000, "購入"});
  // post() rebuilds everything, so 63110 shows only this 80000 and nothing earlier is counted
  // twice.
  post();
  EXPECT_EQ(work("63110", "借方"), 80000);
}

TEST_F(PostingLinksTest, SubAccountsAndUnknownCodes) {
  // The last field names the debit sub-account; on the next line the field after it names the
  // credit sub-account.
  addLine({QDate(2024, 11, 1), "10210", "41110", 5000, "a", 1, {}, {}, {}, "001"});
  addLine({QDate(2024, 5, 1), "41110", "10210", 3000, "b", 1, {}, {}, {}, "", "002"});
  addLine({QDate(2024, 11, 2), "10210", "41110", 700, "c", 1, {}, {}, {}, "999"});  // no such sub
  addLine({QDate(2024, 11, 3), "99999", "41110", 11, "d"});  // debit account not in the chart
  post();
  EXPECT_EQ(workSub("10210", "001", "借方"), 5000);
  EXPECT_EQ(workSub("10210", "001", "前残高"), 200000);
  EXPECT_EQ(workSub("10210", "001", "残高"), 5000);
  // This is 200000 + 5000.
  EXPECT_EQ(workSub("10210", "001", "残高合計"), 205000);
  EXPECT_EQ(workSub("10210", "001", "差異"), 5000);
  // A 3000 credit to sub-account 002, which has no opening, is brought forward as −3000.
  EXPECT_EQ(workSub("10210", "002", "前残高"), -3000);
  EXPECT_EQ(workSub("10210", "002", "残高合計"), -3000);
  EXPECT_EQ(work("10210", "借方"), 5700);  // the account posts without its sub-account
  // The unknown debit code 99999 still lets its credit post to 41110, giving 5000 + 700 + 11.
  EXPECT_EQ(work("41110", "貸方"), 5000 + 700 + 11);
  const auto rows = wtbl7();
  // There is no description row for the unknown account, while the credit side counts the line.
  EXPECT_EQ(rows.count("99999|0|d"), 0u);
  EXPECT_EQ(rows.at("41110|1|d")[5], 1);
}

TEST_F(PostingLinksTest, CodesAreMatchedExactly) {
  addAccounts(1, {{"0210", "A", 0, 1, 0, {}, {}, {}, {}},
                  {"210", "B", 0, 1, 0, {}, {}, {}, {}},
                  {"X-1", "C", 0, 1, 0, {}, {}, {}, {}}});
  addLine({QDate(2024, 11, 1), "0210", "10210", 1, "a"});
  addLine({QDate(2024, 11, 1), "210", "10210", 20, "b"});
  addLine({QDate(2024, 11, 1), "X-1", "10210", 300, "c"});
  addLine({QDate(2024, 11, 1), "00210", "10210", 4000, "d"});  // in no chart
  post();
  EXPECT_EQ(work("0210", "借方"), 1);
  EXPECT_EQ(work("210", "借方"), 20);
  EXPECT_EQ(work("X-1", "借方"), 300);
  // This is 1 + 20 + 300 + 4000, so each line lands in its own digit and a dropped or doubled line
  // shows. The 00210 line, in no chart, still posts its credit.
  EXPECT_EQ(work("10210", "貸方"), 4321);
}

TEST_F(PostingLinksTest, DescriptionKeys) {
  const struct {
    const char* text;
    const char* key;
  } cases[] = {
      {"組合費／5月", "組合費"},
      {"組合費／12月", "組合費"},
      {"", "その他"},
      {"／x", "その他"},
      {"組合費/5月", "組合費/5月"},
      {"ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴ", "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴ"},
  };
  // Each text becomes one line of 1. The key is the text before the full-width ／, or その他 when that
  // part is empty; the ASCII / and the twenty-character text are kept whole.
  for (const auto& c : cases)
    addLine({QDate(2024, 11, 1), "10210", "41110", 1, QString::fromUtf8(c.text)});
  post();
  std::map<QString, qint64> counts;
  for (const auto& [key, v] : wtbl7())
    if (key.startsWith(u"41110|1|")) counts[key.mid(8)] = v[5];
  const std::map<QString, qint64> expected = {{"組合費", 2},
                                              {"その他", 2},
                                              {"組合費/5月", 1},
                                              {"ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴ", 1}};
  EXPECT_EQ(counts, expected);
}

}  // namespace
}  // namespace aggtest
