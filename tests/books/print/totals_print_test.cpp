// The prints of the sub-account and description totals screens: titles, the
// rows each print takes and their order, the journal details' blank repeats,
// and long names printed whole.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "books/DescriptionTotals.h"
#include "books/ReportItems.h"
#include "books/WorkTables.h"
#include "books/print/TotalsPrint.h"
#include "books/screens/U_shisanhyou2.h"
#include "books/screens/U_shisanhyou3.h"
#include "platform/report/Report.h"
#include "support/ModuleScope.h"
#include "support/ScriptedUi.h"
#include "widgets/LibXGrid.h"

using namespace reportitems;
using namespace worktables;
namespace xp = books::totalsprint;

namespace {

// Used as the name of sub-account 11200-001 so that a name wider than the memoHName column has to
// wrap onto a second line.
const QString kLongName =
    QStringLiteral("全国一般労働組合中央執行委員会特別会計");  // 19 full-width

// Each test gets a run from 1 October to 31 March and a head with both names filled in. Screen
// buttons never hand their report back to the test, so the previewer installed here prepares each
// previewed report and records its titles; the tests then compare that list with the prints they
// expect the buttons to have chosen.
class TotalsPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Lines dated before 1 October fall before the run, so the May line in cashLines shows up as a
    // brought-forward amount in memoZen and memoKuri.
    setPeriod(QDate(2024, 4, 1), QDate(2024, 10, 1), QDate(2025, 3, 31));
    // An input department with no name of its own, over the period written above.
    core::DepartmentOfRun input;
    input.mode = 1;
    run = runScope(input, QDate(2024, 10, 1), QDate(2025, 3, 31));
    // These two names are what memoHoujin and memoShisetu print in the page head.
    db::exec(db::WWW, QStringLiteral("UPDATE \"head\" SET \"法人名\" = '中央労働組合', "
                                     "\"施設名\" = '本部'"));
    smallChart();
    dm.dm().BumonMode = 1;
    // Non-fatal checks go here because the lambda is called from inside the screen's click
    // handler, not from the test body.
    report::setPreviewer([this](report::Report& r, QWidget*) {
      EXPECT_TRUE(r.prepare()) << r.errorString().toStdString();
      titles << printed(r, QStringLiteral("memoTitle"));
    });
  }
  // The previewer lambda captures this fixture, so it is removed before the fixture is destroyed
  // and cannot be called by a later test.
  void TearDown() override { report::setPreviewer({}); }

  // Fails the test with the report's own error text when preparing fails.
  void prepare(report::Report& r) { ASSERT_TRUE(r.prepare()) << r.errorString().toStdString(); }

  TestDM dm;
  // Records every message a screen shows; the screen checks expect it to stay empty, meaning the
  // prints ran without a warning.
  ScriptedUi ui;
  core::Scope run;     // the scope the prints and the screens are given
  QStringList titles;  // the titles the preview was given
};

// The description lines of cash (11100) for the description prints.
void cashLines() {
  // Traced through the description totals: the part before "／" is the description, so A社 and B社
  // both count as 交通費. That gives 交通費 a brought-forward 500, credits of 200 + 100 + 300 = 600 and
  // a balance of 500 − 600 = −100, while 組合費 starts at 0 and ends at 1,000.
  addLine({1, 1, 1, QDate(2024, 5, 1), "11100", "51000", 500, "交通費／A社"});  // brought forward
  addLine({2, 1, 1, QDate(2024, 11, 1), "52000", "11100", 200, "交通費／B社"});
  addLine({2, 2, 1, QDate(2024, 11, 1), "52000", "11100", 100, "交通費"});
  addLine({3, 1, 1, QDate(2024, 11, 1), "11100", "51000", 1000, "組合費"});
  addLine({4, 1, 1, QDate(2024, 12, 1), "52000", "11100", 300, "交通費"});
}

}  // namespace

TEST_F(TotalsPrintTest, SubAccountTotalsOfOneAccountOrOfAll) {
  // These are added out of code order (002 before 001) to show that the print orders rows by
  // account code and then sub-account code, not by insertion. Of the four figures, the first
  // prints as memoZen, the second as memoKari and the fourth as memoZan.
  addSub("21100", "001", "甲社", 0, 100, 600, 500);
  addSub("11200", "002", "B銀行", 0, 800, 500, 300);
  addSub("11200", "001", kLongName, 100, 1200, 0, 1300);

  report::Report all;
  // The code "00000" takes every account's sub-accounts; 484 narrows the same print to 21100
  // alone.
  xp::setUpSubAccounts(all, QStringLiteral("00000"), *DM().dataSet(), run);
  prepare(all);
  EXPECT_EQ(printed(all, QStringLiteral("memoTitle")),
            QStringList{QStringLiteral("補助科目による金額集計")});
  EXPECT_EQ(printed(all, QStringLiteral("memoCode")), (QStringList{"11200", "11200", "21100"}));
  EXPECT_EQ(printed(all, QStringLiteral("memoHName")), (QStringList{kLongName, "B銀行", "甲社"}));
  EXPECT_EQ(printed(all, QStringLiteral("memoName")),
            (QStringList{"普通預金", "普通預金", "未払金"}));
  EXPECT_EQ(printed(all, QStringLiteral("memoZen")), (QStringList{"100", "0", "0"}));
  EXPECT_EQ(printed(all, QStringLiteral("memoKari")), (QStringList{"1,200", "800", "100"}));
  EXPECT_EQ(printed(all, QStringLiteral("memoZan")), (QStringList{"1,300", "300", "500"}));
  EXPECT_EQ(printed(all, QStringLiteral("memoHoujin")),
            QStringList{QStringLiteral("中央労働組合")});
  EXPECT_EQ(printed(all, QStringLiteral("memoShisetu")), QStringList{QStringLiteral("本部")});
  ASSERT_EQ(printed(all, QStringLiteral("memoEnd")).size(), 1);
  EXPECT_TRUE(printed(all, QStringLiteral("memoEnd"))[0].endsWith(QStringLiteral("まで")));
  EXPECT_EQ(printed(all, QStringLiteral("memoPage")), QStringList{QStringLiteral("1 / 1")});
  // The long name wraps inside its column: its row is taller than the others.
  std::vector<double> heights;
  // Only the first page is read, because three rows fit on it, as the "1 / 1" page text shows.
  for (const auto& item : all.prepared().pages[0].items)
    if (item.name() == QLatin1String("memoHName")) {
      EXPECT_TRUE(item.style()->wrap);
      heights.push_back(item.rect.height());
    }
  ASSERT_EQ(heights.size(), 3u);
  // The 2 mm margin keeps a rounding difference between two single-line rows from passing as a
  // wrapped line.
  EXPECT_GT(heights[0], heights[1] + 2.0);  // a second line

  report::Report one;
  xp::setUpSubAccounts(one, QStringLiteral("21100"), *DM().dataSet(), run);
  prepare(one);
  EXPECT_EQ(printed(one, QStringLiteral("memoHName")), QStringList{QStringLiteral("甲社")});

  // The screen's button previews the listed choice.
  Tshisanhyou2 screen(run);
  // Button1 is enabled only once an account is set.
  screen.setAccount(QStringLiteral("11200"));
  ASSERT_TRUE(screen.Button1->isEnabled());
  screen.Button1->click();
  EXPECT_EQ(titles, QStringList{QStringLiteral("補助科目による金額集計")});
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'\n').toStdString();
}

TEST_F(TotalsPrintTest, DescriptionTotalsAndTheDetailsOfOneDescription) {
  cashLines();
  // Fills the description totals of cash for the run. The last date is taken as the start of the
  // year, and lines between it and the run's start are counted as brought forward.
  books::descriptiontotals::build(QStringLiteral("11100"), run, QDate(2024, 4, 1));

  report::Report totals;
  xp::setUpDescriptions(totals, QStringLiteral("現金"), *DM().dataSet(), run);
  prepare(totals);
  EXPECT_EQ(printed(totals, QStringLiteral("memoTitle")),
            QStringList{QStringLiteral("現金の摘要名による金額集計")});
  EXPECT_EQ(printed(totals, QStringLiteral("memoName")), (QStringList{"交通費", "組合費"}));
  EXPECT_EQ(printed(totals, QStringLiteral("memoZen")), (QStringList{"500", "0"}));
  EXPECT_EQ(printed(totals, QStringLiteral("memoKasi")), (QStringList{"600", "0"}));
  EXPECT_EQ(printed(totals, QStringLiteral("memoZan")), (QStringList{"-100", "1,000"}));

  // The details of 交通費 only, in the order written; the date and the
  // voucher number blank where they repeat the row above.
  report::Report details;
  xp::setUpDetails(details, QStringLiteral("交通費"), *DM().dataSet(), run);
  prepare(details);
  EXPECT_EQ(printed(details, QStringLiteral("memoTitle")),
            QStringList{QStringLiteral("交通費の明細書印刷")});
  EXPECT_EQ(printed(details, QStringLiteral("memoTekimei")),
            (QStringList{"交通費／A社", "交通費／B社", "交通費", "交通費"}));
  EXPECT_EQ(printed(details, QStringLiteral("memoDate")),
            (QStringList{"2024-05-01", "2024-11-01", "", "2024-12-01"}));
  EXPECT_EQ(printed(details, QStringLiteral("memoNo")), (QStringList{"1", "2", "", "4"}));
  EXPECT_EQ(printed(details, QStringLiteral("memoAite")),
            (QStringList{"組合費収入", "会議費", "会議費", "会議費"}));
  EXPECT_EQ(printed(details, QStringLiteral("memoKuri")), (QStringList{"500", "", "", ""}));
  EXPECT_EQ(printed(details, QStringLiteral("memoKasi")), (QStringList{"", "200", "100", "300"}));

  // The screen: the totals titled after its account, the details of its
  // current row.
  Tshisanhyou3 screen(run);
  // The totals title takes the label's text, not the account code, which is why the label is set
  // before the click.
  screen.Label1->setText(QStringLiteral("現金"));
  screen.setAccount(QStringLiteral("11100"));
  screen.load();
  ASSERT_TRUE(screen.Button1->isEnabled() && screen.Button2->isEnabled());
  screen.Button1->click();
  screen.Button2->click();  // no row chosen yet: the first
  // Row 1 is 組合費, the second description in the totals order shown at 506.
  screen.LibXGrid1->setCurrentIndex(screen.LibXGrid1->model()->index(1, 0));
  screen.Button2->click();
  EXPECT_EQ(titles, (QStringList{"現金の摘要名による金額集計", "交通費の明細書印刷",
                                 "組合費の明細書印刷"}));
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'\n').toStdString();
}

TEST_F(TotalsPrintTest, DetailsOfTheEmptyDescriptionAndOfOneWithAQuote) {
  // The empty description checks that a blank value selects its own line; the apostrophe in the
  // next one must not break the selection either.
  addLine({1, 1, 1, QDate(2024, 11, 1), "11100", "51000", 70, ""});
  addLine({2, 1, 1, QDate(2024, 11, 2), "11100", "51000", 80, "O'Brien"});
  books::descriptiontotals::build(QStringLiteral("11100"), run, QDate(2024, 4, 1));
  for (const QString& d : {QString(), QStringLiteral("O'Brien")}) {
    report::Report r;
    xp::setUpDetails(r, d, *DM().dataSet(), run);
    prepare(r);
    // Both lines debit cash, so each description's details hold exactly one memoKari row.
    EXPECT_EQ(printed(r, QStringLiteral("memoKari")).size(), 1) << d.toStdString();
  }
}
