// Label sheets (data bands in page columns, down then across), vertical
// writing and rotated text.

#include <gtest/gtest.h>

#include <QPainter>

#include "platform/report/PageRenderer.h"
#include "platform/report/TextBox.h"
#include "report_test_support.h"

using namespace report;
using report_test::loadXml;
using report_test::placed;
using report_test::reportXml;

namespace {

// The index-label sheet: 6 columns of 27 mm at a 33 mm pitch, 40 mm labels.
void labels(Report& r, int count) {
  ASSERT_TRUE(loadXml(r, reportXml(QStringLiteral(R"(
    <band name="MasterData1" type="masterData" dataset="d" height="40">
      <rect name="Border" box="0 0 27 40" width="0.5"/>
      <text name="Label" box="2 2 23 36" vertical="true" size="11" bold="true">[name]</text>
    </band>)"),
                                   QStringLiteral(R"(<page size="A4" left="9" right="9" top="11.5"
                                   bottom="4" columns="6" columnPitch="33"/>)")))
                  .isEmpty());
  DataSet& d = r.setDataSet(QStringLiteral("d"), DataSet({"name"}));
  for (int i = 1; i <= count; ++i) d.addRow({QStringLiteral("普通預金（第%1口座）、ー").arg(i)});
  ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
}

TEST(ReportLabels, FillDownThenAcross) {
  Report r;
  labels(r, 43);
  const PreparedReport& p = r.prepared();
  ASSERT_EQ(p.pageCount(), 2);
  const auto borders = placed(p, QStringLiteral("Border"));
  ASSERT_EQ(borders.size(), 43u);
  // Body 281.5 mm: 7 labels a column, 42 a page.
  struct Case {
    int label, page;
    double x, y;
  };
  for (const Case& c : {Case{1, 0, 9, 11.5}, Case{7, 0, 9, 251.5}, Case{8, 0, 42, 11.5},
                        Case{42, 0, 174, 251.5}, Case{43, 1, 9, 11.5}}) {
    const auto& b = borders[size_t(c.label - 1)];
    EXPECT_EQ(b.page, c.page) << c.label;
    EXPECT_DOUBLE_EQ(b.item->rect.left(), c.x) << c.label;
    EXPECT_DOUBLE_EQ(b.item->rect.top(), c.y) << c.label;
  }
  EXPECT_TRUE(r.dump().contains(
      QStringLiteral("text Label 44.0,13.5 23.0x36.0 \"普通預金（第8口座）、ー\" vertical\n")));
}

TEST(ReportLabels, VerticalWritingPlacesCharactersDownThenLeft) {
  QFont font(QStringLiteral("IPAMincho"));
  font.setPointSizeF(72.0 / 25.4 * 5);  // 5 mm characters
  // A 12 mm wide, 16 mm high box: three characters a column.
  const auto glyphs = layoutVertical(QStringLiteral("預金（１）、\n二"), font, QSizeF(12, 16));
  ASSERT_EQ(glyphs.size(), 7u);
  EXPECT_NEAR(glyphs[0].cell.left(), 12 - 0.5 - 5, 1e-9);  // first column at the right
  EXPECT_NEAR(glyphs[0].cell.top(), 0.2, 1e-9);
  EXPECT_NEAR(glyphs[1].cell.top(), 5.2, 1e-9);
  EXPECT_NEAR(glyphs[3].cell.left(), 12 - 0.5 - 10, 1e-9);  // full column: next to the left
  EXPECT_NEAR(glyphs[3].cell.top(), 0.2, 1e-9);
  EXPECT_TRUE(glyphs[2].turned);                            // （
  EXPECT_FALSE(glyphs[3].turned);                           // １
  EXPECT_TRUE(glyphs[5].raised);                            // 、
  EXPECT_NEAR(glyphs[6].cell.left(), 12 - 0.5 - 15, 1e-9);  // line break: new column
}

TEST(ReportLabels, RotatedTextIsDrawnAcross) {
  Report r;
  ASSERT_TRUE(loadXml(r, reportXml(QStringLiteral(R"(
    <band name="Title1" type="title" height="80">
      <text name="Memo17" box="0 0 10 80" rotation="270" size="14">総勘定元帳</text>
      <text name="Memo18" box="20 0 10 80" rotation="90" size="14">総勘定元帳</text>
    </band>)")))
                  .isEmpty());
  ASSERT_TRUE(r.prepare());
  EXPECT_TRUE(r.dump().contains(QStringLiteral("rotation=270")));
  // Ink of the rotated texts runs down the narrow boxes, not across them.
  const QImage page = renderPage(r.prepared(), 0, 100);
  auto inkRows = [&](double leftMm, double rightMm) {
    int top = page.height(), bottom = -1;
    const double px = 100 / 25.4;
    for (int y = 0; y < page.height(); ++y)
      for (int x = int(leftMm * px); x < int(rightMm * px); ++x)
        if (qGray(page.pixel(x, y)) < 128) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    return (bottom - top) / px;
  };
  EXPECT_GT(inkRows(10, 20), 20);  // five 14 pt characters: about 25 mm
  EXPECT_GT(inkRows(30, 40), 20);
}

}  // namespace

TEST(ReportLabels, TurnedVerticalWritingRunsAcrossTheBox) {
  Report r;
  ASSERT_TRUE(loadXml(r, reportXml(QStringLiteral(R"(
    <band name="Title1" type="title" height="40">
      <text name="Name" box="10 10 24 12" vertical="true" rotation="90" size="11">普通預金</text>
    </band>)")))
                  .isEmpty());
  ASSERT_TRUE(r.prepare());
  const QImage page = renderPage(r.prepared(), 0, 100);
  const double px = 100 / 25.4;
  int left = page.width(), right = -1, top = page.height(), bottom = -1;
  for (int y = 0; y < int(60 * px); ++y)
    for (int x = 0; x < int(60 * px); ++x)
      if (qGray(page.pixel(x, y)) < 128) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  // Four 11 pt characters side by side (about 15 mm), one character high.
  EXPECT_GT((right - left) / px, 12);
  EXPECT_LT((bottom - top) / px, 6);
}
