/*
 * Checks ChartEditor on a data set whose journal (denpyou1) uses two accounts. It covers the
 * department-names option row, the refusal to delete or recode accounts the journal uses, the
 * tax-class range, row colours and legends, and keeping a name's level indent. The rest
 * round-trips the chart tables through their CP932 CSV files. An import with a bad line, or one on
 * a locked data set, must change nothing, and template mode must touch only the template folder's
 * own tables and files.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/services/SilentAbort.h"
#include "core/session/TDM.h"
#include "core/storage/TemplateCharts.h"
#include "masters/ChartEditor.h"
#include "platform/db/Cp932.h"
#include "platform/db/Db.h"
#include "support/QtPrint.h"
#include "support/ScriptedUi.h"
#include "support/TestDM.h"

namespace {

class ChartEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 10210 and 51100 are the journal's codes below, and 10210 also has a sub-account and a
    // fund-flow row, so every table has a row to export and restore.
    db::exec(db::AAA,
             "INSERT INTO kamoku (code, 科目名, FlgA, FlgF, A01) VALUES ('10210', '現金', "
             "0, 1, 3), ('51100', '会議費', 0, NULL, NULL)");
    db::exec(db::AAA,
             "INSERT INTO kamoku2 (SNo, code, 科目名, FlgF) VALUES (1, '10210', '資金', 2)");
    db::exec(db::AAA, "INSERT INTO hojokamoku VALUES ('10210', '001', '手元')");
    db::exec(db::AAA,
             "INSERT INTO denpyou1 (SNo, Sub_No, Lcode, Rcode) VALUES (1, 1, '51100', '10210')");
  }
  // Every row of a chart table as one text (all its columns), to compare states.
  static QString rows(const QString& connection, const char* table) {
    // Rows are sorted on their first two columns and every column is joined with '|', so any
    // changed value shows in the comparison.
    QString out;
    db::Query q(connection);
    q.execOrThrow(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(table)));
    while (q.next()) {
      for (int c = 0; c < q.record().count(); ++c) out += q.value(c).toString() + '|';
      out += '\n';
    }
    return out;
  }
  static QString firstLine(const QString& path) {
    QFile f(path);
    // An unopenable file gives "(missing)", so the comparison with the expected header fails with
    // a readable value.
    if (!f.open(QIODevice::ReadOnly)) return "(missing)";
    return cp932::decode(f.readLine()).trimmed();
  }
  masters::ChartEditor dataSetChart() {
    // It is built fresh on each call, so a DataLock set later in a test takes effect. The third
    // argument false makes it the data set's chart, not a template.
    return masters::ChartEditor(db::AAA, t.dm().DataPathName, false, t.dm().DataLock == 1);
  }

  TestDM t;
  ScriptedUi ui;
};

TEST_F(ChartEditorTest, OptionRowOfDepartmentNames) {
  // Without row 151, and with a row lacking P2, the value read is 1.
  EXPECT_EQ(masters::ChartEditor::readDepartmentNames(), 1);  // no row
  t.dm().writeRegist(151, {{"P1", 5}});
  EXPECT_EQ(masters::ChartEditor::readDepartmentNames(), 1);  // empty P2
  masters::ChartEditor::writeDepartmentNames(0);
  EXPECT_EQ(masters::ChartEditor::readDepartmentNames(), 0);
  // Writing P2 keeps the row's other value P1.
  EXPECT_EQ(t.dm().readRegist(151)->value("P1").toInt(), 5);
}

TEST_F(ChartEditorTest, AccountsOfTheJournalKeepTheirCodes) {
  const masters::ChartEditor chart = dataSetChart();
  // 51100 is used in the journal, so deleting it is refused.
  EXPECT_NE(chart.refusalToDelete("51100"), "");
  EXPECT_NE(chart.refusalToChangeCode("10210", "10211"), "");
  EXPECT_EQ(chart.refusalToChangeCode("10210", "10210"), "");
  EXPECT_EQ(chart.refusalToDelete("99999"), "");
  EXPECT_EQ(chart.refusalToChangeCode("99999", "99998"), "");
  EXPECT_EQ(chart.refusalToChangeCode("", "99998"), "");  // a new row
  EXPECT_NE(chart.refusalToChangeCode("99999", ""), "");  // a code is required
  // Template charts are not the data set's: their codes are free.
  EXPECT_EQ(masters::ChartEditor(db::AAA, "x/", true, false).refusalToDelete("51100"), "");

  t.dm().DataLock = 1;
  // Once the data set is locked, even a code no journal uses is refused, with the lock message.
  EXPECT_EQ(dataSetChart().refusalToDelete("99999"),
            QStringLiteral("データがロックされていますので、変更できません。"));
  EXPECT_EQ(dataSetChart().refusalToChangeCode("", "99998"),
            QStringLiteral("データがロックされていますので、変更できません。"));
}

TEST_F(ChartEditorTest, TaxClassRangeColoursAndLegends) {
  for (const char* ok : {"", "0", "15"})
    EXPECT_EQ(masters::ChartEditor::refusalOfTaxClass(QString(ok)), "") << ok;
  for (const char* bad : {"16", "-1", "a"})
    EXPECT_NE(masters::ChartEditor::refusalOfTaxClass(QString(bad)), "") << bad;

  struct Case {
    QVariant FlgD, FlgG;
    std::optional<QColor> colour;
  };
  // These cases show FlgD 1 alone gives red, a FlgG of 920 or 11 gives blue even with FlgD 1, and
  // FlgG 12 or nothing gives no colour.
  const Case cases[] = {{1, {}, QColor(Qt::red)},
                        {1, 920, QColor(Qt::blue)},
                        {{}, 11, QColor(Qt::blue)},
                        {0, 12, std::nullopt},
                        {{}, {}, std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(masters::ChartEditor::rowColour(c.FlgD, c.FlgG), c.colour);

  const QStringList general = masters::ChartEditor::taxLegend(0);
  EXPECT_EQ(general.first(), "【消費税区分】");
  EXPECT_TRUE(general.contains("　１３　使途特定の特定収入8%"));
  EXPECT_EQ(general.last(), "　課税仕入に係らないものは空白");
  const QStringList simplified = masters::ChartEditor::taxLegend(1);
  EXPECT_EQ(simplified.size(), 15);
  EXPECT_EQ(simplified[3], "　1　　みなし仕入率90％(8%)");
  EXPECT_EQ(simplified[8], "　6　　みなし仕入率40％(8%)");
  EXPECT_EQ(simplified[9], "　7　　みなし仕入率90％(10%)");
  EXPECT_EQ(simplified[14], "　12　　みなし仕入率40％(10%)");
  // Only the values 0 and 1 have a legend.
  EXPECT_TRUE(masters::ChartEditor::taxLegend(2).isEmpty());
}

TEST_F(ChartEditorTest, AnEditedNameKeepsItsLevelIndent) {
  const struct {
    const char *stored, *typed, *written;
  } cases[] = {
      {"　　旅費", "交通費", "　　交通費"},              // replaced whole: the indent is put back
      {"　　旅費", "　　旅費交通費", "　　旅費交通費"},  // edited in place
      {"　　旅費", "　旅費", "　旅費"},                  // a typed indent sets the level
      {"　　旅費", " 旅費", " 旅費"},                    // half-width blanks count as an indent too
      {"資産の部", "資産", "資産"},                      // a name without indent
      {"", "会場使用料", "会場使用料"},                  // a new row
      {"　　旅費", "", ""},                              // an emptied name stays empty
  };
  for (const auto& c : cases)
    EXPECT_EQ(masters::ChartEditor::keepLevelIndent(QString::fromUtf8(c.stored),
                                                    QString::fromUtf8(c.typed)),
              QString::fromUtf8(c.written))
        << c.stored << " / " << c.typed;
}

TEST_F(ChartEditorTest, CsvExportAndImportOfTheDataSetsChart) {
  const masters::ChartEditor chart = dataSetChart();
  const QString dir = t.dm().DataPathName;
  const QString kamoku = rows(db::AAA, "kamoku"), kamoku2 = rows(db::AAA, "kamoku2"),
                hojo = rows(db::AAA, "hojokamoku");
  // The first message shown carries "AAA" here, and in template mode it carries the folder path.
  chart.exportChart();
  chart.exportSubAccounts();
  EXPECT_EQ(ui.texts().value(0), "AAA");
  EXPECT_EQ(firstLine(dir + "kamoku.CSV"),
            "\"code\",\"科目名\",\"FlgA\",\"FlgB\",\"FlgC\",\"FlgD\",\"FlgE\",\"FlgF\",\"FlgG\","
            "\"FlgH\",\"FlgI\",\"FlgJ\",\"A01\"");
  EXPECT_EQ(firstLine(dir + "kamoku2.CSV"),
            "\"SNo\",\"code\",\"科目名\",\"FlgA\",\"FlgB\",\"FlgC\",\"FlgD\",\"FlgE\",\"収入区分\","
            "\"FlgG\",\"FlgH\",\"FlgI\",\"FlgJ\",\"A01\"");
  EXPECT_EQ(firstLine(dir + "hojokamoku.CSV"), "\"kamoku_CD\",\"hojo_CD\",\"補助科目名\"");

  // All three tables are damaged, so importChart must read kamoku.CSV, kamoku2.CSV and
  // hojokamoku.CSV back.
  db::exec(db::AAA, "DELETE FROM kamoku WHERE code = '51100'");
  db::exec(db::AAA, "UPDATE kamoku2 SET 科目名 = 'x'");
  db::exec(db::AAA, "DELETE FROM hojokamoku");
  chart.importChart();
  EXPECT_EQ(rows(db::AAA, "kamoku"), kamoku);
  EXPECT_EQ(rows(db::AAA, "kamoku2"), kamoku2);
  EXPECT_EQ(rows(db::AAA, "hojokamoku"), hojo);
  // A01 survives the round trip.
  EXPECT_EQ(db::scalar(db::AAA, "SELECT A01 FROM kamoku WHERE code = '10210'").toInt(), 3);

  // A line without its key stops the whole import: the tables stay as they were.
  db::exec(db::AAA, "DELETE FROM kamoku WHERE code = '51100'");
  // 51100 is deleted again, so the tables differ from the files, and a failed import that wrote
  // anything would show.
  const QString state =
      rows(db::AAA, "kamoku") + rows(db::AAA, "kamoku2") + rows(db::AAA, "hojokamoku");
  struct Case {
    const char* file;
    const char* line;
    QString message;
  };
  const Case cases[] = {
      {"kamoku.CSV", ",\"コードなし\",,,,,,,,,,,\r\n",
       "科目コードがありませんので確認してください。"},
      {"kamoku2.CSV", ",\"10210\",\"番号なし\",,,,,,,,,,,\r\n",
       "連番がありませんので確認してください。"},
      {"hojokamoku.CSV", "\"10210\",,\"コードなし\"\r\n",
       "補助科目コードがありませんので確認してください。"},
  };
  for (const Case& c : cases) {
    QFile f(dir + c.file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // readAll leaves the file position at the end, so the bad line is appended after the good
    // lines.
    const QByteArray good = f.readAll();
    f.write(cp932::encode(QString::fromUtf8(c.line)));  // the files are CP932
    f.close();
    // The import must stop with SilentAbort and show the message naming the missing key.
    EXPECT_THROW(chart.importChart(), core::SilentAbort) << c.file;
    EXPECT_EQ(ui.lastText(), c.message) << c.file;
    EXPECT_EQ(rows(db::AAA, "kamoku") + rows(db::AAA, "kamoku2") + rows(db::AAA, "hojokamoku"),
              state);
    // The good content is written back, so the next case fails only on its own file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(good);
    f.close();
  }

  // Locked: nothing is read in.
  t.dm().DataLock = 1;
  // Reading sub-accounts into a locked data set is refused before any row changes.
  EXPECT_THROW(dataSetChart().importSubAccounts(), core::SilentAbort);
  EXPECT_EQ(ui.lastText(), QStringLiteral("データがロックされていますので、変更できません。"));
  EXPECT_EQ(rows(db::AAA, "hojokamoku"), hojo);
}

TEST_F(ChartEditorTest, TemplateModeLeavesTheDataSetsFundFlowLinesAlone) {
  // The template folders are created if needed, and folder 1 is opened with its own connection,
  // which the editor in template mode uses.
  ASSERT_TRUE(core::TemplateCharts::ensure(t.folders().programDir()));
  const QString folder = core::TemplateCharts::folder(t.folders().programDir(), 1);
  db::FolderConnection conn = db::FolderConnection::open(folder, db::FolderConnection::ReadWrite);
  ASSERT_TRUE(conn.isOpen());
  const masters::ChartEditor chart(conn.name(), db::folderPath(folder), true, false);
  // A fund-flow file in the template folder must not reach the data set.
  QFile f(db::folderPath(folder) + "kamoku2.CSV");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // A fund-flow file with one data row, SNo 7, that must never be imported into the data set.
  f.write("\"SNo\"\r\n7,\"99999\",\"よそ\",,,,,,,,,,,\r\n");
  f.close();
  const QString templateChart = rows(conn.name(), "kamoku");
  const QString kamoku2 = rows(db::AAA, "kamoku2");

  // kamoku.CSV already exists in the template folder, so the export asks whether to overwrite, and
  // this Yes answers it.
  ui.answer(core::Answer::Yes);  // kamoku.CSV exists: overwrite
  chart.exportChart();
  EXPECT_EQ(ui.texts().value(0), db::folderPath(folder));
  EXPECT_EQ(ui.unansweredQuestions(), 0);
  db::exec(conn.name(), "DELETE FROM kamoku");
  chart.importChart();
  // The template's kamoku is restored from the exported file, while the data set's kamoku2 and the
  // template's kamoku2.CSV keep their content.
  EXPECT_EQ(rows(conn.name(), "kamoku"), templateChart);
  EXPECT_EQ(rows(db::AAA, "kamoku2"), kamoku2);
  EXPECT_EQ(firstLine(db::folderPath(folder) + "kamoku2.CSV"), "\"SNo\"");  // not rewritten
}

}  // namespace
