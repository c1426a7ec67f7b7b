/*
 * Exercises TLibXGrid's tab-separated UTF-16 export (CopyCsvFile), its spreadsheet export
 * (CopyExcel) and the free DBGridToExcel handler against a 25-row SQLite table seen through a
 * FieldModel. GridTest creates and fills the kamoku table, points TLibXGrid at a temporary program
 * folder and undoes both in TearDown; makeGrid() gives each test a fresh grid over the shared
 * model. FakeOpener replaces shell's opener, so nothing is launched and the opened paths can be
 * read back, while readXlsxCells and readZip inspect the written workbook. A cancel is simulated
 * by clicking the progress window's ProButton from a recordExported slot.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QSqlTableModel>
#include <memory>

#include "core/services/SilentAbort.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/report/XlsxBook.h"
#include "platform/shell/Shell.h"
#include "support/QtPrint.h"
#include "support/ScriptedUi.h"
#include "support/TestFolders.h"
#include "support/ZipReader.h"
#include "widgets/DBGridToExcel.h"
#include "widgets/FieldModel.h"
#include "widgets/LibXGrid.h"

namespace {

// Opens nothing; remembers what it was asked to open.
class FakeOpener {
 public:
  // Installs a callback that records each local path and reports result back as the success of the
  // open; the callback captures this, so the object must stay alive while exports run.
  explicit FakeOpener(bool result = true) {
    shell::setOpener([this, result](const QUrl& url) {
      opened.append(url.toLocalFile());
      return result;
    });
  }
  // Resets the opener to an empty function, so later tests get no stale capture.
  ~FakeOpener() { shell::setOpener({}); }
  QStringList opened;
};

class GridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets its own data folder, so the table is created afresh.
    ASSERT_TRUE(db::bindFolder(db::AAA, folders.dataDir()));
    db::exec(db::AAA,
             QStringLiteral("CREATE TABLE kamoku (code VARCHAR(3), \"科目名\" VARCHAR(20), "
                            "\"予算\" MONEY, \"期日\" DATE, memo VARCHAR(40))"));
    // A single transaction for the 25 inserts.
    db::Transaction tx(db::AAA);
    for (int i = 1; i <= 25; ++i) {
      // Budgets are i × 1234 yen stored in ten-thousandths, so row 25 shows 30,850. Row 2 holds 0,
      // which "#,#" shows as empty, and row 3 holds 12345000, a raw 1234.5; memo holds a quote in
      // row 1 and a formula-like text in row 4.
      const qint64 yen = i == 2 ? 0 : i * 1234;
      db::exec(db::AAA, QStringLiteral("INSERT INTO kamoku VALUES (?, ?, ?, ?, ?)"),
               {QString::asprintf("%03d", i), QStringLiteral("科目%1").arg(i),
                i == 3 ? qint64(12345000) : yen * 10000, QDate(2024, 4, i).toString(Qt::ISODate),
                i == 1   ? QStringLiteral("a\"b")
                : i == 4 ? QStringLiteral("=1+1")
                         : QString()});
    }
    tx.commit();
    // The export file name is derived from this folder.
    TLibXGrid::setProgramFolder(folders.programDir());
    table = std::make_unique<QSqlTableModel>(nullptr, db::database(db::AAA));
    // OnManualSubmit keeps edits pending in the model, which the no-export test depends on.
    table->setEditStrategy(QSqlTableModel::OnManualSubmit);
    table->setTable(QStringLiteral("kamoku"));
    table->setSort(0, Qt::AscendingOrder);
    table->select();
    fields.setSourceModel(table.get());
    fields.setColumnsFromTable(db::AAA, QStringLiteral("kamoku"));
    fields.setDisplayFormat(2, QStringLiteral("#,#"));
    // The label carries surrounding spaces, yet the expected exports show 科目名 without them.
    fields.setDisplayLabel(1, QStringLiteral(" 科目名 "));
  }
  void TearDown() override {
    // The model is released before the connection is closed.
    table.reset();
    db::closeConnection(db::AAA);
    TLibXGrid::setProgramFolder(QString());
  }

  std::unique_ptr<TLibXGrid> makeGrid() {
    auto grid = std::make_unique<TLibXGrid>();
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setModel(&fields);
    grid->resize(500, 300);
    return grid;
  }

  // Reads an export back: the two leading bytes (the UTF-16 little-endian byte-order mark) are
  // skipped, the rest is decoded as UTF-16 and split on CR LF, and the empty piece after the final
  // CR LF is dropped.
  static QStringList utf16Lines(const QString& path, QByteArray* bytes) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    *bytes = f.readAll();
    const QString text = QString::fromUtf16(
        reinterpret_cast<const char16_t*>(bytes->constData() + 2), (bytes->size() - 2) / 2);
    QStringList lines = text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.last(), QString());  // every line ends with CR LF
    lines.removeLast();
    return lines;
  }

  TestFolders folders;
  std::unique_ptr<QSqlTableModel> table;
  widgets::FieldModel fields;
};

}  // namespace

TEST_F(GridTest, ExportFileHoldsTheDisplayTextsInUtf16WithTabs) {
  ScriptedUi ui;
  // With a CSV subfolder present the file goes there; without one, as in the next test, it goes
  // straight into the program folder.
  QDir(folders.programDir()).mkdir(QStringLiteral("CSV"));
  auto grid = makeGrid();
  QStringList labels;
  QObject::connect(grid.get(), &TLibXGrid::progressLabelChanged,
                   [&](const QString& text) { labels.append(text); });
  grid->setCurrentIndex(fields.index(5, 1));

  // 26 lines: the header plus the 25 records. Progress is reported after every 10th record and
  // after the last.
  EXPECT_EQ(grid->CopyCsvFile(), 26);
  EXPECT_EQ(grid->csvFileName(), folders.programDir() + QStringLiteral("CSV/TMP$$$.CSV"));
  QByteArray bytes;
  const QStringList lines = utf16Lines(grid->csvFileName(), &bytes);
  EXPECT_TRUE(bytes.startsWith(QByteArray("\xFF\xFE\x22\x00", 4)));
  EXPECT_TRUE(bytes.endsWith(QByteArray("\x0D\x00\x0A\x00", 4)));
  ASSERT_EQ(lines.size(), 26);
  EXPECT_EQ(lines[0], QStringLiteral("\"code\"\t\"科目名\"\t\"予算\"\t\"期日\"\t\"memo\""));
  // A quote inside a value is written as it is, without doubling.
  EXPECT_EQ(lines[1], QStringLiteral("\"001\"\t\"科目1\"\t\"1,234\"\t\"2024/04/01\"\t\"a\"b\""));
  EXPECT_EQ(lines[2], QStringLiteral("\"002\"\t\"科目2\"\t\"\"\t\"2024/04/02\"\t\"\""));
  EXPECT_EQ(lines[25], QStringLiteral("\"025\"\t\"科目25\"\t\"30,850\"\t\"2024/04/25\"\t\"\""));
  EXPECT_EQ(labels, (QStringList{QStringLiteral("準備中"), QStringLiteral("10 / 25"),
                                 QStringLiteral("20 / 25"), QStringLiteral("25 / 25")}));
  EXPECT_EQ(grid->currentIndex().row(), 0);  // back on the first record
  EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(GridTest, HiddenColumnsAreLeftOutAndAHiddenFirstColumnLeavesALeadingTab) {
  ScriptedUi ui;
  auto grid = makeGrid();
  // A hidden column and a zero-width column are both left out; the hidden first column still
  // leaves its separator, so each line starts with a tab.
  grid->setColumnHidden(0, true);
  grid->setColumnWidth(3, 0);
  EXPECT_EQ(grid->CopyCsvFile(), 26);
  EXPECT_EQ(grid->csvFileName(), folders.programDir() + QStringLiteral("TMP$$$.CSV"));
  QByteArray bytes;
  const QStringList lines = utf16Lines(grid->csvFileName(), &bytes);
  ASSERT_EQ(lines.size(), 26);
  EXPECT_EQ(lines[0], QStringLiteral("\t\"科目名\"\t\"予算\"\t\"memo\""));
  EXPECT_EQ(lines[1], QStringLiteral("\t\"科目1\"\t\"1,234\"\t\"a\"b\""));
}

TEST_F(GridTest, EveryRowIsExportedAndALinkAtTheFileNameIsReplacedNotFollowed) {
  ScriptedUi ui;
  {
    db::Transaction tx(db::AAA);
    for (int i = 26; i <= 400; ++i) {
      db::exec(db::AAA, QStringLiteral("INSERT INTO kamoku (code) VALUES (?)"), {i});
    }
    tx.commit();
  }
  // 375 more rows make 400 records; with the header line that gives 401.
  table->select();  // SQLite models fetch 256 rows at first
  const QString victim = folders.folder(QStringLiteral("other")) + QStringLiteral("keep.txt");
  {
    QFile f(victim);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep");
  }
  auto grid = makeGrid();
  // A symbolic link at the export path must be replaced by a real file, leaving its target's
  // content as it was.
  ASSERT_TRUE(QFile::link(victim, grid->csvFileName()));
  EXPECT_EQ(grid->CopyCsvFile(), 401);
  EXPECT_FALSE(QFileInfo(grid->csvFileName()).isSymLink());
  QFile f(victim);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("keep"));
}

TEST_F(GridTest, CancelKeepsTheLinesWrittenAndReturnsTheirNegative) {
  ScriptedUi ui;
  auto grid = makeGrid();
  // Clicking at the 12th record stops the export, so the header plus 12 records stay in the file
  // and the count comes back negated as -13.
  QObject::connect(grid.get(), &TLibXGrid::recordExported, [](int done, int) {
    if (done != 12) return;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* button = w->findChild<QPushButton*>(QStringLiteral("ProButton"))) button->click();
    }
  });
  EXPECT_EQ(grid->CopyCsvFile(), -13);
  QByteArray bytes;
  EXPECT_EQ(utf16Lines(grid->csvFileName(), &bytes).size(), 13);

  // CopyExcel treats it as a failure and opens nothing.
  FakeOpener opener;
  // The slot connected for the first cancel is still attached; this one adds a click at the 3rd
  // record.
  QObject::connect(grid.get(), &TLibXGrid::recordExported, [](int done, int) {
    if (done == 3) {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* b = w->findChild<QPushButton*>(QStringLiteral("ProButton"))) b->click();
      }
    }
  });
  EXPECT_FALSE(grid->CopyExcel());
  EXPECT_TRUE(opener.opened.isEmpty());
  EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(GridTest, NothingIsExportedWhileEditsArePendingOrWithoutData) {
  // The message comes after the progress window has gone and the form is usable.
  struct FormCheckingUi : ScriptedUi {
    QWidget* form = nullptr;
    bool formEnabled = false;
    void error(const QString& text) override {
      formEnabled = form && form->isEnabled();
      ScriptedUi::error(text);
    }
  } ui;
  auto grid = makeGrid();
  ui.form = grid.get();
  // A pending edit blocks the export: it returns 0, shows one error, beeps and writes no file.
  ASSERT_TRUE(fields.setData(fields.index(0, 1), QStringLiteral("変更")));
  EXPECT_EQ(grid->CopyCsvFile(), 0);
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("出力するデータがありません。")});
  EXPECT_EQ(ui.messages()[0].kind, ShownMessage::Error);
  EXPECT_EQ(ui.beeps(), 1);
  EXPECT_FALSE(QFile::exists(grid->csvFileName()));
  EXPECT_TRUE(ui.formEnabled);

  // A grid without a model is refused the same way.
  TLibXGrid empty;
  EXPECT_EQ(empty.CopyCsvFile(), 0);
  EXPECT_EQ(ui.beeps(), 2);
}

TEST_F(GridTest, CopyExcelWritesTheRowsAsASpreadsheetAndOpensIt) {
  ScriptedUi ui;
  auto grid = makeGrid();
  {
    FakeOpener opener;
    EXPECT_TRUE(grid->CopyExcel());
    // csvRecMax counts the header line as well as the 25 records.
    EXPECT_EQ(grid->csvRecMax(), 26);
    ASSERT_EQ(opener.opened.size(), 1);
    QMap<QString, QString> types;
    const auto cells = readXlsxCells(opener.opened[0], nullptr, &types);
    EXPECT_EQ(cells.value(QStringLiteral("B1")), QStringLiteral("科目名"));
    EXPECT_EQ(cells.value(QStringLiteral("A2")), QStringLiteral("001"));
    // The spreadsheet gets the raw 1234, not the display text 1,234, stored with no cell type,
    // that is as a number.
    EXPECT_EQ(cells.value(QStringLiteral("C2")), QStringLiteral("1234"));
    EXPECT_EQ(types.value(QStringLiteral("C2")), QString());  // a number
    // The formula-like memo is stored as a string cell.
    EXPECT_EQ(cells.value(QStringLiteral("E5")), QStringLiteral("=1+1"));
    EXPECT_EQ(types.value(QStringLiteral("E5")), QStringLiteral("s"));  // text, not a formula
    EXPECT_EQ(cells.value(QStringLiteral("A26")), QStringLiteral("025"));
    EXPECT_FALSE(cells.contains(QStringLiteral("A27")));
    QFile::remove(opener.opened[0]);
  }
  // No program opens spreadsheet files: the written file stays and is named.
  FakeOpener failing(false);
  EXPECT_FALSE(grid->CopyExcel());
  ASSERT_EQ(failing.opened.size(), 1);
  // The message names the kept file in native separators, after two fixed lines.
  EXPECT_EQ(ui.lastText(), QStringLiteral("Ｍｉｃｒｏｓｏｆｔ Ｅｘｃｅｌ が見つかりません。\n\n"
                                          "インストール後、再起動して下さい。\n") +
                               QDir::toNativeSeparators(failing.opened[0]));
  EXPECT_EQ(ui.beeps(), 1);
  EXPECT_TRUE(QFileInfo(failing.opened[0]).isFile());
  QFile::remove(failing.opened[0]);
}

TEST_F(GridTest, DBGridToExcelWritesVisibleColumnsWithPlainValues) {
  ScriptedUi ui;
  auto grid = makeGrid();
  // The column kinds must reach DBGridToExcel through the proxy as well.
  QSortFilterProxyModel sortable;  // a screen's sorting proxy passes the kinds on
  sortable.setSourceModel(&fields);
  grid->setModel(&sortable);
  // With column 1 hidden, the visible columns shift left to A–D.
  grid->setColumnHidden(1, true);
  grid->setCurrentIndex(sortable.index(7, 2));
  FakeOpener opener;
  // Answers Yes to the handler's question.
  ui.answer(core::Answer::Yes);
  EXPECT_TRUE(core::runHandler([&] { DBGridToExcel(grid.get()); }));
  ASSERT_EQ(opener.opened.size(), 1);
  QMap<QString, int> styles;
  QMap<QString, QString> types;
  const QString path = opener.opened[0];
  const auto cells = readXlsxCells(path, &styles, &types);
  EXPECT_EQ(cells.value(QStringLiteral("A1")), QStringLiteral("code"));
  EXPECT_EQ(cells.value(QStringLiteral("B1")), QStringLiteral("予算"));
  EXPECT_EQ(cells.value(QStringLiteral("C1")), QStringLiteral("期日"));
  EXPECT_EQ(cells.value(QStringLiteral("D1")), QStringLiteral("memo"));
  EXPECT_EQ(cells.value(QStringLiteral("A2")), QStringLiteral("001"));
  EXPECT_EQ(types.value(QStringLiteral("A2")), QStringLiteral("s"));
  // Plain values instead of display texts: B4 is record 3's raw 1234.5 and B3 is record 2's 0,
  // which the grid shows as empty.
  EXPECT_EQ(cells.value(QStringLiteral("B4")), QStringLiteral("1234.5"));
  EXPECT_EQ(types.value(QStringLiteral("B4")), QString());
  EXPECT_EQ(cells.value(QStringLiteral("B3")), QStringLiteral("0"));
  EXPECT_EQ(cells.value(QStringLiteral("C2")), QStringLiteral("45383"));  // 2024-04-01
  EXPECT_TRUE(styles.contains(QStringLiteral("C2")));
  EXPECT_TRUE(
      readZip(path).value(QStringLiteral("xl/styles.xml")).contains("formatCode=\"yyyy/mm/dd\""));
  EXPECT_EQ(cells.value(QStringLiteral("D5")), QStringLiteral("=1+1"));
  EXPECT_EQ(types.value(QStringLiteral("D5")), QStringLiteral("s"));
  // Display widths in characters: the declared text widths.
  const QByteArray sheet = readZip(path).value(QStringLiteral("xl/worksheets/sheet1.xml"));
  // Column widths follow the declared lengths, 3 for code and 40 for memo.
  EXPECT_TRUE(sheet.contains("<col min=\"1\" max=\"1\" width=\"3.7109375\""));
  EXPECT_TRUE(sheet.contains("<col min=\"4\" max=\"4\" width=\"40.7109375\""));
  // The export leaves the grid on its first row.
  EXPECT_EQ(grid->currentIndex().row(), 0);
  QFile::remove(path);

  // No: nothing is written or opened and the handler ends.
  ui.answer(core::Answer::No);
  // A No answer ends the handler with runHandler returning false.
  EXPECT_FALSE(core::runHandler([&] { DBGridToExcel(grid.get()); }));
  EXPECT_EQ(opener.opened.size(), 1);

  // No program opens spreadsheet files: the written file stays and is named.
  FakeOpener failing(false);
  ui.answer(core::Answer::Yes);
  // The failed launch makes runHandler return false and leaves the workbook on disk.
  EXPECT_FALSE(core::runHandler([&] { DBGridToExcel(grid.get()); }));
  ASSERT_EQ(failing.opened.size(), 1);
  const QString kept = failing.opened[0];
  EXPECT_EQ(ui.lastText(),
            QStringLiteral("Excelを起動できません。\n") + QDir::toNativeSeparators(kept));
  EXPECT_TRUE(QFileInfo(kept).isFile());
  EXPECT_EQ(readXlsxCells(kept).value(QStringLiteral("A2")), QStringLiteral("001"));
  QFile::remove(kept);
}

TEST(ExcelColumnName, LettersRunAToZThenAAToZZ) {
  // Bijective base 26 with no zero digit: 27 is 26 + 1, so AA; 702 is 26 × 26 + 26, so ZZ; 703
  // starts the three-letter names.
  const std::pair<int, const char*> cases[] = {{1, "A"},   {26, "Z"},  {27, "AA"},  {52, "AZ"},
                                               {53, "BA"}, {78, "BZ"}, {702, "ZZ"}, {703, "AAA"}};
  for (const auto& [n, name] : cases) EXPECT_EQ(excelColumnName(n), QString::fromLatin1(name)) << n;
}

TEST_F(GridTest, DBGridToExcelReportsACellItCannotWriteAndSkipsTheRestOfItsRow) {
  ScriptedUi ui;
  // Longer than a spreadsheet cell takes.
  db::exec(db::AAA,
           QStringLiteral("UPDATE kamoku SET \"期日\" = NULL, memo = ? WHERE code = '002'"),
           {QString(40000, u'x')});
  // The added tail column lands in F, after memo in E.
  db::exec(db::AAA, QStringLiteral("ALTER TABLE kamoku ADD COLUMN tail VARCHAR(4)"));
  db::exec(db::AAA, QStringLiteral("UPDATE kamoku SET tail = 'end'"));
  table->setTable(QStringLiteral("kamoku"));
  table->select();
  fields.setColumnsFromTable(db::AAA, QStringLiteral("kamoku"));
  auto grid = makeGrid();
  FakeOpener opener;
  ui.answer(core::Answer::Yes);
  // The handler still finishes and opens the workbook after reporting the bad cell by its record
  // code.
  EXPECT_TRUE(core::runHandler([&] { DBGridToExcel(grid.get()); }));
  EXPECT_EQ(ui.lastText(), QStringLiteral("エラー発生　レコードID 002"));
  ASSERT_EQ(opener.opened.size(), 1);
  const auto cells = readXlsxCells(opener.opened[0]);
  // Record 002's row (row 3) keeps its code in A3 but loses every cell after the failing memo, so
  // F3 is missing while F2 and F4 are written.
  EXPECT_EQ(cells.value(QStringLiteral("F2")), QStringLiteral("end"));
  EXPECT_EQ(cells.value(QStringLiteral("A3")), QStringLiteral("002"));
  EXPECT_FALSE(cells.contains(QStringLiteral("F3")));
  EXPECT_EQ(cells.value(QStringLiteral("F4")), QStringLiteral("end"));
  QFile::remove(opener.opened[0]);
}
