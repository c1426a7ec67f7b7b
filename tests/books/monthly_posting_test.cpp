// The monthly totals: the account table and the fund-flow table posted from the
// work journal, on small charts that show each rule.

#include <gtest/gtest.h>

#include <QDate>
#include <optional>

#include "aggregation/DepartmentComputations.h"
#include "books/MonthlyPosting.h"
#include "core/session/TDM.h"
#include "platform/db/Db.h"
#include "support/ModuleScope.h"
#include "support/ScriptedUi.h"
#include "support/TestDM.h"

namespace {

using Yen = std::optional<qint64>;

struct Acc {
  QString code;
  int A, B, C;
  std::optional<int> E = {}, G = {}, H = {};
  Yen zen = {};
};

struct Fund {
  int sNo;
  QString code;
  int A, B, C;
  std::optional<int> E = {}, G = {}, H = {};
  Yen zen = {};
};

struct J {
  QDate date;
  QString l, r;
  qint64 yen;
  QString lh = {}, rh = {};
  int U = 0, V = 0, T = 1;
  std::optional<qint64> rYen = {};
};

QVariant opt(std::optional<int> v) { return v ? QVariant(*v) : QVariant(); }
QVariant money(Yen v) { return v ? QVariant(*v) : QVariant(); }

class MonthlyPostingTest : public ::testing::Test {
 protected:
  void period(const QDate& S, const QDate& E) {
    S_ = S;
    E_ = E;
    DM().writeDS_head({{QStringLiteral("自期日"), S}, {QStringLiteral("至期日"), E}});
    calc5_.tukibetuCreateTB2(S, E, QDate(2024, 4, 1));
  }
  void account(const Acc& a) {
    const QVariantMap flags = {{"code", a.code},   {"科目名", a.code}, {"FlgA", a.A},
                               {"FlgB", a.B},      {"FlgC", a.C},      {"FlgE", opt(a.E)},
                               {"FlgG", opt(a.G)}, {"FlgH", opt(a.H)}};
    QVariantMap m = flags;
    m.insert("B_ID", 1);
    db::RecordWriter(db::AAA, "Mkamoku").insert(m);
    QVariantMap w = flags;
    w.insert("前残高", money(a.zen));
    db::RecordWriter(db::WWW, "kamoku").insert(w);
  }
  void fund(const Fund& f) {
    const QVariantMap flags = {{"SNo", f.sNo},     {"科目名", f.code}, {"FlgA", f.A},
                               {"FlgB", f.B},      {"FlgC", f.C},      {"FlgE", opt(f.E)},
                               {"FlgG", opt(f.G)}, {"FlgH", opt(f.H)}, {"code", f.code}};
    QVariantMap m = flags;
    m.insert("B_ID", 1);
    db::RecordWriter(db::AAA, "Mkamoku2").insert(m);
    QVariantMap w = flags;
    w.insert("前残高", money(f.zen));
    db::RecordWriter(db::WWW, "kamoku2").insert(w);
  }
  void line(const J& j) {
    db::RecordWriter(db::WWW, "denpyou1")
        .insert({{"SNo", ++sNo_},
                 {"Sub_No", 1},
                 {"FlgT", j.T},
                 {"hizuke", j.date},
                 {"Lcode", j.l},
                 {"Rcode", j.r},
                 {"LHcode", j.lh.isEmpty() ? QVariant() : QVariant(j.lh)},
                 {"RHcode", j.rh.isEmpty() ? QVariant() : QVariant(j.rh)},
                 {"Lkingaku", j.yen},
                 {"Rkingaku", j.rYen.value_or(j.yen)},
                 {"FlgU", j.U},
                 {"FlgV", j.V}});
  }
  // Months then 計 of a row, in yen ("" for an empty cell).
  QStringList row(const QString& table, const QString& keyColumn, const QVariant& key) {
    const QStringList names = db::tableLayout(db::WWW, table).names();
    QStringList out;
    for (int i = 18; i < names.size(); ++i) {
      const QVariant v =
          db::scalar(db::WWW,
                     QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                         .arg(db::quoteId(names[i]), db::quoteId(table), db::quoteId(keyColumn)),
                     {key});
      out << (v.isNull() ? QString() : QString::number(v.toLongLong() / 10000));
    }
    return out;
  }
  // The scope of the run for department 1 over the period, with the
  // adjusting and unsettled choices.
  core::Scope run(int seiri = 0, int mikessai = 0) const {
    return runScope(departmentOfRun(1, 1), S_, E_, seiri, mikessai);
  }
  QStringList acc(const QString& code) { return row("Mtukibetu", "code", code); }
  QStringList line2(int sNo) { return row("Mtukibetu2", "SNo", sNo); }
  QVariant kubun(const QString& code) {
    return db::scalar(db::WWW, "SELECT \"kubun\" FROM \"Mtukibetu\" WHERE \"code\" = ?", {code});
  }

  TestDM dm_;
  ScriptedUi ui_;
  TCalc5 calc5_;
  int sNo_ = 0;
  QDate S_, E_;  // the period last set
};

}  // namespace

TEST_F(MonthlyPostingTest, LinesLandInTheirMonthsAndExcludedLinesChangeNothing) {
  account({"10000", 9, 1, 0});
  account({"11100", 0, 1, 0});
  account({"11200", 0, 1, 0});
  account({"51000", 0, 2, 1});
  period(QDate(2024, 4, 1), QDate(2025, 3, 31));
  line({QDate(2025, 1, 15), "11100", "51000", 1000});
  line({QDate(2024, 3, 31), "11100", "51000", 7});
  line({QDate(2025, 4, 1), "11100", "51000", 7});
  line({QDate(2024, 6, 1), "11100", "51000", 7, {}, {}, 0, 1});     // unsettled
  line({QDate(2024, 6, 1), "11100", "51000", 7, {}, {}, 1, 0});     // adjusting
  line({QDate(2024, 6, 1), "11100", "51000", 7, {}, {}, 0, 0, 0});  // department 0
  line({QDate(2024, 7, 1), "11200", "11200", 300});                 // same account both sides
  books::monthly::Posting p(run(1, 1));
  EXPECT_EQ(p.months(), 12);
  ASSERT_TRUE(p.run(books::monthly::Movement, false));
  //                              4    5    6    7    8    9    10   11   12   1       2    3    計
  EXPECT_EQ(acc("11100"),
            (QStringList{"0", "0", "0", "0", "0", "0", "0", "0", "0", "1000", "0", "0", "1000"}));
  EXPECT_EQ(acc("51000"),
            (QStringList{"0", "0", "0", "0", "0", "0", "0", "0", "0", "1000", "0", "0", "1000"}));
  EXPECT_EQ(acc("11200").last(), "0");
  EXPECT_EQ(acc("10000"), QStringList(13, QString()));  // heading: emptied
  EXPECT_EQ(kubun("10000").toInt(), 1);
  EXPECT_EQ(kubun("11100").toInt(), 1);
  EXPECT_TRUE(kubun("11200").isNull());
  EXPECT_FALSE(db::inTransaction(db::WWW));
}

TEST_F(MonthlyPostingTest, RedirectsBySubAccountAndStopsOnABadCode) {
  account({"11500", 0, 1, 0, {}, 11});
  account({"11921", 0, 1, 0, {}, 921});
  account({"21500", 0, 1, 1, {}, 920});
  account({"21901", 0, 1, 1, {}, 901});
  account({"51000", 0, 2, 1});
  period(QDate(2024, 4, 1), QDate(2024, 6, 30));
  line({QDate(2024, 5, 10), "11500", "51000", 5000, "921"});
  line({QDate(2024, 5, 11), "51000", "21500", 800, {}, "901"});
  books::monthly::Posting p(run());
  ASSERT_TRUE(p.run(books::monthly::Movement, false));
  EXPECT_EQ(acc("11500"), (QStringList{"0", "5000", "0", "5000"}));
  EXPECT_EQ(acc("11921"), (QStringList{"0", "5000", "0", "5000"}));
  EXPECT_EQ(acc("21500"), (QStringList{"0", "800", "0", "800"}));
  EXPECT_EQ(acc("21901").last(), "0");  // the credit side has no 920 redirect

  line({QDate(2024, 6, 1), "11500", "51000", 100, "900"});
  books::monthly::Posting bad(run());
  EXPECT_FALSE(bad.run(books::monthly::Movement, false));
  EXPECT_EQ(ui_.lastText(),
            QStringLiteral("補助科目コードに不正がありましたので、この処理を終了して伝票入力画面に"
                           "入って\"伝票点検\"で確認してください。"));
  EXPECT_EQ(acc("11500"), QStringList(4, QString()));  // no figures
  EXPECT_FALSE(db::inTransaction(db::WWW));
}

// A fixed asset bought and sold through a fund account moves its mirror row
// (FlgG 12) and the linked income or expenditure row (FlgH 21) in the month of
// the line, as on the trial balance; the balance-sheet net (FlgG 110) follows.
TEST_F(MonthlyPostingTest, MirrorAndLinkedRowsInTheMonthOfTheirLine) {
  account({"10210", 0, 1, 0, {}, 1, {}, 1000});    // cash (a fund account)
  account({"11110", 0, 1, 0, {}, 2, 21, 400});     // fixtures
  account({"30110", 0, 1, 1, {}, 12, {}, 400});    // their mirror
  account({"30900", 0, 1, 1, {}, 110, {}, 1000});  // the net
  account({"45010", 0, 2, 1, {}, {}, 21});         // sale of fixed assets
  account({"78010", 0, 2, 0, {}, {}, 21});         // purchase of fixed assets
  period(QDate(2024, 4, 1), QDate(2024, 6, 30));
  line({QDate(2024, 5, 10), "11110", "10210", 300});  // bought
  line({QDate(2024, 6, 20), "10210", "11110", 100});  // sold
  books::monthly::Posting p(run());
  ASSERT_TRUE(p.run(books::monthly::Movement, false));
  //                                   4    5      6     計
  EXPECT_EQ(acc("11110"), (QStringList{"0", "300", "-100", "200"}));
  EXPECT_EQ(acc("30110"), (QStringList{"0", "300", "-100", "200"}));
  EXPECT_EQ(acc("78010"), (QStringList{"0", "300", "0", "300"}));
  EXPECT_EQ(acc("45010"), (QStringList{"0", "0", "100", "100"}));
  // The net: the purchase is spent (-300), the sale received (+100).
  EXPECT_EQ(acc("30900"), (QStringList{"0", "-300", "100", "-200"}));
  ASSERT_TRUE(p.run(books::monthly::Cumulative, false));
  EXPECT_EQ(acc("30110"), (QStringList{"400", "700", "600", "0"}));
  EXPECT_EQ(acc("30900"), (QStringList{"1000", "700", "800", "0"}));
}

TEST_F(MonthlyPostingTest, CarryForwardCumulativeAndMinorTotals) {
  account({"11100", 0, 1, 0, {}, {}, {}, 1000});
  account({"12000", 1, 1, 0});
  account({"12100", 0, 1, 0, 1});
  account({"12200", 2, 1, 0});
  account({"12300", 0, 1, 0, 1});
  account({"13000", 0, 1, 0, {}, 130, {}, 500});
  account({"59100", 0, 3, 1, {}, 112});
  account({"59200", 0, 3, 1, {}, 111, {}, 1000});
  period(QDate(2024, 4, 1), QDate(2024, 5, 31));
  line({QDate(2024, 4, 2), "99998", "59200", 200});
  line({QDate(2024, 5, 2), "59200", "99998", 50});
  line({QDate(2024, 4, 3), "11100", "99998", 100});
  line({QDate(2024, 5, 3), "11100", "99998", 50});
  line({QDate(2024, 4, 4), "12100", "99998", 100});
  line({QDate(2024, 4, 4), "12300", "99998", 100});
  line({QDate(2024, 4, 5), "13000", "99998", 10});

  books::monthly::Posting p(run());
  ASSERT_TRUE(p.run(books::monthly::Movement, true));
  EXPECT_EQ(acc("59100"), (QStringList{"1000", "1200", "1000"}));
  EXPECT_EQ(acc("59200"), (QStringList{"1200", "1150", "1150"}));
  EXPECT_EQ(acc("12000"),
            (QStringList{"100", "0", "100"}));  // only the minors up to the next level

  ASSERT_TRUE(p.run(books::monthly::Cumulative, true));  // the carry works in movement mode only
  EXPECT_EQ(acc("11100"), (QStringList{"1100", "1150", "0"}));
  EXPECT_EQ(acc("13000"), (QStringList{"10", "10", "0"}));  // without its brought-forward
  EXPECT_EQ(acc("59200"), (QStringList{"1200", "1150", "0"}));
}

TEST_F(MonthlyPostingTest, FundFlowLines) {
  account({"11100", 0, 1, 0, {}, 1, 10});  // cash, a fund account
  account({"11200", 0, 1, 0, {}, 1, 20});  // a fund account counted negatively in "#0020"
  account({"13000", 0, 1, 0});             // non-fund balance-sheet accounts
  account({"21100", 0, 1, 1});
  account({"22000", 0, 1, 1, {}, {}, 13});  // credit account, FlgH 13
  account({"23000", 0, 1, 1, {}, {}, 13});
  account({"24000", 0, 1, 0, {}, {}, 11});  // debit account, FlgH 11, no line of its own
  account({"51000", 0, 2, 1});
  fund({1, "#0020", 0, 1, 0, {}, {}, {}, 300});
  fund({2, "13000", 0, 1, 0});
  fund({3, "21100", 0, 1, 1});
  fund({4, "22000", 0, 1, 0});
  fund({5, "23000", 0, 1, 0});
  fund({6, "-0011", 0, 1, 0});
  fund({7, "51000", 0, 2, 1, {}, {}, {}, 40});
  fund({8, "59000", 5, 2, 1});
  period(QDate(2024, 4, 1), QDate(2024, 6, 30));
  line({QDate(2024, 4, 10), "11100", "51000", 1000});  // cash receipt
  line({QDate(2024, 5, 10), "11100", "51000", 500});
  line({QDate(2024, 4, 11), "13000", "21100", 700});  // no fund account, equal sides
  line({QDate(2024, 4, 12), "11100", "22000", 60});   // FlgH 13, "-0011" exists
  line({QDate(2024, 6, 12), "11200", "11100", 30});   // between the two fund accounts
  line({QDate(2024, 6, 13), "24000", "11100", 9});    // its credit-side line is missing

  books::monthly::Posting p(run());
  ASSERT_TRUE(p.run(books::monthly::Movement, false));
  EXPECT_EQ(line2(7), (QStringList{"1000", "500", "", "1500"}));
  EXPECT_EQ(line2(2), (QStringList{"", "", "", "0"}));
  EXPECT_EQ(line2(3), (QStringList{"", "", "", "0"}));
  EXPECT_EQ(line2(6), (QStringList{"-60", "", "", "-60"}));
  EXPECT_EQ(line2(4), (QStringList{"", "", "", "0"}));
  // "#0020": the month's movement of the FlgH 10 rows less the FlgH 20 rows.
  // Cash: April 1,000 + 60, May 500, June −30 − 9; the FlgH 20 account: June 30.
  EXPECT_EQ(line2(1), (QStringList{"1060", "500", "-69", "1491"}));
  // A level-5 row: credit-side lines less debit-side lines above it ("#0020"
  // and "-0011" included), so April's receipts cancel against the funds line.
  EXPECT_EQ(line2(8), (QStringList{"", "", "69", "69"}));

  ASSERT_TRUE(p.run(books::monthly::Cumulative, false));
  EXPECT_EQ(line2(7), (QStringList{"1040", "1540", "1540", ""}));
  EXPECT_EQ(line2(1), (QStringList{"1360", "1860", "1791", ""}));

  // Without "-0011" the FlgH 13 credit posts on its own debit-side line.
  db::exec(db::AAA, "DELETE FROM \"Mkamoku2\" WHERE \"code\" = '-0011'");
  ASSERT_TRUE(p.run(books::monthly::Movement, false));
  EXPECT_EQ(line2(5), (QStringList{"", "", "", "0"}));
  EXPECT_EQ(line2(4), (QStringList{"-60", "", "", "-60"}));
}

TEST_F(MonthlyPostingTest, MonthCountHelpersAndARefusedPeriod) {
  EXPECT_EQ(books::monthly::monthCount(QDate(2024, 4, 1), QDate(2025, 3, 31)), 12);
  EXPECT_EQ(books::monthly::monthCount(QDate(2025, 2, 1), QDate(2025, 3, 31)), 2);
  EXPECT_EQ(books::monthly::monthIndex(QDate(2024, 4, 1), QDate(2025, 1, 15)), 9);
  account({"11100", 0, 1, 0});
  period(QDate(2024, 4, 1), QDate(2024, 6, 30));
  DM().writeDS_head({{QStringLiteral("至期日"), QDate(2024, 9, 30)}});
  core::Scope longer = run();
  longer.to = QDate(2024, 9, 30);
  books::monthly::Posting p(longer);
  EXPECT_FALSE(p.run(books::monthly::Movement, false));
  EXPECT_EQ(ui_.lastText(),
            QStringLiteral(
                "集計期間の月数が月別集計表と合いませんので、集計期間を設定し直してください。"));
}
