// The department breakdown prints: the choice of printed columns, the column
// geometry, the period texts, the list and cross-tab reports over a generated
// breakdown, the column limit of the list, the typed numbers and the options
// of the print form.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "books/GeneratedBreakdown.h"
#include "books/ReportItems.h"
#include "books/print/BreakdownPrint.h"
#include "books/screens/U_BumonPForm.h"
#include "core/services/SilentAbort.h"
#include "platform/report/Report.h"
#include "platform/report/ReportUnits.h"
#include "support/ModuleScope.h"
#include "support/ScriptedUi.h"
#include "support/TestDM.h"
#include "widgets/RadioGroup.h"

namespace bp = books::breakdownprint;

namespace {

// The columns' fields in order; the case lists below compare against these.
QStringList fieldsOf(const std::vector<bp::Column>& columns) {
  QStringList out;
  for (const bp::Column& c : columns) out << c.field;
  return out;
}

// This is passed to GeneratedBreakdown, which calls it so that department 3 sits on level 2 (F4
// holds the level) and so gets left out under "指定しない" below the top department.
void levelTwoForThree() {
  db::exec(db::AAA, QStringLiteral("UPDATE \"BUMON\" SET \"F4\" = 2 WHERE \"code\" = 3"));
}

// The options with what the head prints, as the print form hands them: the
// data set as opened, the scope of the last run and the columns it built.
bp::Options headed(bp::Options o, const GeneratedBreakdown& run) {
  // The scope comes from printedScope() rather than from the generated data, so the head shows
  // what the last run printed.
  o.dataSet = *DM().dataSet();
  o.scope = printedScope();
  o.columns = run.columns;
  return o;
}

// Counts the rows the print would fetch by wrapping the print's own query in a COUNT subquery;
// crossTab picks the cross-tab's row filter instead of the list's.
qint64 statementRows(const bp::Options& o, bool crossTab) {
  return db::scalar(db::WWW, QStringLiteral("SELECT COUNT(*) FROM (") + bp::rowsSql(o, crossTab) +
                                 QStringLiteral(")"))
      .toLongLong();
}

}  // namespace

TEST(BreakdownPrintTest, PrintedColumnsByLevelChoiceAndHiddenDepartments) {
  // Departments 1 … 4 on levels 1 … 4; department 5 (level 1) hidden.
  std::vector<bp::Column> money;
  const int levels[] = {1, 2, 3, 4, 1};
  for (int k = 0; k < 5; ++k)
    money.push_back(
        {k, QStringLiteral("部門%1").arg(k + 1), QStringLiteral("D%1").arg(k + 1), levels[k]});
  // The three total columns carry level 0. Only 合計 (field 部門0) is ever printed, and it always
  // comes last; naitori and kei are never printed.
  money.push_back({5, "部門0", "合計", 0});
  money.push_back({6, "naitori", "内部取引消去", 0});
  money.push_back({7, "kei", "計", 0});
  QHash<int, bp::Department> departments;
  // Department 5 is hidden, so its level-1 column 部門5 is never printed, whatever the level choice.
  for (int d = 1; d <= 5; ++d) departments.insert(d, {d == 5, levels[d - 1]});

  // Trace of the second row: levelMode 0 with AllLevels and a first level of 2 prints levels 1 to
  // 2, giving 部門1, 部門2 and the total. The fourth row shows that an explicit level choice overrides
  // the first column's level.
  struct Case {
    int levelMode, levels, firstLevel;
    QStringList printed;
  } cases[] = {
      // "指定しない": the first column's level decides.
      {0, bp::AllLevels, 1, {"部門1", "部門0"}},
      {0, bp::AllLevels, 2, {"部門1", "部門2", "部門0"}},
      {0, bp::AllLevels, 3, {"部門1", "部門2", "部門3", "部門0"}},
      {0, bp::UpToLevel2, 4, {"部門1", "部門2", "部門0"}},  // other levels keep the choice
      // "任意指定".
      {1, bp::AllLevels, 1, {"部門1", "部門2", "部門3", "部門4", "部門0"}},
      {1, bp::UpToLevel3, 1, {"部門1", "部門2", "部門3", "部門0"}},
      {1, bp::UpToLevel2, 1, {"部門1", "部門2", "部門0"}},
      {1, bp::Level1Only, 3, {"部門1", "部門0"}},
  };
  for (const Case& c : cases) {
    bp::Options o;
    o.levelMode = c.levelMode;
    o.levels = c.levels;
    EXPECT_EQ(fieldsOf(bp::printedColumns(money, departments, bp::levelChoice(o, c.firstLevel))),
              c.printed)
        << c.levelMode << " " << c.levels << " " << c.firstLevel;
  }
}

TEST(BreakdownPrintTest, ColumnGeometry) {
  struct Case {
    int paper, orientation, margin, columns, list, cross;
  } cases[] = {
      {0, 0, 15, 5, 23, 24},                          // A4 portrait
      {0, 0, 15, 30, 3, 20},                          // the cross-tab never below 20 mm
      {0, 1, 15, 4, 50, 51},                          // A4 landscape
      {1, 0, 0, 10, 21, 22},                          // A3 portrait
      {1, 1, 20, 20, 16, 20},                         // A3 landscape
      {0, 0, 99, 5, 6, 20},   {0, 0, 200, 5, 1, 20},  // a margin wider than the paper: clamped
      {0, 0, 15, 0, 0, 20},                           // no column at all
  };
  for (const Case& c : cases) {
    // Paper 0 with orientation 0 gives the 210 mm A4 width used in the worked numbers below.
    const int W = bp::paperWidth(c.paper, c.orientation);
    // The list takes (W − margin − 80) / columns, truncated. A4 portrait with 5 columns gives (210
    // − 15 − 80) / 5 = 23, and A4 landscape with 4 gives 202 / 4 = 50. With a margin of 99 it is
    // 31 / 5 = 6, and with a margin of 200 it still comes to 1, not a negative width. With no
    // columns the result is 0 rather than a division by zero.
    EXPECT_EQ(bp::listColumnWidth(W, c.margin, c.columns), c.list) << W << " " << c.columns;
    // The cross-tab takes (W − margin − 75) / columns but never less than 20. For A4 portrait with
    // 5 columns, 120 / 5 = 24; with 30 columns, 120 / 30 = 4, which is raised to 20.
    EXPECT_EQ(bp::crossTabColumnWidth(W, c.margin, c.columns), c.cross) << W << " " << c.columns;
  }
  // Each list column's left edge is 70 plus its index times the width, so column 4 at width 23
  // starts at 70 + 92 = 162.
  EXPECT_EQ(bp::listColumnLeft(23, 0), 70);
  EXPECT_EQ(bp::listColumnLeft(23, 4), 162);
}

TEST(BreakdownPrintTest, PeriodTexts) {
  TestDM t;
  const QDate S(2024, 4, 1), E(2025, 3, 31);
  const auto& dm = t.dm();
  const core::OpenDataSet ds = *dm.dataSet();
  // Mode 0 prints the end date alone; modes 1 and 2 print start and end separated by three spaces.
  EXPECT_EQ(bp::periodText(ds, 0, S, E), dm.dspDate(E, 0));
  EXPECT_EQ(bp::periodText(ds, 1, S, E), dm.dspDate(S, 1) + "   " + dm.dspDate(E, 2));
  EXPECT_EQ(bp::periodText(ds, 2, S, E), dm.dspDate(S, 1) + "   " + dm.dspDate(E, 2));
  // Mode 3 moves both dates one year on, which the next year's budget uses.
  EXPECT_EQ(bp::periodText(ds, 3, S, E),
            dm.dspDate(QDate(2025, 4, 1), 1) + "   " + dm.dspDate(QDate(2026, 3, 31), 2));
  // 29 February: the next year's 28 February.
  EXPECT_EQ(bp::periodText(ds, 3, QDate(2023, 3, 1), QDate(2024, 2, 29)),
            dm.dspDate(QDate(2024, 3, 1), 1) + "   " + dm.dspDate(QDate(2025, 2, 28), 2));
}

TEST(BreakdownPrintTest, ListPlacesTheLevelOneColumnsAndTotal) {
  ScriptedUi ui;
  GeneratedBreakdown data(3, 600, levelTwoForThree);
  bp::Options o;
  o.report = 1;
  report::Report r;
  // runHandler returns false when setting up stops with a message, as the 20-department list below
  // does; here it must run through.
  ASSERT_TRUE(core::runHandler([&] { bp::setUpList(r, headed(o, data)); }));
  ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
  // "指定しない" under the top department: level-1 columns and 合計; the level-2
  // department is left out. A4 portrait, margin 15: (210 − 15 − 80) / 3 = 38 mm.
  const QString names[] = {
      db::scalar(db::AAA, "SELECT \"Bumonmei\" FROM \"BUMON\" WHERE \"code\" = 1").toString(),
      db::scalar(db::AAA, "SELECT \"Bumonmei\" FROM \"BUMON\" WHERE \"code\" = 2").toString(),
      QStringLiteral("合計")};
  // Header slots memo3 onwards and data slots memo34 onwards share one left edge per column; 合計
  // takes the third slot.
  for (int k = 0; k < 3; ++k) {
    const report::TextObject& header = r.text(QStringLiteral("memo%1").arg(k + 3));
    EXPECT_EQ(header.text(), names[k]);
    EXPECT_EQ(header.box().left(), 70 + 38 * k);
    EXPECT_EQ(header.box().width(), 38);
    EXPECT_EQ(r.text(QStringLiteral("memo%1").arg(k + 34)).box().left(), 70 + 38 * k);
  }
  EXPECT_EQ(r.text("memo34").dataField(), "部門1");
  EXPECT_EQ(r.text("memo36").dataField(), "部門0");
  // With three columns, the fourth header slot (memo6) and the fourth data slot (memo37) are
  // hidden.
  EXPECT_FALSE(r.text("memo6").isVisible());
  EXPECT_FALSE(r.text("memo37").isVisible());
  // The right rule and the frame end just after the third column: 70 + 3 × 38 = 184 mm.
  EXPECT_EQ(r.shape("Line2").box().left(), 70 + 38 * 3);
  EXPECT_EQ(r.shape("Shape1").box().width(), 70 + 38 * 3);
  EXPECT_EQ(r.text("MemoTitle").text(), "収支内訳表");
  EXPECT_EQ(r.text("meisyou").text(), "テスト労働組合");
  // One printed row per row of the statement; zero rows are not printed.
  const qint64 rows = statementRows(o, false);
  EXPECT_GT(rows, 0);
  // memo33 prints once per row, so its count equals the statement's rows.
  EXPECT_EQ(reportitems::printed(r, "memo33").size(), rows);
  EXPECT_LT(rows, db::scalar(db::WWW,
                             "SELECT COUNT(*) FROM \"utiwake\" WHERE \"FlgB\" = 2 AND "
                             "\"kubun\" = 1")
                      .toLongLong());
  // Page numbers from the start page.
  o.startPage = QStringLiteral("5");
  o.spacing = QStringLiteral("8");
  report::Report numbered;
  ASSERT_TRUE(core::runHandler([&] { bp::setUpList(numbered, headed(o, data)); }));
  ASSERT_TRUE(numbered.prepare());
  // The start page "5" prints as "- 5 -" on the first page.
  EXPECT_EQ(reportitems::printed(numbered, "memoPage").value(0), "- 5 -");
  // Rows of Trunc(8 × 3.7795) = 30 units, the right rule as high.
  const double row = report::unitsToMm(30);
  EXPECT_DOUBLE_EQ(numbered.band("MasterData1").height(), row);
  EXPECT_DOUBLE_EQ(numbered.shape("Line2").box().height(), row);
  EXPECT_DOUBLE_EQ(numbered.text("memo34").box().height(), row);
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.lastText().toStdString();
}

TEST(BreakdownPrintTest, CrossTabHoldsOneRowPerPrintedCell) {
  ScriptedUi ui;
  GeneratedBreakdown data(3, 600, levelTwoForThree);
  bp::Options o;
  o.report = 1;
  o.fontSize = "a";  // not a number: 9
  o.levelMode = 1;   // every department
  report::Report r;
  ASSERT_TRUE(core::runHandler([&] { bp::setUpCrossTab(r, headed(o, data)); }));
  const qint64 rows = statementRows(o, true);
  ASSERT_GT(rows, 0);
  // With every department taken, each row gets four cells: departments 1 to 3 and 合計, one row of
  // WKTBL per cell.
  EXPECT_EQ(db::scalar(db::WWW, "SELECT COUNT(*) FROM \"WKTBL\"").toLongLong(), rows * 4);
  EXPECT_EQ(
      db::scalar(db::WWW, "SELECT COUNT(*) FROM \"WKTBL\" WHERE \"部門名\" = '合計'").toLongLong(),
      rows);
  EXPECT_EQ(db::scalar(db::WWW, "SELECT group_concat(DISTINCT \"B_ID\") FROM \"WKTBL\"").toString(),
            "0,1,2,3");
  // The B_ID 2 cells carry 2 in Bkei, the level that levelTwoForThree gives department 3.
  EXPECT_EQ(db::scalar(db::WWW, "SELECT MAX(\"Bkei\") FROM \"WKTBL\" WHERE \"B_ID\" = 2").toInt(),
            2);
  // The total of every account as stored, the last one included.
  EXPECT_EQ(db::scalar(db::WWW,
                       "SELECT COUNT(*) FROM \"WKTBL\" w JOIN \"utiwake\" u ON u.\"kubun\" = 1 AND "
                       "CAST(u.\"code\" AS INTEGER) = w.\"Code\" WHERE w.\"B_ID\" = 3 AND "
                       "w.\"金額\" IS u.\"部門0\"")
                .toLongLong(),
            rows);

  report::CrossTabObject& table = r.crossTab("DBCross1");
  EXPECT_EQ(table.font.size.value_or(0), 9);
  EXPECT_EQ(table.columnWidth, 30);  // (210 − 15 − 75) / 4
  // Amounts print without decimals, and zero cells are left blank.
  EXPECT_EQ(table.format, "%8.0n");
  EXPECT_TRUE(table.hideZeros);
  EXPECT_EQ(r.text("MemoTitle").text(), "収支内訳表");
  // Large accounts (level 3) shaded $00F0FFF5.
  ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
  bool shaded = false;
  for (const auto& page : r.prepared().pages)
    for (const auto& item : page.items)
      if (item.name() == "DBCross1" && item.style() &&
          item.style()->fill == QColor(0xF5, 0xFF, 0xF0))
        shaded = true;
  EXPECT_TRUE(shaded);

  // The next year's budget one year on.
  o.report = 3;
  report::Report next;
  ASSERT_TRUE(core::runHandler([&] { bp::setUpCrossTab(next, headed(o, data)); }));
  EXPECT_EQ(next.text("MemoStart").text(), data.dm().dspDate(QDate(2025, 4, 1), 1) + "   " +
                                               data.dm().dspDate(QDate(2026, 3, 31), 2));
  EXPECT_EQ(next.text("MemoTitle").text(), "次年度予算内訳表");
  EXPECT_TRUE(next.prepare()) << next.errorString().toStdString();
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.lastText().toStdString();
}

TEST(BreakdownPrintTest, ListTakesAtMostTwentyColumns) {
  // Nineteen departments plus 合計 fill twenty list columns, the last being memo22 (slots memo3 to
  // memo22). Twenty departments need 21 columns, and the list refuses them with that count in its
  // message.
  for (int departments : {19, 20}) {
    SCOPED_TRACE(departments);
    ScriptedUi ui;
    GeneratedBreakdown data(departments, 0);
    bp::Options o;
    o.report = 2;
    report::Report list;
    const bool done = core::runHandler([&] { bp::setUpList(list, headed(o, data)); });
    if (departments == 19) {
      ASSERT_TRUE(done);
      EXPECT_TRUE(ui.texts().isEmpty()) << ui.lastText().toStdString();
      EXPECT_TRUE(list.prepare()) << list.errorString().toStdString();
      EXPECT_EQ(list.text("memo22").text(), "合計");
    } else {
      EXPECT_FALSE(done);
      EXPECT_EQ(ui.texts(), QStringList{"部門数が多いのでこのボタンでは実行できません。21"});
    }
    // The cross-tab has no such limit.
    report::Report cross;
    // The cross-tab is set up for both counts, since only the list has the column limit.
    ASSERT_TRUE(core::runHandler([&] { bp::setUpCrossTab(cross, headed(o, data)); }));
    EXPECT_TRUE(cross.prepare()) << cross.errorString().toStdString();
  }
}

TEST(BreakdownPrintTest, StatementWithoutRowsPrintsItsHeadings) {
  ScriptedUi ui;
  GeneratedBreakdown data(3, 0);
  // Removes the rows of kubun 3 so that the report 3 statement has none.
  db::exec(db::WWW, QStringLiteral("DELETE FROM \"utiwake\" WHERE \"kubun\" = 3"));
  bp::Options o;
  o.report = 3;
  report::Report list;
  ASSERT_TRUE(core::runHandler([&] { bp::setUpList(list, headed(o, data)); }));
  ASSERT_TRUE(list.prepare()) << list.errorString().toStdString();
  EXPECT_EQ(list.prepared().pageCount(), 1);
  EXPECT_TRUE(reportitems::printed(list, "memo33").isEmpty());
  // The heading memo2 still prints once on the single page, even with no rows.
  EXPECT_EQ(reportitems::printed(list, "memo2").size(), 1);
  report::Report cross;
  ASSERT_TRUE(core::runHandler([&] { bp::setUpCrossTab(cross, headed(o, data)); }));
  EXPECT_EQ(db::scalar(db::WWW, "SELECT COUNT(*) FROM \"WKTBL\"").toLongLong(), 0);
  // With no cells, the cross-tab width still keeps its 20 mm floor.
  EXPECT_GE(cross.crossTab("DBCross1").columnWidth, 20);
  ASSERT_TRUE(cross.prepare()) << cross.errorString().toStdString();
  EXPECT_EQ(cross.prepared().pageCount(), 1);
  EXPECT_EQ(reportitems::printed(cross, "MemoTitle"), QStringList{"次年度予算内訳表"});
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.lastText().toStdString();
}

TEST(BreakdownPrintTest, RowFilterByOptions) {
  ScriptedUi ui;
  GeneratedBreakdown data(2, 300);
  const auto count = [](const bp::Options& o) { return statementRows(o, false); };
  bp::Options all;
  all.report = 1;
  all.zeroRows = 0;
  // With zeroRows 0, every row of FlgB 2 and kubun 1 that has a FlgA is printed.
  const qint64 every = count(all);
  EXPECT_EQ(every, db::scalar(db::WWW,
                              "SELECT COUNT(*) FROM \"utiwake\" WHERE \"FlgB\" = 2 AND "
                              "\"kubun\" = 1 AND \"FlgA\" IS NOT NULL")
                       .toLongLong());
  bp::Options marked = all;
  marked.zeroRows = 1;
  // With zeroRows 1, only rows with chk = 1 or FlgA of 4 or more are kept.
  EXPECT_EQ(count(marked), db::scalar(db::WWW,
                                      "SELECT COUNT(*) FROM \"utiwake\" WHERE \"FlgB\" = 2 AND "
                                      "\"kubun\" = 1 AND \"FlgA\" IS NOT NULL AND (\"chk\" = 1 OR "
                                      "\"FlgA\" >= 4)")
                               .toLongLong());
  bp::Options large = marked;
  // Setting largeZero to 0 can only add rows back, never remove them.
  large.largeZero = 0;
  EXPECT_GE(count(large), count(marked));
  struct Range {
    int range;
    const char* where;
  } ranges[] = {{1, "COALESCE(\"FlgE\", 0) <> 1"}, {2, "\"FlgA\" >= 2"}, {3, "\"FlgA\" >= 3"}};
  for (const Range& r : ranges) {
    bp::Options o = all;
    o.range = r.range;
    EXPECT_EQ(count(o), db::scalar(db::WWW, QStringLiteral("SELECT COUNT(*) FROM \"utiwake\" WHERE "
                                                           "\"FlgB\" = 2 AND \"kubun\" = 1 AND "
                                                           "\"FlgA\" IS NOT NULL AND ") +
                                                QString::fromUtf8(r.where))
                            .toLongLong())
        << r.range;
  }
  // The cross-tab leaves the rows of level −1 out.
  EXPECT_LE(statementRows(all, true), every);
}

TEST(BreakdownPrintTest, FormKeepsItsOptionsAndRefusesATypedSpacing) {
  ScriptedUi ui;
  GeneratedBreakdown data(2, 100);
  int previews = 0;
  // Counts previews instead of showing them. The lambda captures previews by reference, so it is
  // removed at 982 while previews is still alive.
  report::setPreviewer([&](report::Report&, QWidget*) { ++previews; });
  {
    TBumonPForm form(printedScope(), data.columns);
    form.show();
    EXPECT_EQ(form.RadioGroup2->itemIndex(), 1);  // defaults
    EXPECT_EQ(form.Edit1->text(), "5");
    EXPECT_EQ(form.Edit4->text(), "15");
    // RadioGroup10 is shown only while RadioGroup9 is on item 1, and RadioGroup4 is hidden once
    // RadioGroup2 is on item 0.
    EXPECT_FALSE(form.RadioGroup10->isVisible());
    form.RadioGroup9->setItemIndex(1);
    EXPECT_TRUE(form.RadioGroup10->isVisible());
    form.RadioGroup2->setItemIndex(0);
    EXPECT_FALSE(form.RadioGroup4->isVisible());
    form.RadioGroup3->setItemIndex(2);
    form.RadioGroup7->setItemIndex(1);
    form.RadioGroup8->setItemIndex(1);
    form.Edit2->setText("11");
    form.Edit4->setText("8");
    // An invalid spacing makes both Button1 and Button2 refuse with the same message and preview
    // nothing; the valid "6" then lets Button2 preview.
    form.Edit1->setText("x");
    form.Button1->click();
    form.Button2->click();
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(ui.texts(), QStringList(2, QStringLiteral("'x' は有効な整数ではありません。")));
    form.Edit1->setText("6");
    form.Button2->click();
    EXPECT_EQ(previews, 1);
    form.accept();
  }
  report::setPreviewer({});
  // The form's choices are kept under kRegistId. From there, RadioGroup2 gives zeroRows 0,
  // RadioGroup3 gives range 2, Edit1 gives spacing "6", Edit2 gives fontSize "11" and Edit4 gives
  // margin "8".
  const auto row = data.dm().readRegist(bp::kRegistId);
  ASSERT_TRUE(row.has_value());
  const bp::Options o = bp::loadOptions();
  EXPECT_EQ(o.zeroRows, 0);
  EXPECT_EQ(o.range, 2);
  EXPECT_EQ(o.orientation, 1);
  EXPECT_EQ(o.paper, 1);
  EXPECT_EQ(o.spacing, "6");
  EXPECT_EQ(o.fontSize, "11");
  EXPECT_EQ(o.margin, "8");
  EXPECT_EQ(o.width, "9");
  EXPECT_EQ(row->value("P8").toInt(), 1);
  // The next opening starts from them.
  TBumonPForm again(printedScope(), data.columns);
  EXPECT_EQ(again.RadioGroup3->itemIndex(), 2);
  EXPECT_EQ(again.Edit4->text(), "8");
}
