// The sample list report: title, page header, a group per branch with a
// subtotal, rows shaded by a callback, a summary and "[PAGE#] / [TOTALPAGES#]".

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/services/Clock.h"
#include "platform/report/ReportUnits.h"
#include "report_test_support.h"
#include "support/ScriptedUi.h"
#include "support/TestFolders.h"

using namespace report;
using report_test::placed;
using report_test::textsOf;

namespace {

const QColor kGrey = colorFromTColor(0x00E0E0E0);

// `rows` members, `perBranch` to a branch, fees 1,000 to 5,000 in turn.
DataSet members(int rows, int perBranch) {
  DataSet data({QStringLiteral("支部"), QStringLiteral("番号"), QStringLiteral("氏名"),
                QStringLiteral("会費")});
  for (int i = 0; i < rows; ++i)
    data.addRow({QStringLiteral("第%1").arg(i / perBranch + 1), i + 1,
                 QStringLiteral("組合員　%1").arg(i + 1), (i % 5 + 1) * 1000});
  return data;
}

class SampleReport : public ::testing::Test {
 protected:
  void SetUp() override {
    r.load(report_test::sourcePath(QStringLiteral("tests/platform/reports/SampleGroupList.xml")));
    ASSERT_TRUE(r.isLoaded()) << r.errorString().toStdString();
    r.onBeforePrint(QStringLiteral("MasterData1"), [this](const Row& row) {
      r.shape(QStringLiteral("shapecolor"))
          .setFill(row[QStringLiteral("会費")].toInt() >= 4000 ? kGrey : QColor(Qt::white));
    });
  }
  void bind(int rows, int perBranch) {
    r.setDataSet(QStringLiteral("members"), members(rows, perBranch));
  }

  FixedClock clock{QDate(2024, 4, 1), QTime(9, 5, 7)};
  Report r;
};

TEST_F(SampleReport, PageCountFollowsRowsAndTheGroupPageSwitch) {
  // Body space: page 1 from 38 mm (title 20 + header 8 below the 10 mm margin),
  // later pages from 18 mm, down to 279 mm (297 - 10 margin - 8 footer).
  // Rows are 6 mm, group header and footer 7 mm each, summary 7 mm.
  struct Case {
    int rows, perBranch;
    bool newPage;
    int pages;
  } const cases[] = {
      {0, 1, false, 1},     // title, header and a summary of zero
      {30, 30, false, 1},   // 38 + 7 + 180 + 7 + 7 = 239
      {37, 37, false, 2},   // 38 + 7 + 222 + 7 = 274: the summary (281) goes to page 2
      {100, 25, false, 3},  // the 4th group header would end at 280 on page 2
      {100, 25, true, 4},   // one group per page
      {10, 1, true, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " rows, " << c.perBranch << " per branch");
    bind(c.rows, c.perBranch);
    r.band(QStringLiteral("groupheader1")).setStartNewPage(c.newPage);
    ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
    const PreparedReport& p = r.prepared();
    EXPECT_EQ(p.pageCount(), c.pages);
    QStringList footers;
    for (int i = 1; i <= c.pages; ++i) footers << QStringLiteral("%1 / %2").arg(i).arg(c.pages);
    EXPECT_EQ(textsOf(p, QStringLiteral("memoPage")), footers);
    EXPECT_EQ(textsOf(p, QStringLiteral("memoTitle")),
              QStringList{QStringLiteral("会員別会費一覧表")});
    EXPECT_EQ(placed(p, QStringLiteral("Head1")).size(), size_t(c.pages));
  }
}

TEST_F(SampleReport, DumpShowsTextsSumsAndPositions) {
  bind(100, 25);
  ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
  const QString dump = r.dump();
  const QStringList lines = dump.split(u'\n');
  auto has = [&](const QString& line) {
    EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\nnot in\n" << dump.toStdString();
  };
  has(QStringLiteral("page 1 210.0x297.0"));
  has(QStringLiteral("  text memoTitle 20.0,12.0 170.0x10.0 \"会員別会費一覧表\""));
  has(QStringLiteral("  text memoDate 130.0,23.0 60.0x6.0 \"2024/04/01  9:05:07\""));
  has(QStringLiteral("  text Head2 60.0,30.0 90.0x8.0 \"氏　　名\" fill=#e0e0e0"));
  has(QStringLiteral("  text memoBranch 20.0,38.0 130.0x7.0 \"第1支部\""));
  has(QStringLiteral("  rect ShapeColor 20.0,45.0 170.0x6.0 fill=#ffffff"));
  has(QStringLiteral("  text memoNo 20.0,45.0 40.0x6.0 \"0001\""));
  has(QStringLiteral("  text memoFee 150.0,45.0 40.0x6.0 \"1,000\""));
  has(QStringLiteral("  text memoSubtotal 150.0,195.0 40.0x7.0 \"75,000\""));
  has(QStringLiteral("  line GroupRule 20.0,202.0 -> 190.0,202.0 w=1.5"));
  has(QStringLiteral("  text memoPage 20.0,281.0 170.0x6.0 \"1 / 3\""));
  // Row 37 (the 12th of the second group) opens page 2 under the page header.
  has(QStringLiteral("  text memoNo 20.0,18.0 40.0x6.0 \"0037\""));
  has(QStringLiteral("  text memoTotal 150.0,182.0 40.0x7.0 \"300,000\""));
  EXPECT_EQ(textsOf(r.prepared(), QStringLiteral("memoSubtotal")),
            QStringList({"75,000", "75,000", "75,000", "75,000"}));

  // Shading from the callback: fees of 4,000 and 5,000 are grey.
  const auto shapes = placed(r.prepared(), QStringLiteral("ShapeColor"));
  const auto fees = placed(r.prepared(), QStringLiteral("memoFee"));
  ASSERT_EQ(shapes.size(), 100u);
  for (size_t i = 0; i < shapes.size(); ++i) {
    const bool grey =
        fees[i].text == QLatin1String("4,000") || fees[i].text == QLatin1String("5,000");
    EXPECT_EQ(shapes[i].item->fill(), grey ? kGrey : QColor(Qt::white)) << i;
    EXPECT_EQ(shapes[i].item->rect.top(), fees[i].item->rect.top());
  }
}

TEST_F(SampleReport, TagsInDataAndCodeTextsPrintLiterally) {
  DataSet data = members(3, 3);
  data.setValue(0, QStringLiteral("氏名"), QStringLiteral("[PAGE#]"));
  data.setValue(1, QStringLiteral("氏名"), QStringLiteral("[氏名] [[x]"));
  data.setValue(0, QStringLiteral("支部"), QStringLiteral("[TOTALPAGES#]"));
  data.setValue(1, QStringLiteral("支部"), QStringLiteral("[TOTALPAGES#]"));
  data.setValue(2, QStringLiteral("支部"), QStringLiteral("[TOTALPAGES#]"));
  r.setDataSet(QStringLiteral("members"), std::move(data));
  r.text(QStringLiteral("memoTitle")).setText(QStringLiteral("[DATE] の一覧"));
  ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
  const PreparedReport& p = r.prepared();
  EXPECT_EQ(textsOf(p, QStringLiteral("memoName")),
            QStringList({"[PAGE#]", "[氏名] [[x]", "組合員　3"}));
  EXPECT_EQ(textsOf(p, QStringLiteral("memoBranch")), QStringList{"[TOTALPAGES#]支部"});
  EXPECT_EQ(textsOf(p, QStringLiteral("memoTitle")), QStringList{"[DATE] の一覧"});
  EXPECT_EQ(textsOf(p, QStringLiteral("memoPage")), QStringList{"1 / 1"});
}

// Runs a poppler tool; skips the test when it is not installed.
QString runTool(const QString& tool, const QStringList& args, bool* available) {
  *available = !QStandardPaths::findExecutable(tool).isEmpty();
  if (!*available) return QString();
  QProcess process;
  process.start(tool, args);
  process.waitForFinished(60000);
  EXPECT_EQ(process.exitCode(), 0) << tool.toStdString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

TEST_F(SampleReport, PdfHoldsTheJapaneseTextsInEmbeddedIpaFonts) {
  ScriptedUi ui;
  bind(100, 25);
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("sample.pdf"));
  QFile old(pdf);  // an existing file is replaced without a question
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  ASSERT_TRUE(r.exportPdf(pdf));
  EXPECT_TRUE(ui.messages().isEmpty());
  EXPECT_EQ(ui.progressSteps(), 3);

  bool available = false;
  QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}, &available);
  if (!available) GTEST_SKIP() << "poppler-utils not installed";
  // Spacing is the layout's, not the text's: compare without blanks.
  static const QRegularExpression blanks(QStringLiteral("[ \\x{3000}\\n]"));
  text.remove(blanks);
  for (const char* expected : {"会員別会費一覧表", "第1支部", "組合員1", "小計", "75,000", "合計",
                               "300,000", "1/3", "3/3", "2024/04/01", "9:05:07"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
  // Every font is embedded: the "emb" column of each font line reads "yes".
  const QStringList fonts =
      runTool(QStringLiteral("pdffonts"), {pdf}, &available).split(u'\n', Qt::SkipEmptyParts);
  ASSERT_GE(fonts.size(), 3);
  EXPECT_TRUE(fonts[2].startsWith(QStringLiteral("IPAMincho"))) << fonts[2].toStdString();
  for (qsizetype i = 2; i < fonts.size(); ++i)
    EXPECT_TRUE(fonts[i].contains(QStringLiteral(" yes "))) << fonts[i].toStdString();

  runTool(QStringLiteral("pdftoppm"),
          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-f"),
           QStringLiteral("2"), QStringLiteral("-l"), QStringLiteral("2"), pdf,
           dir.filePath(QStringLiteral("page"))},
          &available);
  QImage page(dir.filePath(QStringLiteral("page-2.png")));
  ASSERT_FALSE(page.isNull());
  EXPECT_EQ(page.width(), qRound(210 / 25.4 * 30));
}

}  // namespace
