// Band structure and paging: detail bands linked to the master row, data
// footers and sums, child bands, group headers reprinted on new pages, heights
// set by code or grown by text, a page per record, callbacks and hidden bands.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "platform/report/LargeBlocks.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/ReportUnits.h"
#include "report_test_support.h"

using namespace report;
using report_test::loadXml;
using report_test::placed;
using report_test::reportXml;
using report_test::textsOf;

namespace {

const QString kSmallPage = QStringLiteral(
    "<page width=\"100\" height=\"60\" left=\"5\" top=\"5\" right=\"5\" bottom=\"5\"/>");

// Names and texts of the text items in page order: "name=text".
QStringList sequence(const PreparedReport& p) {
  QStringList out;
  for (int i = 0; i < p.pageCount(); ++i)
    for (const auto& item : p.pages[size_t(i)].items)
      if (item.kind() == ReportObject::Kind::Text)
        out << QStringLiteral("%1=%2").arg(item.name(), p.textOf(item, i));
  return out;
}

TEST(ReportLayout, DetailRowsFollowTheirMasterRowWithFootersAndSums) {
  Report r;
  ASSERT_TRUE(loadXml(r, reportXml(QStringLiteral(R"(
    <band name="MasterData1" type="masterData" dataset="kamoku" height="5">
      <text name="M" box="0 0 40 5">[code] [科目名]</text>
    </band>
    <band name="DetailData1" type="detailData" dataset="hojo" link="kamoku_CD=code" height="5">
      <text name="D" box="5 0 40 5">[補助科目名] [hojo."借方"]</text>
    </band>
    <band name="Footer1" type="dataFooter" data="DetailData1" height="5">
      <text name="F" box="5 0 40 5" sum="借方"/>
    </band>
    <band name="Summary1" type="summary" height="5">
      <text name="S" box="0 0 40 5" sum="hojo.&quot;借方&quot;"/>
      <text name="SM" box="40 0 40 5" sum="件数"/>
    </band>)")))
                  .isEmpty());
  DataSet kamoku({"code", "科目名", "件数"});
  kamoku.addRow({"001", "現金", 2});
  kamoku.addRow({"002", "預金", 0});
  kamoku.addRow({"003", "会費", 1});
  r.setDataSet(QStringLiteral("kamoku"), std::move(kamoku));
  DataSet hojo({"kamoku_CD", "補助科目名", "借方"});
  hojo.addRow({"001", "手元", 100});
  hojo.addRow({"003", "本部", 200});
  hojo.addRow({"001", "小口", 50});
  hojo.addRow({"009", "孤立", 999});  // no master row: never printed nor counted
  r.setDataSet(QStringLiteral("hojo"), std::move(hojo));
  ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
  EXPECT_EQ(sequence(r.prepared()),
            QStringList({"M=001 現金", "D=手元 100", "D=小口 50", "F=150", "M=002 預金",
                         "M=003 会費", "D=本部 200", "F=200", "S=350", "SM=3"}));
  // Bands stack: each starts where the one before ended.
  const auto s = placed(r.prepared(), QStringLiteral("S"));
  ASSERT_EQ(s.size(), 1u);
  EXPECT_DOUBLE_EQ(s[0].item->rect.top(), 10 + 8 * 5);
}

TEST(ReportLayout, NestedGroupsResetTheirSumsAndReprintHeadersOnNewPages) {
  Report r;
  ASSERT_TRUE(loadXml(r, reportXml(QStringLiteral(R"(
    <band name="PageHeader1" type="pageHeader" height="5"><text name="PH" box="0 0 20 5">頭</text></band>
    <band name="GroupHeader1" type="groupHeader" field="a" height="5" reprint="true">
      <text name="GA" box="0 0 20 5">[a]</text>
    </band>
    <band name="GroupHeader2" type="groupHeader" field="b" height="5">
      <text name="GB" box="0 0 20 5">[b]</text>
    </band>
    <band name="MasterData1" type="masterData" dataset="d" height="5">
      <text name="R" box="0 0 20 5" field="v"/>
    </band>
    <band name="GroupFooter2" type="groupFooter" group="GroupHeader2" height="5">
      <text name="FB" box="0 0 20 5" sum="v"/>
    </band>
    <band name="GroupFooter1" type="groupFooter" group="GroupHeader1" height="5">
      <text name="FA" box="0 0 20 5" sum="v"/>
    </band>)"),
                                   kSmallPage))
                  .isEmpty());
  DataSet& d = r.setDataSet(QStringLiteral("d"), DataSet({"a", "b", "v"}));
  d.addRow({"x", "p", 1});
  d.addRow({"x", "p", 2});
  d.addRow({"x", "q", 4});
  d.addRow({"y", "q", 8});
  ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
  // 50 mm of body per page, 5 mm bands: PH + 9 bands on a page.
  EXPECT_EQ(sequence(r.prepared()),
            QStringList({"PH=頭", "GA=x", "GB=p", "R=1", "R=2", "FB=3", "GB=q", "R=4", "FB=4",
                         "FA=7",  // page 1 full
                         "PH=頭", "GA=y", "GB=q", "R=8", "FB=8", "FA=8"}));
  // A group running on: its header comes again under the page header.
  d.addRow({"y", "q", 16});
  for (int i = 0; i < 6; ++i) d.addRow({"y", "r", 1});
  ASSERT_TRUE(r.prepare());
  ASSERT_EQ(r.prepared().pageCount(), 3);
  const auto ga = placed(r.prepared(), QStringLiteral("GA"));
  ASSERT_EQ(ga.size(), 3u);  // x, y, and y again on page 3
  EXPECT_EQ(ga[2].page, 2);
  EXPECT_EQ(ga[2].text, QStringLiteral("y"));
  EXPECT_DOUBLE_EQ(ga[2].item->rect.top(), 10);  // right under the page header
  EXPECT_EQ(textsOf(r.prepared(), QStringLiteral("FA")).last(), QStringLiteral("30"));
}

TEST(ReportLayout, ChildBandsAndStartNewPageSetByCallbacks) {
  Report r;
  ASSERT_TRUE(loadXml(r, reportXml(QStringLiteral(R"(
    <band name="MasterData1" type="masterData" dataset="d" height="10">
      <text name="R" box="0 0 20 10" field="v"/>
    </band>
    <band name="Child2" type="child" parent="MasterData1" height="5">
      <text name="C" box="0 0 20 5">子[v]</text>
    </band>)"),
                                   kSmallPage))
                  .isEmpty());
  DataSet& d = r.setDataSet(QStringLiteral("d"), DataSet({"v"}));
  for (int i = 1; i <= 3; ++i) d.addRow({i});
  std::vector<int> afterRows, pages;
  r.onAfterPrint(QStringLiteral("masterdata1"), [&](const Row& row) {
    afterRows.push_back(row.index());
    pages.push_back(r.pageNumber());
    // The child of the second row begins a new page.
    r.band(QStringLiteral("Child2")).setStartNewPage(row.index() == 1);
  });
  ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
  EXPECT_EQ(afterRows, std::vector<int>({0, 1, 2}));
  EXPECT_EQ(pages, std::vector<int>({1, 1, 2}));
  EXPECT_EQ(sequence(r.prepared()), QStringList({"R=1", "C=子1", "R=2", "C=子2", "R=3", "C=子3"}));
  const auto c = placed(r.prepared(), QStringLiteral("C"));
  EXPECT_EQ(c[0].page, 0);
  EXPECT_EQ(c[1].page, 1);
  EXPECT_DOUBLE_EQ(c[1].item->rect.top(), 5);
  EXPECT_DOUBLE_EQ(c[2].item->rect.top(), 20);
}

TEST(ReportLayout, RowHeightFromTheShadingShapeAndTextThatGrows) {
  Report r;
  ASSERT_TRUE(loadXml(r, reportXml(QStringLiteral(R"(
    <band name="MasterData1" type="masterData" dataset="d" height="5" autoHeight="true">
      <rect name="ShapeColor" box="0 0 190 5" width="0"/>
      <text name="R" box="0 0 20 5" field="v" stretchToBand="true" frame="lr"/>
      <line name="L" from="20 0" to="20 0" stretchToBand="true"/>
    </band>
    <band name="Notes" type="dataFooter" height="6">
      <text name="N" box="0 1 40 5" grow="true" size="10">[v]</text>
    </band>
    <band name="Summary1" type="summary" height="5"><text name="After" box="0 0 40 5">x</text></band>)")))
                  .isEmpty());
  DataSet& d = r.setDataSet(QStringLiteral("d"), DataSet({"v"}));
  d.addRow({"1"});
  d.addRow({QString(40, QChar(0x3042))});  // 40 wide characters wrap over several lines
  // Line spacing 5 mm the forms' way: Trunc(5 x 3.7795) = 18 units.
  r.shape(QStringLiteral("ShapeColor")).setHeight(unitsToMm(int(5 * kUnitsPerMm)));
  ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
  const double row = 18 / kUnitsPerMm;
  const auto rows = placed(r.prepared(), QStringLiteral("R"));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_DOUBLE_EQ(rows[1].item->rect.top(), 10 + row);
  EXPECT_DOUBLE_EQ(rows[1].item->rect.height(), row);
  EXPECT_DOUBLE_EQ(placed(r.prepared(), QStringLiteral("L"))[0].item->rect.height(), row);

  const auto notes = placed(r.prepared(), QStringLiteral("N"));
  ASSERT_EQ(notes.size(), 1u);
  const QRectF n = notes[0].item->rect;
  EXPECT_DOUBLE_EQ(n.top(), 10 + 2 * row + 1);
  // 40 characters of 10 pt (3.5 mm) in 39 mm: at least 4 lines.
  EXPECT_GT(n.height(), 4 * 3.5);
  EXPECT_LT(n.height(), 40 * 3.5);
  // The band grew with its text: the next band starts below it.
  EXPECT_DOUBLE_EQ(placed(r.prepared(), QStringLiteral("After"))[0].item->rect.top(), n.bottom());
}

TEST(ReportLayout, BandTallerThanTheRestOfThePageMovesToTheNextPage) {
  Report r;
  ASSERT_TRUE(loadXml(r, reportXml(QStringLiteral(R"(
    <band name="MasterData1" type="masterData" dataset="d" height="20">
      <text name="R" box="0 0 50 20" field="v"/>
    </band>
    <band name="PageFooter1" type="pageFooter" height="10">
      <text name="P" box="0 0 50 10">[PAGE#]/[TOTALPAGES#]</text>
    </band>)"),
                                   kSmallPage))
                  .isEmpty());
  DataSet& d = r.setDataSet(QStringLiteral("d"), DataSet({"v"}));
  for (int i = 1; i <= 5; ++i) d.addRow({i});
  ASSERT_TRUE(r.prepare());
  // Body 5..45 mm: two 20 mm rows a page.
  EXPECT_EQ(r.prepared().pageCount(), 3);
  EXPECT_EQ(textsOf(r.prepared(), QStringLiteral("P")), QStringList({"1/3", "2/3", "3/3"}));
  EXPECT_DOUBLE_EQ(placed(r.prepared(), QStringLiteral("P"))[0].item->rect.top(), 45);
  // Without the page footer the body reaches the bottom margin: still two rows of 20 in 50.
  r.band(QStringLiteral("PageFooter1")).setVisible(false);
  d.addRow({6});
  ASSERT_TRUE(r.prepare());
  EXPECT_EQ(r.prepared().pageCount(), 3);
  EXPECT_TRUE(placed(r.prepared(), QStringLiteral("P")).empty());
  // A band taller than a whole page still prints, on its own page.
  r.band(QStringLiteral("MasterData1")).setHeight(80);
  ASSERT_TRUE(r.prepare());
  EXPECT_EQ(r.prepared().pageCount(), 6);
}

TEST(ReportLayout, TextLongerThanAPageContinuesOnTheNextPages) {
  Report r;
  ASSERT_TRUE(loadXml(r, reportXml(QStringLiteral(R"(
    <band name="MasterData1" type="masterData" dataset="d" height="10">
      <text name="R" box="0 0 50 10" field="v"/>
    </band>
    <band name="Notes" type="summary" height="10">
      <text name="Label" box="0 0 20 5">注記</text>
      <text name="N" box="20 0 70 5" grow="true" field="notes"/>
    </band>
    <band name="PageFooter1" type="pageFooter" height="5"><text name="P" box="0 0 50 5">[PAGE#]</text></band>)"),
                                   kSmallPage))
                  .isEmpty());
  QStringList paragraphs;
  for (int i = 1; i <= 30; ++i) paragraphs << QStringLiteral("第%1項　注記の本文です。").arg(i);
  const QString notes = paragraphs.join(u'\n');
  DataSet& d = r.setDataSet(QStringLiteral("d"), DataSet({"v", "notes"}));
  d.addRow({1, notes});
  ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
  // Body 5..50 mm on every page: the row, then the notes from 15 mm on, cut between lines.
  const auto parts = placed(r.prepared(), QStringLiteral("N"));
  ASSERT_GE(parts.size(), 3u);
  QStringList joined;
  for (size_t i = 0; i < parts.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(parts[i].page, int(i));
    EXPECT_DOUBLE_EQ(parts[i].item->rect.top(), i == 0 ? 15 : 5);
    EXPECT_LE(parts[i].item->rect.bottom(), 50 + 1e-9);
    EXPECT_FALSE(parts[i].text.isEmpty());
    joined << parts[i].text;
  }
  EXPECT_EQ(joined.join(QString()).remove(u'\n'), QString(notes).remove(u'\n'));
  EXPECT_EQ(placed(r.prepared(), QStringLiteral("Label")).size(), 1u);
  EXPECT_EQ(textsOf(r.prepared(), QStringLiteral("P")).size(), parts.size());
}

TEST(ReportLayout, PagePerRecordWithTitleOnTheFirstPageOnly) {
  Report r;
  ASSERT_TRUE(loadXml(r, reportXml(QStringLiteral(R"(
    <band name="ReportTitle1" type="title" height="10"><text name="T" box="0 0 50 10">表題</text></band>
    <band name="MasterData1" type="masterData" dataset="d" height="20" newPage="true">
      <text name="R" box="0 0 50 20" field="v"/>
    </band>)")))
                  .isEmpty());
  DataSet& d = r.setDataSet(QStringLiteral("d"), DataSet({"v"}));
  for (int i = 1; i <= 4; ++i) d.addRow({i});
  ASSERT_TRUE(r.prepare());
  EXPECT_EQ(r.prepared().pageCount(), 4);
  EXPECT_EQ(textsOf(r.prepared(), QStringLiteral("T")), QStringList{QStringLiteral("表題")});
  const auto rows = placed(r.prepared(), QStringLiteral("R"));
  EXPECT_DOUBLE_EQ(rows[0].item->rect.top(), 20);
  EXPECT_DOUBLE_EQ(rows[3].item->rect.top(), 10);
  EXPECT_EQ(rows[3].page, 3);
}

TEST(ReportLayout, CallbacksHideBandsAndObjectsAndChangeThemByRow) {
  Report r;
  ASSERT_TRUE(loadXml(r, reportXml(QStringLiteral(R"(
    <band name="MasterData1" type="masterData" dataset="d" height="5">
      <text name="R" box="0 0 20 5" field="v"/>
      <text name="Tax" box="20 0 20 5">税[cls]</text>
    </band>
    <band name="Summary1" type="summary" height="5"><text name="S" box="0 0 20 5" sum="v"/></band>)")))
                  .isEmpty());
  DataSet& d = r.setDataSet(QStringLiteral("d"), DataSet({"v", "cls"}));
  d.addRow({1, 3});
  d.addRow({2, QVariant()});
  d.addRow({4, 5});
  r.onBeforePrint(QStringLiteral("masterDATA1"), [&](const Row& row) {
    r.band(QStringLiteral("MasterData1")).setVisible(row[QStringLiteral("v")].toInt() != 4);
  });
  r.onBeforePrint(QStringLiteral("tax"), [&](const Row& row) {
    r.text(QStringLiteral("Tax")).setVisible(!row[QStringLiteral("cls")].isNull());
  });
  ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
  EXPECT_EQ(sequence(r.prepared()), QStringList({"R=1", "Tax=税3", "R=2", "S=3"}));
}

TEST(ReportLayout, PictureFromABlobFieldIsScaledIntoItsBox) {
  QImage red(20, 10, QImage::Format_RGB32);
  red.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  red.save(&buffer, "BMP");
  Report r;
  ASSERT_TRUE(loadXml(r, reportXml(QStringLiteral(R"(
    <band name="PageHeader1" type="pageHeader" height="40">
      <picture name="image1" box="0 0 40 40" field="head.&quot;image1&quot;"/>
      <picture name="image2" box="40 0 40 40" field="head.&quot;image2&quot;"/>
    </band>)")))
                  .isEmpty());
  DataSet& head = r.setDataSet(QStringLiteral("head"), DataSet({"image1", "image2"}));
  head.addRow({png, QByteArray()});
  ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
  EXPECT_TRUE(r.dump().contains(QStringLiteral("picture image1 10.0,10.0 40.0x40.0 image=20x10")));
  EXPECT_TRUE(r.dump().contains(QStringLiteral("picture image2 50.0,10.0 40.0x40.0 image=0x0")));
  // 40 x 20 mm drawn in the middle of the 40 mm box.
  const QImage page = renderPage(r.prepared(), 0, 254);  // 10 pixels per mm
  EXPECT_EQ(page.pixelColor(300, 300), QColor(Qt::red));
  EXPECT_EQ(page.pixelColor(300, 150), QColor(Qt::white));
  EXPECT_EQ(page.pixelColor(300, 450), QColor(Qt::white));
  EXPECT_EQ(page.pixelColor(120, 210), QColor(Qt::red));  // full width: 10..50 mm
  EXPECT_EQ(page.pixelColor(480, 390), QColor(Qt::red));
}

TEST(ReportLayout, TemplateAndDataMismatchesFailThePreparation) {
  struct Case {
    const char* bands;
    const char* error;
  } const cases[] = {
      {R"(<band type="masterData" dataset="nothing" height="5"/>)", "no data set nothing"},
      {R"(<band type="masterData" dataset="d" height="5"><text name="X" box="0 0 1 1">[nofield]</text></band>)",
       "X: no field [nofield]"},
      {R"(<band type="title" height="5"><text name="X" box="0 0 1 1">[d."nofield"]</text></band>)",
       "X: no field [d.\"nofield\"]"},
      {R"(<band type="title" height="5"><text name="X" box="0 0 1 1">[v]</text></band>)",
       "X: no data set for [v]"},
      {R"(<band type="pageFooter" height="5"><text name="X" box="0 0 1 1">[PAGE#</text></band>)",
       "X: unterminated tag"},
      {R"(<band type="masterData" dataset="d" height="5"/><band type="groupHeader" field="w" height="5"/>)",
       "no field w"},
      {R"(<band type="masterData" dataset="d" height="5"/><band type="detailData" dataset="d" link="v=w" height="5"/>)",
       "bad link v=w"},
      {R"(<band type="groupHeader" field="v" height="5"/>)", "need a master data band"},
      {R"(<band type="child" parent="Nobody" height="5"/>)", "no free parent Nobody"},
      {R"(<band type="masterData" dataset="d"/><band type="masterData" dataset="d"/>)",
       "two bands"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bands);
    Report r;
    ASSERT_TRUE(loadXml(r, reportXml(QString::fromUtf8(c.bands))).isEmpty());
    r.setDataSet(QStringLiteral("d"), DataSet({"v"})).addRow({1});
    EXPECT_FALSE(r.prepare());
    EXPECT_TRUE(r.errorString().contains(QString::fromUtf8(c.error)))
        << r.errorString().toStdString();
    EXPECT_EQ(r.prepared().pageCount(), 0);
  }
}

TEST(ReportLayout, AskingForAMissingNameFailsThePreparationInsteadOfCrashing) {
  Report r;
  ASSERT_TRUE(
      loadXml(r, reportXml(QStringLiteral(
                     "<band name=\"B\" type=\"title\" height=\"5\">"
                     "<text name=\"Memo1\" box=\"0 0 1 1\"/><line name=\"Line1\" from=\"0 0\" "
                     "to=\"1 0\"/></band>")))
          .isEmpty());
  EXPECT_EQ(&r.text(QStringLiteral("memo1")), r.find(QStringLiteral("MEMO1")));
  ASSERT_TRUE(r.prepare());
  r.text(QStringLiteral("Memo9")).setText(QStringLiteral("x"));
  r.text(QStringLiteral("Line1")).setVisible(false);  // not a text
  r.onBeforePrint(QStringLiteral("Band7"), [](const Row&) {});
  EXPECT_FALSE(r.prepare());
  EXPECT_TRUE(r.errorString().contains(QStringLiteral("Memo9, Line1, Band7")))
      << r.errorString().toStdString();
}

// A report of `rows` rows of 5 mm, each a shading, its number n and a text t
// ("行" and n / 3).
bool loadRows(Report& r, int rows) {
  if (!loadXml(r, reportXml(QStringLiteral(R"(
      <band name="MasterData1" type="masterData" dataset="d" height="5">
        <rect name="Shade" box="0 0 60 5" width="0"/>
        <text name="N" box="0 0 30 5">[n]</text>
        <text name="T" box="30 0 30 5">[t]</text>
      </band>)")))
           .isEmpty())
    return false;
  DataSet d({"n", "t"});
  for (int i = 0; i < rows; ++i) d.addRow({i, QStringLiteral("行%1").arg(i / 3)});
  r.setDataSet(QStringLiteral("d"), std::move(d));
  return true;
}

TEST(ReportLayout, ALongReportKeepsEachRowsLookAndItsPagesOutliveTheReport) {
  // Thousands of rows: the data set holds its values in more than one block,
  // and the items of the pages fill more than one block of their memory.
  constexpr int kRows = 9000;
  QString dump;
  PreparedReport copy;
  {
    Report r;
    ASSERT_TRUE(loadRows(r, kRows));
    // The look of an object changes by row; what an item shares with the
    // items before it never changes with it.
    r.onBeforePrint(QStringLiteral("MasterData1"), [&r](const Row& row) {
      const int n = row[QStringLiteral("n")].toInt();
      r.shape(QStringLiteral("Shade")).setFill(n % 7 == 0 ? QColor(Qt::gray) : QColor());
      r.text(QStringLiteral("N")).setBold(n % 2 == 1);
    });
    ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
    const PreparedReport& p = r.prepared();
    const auto shades = placed(p, QStringLiteral("Shade"));
    const auto numbers = placed(p, QStringLiteral("N"));
    const QStringList texts = textsOf(p, QStringLiteral("T"));
    ASSERT_EQ(shades.size(), size_t(kRows));
    ASSERT_EQ(numbers.size(), size_t(kRows));
    ASSERT_EQ(texts.size(), kRows);
    for (int i = 0; i < kRows; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(shades[size_t(i)].item->fill().isValid(), i % 7 == 0);
      EXPECT_EQ(numbers[size_t(i)].text, QString::number(i));
      EXPECT_EQ(numbers[size_t(i)].item->style()->font.bold(), i % 2 == 1);
      EXPECT_EQ(texts[i], QStringLiteral("行%1").arg(i / 3));
    }
    dump = p.dump();
    copy = p;
  }
  EXPECT_EQ(copy.dump(), dump);
  const PreparedReport moved = std::move(copy);
  EXPECT_EQ(moved.dump(), dump);
}

TEST(ReportLayout, TheItemsMemoryKeepsEveryAllocationApartWhileBlocksAreMadeReadyAhead) {
  // What a long layout asks of its arena: many page-sized pieces, well past
  // the blocks made ready ahead, then more after the readying has stopped.
  // Every piece is written whole and must read back unchanged at the end.
  constexpr size_t kPiece = 50'000;  // about a page of items
  constexpr int kPieces = 800;       // some 40 MB, twenty blocks and more
  std::vector<unsigned char*> pieces;
  {
    auto arena = std::make_shared<ItemArena>();
    for (int i = 0; i < kPieces; ++i) {
      if (i == kPieces / 2) arena->stopReadying();
      auto* p = static_cast<unsigned char*>(arena->allocate(kPiece));
      ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u);
      std::memset(p, i % 251, kPiece);
      pieces.push_back(p);
    }
    for (int i = 0; i < kPieces; ++i) {
      SCOPED_TRACE(i);
      const unsigned char* p = pieces[size_t(i)];
      ASSERT_EQ(p[0], i % 251);
      ASSERT_EQ(p[kPiece - 1], i % 251);
      ASSERT_EQ(std::memcmp(p, p + 1, kPiece - 1), 0);
    }
  }

  // Blocks made ready are handed over once each; as many are kept ready as
  // were taken plus one, up to the most asked for; those never taken go with
  // their maker, which stops at once.
  const auto readyWithin = [](ReadyBlocks& r, size_t n) {
    for (int i = 0; i < 2000 && r.ready() < n; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return r.ready();
  };
  std::vector<void*> taken;
  {
    ReadyBlocks ready(3);
    EXPECT_EQ(readyWithin(ready, 1), 1u);
    for (size_t want = 2; taken.size() < 6; want = std::min<size_t>(want + 1, 3)) {
      taken.push_back(ready.take());
      EXPECT_EQ(readyWithin(ready, want), want);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ready.ready(), 3u);  // no more than the most
  }
  std::sort(taken.begin(), taken.end());
  EXPECT_EQ(std::adjacent_find(taken.begin(), taken.end()), taken.end());
  for (void* block : taken) {
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % kLargeBlock, 0u);
    std::memset(block, 1, kLargeBlock);
    freeLargeBlock(block, kLargeBlock);
  }
}

#if defined(__linux__)
// The threads of this process.
int threadCount() {
  return int(QDir(QStringLiteral("/proc/self/task"))
                 .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                 .size());
}

TEST(ReportLayout, ALongLayoutLeavesNoThreadBehindHoweverItEnds) {
  // Some 8 MB of items: past the first large blocks, so blocks are made ready
  // on a thread of their own while the pages are laid out.
  constexpr int kRows = 30000;
  Report r;
  ASSERT_TRUE(loadRows(r, kRows));
  const int before = threadCount();
  ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
  EXPECT_EQ(r.prepared().pageCount(), (kRows + 54) / 55);  // 277 mm of A4: 55 rows a page
  EXPECT_EQ(threadCount(), before);

  // A callback that fails near the end ends the layout by its exception.
  r.onBeforePrint(QStringLiteral("MasterData1"), [](const Row& row) {
    if (row[QStringLiteral("n")].toInt() == kRows - 10) throw std::runtime_error("stop");
  });
  EXPECT_THROW(r.prepare(), std::runtime_error);
  EXPECT_EQ(threadCount(), before);
}
#endif

}  // namespace
