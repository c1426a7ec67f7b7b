// The cross-tab object: sorted rows and columns, summed cells, callbacks, and
// columns split across pages with the row titles repeated.

#include <gtest/gtest.h>

#include "report_test_support.h"

using namespace report;
using report_test::loadXml;
using report_test::placed;
using report_test::reportXml;

namespace {

// Accounts × departments; `departments` columns of 20 mm after 75 mm of row titles.
void departmentTable(Report& r, int departments) {
  // The crosstab's box has no size of its own; its cells are placed from rowTitleWidth,
  // columnWidth and rowHeight. Code orders the rows and B_ID orders the columns.
  ASSERT_TRUE(loadXml(r, reportXml(QStringLiteral(R"(
    <band name="ReportTitle1" type="title" height="10">
      <text name="tTitle" box="0 0 190 8">部門別集計表</text>
      <crosstab name="DBCross1" box="0 10 0 0" dataset="WKTBL" rowKey="Code" rowText="科目名"
                columnKey="B_ID" columnText="部門名" cell="金額" format="%8.0n" hideZeros="true"
                rowTitleWidth="75" columnWidth="20" rowHeight="5"/>
    </band>)")))
                  .isEmpty());
  DataSet& d = r.setDataSet(QStringLiteral("WKTBL"),
                            DataSet({"科目名", "FlgA", "Code", "部門名", "B_ID", "金額"}));
  // Values of 金額 are then read in 1/10000 yen. For 部門1, 会費収入 sums to 10,000,000 + 10,000 =
  // 10,010,000 units, which prints as 1,001 below. 収入合計 is 10,050,000 units, which prints as
  // 1,005.
  d.setAmountField(QStringLiteral("金額"));
  // Rows and columns arrive out of order; codes sort as numbers (9 before 10).
  for (int b = departments; b >= 1; --b) {
    d.addRow({QStringLiteral("会費収入"), QStringLiteral("1"), 10, QStringLiteral("部門%1").arg(b),
              b, qlonglong(b) * 10000000});
    d.addRow({QStringLiteral("収入合計"), QStringLiteral("3"), 99, QStringLiteral("部門%1").arg(b),
              b, qlonglong(b) * 10000000 + 50000});
    // Only even departments get a 雑収入 row, so with three departments only 部門2 shows a value
    // (20,000 units, printed as 2) and the others print empty.
    if (b % 2 == 0)
      d.addRow({QStringLiteral("雑収入"), QStringLiteral("1"), 9, QStringLiteral("部門%1").arg(b),
                b, qlonglong(20000)});
  }
  d.addRow({QStringLiteral("会費収入"), QStringLiteral("1"), 10, QStringLiteral("部門1"), 1,
            qlonglong(10000)});  // a second line of one cell adds up
}

TEST(ReportCrossTab, SortsSumsAndColoursCells) {
  Report r;
  departmentTable(r, 3);
  int heightCalls = 0;
  // The crosstab is looked up without regard to case: dbcross1 and DBCross1 reach the same object,
  // since both callbacks take effect.
  r.crossTab(QStringLiteral("dbcross1")).onCalcHeight = [&](const Row& row) {
    ++heightCalls;
    return row[QStringLiteral("Code")].toInt() == 99 ? 7.0 : 5.0;
  };
  r.crossTab(QStringLiteral("DBCross1")).onPrintCell = [](CrossTabCell& cell) {
    if (cell.row[QStringLiteral("FlgA")].toString() == QLatin1String("3"))
      cell.fill = QColor(224, 224, 224);
  };
  ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
  const auto cells = placed(r.prepared(), QStringLiteral("DBCross1"));
  ASSERT_EQ(cells.size(), 16u);  // (1 + 3 rows) × (1 + 3 columns)
  QStringList texts;
  for (const auto& c : cells) texts.append(c.text.trimmed());           // "%8.0n" pads to 8
  EXPECT_EQ(texts, QStringList({"", "部門1", "部門2", "部門3",          //
                                "雑収入", "", "2", "",                  //
                                "会費収入", "1,001", "2,000", "3,000",  //
                                "収入合計", "1,005", "2,005", "3,005"}));
  // onCalcHeight runs once per data row, not per cell and not for the header row: three rows give
  // three calls.
  EXPECT_EQ(heightCalls, 3);
  // Cells come row by row, four to a row, so index 13 is row 3, column 1. Its height of 7 comes
  // from onCalcHeight for Code 99, and its fill comes from onPrintCell because its FlgA is 3.
  const auto& total = *cells[13].item;  // 収入合計 × 部門1
  EXPECT_DOUBLE_EQ(total.rect.height(), 7);
  EXPECT_EQ(total.style()->fill, QColor(224, 224, 224));
  // cells[9] is 会費収入 × 部門1, whose FlgA is 1, so no fill is set.
  EXPECT_FALSE(cells[9].item->style()->fill.isValid());
  // The corner cell sits at the 10 mm margin, 10 mm below the band top because of the box offset.
  // Columns begin at 10 + 75 = 85 mm, and the third begins at 85 + 2 × 20 = 125 mm.
  EXPECT_DOUBLE_EQ(cells[0].item->rect.left(), 10);
  EXPECT_DOUBLE_EQ(cells[0].item->rect.top(), 20);
  EXPECT_DOUBLE_EQ(cells[1].item->rect.left(), 85);
  EXPECT_DOUBLE_EQ(cells[3].item->rect.left(), 125);
}

TEST(ReportCrossTab, ThirtyColumnsSplitAcrossPagesRepeatingRowTitles) {
  Report r;
  departmentTable(r, 30);
  ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
  const PreparedReport& p = r.prepared();
  // A4 portrait: 190 mm - 75 mm of titles leaves room for 5 columns of 20 mm.
  ASSERT_EQ(p.pageCount(), 6);
  for (int page = 0; page < 6; ++page) {
    QStringList titles, columns;
    for (const auto& c : placed(p, QStringLiteral("DBCross1"))) {
      if (c.page != page) continue;
      // Row titles sit at the left margin on every page; the empty corner cell is skipped.
      if (c.item->rect.left() == 10 && !c.text.isEmpty()) titles.append(c.text);
      // Column titles form the first row of cells. They are 20 mm down on page 0, below the title
      // band, and 10 mm down on later pages, where that band is absent.
      if (c.item->rect.top() == (page == 0 ? 20 : 10) && !c.text.isEmpty()) columns.append(c.text);
      // No cell may pass the right margin at 200 mm; the small tolerance absorbs rounding in the
      // summed widths.
      EXPECT_LE(c.item->rect.right(), 200 + 1e-6);
    }
    EXPECT_EQ(titles, QStringList({"雑収入", "会費収入", "収入合計"})) << page;
    ASSERT_EQ(columns.size(), 5) << page;
    // Page n starts at department 5n + 1, so the columns are split in key order.
    EXPECT_EQ(columns.first(), QStringLiteral("部門%1").arg(page * 5 + 1));
  }
}

}  // namespace
