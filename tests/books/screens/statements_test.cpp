/*
 * Tests the statements screen, the notes editor for the balance sheet, the print form and the
 * statement prints against a small data set that SetUp builds fresh for each test. That data set
 * holds the period, the header names, a small chart with a few extra accounts, and the two
 * net-assets tables. Tests drive the widgets directly and answer message boxes through ScriptedUi,
 * which also records what was shown. Prints are built with sp::setUp and prepared, then checked by
 * reading back the prepared items by name or by exporting them to PDF.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>

#include "books/ReportItems.h"
#include "books/StatementNotes.h"
#include "books/WorkTables.h"
#include "books/print/StatementsPrint.h"
#include "books/screens/U_cyuki.h"
#include "books/screens/U_kessansyo1.h"
#include "books/screens/U_kessansyoPForm.h"
#include "platform/db/Cp932.h"
#include "platform/report/Report.h"
#include "support/ModuleScope.h"
#include "support/ScriptedUi.h"
#include "widgets/LibXGrid.h"
#include "widgets/RadioGroup.h"

using namespace reportitems;
using namespace worktables;
namespace sp = books::statementsprint;

namespace {

// The options with what the print form adds: the data set as opened and the
// scope of the run.
sp::Options headed(sp::Options o) {
  // o is taken by value, so the caller's options stay as built and each call adds the data set and
  // scope current at that moment.
  o.dataSet = *DM().dataSet();
  o.scope = printedScope();
  return o;
}

// Setting up and preparing are kept apart so that a failed prepare reports the report's own error
// text.
void prepare(report::Report& r, sp::Layout layout, const sp::Options& o) {
  sp::setUp(r, layout, headed(o));
  ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
}

// The "<missing>" sentinel keeps a file that was never written apart from one written empty, which
// the "empty own file" case depends on.
QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// WriteOnly truncates, so an earlier case's longer content never survives; only the open is
// asserted.
void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// The two net-assets tables as the statements computation leaves them.
void stockTables() {
  // Both tables are dropped and recreated, so each test sees only the rows added below.
  for (const char* t : {"Stock1", "Stock2"}) {
    db::exec(db::WWW, QStringLiteral("DROP TABLE IF EXISTS \"%1\"").arg(QLatin1String(t)));
    db::exec(db::WWW,
             QStringLiteral("CREATE TABLE \"%1\" (\"kamokumei\" VARCHAR(40), \"kin0\" MONEY, "
                            "\"kin1\" MONEY, \"kin2\" MONEY, \"kin3\" MONEY, \"kin4\" MONEY, "
                            "\"kin5\" MONEY, \"kin6\" MONEY, \"FlgA\" INTEGER, \"FlgE\" INTEGER)")
                 .arg(QLatin1String(t)));
  }
  // The four values go to kin0, kin1, kin2 and kin4, so kin must hold exactly four entries; kin3,
  // kin5 and kin6 stay null.
  const auto add = [](const char* table, const QString& name, QVariantList kin, QVariant flgA) {
    db::exec(db::WWW,
             QStringLiteral("INSERT INTO \"%1\" (\"kamokumei\", \"kin0\", \"kin1\", \"kin2\", "
                            "\"kin4\", \"FlgA\") VALUES (?,?,?,?,?,?)")
                 .arg(QLatin1String(table)),
             {name, kin[0], kin[1], kin[2], kin[3], flgA});
  };
  // Written out of name order: the lists keep the stored order.
  add("Stock1", QStringLiteral("１　増加の部"), {QVariant(), QVariant(), QVariant(), QVariant()},
      3);
  // The screen expects the second column of this row to be empty because its kin0 is 0, and the
  // next row's to read "1,000".
  add("Stock1", QStringLiteral("　組合費収入"), {0, 60000000, QVariant(), QVariant()}, 0);
  add("Stock1", QStringLiteral("　ア雑収入"), {10000000, QVariant(), 70000000, QVariant()}, 0);
  // The leading and trailing full-width spaces are kept in the table; the carry-over print is
  // expected to show the name as "闘争資金".
  add("Stock2", QStringLiteral("　闘争資金　"), {QVariant(), 10000000, QVariant(), 20000000}, 0);
  add("Stock2", QStringLiteral("　一般会計"), {QVariant(), 0, QVariant(), 30000000}, 0);
}

class StatementsTest : public ::testing::Test {
 protected:
  // HomeDir is where the notes template is looked for, and department "3" with the name 本部 is what
  // titles and note file names are built from.
  void SetUp() override {
    DM().HomeDir = QDir(dm.folders().programDir()).absolutePath();
    DM().CurBumonStr = QStringLiteral("3");
    DM().CurBumonName = QStringLiteral("本部");
    // Gives the screen's period label "2024/04/01 ～ 2025/03/31".
    setPeriod(QDate(2024, 4, 1), QDate(2024, 4, 1), QDate(2025, 3, 31));
    // Sets the organisation and facility names in the header row that the prints and titles read
    // from.
    db::exec(db::WWW, QStringLiteral("UPDATE \"head\" SET \"法人名\" = '中央労働組合', "
                                     "\"施設名\" = '本部'"));
    smallChart();
    // The debit-side total of level 5 and an account with an opening balance only.
    addAccount({"19000", "資産の部合計", 5, 1, 0, {}, {}, {}, 1300, {}, {}, 4000, {}});
    // The liability-side total, also at level 5, is expected to stay in the balance sheet while
    // the asset-side total is left out.
    addAccount({"29500", "負債の部合計", 5, 1, 1, {}, {}, {}, 0, {}, {}, 4000, {}});
    // Has no amounts at all, so the zero-row filter can keep it only because of the opening
    // balance set just below.
    addAccount({"11500", "前払金", 0, 1, 0, {}, {}, {}, {}, {}, {}, 0, {}});
    db::exec(db::WWW, QStringLiteral("UPDATE \"kamoku\" SET \"期首繰越\" = 10000000 WHERE "
                                     "\"code\" = '11500'"));
    // Gives this chart account a negative value in the 差異 column.
    db::exec(db::WWW, QStringLiteral("UPDATE \"kamoku\" SET \"差異\" = -10000000 WHERE "
                                     "\"code\" = '21100'"));
    stockTables();
  }
  // Clears any counting previewer so that a later test gets the default preview behaviour back.
  void TearDown() override { report::setPreviewer({}); }
  // Per-department notes file, for example code "3" gives cyuki3.txt in the data folder.
  QString notesFile(const QString& code) const {
    return dm.folders().dataDir() + "cyuki" + code + ".txt";
  }
  // The shared template lives in the program folder, apart from the per-department files.
  QString templateFile() const { return DM().HomeDir + QStringLiteral("/cyuki.txt"); }

  // dm provides the folders and database for the test; ui queues answers for questions and records
  // every message shown.
  TestDM dm;
  ScriptedUi ui;
};

// ---- notes ----

TEST_F(StatementsTest, NotesEditorLoadsAndSavesTheDepartmentsFile) {
  // existing and templ use "-" for "no file" because an empty QByteArray is itself a case: a file
  // of zero bytes.
  struct Case {
    const char* what;
    QString department;
    QByteArray existing;  // "-" none
    QByteArray templ;     // "-" none
    QString shown;
  };
  const QByteArray none("-");
  // The UTF-16 case takes 6 bytes, which are the three UTF-16 code units of "注記２", after the
  // little-endian mark.
  const QList<Case> cases = {
      {"no file, no template", "3", none, none, QString()},
      {"department 0", "0", none, none, QString()},
      {"template only", "3", none, cp932::encode(u"雛形の脚注"), QStringLiteral("雛形の脚注")},
      {"own file first", "3", cp932::encode(u"部門3の脚注"), cp932::encode(u"雛形"),
       QStringLiteral("部門3の脚注")},
      {"empty own file beats the template", "3", QByteArray(), cp932::encode(u"雛形"), QString()},
      {"UTF-8 with BOM", "3", QByteArray("\xEF\xBB\xBF") + QStringLiteral("注記１").toUtf8(), none,
       QStringLiteral("注記１")},
      {"UTF-16 with BOM", "3",
       QByteArray("\xFF\xFE") +
           QByteArray(reinterpret_cast<const char*>(QStringLiteral("注記２").utf16()), 6),
       none, QStringLiteral("注記２")},
  };
  // Both files are removed first so that nothing written by an earlier case is read by the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(notesFile(c.department));
    QFile::remove(templateFile());
    if (c.existing != none) writeBytes(notesFile(c.department), c.existing);
    if (c.templ != none) writeBytes(templateFile(), c.templ);
    DM().CurBumonStr = c.department;
    {
      // The paths come from the statementnotes helpers, so this also checks that they agree with
      // notesFile and templateFile.
      Tcyuki editor(books::statementnotes::filePath(DM().DataPathName, DM().CurBumonStr),
                    books::statementnotes::templatePath(DM().HomeDir));
      EXPECT_EQ(editor.Memo1->toPlainText(), c.shown);
      EXPECT_EQ(editor.Label1->text(), QStringLiteral("貸借対照表の脚注"));
      editor.show();
      // Clicking BitBtn1 saves and closes; the block then ends and destroys the editor before the
      // file is read back.
      editor.BitBtn1->click();
      EXPECT_FALSE(editor.isVisible());
    }
    // Written back as CP932 without a byte-order mark.
    EXPECT_EQ(fileBytes(notesFile(c.department)), cp932::encode(c.shown));
    // However the editor was fed, the template file itself stays byte for byte as it was.
    if (c.templ != none) {
      EXPECT_EQ(fileBytes(templateFile()), c.templ);
    }
  }
}

// Only the department's own file is ever written, so the template serves each department until
// that department's first save.
TEST_F(StatementsTest, NotesTemplateServesOnlyUntilTheFirstSaveAndDepartmentsStayApart) {
  writeBytes(templateFile(), cp932::encode(u"雛形"));
  {
    Tcyuki editor(notesFile("3"), templateFile());
    ASSERT_EQ(editor.Memo1->toPlainText(), QStringLiteral("雛形"));
    editor.Memo1->setPlainText(QStringLiteral("部門3の注記"));
    editor.accept();
  }
  {
    Tcyuki editor(notesFile("3"), templateFile());
    EXPECT_EQ(editor.Memo1->toPlainText(), QStringLiteral("部門3の注記"));
    editor.Memo1->clear();
    editor.accept();
  }
  // After the empty save the own file exists with zero bytes and still wins over the template.
  EXPECT_EQ(Tcyuki(notesFile("3"), templateFile()).Memo1->toPlainText(), QString());
  EXPECT_EQ(Tcyuki(notesFile("4"), templateFile()).Memo1->toPlainText(), QStringLiteral("雛形"));
}

TEST_F(StatementsTest, NotesAreReadOnlyInAViewOnlySessionOrALockedDataSet) {
  const QByteArray before = cp932::encode(u"確定した注記");
  // Two sessions are tried: view-only with the data set unlocked (-1), then editable with DataLock
  // 1; in both, accept must leave the file unchanged.
  for (auto [viewOnly, lock] : {std::pair{1, -1}, std::pair{0, 1}}) {
    DM().ViewOnly = viewOnly;
    DM().DataLock = lock;
    writeBytes(notesFile("3"), before);
    Tcyuki editor(notesFile("3"), templateFile());
    EXPECT_TRUE(editor.Memo1->isReadOnly());
    editor.Memo1->setPlainText(QStringLiteral("書き換え"));
    editor.accept();
    EXPECT_EQ(fileBytes(notesFile("3")), before);
  }
  // Back in an editable session with no file and nothing typed, accept still creates the
  // department's file.
  DM().ViewOnly = 0;
  DM().DataLock = -1;
  QFile::remove(notesFile("7"));
  Tcyuki(notesFile("7"), templateFile()).accept();
  EXPECT_TRUE(QFile::exists(notesFile("7")));
}

TEST_F(StatementsTest, AFailedWriteOrLostCharactersKeepTheEditorOpenWithItsText) {
  // A folder where the file should be: the write fails.
  ASSERT_TRUE(QDir().mkpath(notesFile("5")));
  // notesFile("5") is now a directory, so opening it for writing fails.
  Tcyuki failing(notesFile("5"), templateFile());
  failing.show();
  failing.Memo1->setPlainText(QStringLiteral("大事な注記"));
  ui.answer(core::Answer::Yes);  // back to the editor
  failing.BitBtn1->click();
  EXPECT_TRUE(failing.isVisible());
  EXPECT_EQ(failing.Memo1->toPlainText(), QStringLiteral("大事な注記"));
  // Exactly one message box is expected, the write-failure question.
  ASSERT_EQ(ui.messages().size(), 1);
  EXPECT_TRUE(ui.lastText().contains(QStringLiteral("書き込めません")));
  ui.answer(core::Answer::No);  // close without saving
  failing.BitBtn1->click();
  EXPECT_FALSE(failing.isVisible());

  // A character CP932 lacks: asked first; going back writes nothing.
  QFile::remove(notesFile("3"));
  // The file is removed first so that the check below can show that going back writes nothing at
  // all.
  Tcyuki editor(notesFile("3"), templateFile());
  editor.show();
  // The emoji has no CP932 encoding, which triggers the question before anything is written.
  editor.Memo1->setPlainText(QStringLiteral("注記😀"));
  ui.answer(core::Answer::Yes);
  editor.BitBtn1->click();
  EXPECT_TRUE(editor.isVisible());
  EXPECT_FALSE(QFile::exists(notesFile("3")));
  ui.answer(core::Answer::No);  // save anyway
  editor.BitBtn1->click();
  EXPECT_FALSE(editor.isVisible());
  // The character that CP932 lacks is written as '?'.
  EXPECT_EQ(fileBytes(notesFile("3")), cp932::encode(u"注記?"));
  // Every queued answer must have been used, so both clicks each asked exactly one question.
  EXPECT_EQ(ui.unansweredQuestions(), 0);
}

// ---- screen ----

TEST_F(StatementsTest, ScreenListsTheFourStatementsAndFiltersZeroRows) {
  // The grids are filled from the data set when the screen is first shown.
  Tkessansyo1 screen(printedScope());
  screen.show();
  EXPECT_TRUE(screen.windowTitle().startsWith(QStringLiteral("決算書　データパス名【")));
  EXPECT_TRUE(screen.windowTitle().endsWith(QStringLiteral("】本部")));
  EXPECT_EQ(screen.Label1->text(), QStringLiteral("2024/04/01 ～ 2025/03/31"));
  // Collects the display strings of one column, top to bottom, from the grid's model.
  const auto column = [](TLibXGrid* g, int c) {
    QStringList out;
    for (int r = 0; r < g->model()->rowCount(); ++r)
      out << g->model()->index(r, c).data().toString();
    return out;
  };
  EXPECT_TRUE(column(screen.LibXGrid1, 1).contains(QStringLiteral("立替金")));
  // Rows come out in the stored order of Stock1, not sorted by name.
  EXPECT_EQ(column(screen.LibXGrid3, 0),
            (QStringList{QStringLiteral("１　増加の部"), QStringLiteral("　組合費収入"),
                         QStringLiteral("　ア雑収入")}));
  EXPECT_EQ(column(screen.LibXGrid3, 1), (QStringList{"", "", "1,000"}));  // zero is empty
  // Stock2 has two rows, one per inserted name.
  EXPECT_EQ(screen.LibXGrid4->model()->rowCount(), 2);
  EXPECT_EQ(screen.LibXGrid1->model()->headerData(2, Qt::Horizontal).toString(),
            QStringLiteral("当年度末"));
  // Screenshots are written only when KAIKEI_KEEP_PRINTS names a folder; nothing is asserted on
  // them.
  if (const QString keep = qEnvironmentVariable("KAIKEI_KEEP_PRINTS"); !keep.isEmpty()) {
    screen.resize(1000, 420);
    screen.grab().save(QDir(keep).filePath("screen.png"));
    TkessansyoPForm form(printedScope());
    form.show();
    form.grab().save(QDir(keep).filePath("form.png"));
  }

  // The second radio button turns on the filter for zero rows; 立替金 is expected to drop out while
  // accounts with only an opening balance or only a budget stay.
  screen.RadioButton2->setChecked(true);
  const QStringList bs = column(screen.LibXGrid1, 1);
  EXPECT_FALSE(bs.contains(QStringLiteral("立替金")));
  EXPECT_TRUE(bs.contains(QStringLiteral("前払金")));  // opening balance only
  const QStringList pl = column(screen.LibXGrid2, 1);
  EXPECT_TRUE(pl.contains(QStringLiteral("雑収入")));  // budget only
  EXPECT_FALSE(pl.contains(QStringLiteral("会議費")));

  // Later showings read nothing again.
  addAccount({"11900", "新しい科目", 0, 1, 0, {}, {}, {}, {}, {}, {}, 5, {}});
  screen.hide();
  screen.show();
  EXPECT_FALSE(column(screen.LibXGrid1, 1).contains(QStringLiteral("新しい科目")));
}

TEST_F(StatementsTest, PrintButtonOpensTheFormOnTheActiveTab) {
  Tkessansyo1 screen(printedScope());
  screen.show();
  // Tab index 3 is expected to become the statement preselected in the print form.
  screen.PageControl1->setCurrentIndex(3);
  int statement = -1;
  bool bVisible = true;
  // The click opens the form modally, so the check runs from the event loop once the form is up
  // and then rejects it to let click return; if no form is found, statement stays -1 and the check
  // below fails.
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<TkessansyoPForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    statement = form->RadioGroup6->itemIndex();
    bVisible = form->Button2->isVisible();
    form->reject();
  });
  screen.Button2->click();
  EXPECT_EQ(statement, 3);
  EXPECT_FALSE(bVisible);
}

// ---- prints ----

TEST_F(StatementsTest, FormOffersThePrintsOfEachStatementAndWritesRow201) {
  // For each statement: whether Button2 (b), Button3 (c) and Button4 (a2) are shown and whether
  // the five zero-option groups are; only the balance sheet shows Button4.
  const struct {
    int statement;
    bool b, c, a2, zeroOptions;
  } cases[] = {{0, true, true, true, true},
               {1, true, true, false, true},
               {2, false, false, false, false},
               {3, false, false, false, false}};
  TkessansyoPForm form(printedScope());
  form.show();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    form.setStatement(c.statement);
    EXPECT_TRUE(form.Button1->isVisible());
    EXPECT_EQ(form.Button2->isVisible(), c.b);
    EXPECT_EQ(form.Button3->isVisible(), c.c);
    EXPECT_EQ(form.Button4->isVisible(), c.a2);
    for (widgets::RadioGroup* g :
         {form.RadioGroup1, form.RadioGroup2, form.RadioGroup3, form.RadioGroup4, form.RadioGroup5})
      EXPECT_EQ(g->isVisible(), c.zeroOptions);
    EXPECT_TRUE(form.Edit3->isVisible());
  }
  // Accepting stores the choices in row sp::kRegistId: RadioGroup5 as P4, RadioGroup7 as P6 and
  // Edit3 as S3.
  form.RadioGroup5->setItemIndex(0);
  form.RadioGroup7->setItemIndex(1);
  form.Edit3->setText(QStringLiteral("7"));
  form.Edit4->setText(QStringLiteral("12"));
  form.accept();
  const auto row = DM().readRegist(sp::kRegistId);
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(row->value("P4").toInt(), 0);
  EXPECT_EQ(row->value("P6").toInt(), 1);
  EXPECT_EQ(row->value("S3").toString(), QStringLiteral("7"));
  // A new form reads the stored row back; Edit4 is not stored and comes back as "20".
  TkessansyoPForm again(printedScope());
  EXPECT_EQ(again.Edit3->text(), QStringLiteral("7"));
  EXPECT_EQ(again.Edit4->text(), QStringLiteral("20"));  // not stored
  EXPECT_EQ(again.RadioGroup7->itemIndex(), 1);
}

TEST_F(StatementsTest, PageNumbersStartAtTheGivenPage) {
  // Eighty extra accounts, codes 12000 to 12079, make the balance sheet run to at least two pages.
  for (int i = 0; i < 80; ++i)
    addAccount({QStringLiteral("12%1").arg(i, 3, 10, QChar('0')),
                QStringLiteral("科目%1").arg(i),
                0,
                1,
                0,
                {},
                {},
                {},
                {},
                {},
                {},
                100,
                {}});
  const struct {
    QString start;
    QStringList pages;
  } cases[] = {{"5", {"- 5 -", "- 6 -"}}, {"x", {"- 1 -", "- 2 -"}}};
  for (const auto& c : cases) {
    sp::Options o;
    o.startPage = c.start;
    report::Report r;
    prepare(r, sp::PrintA, o);
    const QStringList pages = printed(r, "memoPage");
    ASSERT_GE(pages.size(), 2);
    EXPECT_EQ(pages.mid(0, 2), c.pages);
  }
  // pageNumbers 1 turns the page numbers off altogether.
  sp::Options hidden;
  hidden.pageNumbers = 1;
  report::Report r;
  prepare(r, sp::PrintA, hidden);
  EXPECT_TRUE(printed(r, "memoPage").isEmpty());
}

TEST_F(StatementsTest, BalanceSheetLeavesOutTheDebitTotalAndCarriesTheDepartmentsNotes) {
  // Only the template exists at first; the print must not fall back to it the way the editor does.
  writeBytes(templateFile(), cp932::encode(u"雛形の注記"));
  sp::Options o;
  {
    report::Report r;
    prepare(r, sp::PrintA, o);
    const QStringList names = printed(r, "memoName");
    EXPECT_FALSE(names.contains(QStringLiteral("資産の部合計")));
    EXPECT_TRUE(names.contains(QStringLiteral("負債の部合計")));
    EXPECT_TRUE(printed(r, "memoNotes").isEmpty());  // no department file, no template
    EXPECT_EQ(printed(r, "memoTitle"), QStringList{QStringLiteral(" 貸 借 対 照 表")});
    // A negative amount prints with the △ sign, as "△1,000".
    EXPECT_TRUE(printed(r, "memoF3").contains(QStringLiteral("△1,000")));
  }
  writeBytes(notesFile("3"), cp932::encode(u"1. 重要な会計方針\n2. 注記"));
  {
    report::Report r;
    prepare(r, sp::PrintA, o);
    EXPECT_EQ(printed(r, "memoNotes"), QStringList{QStringLiteral("1. 重要な会計方針\n2. 注記")});
  }
  {
    report::Report r;  // print B has no notes
    prepare(r, sp::PrintB, o);
    EXPECT_TRUE(printed(r, "memoNotes").isEmpty());
  }
  {
    // Print A2 splits the balance sheet into left and right halves: assets on the left without
    // their total, liabilities on the right.
    report::Report r;
    prepare(r, sp::PrintA2, o);
    const QStringList left = printed(r, "memoNameL");
    const QStringList right = printed(r, "memoNameR");
    EXPECT_FALSE(left.contains(QStringLiteral("資産の部合計")));
    EXPECT_TRUE(left.contains(QStringLiteral("現金")));
    EXPECT_TRUE(right.contains(QStringLiteral("負債の部合計")));
    EXPECT_FALSE(right.contains(QStringLiteral("現金")));
    EXPECT_TRUE(printed(r, "memoZanL").contains(QStringLiteral("2,500")));
  }
}

TEST_F(StatementsTest, LeftMarginAppliesToEveryLayoutButTheCarryOver) {
  // The margin text is parsed per statement: "x" gives 0, and the carry-over statement (3) is
  // expected at 30 whatever margin is given.
  const struct {
    int statement;
    QString margin;
    double left;
  } cases[] = {{0, "5", 5}, {1, "25", 25}, {2, "x", 0}, {3, "5", 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    sp::Options o;
    o.statement = c.statement;
    o.leftMargin = c.margin;
    report::Report r;
    prepare(r, sp::PrintA, o);
    const report::PreparedItem* name = firstItem(r, "memoName");
    ASSERT_NE(name, nullptr);
    EXPECT_DOUBLE_EQ(name->rect.left(), c.left);
  }
}

TEST_F(StatementsTest, IncomePrintBShowsOnlyTheClosingBalanceOfSubAccounts) {
  // A sub-account under 51000 with a closing balance of 4000.
  addSub("51000", "001", "組合費Ａ", 0, 0, 4000, 4000);
  db::exec(db::WWW, QStringLiteral("UPDATE \"hojokamoku\" SET \"予算\" = 70000000"));
  sp::Options o;
  o.statement = sp::IncomeStatement;
  report::Report r;
  prepare(r, sp::PrintB, o);
  // Print B has a single amount heading, so the sub-account shows only its closing balance in
  // memoF5.
  EXPECT_EQ(printed(r, "h2"), QStringList{QStringLiteral("決　　算")});
  EXPECT_EQ(printed(r, "memoF5"), QStringList{QStringLiteral("4,000")});
  EXPECT_TRUE(printed(r, "memoF4").isEmpty());
  EXPECT_TRUE(printed(r, "memoF6").isEmpty());
  EXPECT_TRUE(printed(r, "memoF1").contains(QStringLiteral("9,000")));  // budget of the account
  EXPECT_EQ(printed(r, "memoTitle"), QStringList{QStringLiteral("収 支 計 算 書")});
}

TEST_F(StatementsTest, NetAssetsStatementsFollowTheZeroAndShadingChoices) {
  // zeroDisplay 1 blanks zero amounts, while 0 prints them as "0"; shading 0 gives the E0E0E0 grey
  // fill, and 1 gives no grey.
  const struct {
    int zeroDisplay, shading;
    QString zero;
    bool grey;
  } cases[] = {{1, 0, QString(), true}, {0, 1, QStringLiteral("0"), false}};
  for (const auto& c : cases) {
    sp::Options o;
    o.statement = sp::NetAssets;
    o.zeroDisplay = c.zeroDisplay;
    o.shading = c.shading;
    report::Report r;
    prepare(r, sp::PrintA, o);
    EXPECT_EQ(printed(r, "memoF1").value(1), c.zero);
    const report::PreparedItem* shape = firstItem(r, "ShapeColor");
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->fill() == QColor(0xE0, 0xE0, 0xE0), c.grey);
  }
  // The carry-over print with default options prints the trimmed names in stored order and a blank
  // second amount.
  sp::Options o;
  o.statement = sp::CarryOver;
  report::Report r;
  prepare(r, sp::PrintA, o);
  EXPECT_EQ(printed(r, "memoName"),
            (QStringList{QStringLiteral("闘争資金"), QStringLiteral("一般会計")}));
  EXPECT_EQ(printed(r, "memoF1").value(1), QString());
}

TEST_F(StatementsTest, ANonIntegerSpacingShowsAMessageAndPrintsNothing) {
  int previews = 0;
  // The previewer is replaced by a counter, so a print that would be shown only adds to previews.
  report::setPreviewer([&](report::Report&, QWidget*) { ++previews; });
  TkessansyoPForm form(printedScope());
  // A non-integer in Edit1 must stop the print with one message and no preview; "6" then lets
  // Button4 print once.
  form.Edit1->setText(QStringLiteral("a"));
  form.Button1->click();
  EXPECT_EQ(previews, 0);
  EXPECT_EQ(ui.messages().size(), 1);
  form.Edit1->setText(QStringLiteral("6"));
  form.Button4->click();
  EXPECT_EQ(previews, 1);
}

TEST_F(StatementsTest, PrintsExportToPdf) {
  writeBytes(notesFile("3"),
             cp932::encode(u"1. 重要な会計方針\n　固定資産は取得価額で計上しています。"));
  // PDFs go to KAIKEI_KEEP_PRINTS when it is set, or else to the data folder.
  QString dir = qEnvironmentVariable("KAIKEI_KEEP_PRINTS");
  if (dir.isEmpty()) dir = dm.folders().dataDir();
  const struct {
    int statement;
    sp::Layout layout;
    const char* file;
  } cases[] = {{0, sp::PrintA, "bs_a.pdf"},   {1, sp::PrintA, "pl_a.pdf"},
               {0, sp::PrintA2, "bs_a2.pdf"}, {2, sp::PrintA, "stock1.pdf"},
               {3, sp::PrintA, "stock2.pdf"}, {1, sp::PrintB, "pl_b.pdf"}};
  for (const auto& c : cases) {
    sp::Options o;
    o.statement = c.statement;
    report::Report r;
    sp::setUp(r, c.layout, headed(o));
    const QString path = QDir(dir).filePath(QLatin1String(c.file));
    ASSERT_TRUE(r.exportPdf(path)) << c.file;
    // A size over 1000 bytes shows that a page with content was written, not just an empty file.
    EXPECT_GT(QFileInfo(path).size(), 1000);
  }
}

// Print A of the income statement prints a 20-character account name whole,
// as print B does: on the PDF's page image the name's ink is as wide as its
// text runs (the text layer holds the whole text even where the page cuts it
// off) and stops short of the cell's right border.
TEST_F(StatementsTest, IncomePrintsShowATwentyCharacterAccountNameWholeOnThePage) {
  // Both poppler tools are needed: pdftotext for where the text runs and pdftoppm for the page
  // image.
  if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty() ||
      QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
    GTEST_SKIP() << "poppler-utils not installed";
  const QString name = QStringLiteral("全国組合員家族生活及び地域活動支援経費等");
  ASSERT_EQ(name.size(), 20);
  // Renames the account on 51000 to the 20-character name.
  db::exec(db::WWW, QStringLiteral("UPDATE \"kamoku\" SET \"科目名\" = ? WHERE \"code\" = '51000'"),
           {name});
  // The page is rendered at 150 dpi, so one point is 150/72 pixels.
  constexpr int kDpi = 150;
  for (const sp::Layout layout : {sp::PrintA, sp::PrintB}) {
    SCOPED_TRACE(layout == sp::PrintA ? "print A" : "print B");
    sp::Options o;
    o.statement = sp::IncomeStatement;
    report::Report r;
    sp::setUp(r, layout, headed(o));
    const QString pdf = QDir(dm.folders().dataDir()).filePath(QStringLiteral("pl.pdf"));
    ASSERT_TRUE(r.exportPdf(pdf));

    // Where the text layer has the name (its first line), in page points.
    QProcess text;
    // -bbox writes every word of page 1 with its box in points to stdout.
    text.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    // Groups 1 to 4 are xMin, yMin, xMax and yMax of a word; group 5 is its text.
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">"
        "([^<]*)</word>"));
    // top stays -1 until the first word that starts the name is found.
    double left = 0, right = 0, top = -1, bottom = 0;
    for (auto m = word.globalMatch(QString::fromUtf8(text.readAllStandardOutput())); m.hasNext();) {
      const auto w = m.next();
      const QString t = w.captured(5);
      // Only pieces of the name count; the first must start the name and fixes left, top and
      // bottom, and later pieces must sit within 1 point of that top.
      if (t.isEmpty() || !name.contains(t)) continue;
      const double y = w.captured(2).toDouble();
      if (top < 0) {
        if (!name.startsWith(t)) continue;
        left = w.captured(1).toDouble();
        top = y;
        bottom = w.captured(4).toDouble();
      } else if (std::abs(y - top) > 1) {
        continue;
      }
      // right becomes the furthest xMax of the name's pieces on that line.
      right = std::max(right, w.captured(3).toDouble());
    }
    ASSERT_GE(top, 0) << "the name is not in the text layer";

    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-png"), QStringLiteral("-gray"), QStringLiteral("-r"),
                  QString::number(kDpi), QStringLiteral("-f"), QStringLiteral("1"),
                  QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"), pdf,
                  QDir(dm.folders().dataDir()).filePath(QStringLiteral("pl"))});
    ASSERT_TRUE(render.waitForFinished(60000));
    const QImage page(QDir(dm.folders().dataDir()).filePath(QStringLiteral("pl.png")));
    ASSERT_FALSE(page.isNull());
    if (const QString keep = qEnvironmentVariable("KAIKEI_KEEP_PRINTS"); !keep.isEmpty())
      page.save(QDir(keep).filePath(layout == sp::PrintA ? QStringLiteral("pl_a_long_name.png")
                                                         : QStringLiteral("pl_b_long_name.png")));
    // Converts points to pixels, cut toward zero; for example 72 pt gives 150 px and 100 pt gives
    // 208 px.
    const auto px = [](double pt) { return int(pt * kDpi / 72.0); };
    // The band is inset by one pixel at each end to stay inside the glyph box.
    const int y0 = px(top) + 1, y1 = px(bottom) - 1;
    // A pixel counts as ink when its grey level is below 128.
    const auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
    // The cell's right border: the first column right of the name's start
    // that is dark from above the glyphs to below them.
    int border = -1;
    // A border column must be dark from 3 pixels above the band to 3 below it, which glyph strokes
    // inside the band do not reach.
    for (int x = px(left) + 2; x < page.width() && border < 0; ++x) {
      bool line = true;
      for (int y = y0 - 3; y <= y1 + 3 && line; ++y) line = dark(x, y);
      if (line) border = x;
    }
    ASSERT_GT(border, 0);
    int first = -1, last = -1;
    // The scan starts 2 pixels left of the name and stops before the border; first and last are
    // the outermost columns with any ink in the band.
    for (int x = px(left) - 2; x < border; ++x) {
      for (int y = y0; y <= y1; ++y) {
        if (!dark(x, y)) continue;
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
    ASSERT_GE(first, 0);
    // runs is the name's width on the text layer in pixels; the ink must cover at least 96% of it,
    // so a run of 400 px needs at least 384 px of ink.
    const int runs = px(right) - px(left);
    EXPECT_GE(last - first + 1, runs * 96 / 100)
        << "ink " << first << ".." << last << " of a text running " << px(left) << ".." << px(right)
        << ", border at " << border;
    // The last ink must end at least two pixels left of the border, so the name is not cut off at
    // the cell's edge.
    EXPECT_LT(last, border - 1) << "the name reaches the border at " << border;
  }
}

}  // namespace
