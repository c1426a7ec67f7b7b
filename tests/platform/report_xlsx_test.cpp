// Spreadsheet export of a prepared report: rows from band lines, columns from
// the texts' left edges, numbers as numbers; the file is opened afterwards.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

#include "platform/report/ReportPreview.h"
#include "platform/shell/Shell.h"
#include "report_test_support.h"
#include "support/ScriptedUi.h"
#include "support/ZipReader.h"

using namespace report;
using report_test::loadXml;
using report_test::reportXml;

namespace {

class RecordingOpener {
 public:
  explicit RecordingOpener(bool result = true) {
    shell::setOpener([this, result](const QUrl& url) {
      opened.append(url.toLocalFile());
      return result;
    });
  }
  ~RecordingOpener() { shell::setOpener({}); }
  QStringList opened;
};

std::string cellList(const QMap<QString, QString>& cells) {
  QStringList out;
  for (auto it = cells.cbegin(); it != cells.cend(); ++it) out.append(it.key() + u'=' + it.value());
  return out.join(u' ').toStdString();
}

// A header line, two-line data rows (name and amount on the first line, a
// note below), a sum in the summary; 40 mm rows put four rows on a page.
void ledger(Report& r) {
  ASSERT_TRUE(loadXml(r, reportXml(QStringLiteral(R"(
    <band name="PageHeader1" type="pageHeader" height="8">
      <text name="hName" box="0 0 60 8">科目名</text>
      <text name="hAmount" box="100 0 40 8" align="right">金額</text>
    </band>
    <band name="MasterData1" type="masterData" dataset="d" height="60">
      <text name="mName" box="0 0 60 6" field="name"/>
      <text name="mAmount" box="100.5 0 40 6" field="amount" format="#,0" align="right"/>
      <text name="mRate" box="150 0 20 6" field="rate" format="0.0"/>
      <text name="mNote" box="1 7 90 6">[note]</text>
    </band>
    <band name="Summary1" type="summary" height="8">
      <text name="sLabel" box="0 0 60 8">合計</text>
      <text name="sAmount" box="100 0 40 8" sum="amount" format="#,0" align="right"/>
    </band>)")))
                  .isEmpty());
  DataSet& d = r.setDataSet(QStringLiteral("d"), DataSet({"name", "amount", "rate", "note"}));
  d.setAmountField(QStringLiteral("amount"));
  d.addRow({QStringLiteral("現金"), qlonglong(12345670000), 0.5, QStringLiteral("[PAGE#]")});
  d.addRow({QStringLiteral("預金"), qlonglong(-10000), 12.25, QString()});
  d.addRow({QStringLiteral("未収金"), qlonglong(0), 1, QStringLiteral("備考")});
  d.addRow({QStringLiteral("仮払金"), qlonglong(20000), 2, QString()});
  d.addRow({QStringLiteral("立替金"), qlonglong(30000), 3, QString()});
  ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
}

TEST(ReportXlsx, BandLinesBecomeRowsAndNumbersStayNumbers) {
  ScriptedUi ui;
  RecordingOpener opener;
  Report r;
  ledger(r);
  ASSERT_EQ(r.prepared().pageCount(), 2);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("帳票.xlsx"));
  ASSERT_TRUE(r.exportXlsx(path));
  EXPECT_EQ(opener.opened, QStringList{path});
  EXPECT_EQ(ui.progressSteps(), 2);
  EXPECT_TRUE(ui.messages().isEmpty());

  QMap<QString, QString> types;
  QMap<QString, int> styles;
  const auto cells = readXlsxCells(path, &styles, &types);
  // Page 1: header, then name/amount/rate and the note line of four rows;
  // page 2: header, the fifth row, the summary. Empty notes leave no row;
  // left edges 1 mm apart share a column.
  const QMap<QString, QString> expected{
      {"A1", "科目名"},  {"B1", "金額"},   {"A2", "現金"},    {"B2", "1234567"}, {"C2", "0.5"},
      {"A3", "[PAGE#]"}, {"A4", "預金"},   {"B4", "-1"},      {"C4", "12.25"},   {"A5", "未収金"},
      {"B5", "0"},       {"C5", "1"},      {"A6", "備考"},    {"A7", "仮払金"},  {"B7", "2"},
      {"C7", "2"},       {"A8", "科目名"}, {"B8", "金額"},    {"A9", "立替金"},  {"B9", "3"},
      {"C9", "3"},       {"A10", "合計"},  {"B10", "1234571"}};
  EXPECT_EQ(cellList(cells), cellList(expected));
  for (const char* cell : {"B2", "B4", "C4", "B10"}) {
    EXPECT_NE(types.value(cell), QStringLiteral("s")) << cell;
    EXPECT_TRUE(styles.contains(cell)) << cell;
  }
  EXPECT_EQ(styles.value("B2"), styles.value("B10"));
  EXPECT_NE(styles.value("B2"), styles.value("C4"));  // 12.25 keeps its decimals
  EXPECT_EQ(types.value(QStringLiteral("A2")), QStringLiteral("s"));
  EXPECT_EQ(types.value(QStringLiteral("A3")), QStringLiteral("s"));
  const QString styleXml = QString::fromUtf8(readZip(path).value("xl/styles.xml"));
  EXPECT_TRUE(styleXml.contains(QStringLiteral("formatCode=\"#,##0\"")));
}

TEST(ReportXlsx, PreviewButtonAndFailures) {
  ScriptedUi ui;
  RecordingOpener opener(false);
  Report r;
  ledger(r);
  ReportPreview preview(r.prepared());
  ASSERT_NE(preview.findChild<QPushButton*>(QStringLiteral("btnXlsx")), nullptr);
  QTemporaryDir dir;
  // Written, but the desktop has no program for it.
  EXPECT_FALSE(preview.exportXlsxTo(dir.filePath(QStringLiteral("a.xlsx"))));
  ASSERT_EQ(ui.messages().size(), 1);
  EXPECT_TRUE(ui.lastText().startsWith(QStringLiteral("Excelファイルを開けませんでした。")));
  EXPECT_FALSE(readXlsxCells(dir.filePath(QStringLiteral("a.xlsx"))).isEmpty());
  // Not written: no open attempt.
  EXPECT_FALSE(preview.exportXlsxTo(dir.filePath(QStringLiteral("no/such/dir/b.xlsx"))));
  EXPECT_EQ(opener.opened.size(), 1);
  EXPECT_TRUE(ui.lastText().startsWith(QStringLiteral("Excelファイルを作成できませんでした。")));
}

}  // namespace
