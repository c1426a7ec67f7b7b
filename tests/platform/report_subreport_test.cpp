// Two subreports side by side, each with its own data, printed once.

#include <gtest/gtest.h>

#include "platform/report/ReportUnits.h"
#include "report_test_support.h"

using namespace report;
using report_test::loadXml;
using report_test::placed;
using report_test::reportXml;
using report_test::textsOf;

namespace {

// The opening balance sheet's shape: assets on the left, liabilities on the
// right, each with its own column header; 5 mm rows.
void balanceSheet(Report& r, int leftRows, int rightRows) {
  // SubL sits at x 0 and is 92 mm wide; SubR sits at x 96 and is 94 mm wide. Both are 12 mm below
  // the title band's top, and only SubR has a summary band.
  ASSERT_TRUE(loadXml(r, reportXml(QStringLiteral(R"(
    <band name="ReportTitle1" type="title" height="20">
      <text name="tTitle" box="0 0 190 10" align="center" size="14">開始貸借対照表</text>
      <subreport name="SubL" box="0 12 92 0">
        <band name="HeadL" type="pageHeader" height="6">
          <text name="hL" box="0 0 92 6" frame="b">資産の部</text>
        </band>
        <band name="DataL" type="masterData" dataset="dsetBSL" height="5">
          <rect name="ShadeL" box="0 0 92 5" width="0"/>
          <text name="nameL" box="0 0 60 5" field="name"/>
          <text name="amtL" box="60 0 32 5" field="amount" format="#,0" align="right"/>
        </band>
      </subreport>
      <subreport name="SubR" box="96 12 94 0">
        <band name="HeadR" type="pageHeader" height="6">
          <text name="hR" box="0 0 94 6" frame="b">負債及び正味財産の部</text>
        </band>
        <band name="DataR" type="masterData" dataset="DsetBSR" height="5">
          <text name="nameR" box="0 0 60 5" field="name"/>
          <text name="amtR" box="60 0 34 5" field="amount" format="#,0" align="right"/>
        </band>
        <band name="SumR" type="summary" height="6">
          <text name="totalR" box="60 0 34 6" sum="amount" format="#,0" align="right"/>
        </band>
      </subreport>
    </band>
    <band name="PageFooter1" type="pageFooter" height="6">
      <text name="fPage" box="0 0 190 6" align="center">[PAGE#] / [TOTALPAGES#]</text>
    </band>)")))
                  .isEmpty());
  // flg alternates 1, 0, 1, … with the row number, which makes the shading alternate.
  DataSet& left = r.setDataSet(QStringLiteral("dsetBSL"), DataSet({"name", "amount", "flg"}));
  for (int i = 1; i <= leftRows; ++i)
    left.addRow({QStringLiteral("資産%1").arg(i), i * 1000, i % 2});
  // The right amounts run 1..n, so the summary is n(n+1)/2: 10 for 4 rows and 1,830 for 60.
  DataSet& right = r.setDataSet(QStringLiteral("DsetBSR"), DataSet({"name", "amount"}));
  for (int i = 1; i <= rightRows; ++i) right.addRow({QStringLiteral("負債%1").arg(i), i});
  // "dataL" and "shadeL" differ in case from DataL and ShadeL; the lookups still resolve. A row
  // with flg 1 gets 0x00F0FFF5 (red F5, green FF, blue F0), and any other row gets an invalid
  // colour, meaning no fill.
  r.onBeforePrint(QStringLiteral("dataL"), [&r](const Row& row) {
    r.shape(QStringLiteral("shadeL"))
        .setFill(row[QStringLiteral("flg")].toInt() == 1 ? colorFromTColor(0x00F0FFF5) : QColor());
  });
  ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
}

TEST(ReportSubreport, TwoColumnsSideBySideEachWithItsData) {
  Report r;
  balanceSheet(r, 3, 4);
  const PreparedReport& p = r.prepared();
  ASSERT_EQ(p.pageCount(), 1);
  // Left column at the page margin, right at 10 + 96; both start under the title.
  const auto names = placed(p, QStringLiteral("nameL"));
  ASSERT_EQ(names.size(), 3u);
  // The left edge is the 10 mm page margin plus SubL's x of 0.
  EXPECT_DOUBLE_EQ(names[0].item->rect.left(), 10);
  // The top is the 10 mm margin, plus the subreport's y of 12, plus the 6 mm column header: 28.
  EXPECT_DOUBLE_EQ(names[0].item->rect.top(), 10 + 12 + 6);
  // The third row is two 5 mm rows further down, at 38.
  EXPECT_DOUBLE_EQ(names[2].item->rect.top(), 10 + 12 + 6 + 10);
  const auto rights = placed(p, QStringLiteral("nameR"));
  ASSERT_EQ(rights.size(), 4u);
  // The right column starts at the margin plus SubR's x: 10 + 96 = 106.
  EXPECT_DOUBLE_EQ(rights[0].item->rect.left(), 106);
  EXPECT_DOUBLE_EQ(rights[0].item->rect.top(), 28);
  EXPECT_EQ(textsOf(p, QStringLiteral("amtL")), QStringList({"1,000", "2,000", "3,000"}));
  // The right column's sum is 1 + 2 + 3 + 4 = 10.
  EXPECT_EQ(textsOf(p, QStringLiteral("totalR")), QStringList({"10"}));
  const auto shades = placed(p, QStringLiteral("ShadeL"));
  ASSERT_EQ(shades.size(), 3u);
  // Row 1 has flg 1 and so gets the shade colour; row 2 has flg 0 and so gets no fill.
  EXPECT_EQ(shades[0].item->fill(), QColor(245, 255, 240));
  EXPECT_FALSE(shades[1].item->fill().isValid());
}

TEST(ReportSubreport, ALongColumnRunsOntoTheNextPageUnderItsHeader) {
  Report r;
  balanceSheet(r, 3, 60);
  const PreparedReport& p = r.prepared();
  // Sixty 5 mm rows cannot fit in one body, so the report needs a second page.
  ASSERT_EQ(p.pageCount(), 2);
  // Page body: 28 .. 281 (297 - 10 - 6) = 253 mm: 50 rows on page 1.
  int onFirst = 0;
  for (const auto& x : placed(p, QStringLiteral("nameR"))) {
    onFirst += x.page == 0;
    // The 1e-6 allows for rounding. No row may reach into the 6 mm footer, which starts at 281.
    EXPECT_LE(x.item->rect.bottom(), 281 + 1e-6);
  }
  // (281 - 28) / 5 = 50.6, so 50 whole rows fit on the first page.
  EXPECT_EQ(onFirst, 50);
  const auto heads = placed(p, QStringLiteral("hR"));
  ASSERT_EQ(heads.size(), 2u);
  EXPECT_EQ(heads[1].page, 1);
  // On page 2 the right header is placed again at the 10 mm top margin, while the title band is
  // not repeated.
  EXPECT_DOUBLE_EQ(heads[1].item->rect.top(), 10);
  // Three left rows fit on page 1, so the left header is printed only once.
  EXPECT_EQ(placed(p, QStringLiteral("hL")).size(), 1u);  // the left column ended on page 1
  // 60 * 61 / 2 = 1830, formatted as "#,0".
  EXPECT_EQ(textsOf(p, QStringLiteral("totalR")), QStringList({"1,830"}));
  EXPECT_EQ(textsOf(p, QStringLiteral("fPage")), QStringList({"1 / 2", "2 / 2"}));
  EXPECT_EQ(textsOf(p, QStringLiteral("tTitle")).size(), 1);
}

}  // namespace
