/*
 * Tests for the sub-account totals and the description totals, and for the two screens that list
 * them. Each test adds vouchers or sub-accounts to a small chart, then reads the results back
 * through the query functions, the work-table query (via wktbl4) and the screens' grids and edit
 * boxes. The fixture sets the period and BumonMode before every test, and ScriptedUi records any
 * text shown. Where a test expects an empty record, the run must show no message.
 */
#include <gtest/gtest.h>

#include "books/DescriptionTotals.h"
#include "books/SubAccountTotals.h"
#include "books/WorkTables.h"
#include "books/screens/U_shisanhyou2.h"
#include "books/screens/U_shisanhyou3.h"
#include "support/ModuleScope.h"
#include "support/ScriptedUi.h"
#include "widgets/LibXGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace worktables;

namespace {

const QDate kKisyu(2024, 4, 1);  // the fiscal start of the period set up

// The period runs from 2024-10-01 to 2025-03-31 inside the fiscal year that starts at kKisyu.
// Lines dated between kKisyu and the period start therefore land in the brought-forward column.
// BumonMode starts at 1, and only the last test changes it.
class TotalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setPeriod(kKisyu, QDate(2024, 10, 1), QDate(2025, 3, 31));
    smallChart();
    dm.dm().BumonMode = 1;
  }
  TestDM dm;
  ScriptedUi ui;
};

// One row of the description work table, in whole units. The defaulted == lets EXPECT_EQ compare
// whole lists, and operator<< prints them when they differ.
struct Wk4 {
  QString key;
  qint64 kurikoshi, lkin, rkin, zandaka;
  int kensu;
  bool operator==(const Wk4&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Wk4& w) {
  return os << w.key.toStdString() << " " << w.kurikoshi << " " << w.lkin << " " << w.rkin << " "
            << w.zandaka << " " << w.kensu;
}

// Rows come back in the order of listSql. Column 1 is the count and columns 2 to 5 are amounts
// stored at 10000 units each, so kensu is read out of column order.
QList<Wk4> wktbl4() {
  db::Query q(db::WWW);
  q.execOrThrow(books::descriptiontotals::listSql());
  QList<Wk4> out;
  while (q.next()) {
    out.append({q.value(0).toString(), q.value(2).toLongLong() / 10000,
                q.value(3).toLongLong() / 10000, q.value(4).toLongLong() / 10000,
                q.value(5).toLongLong() / 10000, q.value(1).toInt()});
  }
  return out;
}

}  // namespace

TEST_F(TotalsTest, SubAccountsOfOneAccountOrOfAll) {
  addSub("21100", "001", "甲社", 0, 100, 600, 500);
  addSub("11200", "002", "B銀行", 0, 800, 500, 300);
  addSub("11200", "001", "A銀行", 100, 1200, 0, 1300);

  // The "all accounts" entry 00000 comes first, then each account that has sub-accounts, in code
  // order, although 21100 was added first.
  const auto accounts = books::subaccounttotals::accounts();
  ASSERT_EQ(accounts.size(), 3);
  EXPECT_EQ(accounts[0].code, QStringLiteral("00000"));
  EXPECT_EQ(accounts[0].name, QStringLiteral("　　　（　す　べ　て　表　示　）　　　　"));
  EXPECT_EQ(accounts[1].code, QStringLiteral("11200"));
  EXPECT_EQ(accounts[1].name, QStringLiteral("普通預金"));
  EXPECT_EQ(accounts[2].code, QStringLiteral("21100"));
  // An account without sub-accounts (11100 here) falls back to 00000. One with sub-accounts is
  // chosen as it is.
  EXPECT_EQ(books::subaccounttotals::initialChoice("11100"), QStringLiteral("00000"));
  EXPECT_EQ(books::subaccounttotals::initialChoice("21100"), QStringLiteral("21100"));

  // Each column is summed over both 11200 rows: 0+100, 800+1200, 500+0 and 300+1300.
  const auto one = books::subaccounttotals::sums("11200");
  EXPECT_EQ(one, (std::array<qint64, 4>{100 * 10000, 2000 * 10000, 500 * 10000, 1600 * 10000}));

  Tshisanhyou2 screen(printedScope());
  screen.setAccount("11200");
  auto* grid = screen.LibXGrid1;
  // Rows follow the sub-account code, so A銀行 (001) comes first although it was added last.
  ASSERT_EQ(grid->model()->rowCount(), 2);
  EXPECT_EQ(grid->model()->index(0, 3).data().toString(), QStringLiteral("A銀行"));
  EXPECT_EQ(grid->model()->index(0, 7).data().toString(), QStringLiteral("1,300"));
  EXPECT_EQ(grid->model()->index(1, 7).data().toString(), QStringLiteral("300"));
  EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("科目No"));
  EXPECT_EQ(screen.Edit4->text(), QStringLiteral("1,600"));

  // All accounts: by account, then sub-account.
  screen.DBLookupComboBox1->setCurrentIndex(0);
  ASSERT_EQ(grid->model()->rowCount(), 3);
  QStringList keys;
  for (int r = 0; r < 3; ++r)
    keys << grid->model()->index(r, 0).data().toString() + "/" +
                grid->model()->index(r, 2).data().toString();
  EXPECT_EQ(keys, (QStringList{"11200/001", "11200/002", "21100/001"}));
  // With all accounts chosen, the total covers all three rows: 2,100.
  EXPECT_EQ(screen.Edit2->text(), QStringLiteral("2,100"));
  EXPECT_TRUE(screen.Button1->isEnabled());
}

TEST_F(TotalsTest, DescriptionTotalsOfADebitSideAccount) {
  // 11100 (cash, debit side) against income 51000 and expense 52000.
  addLine({1, 1, 1, QDate(2024, 5, 1), "11100", "51000", 500, "交通費／A社"});  // before: +500
  addLine({2, 1, 1, QDate(2024, 6, 1), "52000", "11100", 200, "交通費／B社"});  // before: -200
  addLine({3, 1, 1, QDate(2024, 11, 1), "11100", "51000", 1000, "組合費"});     // period debit
  addLine({4, 1, 1, QDate(2024, 12, 1), "52000", "11100", 300, "交通費"});      // period credit
  addLine({5, 1, 1, QDate(2025, 4, 2), "11100", "51000", 900, "来年度分"});     // after E
  addLine({6, 1, 1, QDate(2024, 3, 31), "11100", "51000", 900, "前年度分"});    // before K
  addLine({7, 1, 1, QDate(2024, 11, 5), "11100", "11100", 50, "振替"});         // both sides
  addLine({8, 1, 1, QDate(2024, 11, 6), "11100", "51000", 70, ""});             // no text
  addLine({9, 1, 1, QDate(2024, 11, 7), "51000", "52000", 999, "他科目"});      // not ours

  books::descriptiontotals::build("11100", printedScope(), kKisyu);
  // 交通費 brought forward is 500 − 200 = 300, and its period credit of 300 leaves a balance of 0.
  // Lines before kKisyu or after the period end are counted but carry no amounts. 振替 is counted
  // once per side.
  EXPECT_EQ(wktbl4(), (QList<Wk4>{
                          {"", 0, 70, 0, 70, 1},
                          {"交通費", 300, 0, 300, 0, 3},
                          {"前年度分", 0, 0, 0, 0, 1},
                          {"振替", 0, 50, 50, 0, 2},
                          {"来年度分", 0, 0, 0, 0, 1},
                          {"組合費", 0, 1000, 0, 1000, 1},
                      }));
  // s[0] is the brought-forward total (300), and s[3] is the balance total: 70 + 1000 = 1070.
  const auto s = books::descriptiontotals::sums();
  EXPECT_EQ(s[0], 300 * 10000);
  EXPECT_EQ(s[3], 1070 * 10000);

  // The details keep the whole texts and the counterpart's name.
  const auto d = books::descriptiontotals::details("交通費");
  ASSERT_EQ(d.size(), 3);
  EXPECT_EQ(d[0].tekimei, QStringLiteral("交通費／A社"));
  EXPECT_EQ(d[0].aitekamoku, QStringLiteral("組合費収入"));
  EXPECT_EQ(d[0].kurikoshi, 500 * 10000);
  EXPECT_EQ(d[1].tekimei, QStringLiteral("交通費／B社"));
  EXPECT_EQ(d[1].kurikoshi, -200 * 10000);
  EXPECT_EQ(d[2].rkin, 300 * 10000);
  EXPECT_LT(d[0].sNo, d[1].sNo);
  EXPECT_EQ(books::descriptiontotals::details("").size(), 1);
  // The 来年度分 row exists in the table, yet no detail lines are returned for it.
  EXPECT_TRUE(books::descriptiontotals::details("来年度分").isEmpty());
}

TEST_F(TotalsTest, DescriptionTotalsOfACreditSideAccountAndAQuote) {
  // For a credit-side account, a debit lowers the balance and a credit raises it. So O'Brien
  // brings forward 800 − 500 = 300, and the period debit of 100 leaves −100.
  addLine({1, 1, 1, QDate(2024, 5, 1), "21100", "11100", 500, "O'Brien／立替"});  // before: -500
  addLine({2, 1, 1, QDate(2024, 6, 1), "11100", "21100", 800, "O'Brien"});        // before: +800
  addLine({3, 1, 1, QDate(2024, 11, 1), "21100", "11100", 100, "' OR 1=1 --"});   // period debit
  books::descriptiontotals::build("21100", printedScope(), kKisyu);
  EXPECT_EQ(wktbl4(), (QList<Wk4>{
                          {"' OR 1=1 --", 0, 100, 0, -100, 1},
                          {"O'Brien", 300, 0, 0, 300, 2},
                      }));
  EXPECT_EQ(books::descriptiontotals::details("O'Brien").size(), 2);
  EXPECT_EQ(books::descriptiontotals::details("' OR 1=1 --").size(), 1);
  // Details match the whole text as written, quotes included. The prefix "O" matches nothing.
  EXPECT_EQ(books::descriptiontotals::details("O").size(), 0);

  // The screen lists them with the total line.
  Tshisanhyou3 screen(printedScope());
  screen.setAccount("21100");
  screen.load();
  ASSERT_EQ(screen.LibXGrid1->model()->rowCount(), 2);
  EXPECT_EQ(screen.LibXGrid1->model()->headerData(2, Qt::Horizontal).toString(),
            QStringLiteral("前月残高"));
  EXPECT_EQ(screen.LibXGrid1->model()->index(0, 5).data().toString(), QStringLiteral("-100"));
  // Edit4 is the balance total: 300 + (−100) = 200.
  EXPECT_EQ(screen.Edit4->text(), QStringLiteral("200"));
  EXPECT_TRUE(ui.texts().isEmpty());
}

TEST_F(TotalsTest, SummaryDepartmentCountsAnApportionedLineOnce) {
  // The same vouchers are tried under both numbering schemes, and denpyou1 is emptied first so
  // each pass starts clean.
  for (int numbering : {0, 1}) {
    db::exec(db::WWW, QStringLiteral("DELETE FROM \"denpyou1\""));
    const int apportioned = numbering == 0 ? 12 : 990012;
    // Shares of departments 1 and 2, and the department-0 line holding their sum.
    addLine({apportioned, 1, 1, QDate(2024, 11, 1), "52000", "11100", 600, "電気代"});
    addLine({apportioned, 1, 2, QDate(2024, 11, 1), "52000", "11100", 400, "電気代"});
    addLine({apportioned, 1, 0, QDate(2024, 11, 1), "52000", "11100", 1000, "電気代"});
    // A department's own voucher (numbered above 990000 under numbering 1 for
    // department 99), an internal one and its elimination line (amounts
    // negated), which nets it as in the trial balance without being counted.
    const int own = numbering == 0 ? 13 : 990013;
    addLine({own, 1, 99, QDate(2024, 11, 2), "52000", "11100", 30, "自部門"});
    addLine({own, 2, 99, QDate(2024, 11, 2), "52000", "11100", 20, "区分間"});
    addLine({own, 2, 999, QDate(2024, 11, 2), "52000", "11100", -20, "区分間"});

    dm.dm().BumonMode = 0;
    books::descriptiontotals::build("11100", printedScope(), kKisyu);
    // In the summary, the department-0 line stands for the apportioned shares, so 電気代 is 1000
    // once. 区分間 nets to 0 through the negated line yet counts 1. The credits to debit-side 11100
    // make the balances negative.
    EXPECT_EQ(wktbl4(), (QList<Wk4>{{"区分間", 0, 0, 0, 0, 1},
                                    {"自部門", 0, 0, 30, -30, 1},
                                    {"電気代", 0, 0, 1000, -1000, 1}}))
        << numbering;

    dm.dm().BumonMode = 1;  // an input department reads every line
    books::descriptiontotals::build("11100", printedScope(), kKisyu);
    // With BumonMode 1, the same three descriptions appear.
    EXPECT_EQ(wktbl4().size(), 3) << numbering;  // 電気代, 自部門 and 区分間
  }
}
