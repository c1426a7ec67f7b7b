/*
 * Tests the trial-balance print and its option form. A print is built through tp::setUp for
 * layouts A, B and C, then the tests check which account rows it keeps under each filter
 * combination, its title, row height, shading and zero display, and the sub-account and
 * description lines. The helper names prepares a report and returns its memoName texts.
 * filterChart replaces the chart with one row for each filter case. Other tests check that the
 * form stores its options and reloads them, that an export's document name and the print's period,
 * department and title come from the scope and data set, and that the screen opens the form on its
 * active tab.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "books/ReportItems.h"
#include "books/RowFilter.h"
#include "books/WorkTables.h"
#include "books/print/TrialBalancePrint.h"
#include "books/screens/U_shisanhyou1.h"
#include "books/screens/U_shisanhyou1PForm.h"
#include "core/services/Scope.h"
#include "core/session/OpenDataSet.h"
#include "platform/report/Report.h"
#include "platform/report/ReportUnits.h"
#include "support/PrintedPeriod.h"
#include "support/ScriptedUi.h"
#include "widgets/RadioGroup.h"

using namespace reportitems;
using namespace worktables;
namespace tp = books::trialbalanceprint;

namespace {

// Prepares a print and returns the names of its account rows.
QStringList names(tp::Layout layout, const tp::Options& o, report::Report* keep = nullptr) {
  // A caller that passes keep gets the prepared report back, so it can inspect the report's data
  // sets and pages afterwards. Otherwise a local report is used.
  report::Report local;
  report::Report& r = keep ? *keep : local;
  tp::setUp(r, layout, o, *DM().dataSet(), printedScope());
  // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot return from a function that
  // returns a value.
  EXPECT_TRUE(r.prepare()) << r.errorString().toStdString();
  return printed(r, QStringLiteral("memoName"));
}

// Rows for the filter cases: level rows, minor accounts, the system rows the
// range keeps or drops, the level-5 totals of both sides and a row without level.
void filterChart() {
  // The chart is emptied so that only the rows below exist for the filter cases.
  db::exec(db::WWW, QStringLiteral("DELETE FROM \"kamoku\""));
  // The same amount fills two positions of the account record. yosan is given only to 予算だけ.
  const auto add = [](const QString& code, const QString& name, std::optional<int> flgA, int flgB,
                      int flgC, std::optional<int> flgG, std::optional<qint64> amount,
                      std::optional<qint64> yosan = {}) {
    addAccount({code, name, flgA, flgB, flgC, {}, flgG, yosan, amount, {}, {}, amount, {}});
  };
  add("10000", "見出し", 9, 1, 0, {}, {});
  add("11000", "流動資産", 3, 1, 0, {}, 0);
  add("11100", "現金", 0, 1, 0, {}, 500);
  add("11110", "小口現金", 0, 1, 0, {}, 100);
  add("11500", "準大科目", 2, 1, 0, {}, 500);
  add("11600", "特別行", 0, 1, 0, 510, 10);
  add("11700", "九九九行", 0, 1, 0, 999, 0);
  // FlgA is left empty: this is the row without a level, which no case prints.
  add("11800", "無レベル", {}, 1, 0, {}, 10);
  add("19000", "資産の部合計", 5, 1, 0, {}, 600);
  add("29000", "負債及び正味財産合計", 5, 1, 1, {}, 600);
  add("51000", "組合費収入", 0, 2, 1, {}, 6000);
  add("51500", "予算だけ", 0, 2, 1, {}, 0, 500);
  add("58000", "収入合計", 5, 2, 1, {}, 6000);
  add("59000", "支出合計", 5, 2, 0, {}, 0);
  // The FlgE mark makes 小口現金 the minor account that range 1 drops.
  db::exec(db::WWW, QStringLiteral("UPDATE \"kamoku\" SET \"FlgE\" = 1 WHERE \"code\" = '11110'"));
}

class TrialBalancePrintTest : public ::testing::Test {
 protected:
  // The fixture sets the period and writes the organisation and seal captions into head, which the
  // title-row test reads back from the print.
  void SetUp() override {
    setPeriod(QDate(2024, 4, 1), QDate(2024, 4, 1), QDate(2025, 3, 31));
    db::exec(db::WWW, QStringLiteral("UPDATE \"head\" SET \"法人名\" = '中央労働組合', "
                                     "\"職印１\" = '委員長', \"職印２\" = '会計'"));
  }
  // The previewer hook is cleared so that a lambda capturing one test's locals is not called after
  // that test ends.
  void TearDown() override { report::setPreviewer({}); }
  TestDM dm;
  ScriptedUi ui;
};

}  // namespace

TEST_F(TrialBalancePrintTest, RowFilterChoosesTheRowsOfEachOptionCombination) {
  filterChart();
  struct Case {
    books::Statement statement;
    int zeroRows, largeZero, range;
    QStringList expected;
  };
  const QStringList allBs = {"見出し",   "流動資産", "現金",     "小口現金",
                             "準大科目", "特別行",   "九九九行", "負債及び正味財産合計"};
  // With zeroRows 1, 見出し (empty), 流動資産 and 九九九行 (both 0) drop out. With largeZero 0, levels 3 and
  // 9 come back. With these rows, range 2 keeps level 2 and above and range 3 keeps level 3 and
  // above, each plus the FlgG 999 row.
  const Case cases[] = {
      // Everything but the level-5 debit total and the row without a level
      // (the balance sheet prints by side, then code).
      {books::BalanceSheet, 0, 1, 0, allBs},
      // Zero rows dropped; empty amounts count as zero.
      {books::BalanceSheet,
       1,
       1,
       0,
       {"現金", "小口現金", "準大科目", "特別行", "負債及び正味財産合計"}},
      // ... but large accounts (level 3 and above) kept.
      {books::BalanceSheet,
       1,
       0,
       0,
       {"見出し", "流動資産", "現金", "小口現金", "準大科目", "特別行", "負債及び正味財産合計"}},
      // Range 1: no minor accounts, no FlgG 510 row.
      {books::BalanceSheet,
       0,
       1,
       1,
       {"見出し", "流動資産", "現金", "準大科目", "九九九行", "負債及び正味財産合計"}},
      // Range 2 and 3 keep FlgG 999 at any level.
      {books::BalanceSheet,
       0,
       1,
       2,
       {"見出し", "流動資産", "準大科目", "九九九行", "負債及び正味財産合計"}},
      {books::BalanceSheet, 0, 1, 3, {"見出し", "流動資産", "九九九行", "負債及び正味財産合計"}},
      // The income statement prints both level-5 rows; a budget alone keeps a row.
      {books::IncomeStatement, 1, 1, 0, {"組合費収入", "予算だけ", "収入合計"}},
      {books::IncomeStatement, 0, 1, 3, {"収入合計", "支出合計"}},
  };
  for (const Case& c : cases) {
    tp::Options o;
    o.statement = c.statement;
    o.zeroRows = c.zeroRows;
    o.largeZero = c.largeZero;
    o.range = c.range;
    // Every case uses layout B, so only the row filter differs between them.
    QStringList got = names(tp::PrintB, o);
    EXPECT_EQ(got, c.expected) << "statement " << c.statement << " zero " << c.zeroRows << " large "
                               << c.largeZero << " range " << c.range;
  }
}

// In the income print of layout A, a 99999 row is added at the end when the chart has none. This
// test checks it is added only once.
TEST_F(TrialBalancePrintTest, IncomePrintAClosesWithAnEmptyRowOnlyWhenTheChartHasNone) {
  filterChart();
  tp::Options o;
  o.statement = books::IncomeStatement;
  o.zeroRows = 0;
  report::Report r;
  names(tp::PrintA, o, &r);
  const report::DataSet* rows = r.dataSet(QStringLiteral("kamoku"));
  ASSERT_TRUE(rows);
  // This chart has no 99999 account, so the added row is the last one.
  EXPECT_EQ(rows->value(rows->rowCount() - 1, QStringLiteral("code")).toString(), "99999");
  // It has no amounts, so the zero-row filter drops it.
  o.zeroRows = 1;
  report::Report r2;
  names(tp::PrintA, o, &r2);
  const report::DataSet* rows2 = r2.dataSet(QStringLiteral("kamoku"));
  EXPECT_NE(rows2->value(rows2->rowCount() - 1, QStringLiteral("code")).toString(), "99999");
  // A chart that has the account: no second one.
  addAccount({"99999", "予備", 0, 2, 0, {}, {}, {}, {}, {}, {}, {}, {}});
  o.zeroRows = 0;
  report::Report r3;
  names(tp::PrintA, o, &r3);
  const report::DataSet* rows3 = r3.dataSet(QStringLiteral("kamoku"));
  int count = 0;
  for (int i = 0; i < rows3->rowCount(); ++i)
    if (rows3->value(i, QStringLiteral("code")).toString() == "99999") ++count;
  EXPECT_EQ(count, 1);
  EXPECT_EQ(rows3->value(rows3->rowCount() - 1, QStringLiteral("科目名")).toString(), "予備");
}

TEST_F(TrialBalancePrintTest, TitleRowHeightShadingAndZeros) {
  smallChart();
  tp::Options o;
  o.zeroRows = 0;
  o.spacing = QStringLiteral("5");
  o.fontSize = QStringLiteral("11");

  // Each SeiriMode picks its own title suffix, indexed by mode in expected.
  for (int mode : {0, 1, 2}) {
    DM().SeiriMode = mode;
    report::Report r;
    names(tp::PrintA, o, &r);
    const QStringList titles = printed(r, QStringLiteral("memoTitle"));
    ASSERT_EQ(titles.size(), 1);
    const QString expected[] = {"貸借対照表(試算表)", "貸借対照表(試算表) 【整理伝票を除く】",
                                "貸借対照表(試算表) 【整理伝票のみ】"};
    EXPECT_EQ(titles[0], expected[mode]);
  }
  // SeiriMode is reset so that the rest of the test prints the plain title.
  DM().SeiriMode = 0;

  report::Report r;
  names(tp::PrintA, o, &r);
  // Line spacing 5 mm: rows of Trunc(5 × 3.7795) = 18 units.
  double rowHeight = -1;
  QColor level3Fill, postingFill;
  QStringList amounts;
  const report::PreparedReport& p = r.prepared();
  for (const auto& item : p.pages[0].items) {
    if (item.name() == QLatin1String("memoName")) {
      rowHeight = item.rect.height();
      EXPECT_EQ(item.style()->font.pointSizeF(), 11);
    }
    if (item.name() == QLatin1String("ShapeColor")) {
      // Rows in print order: 資産の部, 流動資産 (level 3), 現金 ...
      if (!level3Fill.isValid() && item.rect.top() > 0 && amounts.size() == 1)
        level3Fill = item.fill();
    }
    if (item.name() == QLatin1String("memoZan")) amounts << item.text;
  }
  EXPECT_NEAR(report::mmToUnits(rowHeight), 18.0, 1e-6);
  EXPECT_EQ(level3Fill, report::colorFromTColor(0x00E0E0E0));
  // The zero of 立替金 hidden by default ("しない"), shown with "する".
  EXPECT_TRUE(amounts.contains(QString()));
  EXPECT_TRUE(amounts.contains(QStringLiteral("2,500")));
  // With zeroDisplay 0, zero amounts print as "0" instead of being left blank.
  o.zeroDisplay = 0;
  report::Report shown;
  names(tp::PrintA, o, &shown);
  // Only the heading row, which has no amounts at all, stays blank.
  EXPECT_EQ(printed(shown, QStringLiteral("memoZan")).count(QString()), 1);
  EXPECT_TRUE(printed(shown, QStringLiteral("memoZan")).contains(QStringLiteral("0")));

  // Period, seal captions and organisation from the print head.
  EXPECT_EQ(printed(r, QStringLiteral("memoSeal1")), QStringList{QStringLiteral("委員長")});
  EXPECT_EQ(printed(r, QStringLiteral("memoHoujin")), QStringList{QStringLiteral("中央労働組合")});
  ASSERT_EQ(printed(r, QStringLiteral("memoEnd")).size(), 1);
  EXPECT_TRUE(printed(r, QStringLiteral("memoEnd"))[0].endsWith(QStringLiteral("まで")));
  // The small chart fits on one page.
  EXPECT_EQ(printed(r, QStringLiteral("memoPage")), QStringList{QStringLiteral("1 / 1")});
}

TEST_F(TrialBalancePrintTest, PrintBListsSubAccountsAndPrintCDescriptionTotals) {
  smallChart();
  // 11200 gets two sub-accounts, which only layout B lists under their account.
  addSub(QStringLiteral("11200"), QStringLiteral("001"), QStringLiteral("A銀行"), 0, 1200, 0, 1200);
  addSub(QStringLiteral("11200"), QStringLiteral("002"), QStringLiteral("B銀行"), 0, 800, 500, 300);
  // WTBL7 is rebuilt with a single known row, so that layout C has exactly one description line to
  // print.
  db::exec(db::WWW, QStringLiteral("DROP TABLE IF EXISTS \"WTBL7\""));
  db::exec(db::WWW,
           QStringLiteral("CREATE TABLE \"WTBL7\" (\"code\" VARCHAR(5), \"FlgC\" INTEGER, "
                          "\"tekiyoumei\" VARCHAR(40), \"kin0\" MONEY, \"kinL\" MONEY, "
                          "\"kinR\" MONEY, \"kin1\" MONEY, \"kin2\" MONEY, \"Cnt\" INTEGER)"));
  db::exec(db::WWW, QStringLiteral("INSERT INTO \"WTBL7\" VALUES ('11100', 0, '組合費', 0, "
                                   "30000000, 0, 30000000, 0, 3)"));

  tp::Options o;
  o.zeroRows = 0;
  report::Report b;
  names(tp::PrintB, o, &b);
  EXPECT_EQ(printed(b, QStringLiteral("memoHName")),
            (QStringList{QStringLiteral("             * A銀行"),
                         QStringLiteral("             * B銀行")}));
  EXPECT_EQ(printed(b, QStringLiteral("memoHZan")),
            (QStringList{QStringLiteral("1,200"), QStringLiteral("300")}));

  report::Report a;
  names(tp::PrintA, o, &a);
  EXPECT_TRUE(printed(a, QStringLiteral("memoHName")).isEmpty());

  report::Report c;
  names(tp::PrintC, o, &c);
  EXPECT_EQ(printed(c, QStringLiteral("memoTName")),
            QStringList{QStringLiteral("             * 組合費")});
  EXPECT_EQ(printed(c, QStringLiteral("memoTCnt")), QStringList{QStringLiteral("3件")});
  // The stored 30000000 divided by 10000 gives 3,000, and Cnt 3 prints as "3件".
  EXPECT_EQ(printed(c, QStringLiteral("memoTKari")), QStringList{QStringLiteral("3,000")});
}

TEST_F(TrialBalancePrintTest, FormKeepsItsOptionsAndRefusesANonNumericSpacing) {
  smallChart();
  int previews = 0;
  // Each preview prepares the report and counts it, so the test can tell whether a button reached
  // the preview.
  report::setPreviewer([&](report::Report& r, QWidget*) {
    EXPECT_TRUE(r.prepare());
    ++previews;
  });
  {
    Tshisanhyou1PForm form(printedScope());
    form.setStatement(1);
    form.show();
    auto* zero = form.findChild<widgets::RadioGroup*>(QStringLiteral("RadioGroup1"));
    auto* large = form.findChild<widgets::RadioGroup*>(QStringLiteral("RadioGroup3"));
    EXPECT_EQ(zero->itemIndex(), 1);  // defaults
    EXPECT_TRUE(large->isVisible());
    // Keeping zero rows hides the large-account choice.
    zero->setItemIndex(0);
    EXPECT_FALSE(large->isVisible());
    form.findChild<widgets::RadioGroup*>(QStringLiteral("RadioGroup2"))->setItemIndex(2);
    form.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("6"));
    form.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    EXPECT_EQ(previews, 1);

    form.findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(QStringLiteral("x"));
    // The non-numeric spacing "x" stops Button2 before it previews, and a message is shown
    // instead.
    form.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(ui.lastText(), QStringLiteral("'x' は有効な整数ではありません。"));
    // BitBtn1 closes the form, and the block then destroys it. Both happen before the stored
    // options are read.
    form.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
  }
  // The options are stored under tp::kRegistId. The radio indices go to P1 and P2, and the spacing
  // texts go to S1 and S2.
  const auto row = DM().readRegist(tp::kRegistId);
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(row->value("P1").toInt(), 0);
  EXPECT_EQ(row->value("P2").toInt(), 2);
  EXPECT_EQ(row->value("S1").toString(), "6");
  EXPECT_EQ(row->value("S2").toString(), "x");  // written on close all the same

  // A new form reads the stored options back into its controls.
  Tshisanhyou1PForm again(printedScope());
  EXPECT_EQ(again.findChild<widgets::RadioGroup*>(QStringLiteral("RadioGroup2"))->itemIndex(), 2);
  EXPECT_EQ(again.findChild<widgets::RadioGroup*>(QStringLiteral("RadioGroup5"))->itemIndex(), 1);
  EXPECT_EQ(again.findChild<QLineEdit*>(QStringLiteral("Edit1"))->text(), "6");
}

TEST_F(TrialBalancePrintTest, AnExportProposesTheStatementTheDepartmentAndThePeriod) {
  smallChart();
  DM().CurBumonName = QStringLiteral("一般会計");
  QStringList files;
  // The previewer only records each document name, so that tp::run prints nothing.
  report::setPreviewer([&](report::Report& r, QWidget*) { files << r.documentName(); });
  tp::Options o;
  tp::run(tp::PrintA, o, *DM().dataSet(), printedScope(), nullptr);
  o.statement = books::IncomeStatement;
  tp::run(tp::PrintA, o, *DM().dataSet(), printedScope(), nullptr);
  // Each name is the statement title, the department name and the period in months, joined by
  // underscores.
  EXPECT_EQ(files, (QStringList{"貸借対照表(試算表)_一般会計_2024年4月～2025年3月",
                                "収支計算書(試算表)_一般会計_2024年4月～2025年3月"}));
}

// The print is of the computation it is given: its period, department and
// adjusting-voucher option come from the scope, the statement titles and the
// date style from the data set, whatever the print head and the module hold.
TEST_F(TrialBalancePrintTest, PeriodDepartmentAndTitleComeFromTheScopeAndTheDataSet) {
  smallChart();
  DM().SeiriMode = 0;
  DM().CurBumonName = QStringLiteral("一般会計");
  // The data set is copied so that seirekiMode and the title can change without touching the
  // module's own copy.
  core::OpenDataSet ds = *DM().dataSet();
  ds.seirekiMode = 1;
  ds.syohyoMei[0] = QStringLiteral("財産目録");
  core::Scope scope = printedScope();
  scope.from = QDate(2024, 10, 1);
  scope.to = QDate(2024, 12, 31);
  // seiri 1 adds 【整理伝票を除く】 even though DM().SeiriMode is 0.
  scope.seiri = 1;
  scope.department.name = QStringLiteral("青年部");
  tp::Options o;
  report::Report r;
  tp::setUp(r, tp::PrintA, o, ds, scope);
  ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
  EXPECT_EQ(printed(r, QStringLiteral("memoTitle")),
            QStringList{QStringLiteral("財産目録(試算表) 【整理伝票を除く】")});
  EXPECT_EQ(
      printed(r, QStringLiteral("memoEnd")),
      QStringList{ds.dspDate(scope.from, 1) + QStringLiteral("  ") + ds.dspDate(scope.to, 2)});
  // seirekiMode 1 makes the dates start with the year 2024.
  EXPECT_TRUE(printed(r, QStringLiteral("memoEnd"))[0].startsWith(QStringLiteral("2024")));
  EXPECT_EQ(r.documentName(),
            QStringLiteral("財産目録(試算表)【整理伝票を除く】_青年部_2024年10月～2024年12月"));
  // A default data set still yields the income statement's own title.
  EXPECT_EQ(tp::statementItem(core::OpenDataSet(), books::IncomeStatement),
            QStringLiteral("収支計算書(試算表)"));
}

TEST_F(TrialBalancePrintTest, TrialBalanceScreenOpensTheFormOnItsActiveTab) {
  smallChart();
  Tshisanhyou1 screen(support::printedRequest());
  screen.show();
  screen.PageControl1->setCurrentIndex(1);
  // Texts shown while the screen opened are cleared, so that only the form's run is recorded.
  ui.clear();
  int statement = -1;
  // The zero timer fires inside the modal form's event loop, reads its statement choice and closes
  // it. If no modal form is up, statement stays −1 and the check fails.
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<Tshisanhyou1PForm*>(QApplication::activeModalWidget());
    if (!form) return;
    statement = form->RadioGroup6->itemIndex();
    form->reject();
  });
  screen.Button4->click();
  EXPECT_EQ(statement, 1);
}
