// Reading report templates: every attribute lands on its object, page sizes,
// colours written as $00BBGGRR, and the errors a misspelt template gives.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "platform/report/ReportUnits.h"
#include "report_test_support.h"

using namespace report;
using report_test::loadXml;
using report_test::reportXml;

namespace {

// Lookups by name ignore case: "masterdata1", "GROUPHEADER1", "MEMO1", "line1" and "picture1" all
// resolve objects declared in other cases.
TEST(ReportTemplate, ReadsEveryKindOfObjectAndFindsThemByAnyCase) {
  Report r;
  // The &quot; entities in the field attribute give the quoted form rows."金額".
  const QString error = loadXml(r, QStringLiteral(R"(
<report name="Full" font="IPAGothic" size="10" bold="true">
  <page size="A5" orientation="landscape" left="12" top="8" right="6" bottom="4.5"/>
  <band name="MasterData1" type="masterData" dataset="rows" height="5" autoHeight="true"
        newPage="true" size="8" visible="false">
    <text name="Memo1" box="1 2 30 4.5" field="rows.&quot;金額&quot;" format="%2.0n" hideZeros="true"
          suppressRepeats="true" align="right" valign="bottom" font="IPAMincho" size="11" bold="false"
          color="$000000FF" fill="$00F0FFF5" frame="lr b:1.5" frameColor="#123456" pageOffset="4"
          stretchToBand="true"/>
    <text name="Memo2" box="0 0 10 5" grow="true" wrap="true">一行目
[PAGE#]</text>
    <line name="Line1" from="0 10" to="10 0" width="1.5" color="white"/>
    <rect name="Shape1" box="0 0 100 5" fill="$00E0E0E0" width="0"/>
    <ellipse name="Shape2" box="5 5 10 8"/>
    <picture name="Picture1" box="0 0 20 15" field="image1"/>
  </band>
  <band name="GroupHeader1" type="groupHeader" field="code" reprint="true" height="6"/>
  <band name="GroupFooter1" type="groupFooter" group="GroupHeader1" height="6"/>
  <band name="DetailData1" type="detailData" dataset="sub" link="kamoku_CD = code" height="5"/>
  <band name="Child1" type="child" parent="MasterData1" height="3"/>
  <band name="Footer1" type="dataFooter" data="DetailData1" height="3"/>
</report>)"));
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  ReportTemplate& t = r.definition();
  EXPECT_EQ(t.name, QStringLiteral("Full"));
  EXPECT_EQ(t.font.family, QStringLiteral("IPAGothic"));
  // A5 in landscape puts the longer 210 mm side across.
  EXPECT_EQ(t.page.paperMm(), QSizeF(210, 148));
  EXPECT_EQ(t.page.left, 12);
  EXPECT_EQ(t.page.bottom, 4.5);

  Band& master = r.band(QStringLiteral("masterdata1"));
  EXPECT_EQ(master.type(), BandType::MasterData);
  EXPECT_EQ(master.dataSet, QStringLiteral("rows"));
  EXPECT_TRUE(master.autoHeight());
  EXPECT_TRUE(master.startsNewPage());
  EXPECT_FALSE(master.isVisible());
  // The band's size="8" overrides the report's default size of 10.
  EXPECT_EQ(master.font().size, 8.0);
  EXPECT_TRUE(r.band(QStringLiteral("GROUPHEADER1")).reprintsOnNewPage());
  // The link "kamoku_CD = code" is split at '=' with the blanks trimmed: the detail field comes
  // first and the master field second.
  EXPECT_EQ(r.band(QStringLiteral("DetailData1")).linkField, QStringLiteral("kamoku_CD"));
  EXPECT_EQ(r.band(QStringLiteral("DetailData1")).masterField, QStringLiteral("code"));
  EXPECT_EQ(r.band(QStringLiteral("Child1")).parent, QStringLiteral("MasterData1"));
  EXPECT_EQ(r.band(QStringLiteral("Footer1")).dataBand, QStringLiteral("DetailData1"));

  TextObject& m1 = r.text(QStringLiteral("MEMO1"));
  // A box is read as x, y, width and height, in millimetres.
  EXPECT_EQ(m1.box(), QRectF(1, 2, 30, 4.5));
  EXPECT_EQ(m1.dataField(), QStringLiteral("rows.\"金額\""));
  EXPECT_EQ(m1.displayFormat(), QStringLiteral("%2.0n"));
  EXPECT_TRUE(m1.hideZeros());
  EXPECT_TRUE(m1.suppressRepeats());
  EXPECT_TRUE(m1.stretchesToBand());
  EXPECT_EQ(m1.hAlign(), HAlign::Right);
  EXPECT_EQ(m1.vAlign(), VAlign::Bottom);
  EXPECT_EQ(m1.font().family, QStringLiteral("IPAMincho"));
  EXPECT_EQ(m1.font().size, 11.0);
  EXPECT_EQ(m1.font().bold, false);
  // In $00BBGGRR the lowest byte is red, so 0x000000FF is pure red.
  EXPECT_EQ(m1.color(), QColor(255, 0, 0));     // $000000FF is red
  EXPECT_EQ(m1.fill(), QColor(245, 255, 240));  // $00F0FFF5
  // In "lr b:1.5", l and r take the default width of 0.75 and b takes the given 1.5; t is absent,
  // so the top side stays off.
  EXPECT_TRUE(m1.frame().left.on && m1.frame().right.on && m1.frame().bottom.on);
  EXPECT_FALSE(m1.frame().top.on);
  EXPECT_EQ(m1.frame().left.width, 0.75);
  EXPECT_EQ(m1.frame().bottom.width, 1.5);
  // frameColor is written as #RRGGBB, in the opposite byte order to the $ form.
  EXPECT_EQ(m1.frame().color, QColor(0x12, 0x34, 0x56));
  EXPECT_EQ(m1.pageOffset(), 4);

  TextObject& m2 = r.text(QStringLiteral("Memo2"));
  EXPECT_EQ(m2.text(), QStringLiteral("一行目\n[PAGE#]"));
  EXPECT_FALSE(m2.isLiteral());
  EXPECT_TRUE(m2.grows());

  ShapeObject& line = r.shape(QStringLiteral("line1"));
  EXPECT_EQ(line.kind(), ReportObject::Kind::Line);
  // from="0 10" to="10 0" gives x 0, y 10, width 10 and height -10. The negative height keeps the
  // line's direction.
  EXPECT_EQ(line.box(), QRectF(0, 10, 10, -10));  // from (0,10) to (10,0)
  EXPECT_EQ(line.lineWidth(), 1.5);
  EXPECT_EQ(line.color(), QColor(Qt::white));
  EXPECT_EQ(r.shape(QStringLiteral("Shape1")).fill(), colorFromTColor(0x00E0E0E0));
  // width="0" gives a rectangle with no outline.
  EXPECT_EQ(r.shape(QStringLiteral("Shape1")).lineWidth(), 0);
  EXPECT_EQ(r.shape(QStringLiteral("Shape2")).kind(), ReportObject::Kind::Ellipse);
  // With no fill attribute, the ellipse's fill is an invalid colour, meaning unfilled.
  EXPECT_FALSE(r.shape(QStringLiteral("Shape2")).fill().isValid());
  EXPECT_EQ(r.picture(QStringLiteral("picture1")).dataField(), QStringLiteral("image1"));
}

TEST(ReportTemplate, PageSizes) {
  struct Case {
    const char* page;
    QSizeF mm;
    QPageSize::PageSizeId id;
  } const cases[] = {
      {R"(size="A4")", {210, 297}, QPageSize::A4},
      {R"(size="A4" orientation="landscape")", {297, 210}, QPageSize::A4},
      {R"(size="A3" orientation="portrait")", {297, 420}, QPageSize::A3},
      {R"(size="A3" orientation="landscape")", {420, 297}, QPageSize::A3},
      {R"(size="A5" orientation="landscape")", {210, 148}, QPageSize::A5},
      {R"(size="B5" orientation="landscape")", {257, 182}, QPageSize::JisB5},  // JIS, not ISO
      {R"(width="182" height="257")", {182, 257}, QPageSize::JisB5},
      {R"(width="100.5" height="60")", {100.5, 60}, QPageSize::Custom},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    Report r;
    const QString error = loadXml(
        r, reportXml(QString(), QStringLiteral("<page %1/>").arg(QString::fromUtf8(c.page))));
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(r.page().paperMm(), c.mm);
    EXPECT_EQ(r.page().size.id(), c.id);
    ASSERT_TRUE(r.prepare());
    // Even an empty report prepares one page, and that page carries the template's paper size.
    EXPECT_EQ(r.prepared().pages[0].paperMm, c.mm);
  }
}

TEST(ReportTemplate, MistakesAreReportedWithTheirPlace) {
  struct Case {
    const char* xml;
    const char* error;
  } const cases[] = {
      {"<report><pge/></report>", "unknown element <pge>"},
      {"<report><page size=\"B4\"/></report>", "unknown page size B4"},
      {"<report><page size=\"A4\" width=\"1\" height=\"2\"/></report>", "either size or width"},
      {"<report><band type=\"masterData\" dataset=\"d\" heigth=\"5\"/></report>",
       "unknown attribute heigth of <band>"},
      {"<report><band type=\"detail\"/></report>", "unknown band type \"detail\""},
      {"<report><band type=\"masterData\"/></report>", "a data band needs a dataset"},
      {"<report><band type=\"groupHeader\"/></report>", "a group header needs a field"},
      {"<report><band type=\"groupFooter\"/></report>", "a group footer needs its group"},
      {"<report><band type=\"child\"/></report>", "a child band needs a parent"},
      {"<report><band type=\"detailData\" dataset=\"d\" link=\"code\"/></report>",
       "link must read detailField=masterField"},
      {"<report><band type=\"title\"><text name=\"a\"/></band></report>", "<text> needs a box"},
      {"<report><band type=\"title\"><text box=\"0 0 1\"/></band></report>", "box needs 4 numbers"},
      {"<report><band type=\"title\" height=\"5mm\"/></report>", "height: not a number: \"5mm\""},
      {"<report><band type=\"title\"><text box=\"0 0 1 1\" fill=\"$GG\"/></band></report>",
       "fill: not a colour: \"$GG\""},
      {"<report><band type=\"title\"><text box=\"0 0 1 1\" grow=\"yes\"/></band></report>",
       "grow must be true or false"},
      {"<report><band type=\"title\"><text box=\"0 0 1 1\" frame=\"lx\"/></band></report>",
       "frame: sides are l, t, r and b"},
      {"<report><band type=\"title\"><text box=\"0 0 1 1\" field=\"a\">x</text></band></report>",
       "a text with a field or sum has no text of its own"},
      {"<report><band name=\"Memo1\" type=\"title\"><text name=\"memo1\" box=\"0 0 1 1\"/></band>"
       "</report>",
       "the name memo1 is used twice"},
      {"<report><band type=\"title\"><circle box=\"0 0 1 1\"/></band></report>",
       "unknown object <circle>"},
      {"<page/>", "the root must be <report>"},
      {"<report><band type=\"title\">", "Premature end of document"},
  };
  // Each template is broken in one way. The load must fail, and its error must name the mistake
  // after a "line:column: " prefix.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    Report r;
    const QString error = loadXml(r, QString::fromUtf8(c.xml));
    EXPECT_FALSE(r.isLoaded());
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << error.toStdString();
    EXPECT_TRUE(error.contains(QRegularExpression(QStringLiteral("^\\d+:\\d+: "))))
        << error.toStdString();
  }
}

TEST(ReportTemplate, MissingTemplateFileNamesThePath) {
  // Constructing a report with a path loads it at once. A missing file leaves an error starting
  // with that path, and prepare() then fails.
  Report r(QStringLiteral(":/nowhere/Missing.xml"));
  EXPECT_FALSE(r.isLoaded());
  EXPECT_TRUE(r.errorString().startsWith(QStringLiteral(":/nowhere/Missing.xml")));
  EXPECT_FALSE(r.prepare());
}

TEST(ReportTemplate, ColoursAndUnits) {
  // colorFromTColor swaps the red and blue bytes; grey values are unchanged by the swap.
  EXPECT_EQ(colorFromTColor(0x00E0E0E0), QColor(224, 224, 224));
  EXPECT_EQ(colorFromTColor(0x00DFDFDF), QColor(223, 223, 223));
  EXPECT_EQ(colorFromTColor(0x00F0FFF5), QColor(245, 255, 240));
  EXPECT_EQ(colorFromTColor(0x00FFFFFF), QColor(Qt::white));
  // A 5 mm row computed the forms' way: Trunc(5 x 3.7795) = 18 units.
  EXPECT_NEAR(unitsToMm(int(5 * kUnitsPerMm)), 4.7625, 1e-4);
  // 37.795 units converts to exactly 10 mm, to within 1e-9.
  EXPECT_NEAR(unitsToMm(37.795), 10, 1e-9);  // one centimetre
}

}  // namespace
