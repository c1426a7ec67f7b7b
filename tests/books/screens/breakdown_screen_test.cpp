// The department breakdown screen over a generated summary department of three
// input departments (the third on level 2): the columns of every tab, the
// level colours, the zero-row filter, the Excel hand-over and the print form
// opened on the active tab.

#include <gtest/gtest.h>

#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

#include "books/GeneratedBreakdown.h"
#include "books/screens/U_BumonPForm.h"
#include "books/screens/U_bumonbetu.h"
#include "core/services/SilentAbort.h"
#include "platform/report/Report.h"
#include "platform/shell/Shell.h"
#include "support/ModuleScope.h"
#include "support/ScriptedUi.h"
#include "support/ZipReader.h"
#include "widgets/LibXGrid.h"
#include "widgets/RadioGroup.h"

namespace {

// The row filter of each of the four tabs over the utiwake table, indexed by tab number. FlgB 1
// with kubun 1 for tab 0, then FlgB 2 with kubun 1, 2 and 3 for tabs 1 to 3. codesWhere pastes one
// of them into its WHERE clause.
const char* const kTabRows[4] = {"\"FlgB\" = 1 AND \"kubun\" = 1", "\"FlgB\" = 2 AND \"kubun\" = 1",
                                 "\"FlgB\" = 2 AND \"kubun\" = 2",
                                 "\"FlgB\" = 2 AND \"kubun\" = 3"};

// Hook handed to GeneratedBreakdown that sets F4 to 2 on the BUMON row with code 3. The colour
// checks below expect the level-2 colour on that department's column (model column 10).
void levelTwoForThree() {
  db::exec(db::AAA, QStringLiteral("UPDATE \"BUMON\" SET \"F4\" = 2 WHERE \"code\" = 3"));
}

// Expected column titles and Excel header cells come from the generated BUMON rows, not from fixed
// text, so they follow whatever names the generator wrote.
QString departmentName(int code) {
  return db::scalar(db::AAA,
                    QStringLiteral("SELECT \"Bumonmei\" FROM \"BUMON\" WHERE \"code\" = ?"), {code})
      .toString();
}

// The field names and titles of the columns a grid shows, in order.
QStringList shownFields(const Tbumonbetu& s, int tab) {
  // Walks every model column and keeps only those the tab's grid leaves visible. The result lists
  // visible columns only, while the model indexes used elsewhere also count hidden ones.
  QStringList out;
  for (int c = 0; c < s.fields(tab)->columnCount(); ++c)
    if (!s.grid(tab)->isColumnHidden(c)) out << s.fields(tab)->columnName(c);
  return out;
}
QStringList shownTitles(const Tbumonbetu& s, int tab) {
  QStringList out;
  for (int c = 0; c < s.fields(tab)->columnCount(); ++c)
    if (!s.grid(tab)->isColumnHidden(c))
      out << s.fields(tab)->headerData(c, Qt::Horizontal).toString();
  return out;
}

// Reads column 0 of each model row with the RawText role, so the stored code is compared rather
// than its displayed form.
QStringList shownCodes(const Tbumonbetu& s, int tab) {
  QStringList out;
  const books::BreakdownFields* f = s.fields(tab);
  for (int r = 0; r < f->rowCount(); ++r) out << f->index(r, 0).data(widgets::RawText).toString();
  return out;
}

// Expected codes for a tab, read from the WWW database: the tab's filter AND the caller's
// condition, in parentheses so an OR in it stays contained. Tab 0 is ordered by FlgC then code,
// the others by code alone, so list equality also checks the screen's row order. For example,
// codesWhere(2, "1=1") gives every FlgB 2, kubun 2 row by code.
QStringList codesWhere(int tab, const QString& condition) {
  QStringList out;
  db::Query q(db::WWW);
  q.execOrThrow(
      QStringLiteral("SELECT \"code\" FROM \"utiwake\" WHERE %1 AND (%2) ORDER BY %3")
          .arg(QString::fromUtf8(kTabRows[tab]), condition,
               tab == 0 ? QStringLiteral("\"FlgC\", \"code\"") : QStringLiteral("\"code\"")));
  while (q.next()) out << q.value(0).toString();
  return out;
}

// True when all three department figures are zero, with COALESCE counting a null as zero. Callers
// add FlgA 0 to pick accounts or FlgA 9 to pick heading rows.
const QString kAllZero = QStringLiteral(
    "COALESCE(\"部門1\", 0) = 0 AND COALESCE(\"部門2\", 0) = 0 AND COALESCE(\"部門3\", 0) = 0");

}  // namespace

TEST(BreakdownScreenTest, TabsShowDepartmentColumnsColouredByLevelAndFilterZeroRows) {
  ScriptedUi ui;
  GeneratedBreakdown data(3, 600, levelTwoForThree);
  Tbumonbetu screen(printedScope(), data.columns);
  screen.show();
  // ScriptedUi records every message shown; none may appear on opening. The last text is streamed
  // to explain a failure.
  ASSERT_TRUE(ui.texts().isEmpty()) << ui.lastText().toStdString();

  EXPECT_EQ(screen.windowTitle(), QStringLiteral("部門別集計　データパス名【2024/】合　計"));
  const QStringList tabs = {"貸借対照表内訳表", "収支内訳表", "当年度予算内訳表",
                            "次年度予算内訳表"};
  const QStringList titles = {"コード",          "科目名",          departmentName(1),
                              departmentName(2), departmentName(3), "合計"};
  for (int t = 0; t < 4; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(screen.PageControl1->tabText(t), tabs[t]);
    EXPECT_EQ(shownFields(screen, t),
              (QStringList{"code", "科目名", "部門1", "部門2", "部門3", "部門0"}));
    EXPECT_EQ(shownTitles(screen, t), titles);
    EXPECT_EQ(shownCodes(screen, t), codesWhere(t, QStringLiteral("1=1")));
    // Two columns stay in place while the others scroll.
    EXPECT_EQ(screen.grid(t)->fixedColumns(), 2);
  }

  // Titles by level ($BBGGRR): level 1 #FFDFDF, level 2 #DFEFFF; 合計 untitled
  // with a grey body.
  const books::BreakdownFields* f = screen.fields(1);
  // Model column indexes count hidden columns. Here 8 and 9 carry the level-1 colour, 10 the
  // level-2 colour and 11 is the 部門0 total.
  const auto title = [&](int c) {
    return f->headerData(c, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color();
  };
  EXPECT_EQ(title(8), QColor(0xFF, 0xDF, 0xDF));
  EXPECT_EQ(title(9), QColor(0xFF, 0xDF, 0xDF));
  EXPECT_EQ(title(10), QColor(0xDF, 0xEF, 0xFF));
  EXPECT_FALSE(f->headerData(11, Qt::Horizontal, Qt::BackgroundRole).isValid());
  EXPECT_EQ(f->index(0, 11).data(Qt::BackgroundRole).value<QBrush>().color(),
            QColor(0xEF, 0xEF, 0xEF));
  EXPECT_FALSE(f->index(0, 10).data(Qt::BackgroundRole).isValid());
  // Checked directly because no generated department sits on level 4.
  EXPECT_EQ(Tbumonbetu::levelColour(4), QColor(0xF0, 0xFF, 0xF0));
  // The header paints them whatever the style.
  screen.PageControl1->setCurrentIndex(1);
  QHeaderView* header = screen.grid(1)->horizontalHeader();
  // Samples 3 pixels in from a section's left and top edges, past its border, so the pixel read is
  // the painted background.
  const QImage painted = header->grab().toImage();
  const auto paintedAt = [&](int c) {
    return QColor(painted.pixel(header->sectionViewportPosition(c) + 3, 3));
  };
  EXPECT_EQ(paintedAt(8), QColor(0xFF, 0xDF, 0xDF));
  EXPECT_EQ(paintedAt(10), QColor(0xDF, 0xEF, 0xFF));
  // The total's section has no header colour, so only its difference from the level-2 colour is
  // checked; the style decides its actual fill.
  EXPECT_NE(paintedAt(11), QColor(0xDF, 0xEF, 0xFF));

  // "しない": on every tab the accounts whose department columns are all zero
  // go; the heading rows stay.
  std::vector<QStringList> zeroRows(4);
  for (int t = 0; t < 4; ++t) {
    // Rows whose chk is not 1 (null counts too) are the ones the filter must hide. The first of
    // them must show before filtering.
    zeroRows[size_t(t)] = codesWhere(t, QStringLiteral("COALESCE(\"chk\", 0) <> 1"));
    ASSERT_FALSE(zeroRows[size_t(t)].isEmpty()) << t;
    EXPECT_TRUE(shownCodes(screen, t).contains(zeroRows[size_t(t)].first()));
    // Every all-zero account (FlgA 0) must be one of the rows to hide, tying the chk flag to the
    // zero test.
    const QStringList zeroAccounts = codesWhere(t, kAllZero + QStringLiteral(" AND \"FlgA\" = 0"));
    for (const QString& code : zeroAccounts)
      EXPECT_TRUE(zeroRows[size_t(t)].contains(code)) << code.toStdString();
  }
  // One change of the radio group refilters all four tabs, not only the active one.
  screen.RadioGroup1->setItemIndex(1);
  for (int t = 0; t < 4; ++t) {
    SCOPED_TRACE(t);
    const QStringList shown = shownCodes(screen, t);
    EXPECT_EQ(shown, codesWhere(t, QStringLiteral("\"chk\" = 1")));
    for (const QString& code : zeroRows[size_t(t)])
      EXPECT_FALSE(shown.contains(code)) << code.toStdString();
    // The ASSERT keeps the heading check from passing on an empty list.
    const QStringList headings = codesWhere(t, kAllZero + QStringLiteral(" AND \"FlgA\" = 9"));
    ASSERT_FALSE(headings.isEmpty());
    for (const QString& code : headings) EXPECT_TRUE(shown.contains(code)) << code.toStdString();
  }
  // Switching back brings every row back, so the filter hides rows rather than deleting them.
  screen.RadioGroup1->setItemIndex(0);
  for (int t = 0; t < 4; ++t)
    EXPECT_EQ(shownCodes(screen, t), codesWhere(t, QStringLiteral("1=1")));
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.lastText().toStdString();
}

TEST(BreakdownScreenTest, ExcelOfTheBudgetTabHoldsItsRowsWithTheShownCaptions) {
  ScriptedUi ui;
  GeneratedBreakdown data(3, 300, levelTwoForThree);
  Tbumonbetu screen(printedScope(), data.columns);
  screen.show();
  screen.PageControl1->setCurrentIndex(2);
  QStringList opened;
  // Captures the workbook path instead of opening it; returning true reports success to the
  // caller.
  shell::setOpener([&](const QUrl& url) {
    opened << url.toLocalFile();
    return true;
  });
  // Answers the confirmation prompt checked below before the button is clicked.
  ui.answer(core::Answer::Yes);
  screen.Button2->click();
  // Reset so later tests never call a lambda that captures this test's locals.
  shell::setOpener({});
  ASSERT_EQ(opened.size(), 1);
  const auto cells = readXlsxCells(opened[0]);
  EXPECT_EQ(ui.messages().first().text, QStringLiteral("Excelに出力しますか？"));
  const QStringList header = {cells.value("A1"), cells.value("B1"), cells.value("C1"),
                              cells.value("D1"), cells.value("E1"), cells.value("F1"),
                              cells.value("G1")};
  // G1 must be empty: nothing is written past the total column.
  EXPECT_EQ(header, (QStringList{"コード", "科目名", departmentName(1), departmentName(2),
                                 departmentName(3), "合計", QString()}));
  const QStringList codes = codesWhere(2, QStringLiteral("1=1"));
  ASSERT_FALSE(codes.isEmpty());
  for (int i = 0; i < codes.size(); ++i)
    EXPECT_EQ(cells.value(QStringLiteral("A%1").arg(i + 2)), codes[i]) << i;
  // The row after the last code is empty, so no extra rows are written.
  EXPECT_TRUE(cells.value(QStringLiteral("A%1").arg(codes.size() + 2)).isEmpty());
  // A budget figure of the total column, as stored.
  db::Query q(db::WWW);
  q.execOrThrow(
      QStringLiteral("SELECT \"code\", \"部門0\" FROM \"utiwake\" WHERE \"kubun\" = 2 "
                     "AND \"FlgB\" = 2 AND \"部門0\" <> 0 ORDER BY \"code\" LIMIT 1"));
  ASSERT_TRUE(q.next());
  const int row = int(codes.indexOf(q.value(0).toString())) + 2;
  // The stored figure divided by 10000; a stored 1234500 must read 123.45 in column F.
  EXPECT_EQ(cells.value(QStringLiteral("F%1").arg(row)).toDouble(),
            double(q.value(1).toLongLong()) / 10000.0);
  QFile::remove(opened[0]);
}

TEST(BreakdownScreenTest, PrintFormStartsOnTheActiveTab) {
  ScriptedUi ui;
  GeneratedBreakdown data(3, 100);
  Tbumonbetu screen(printedScope(), data.columns);
  screen.show();
  screen.PageControl1->setCurrentIndex(3);
  int chosen = -1;
  QString previewed;
  report::setPreviewer(
      [&](report::Report& r, QWidget*) { previewed = r.text("MemoTitle").text(); });
  // The button's click blocks while the print form runs modally. A zero-delay timer runs once that
  // loop starts, finds the form as the screen's child, and drives it.
  QTimer::singleShot(0, [&] {
    auto* form = screen.findChild<TBumonPForm*>();
    ASSERT_NE(form, nullptr);
    // The form's radio group must start on the screen's active tab, 3.
    chosen = form->RadioGroup1->itemIndex();
    form->Button1->click();
    // Closing the form lets the screen's click return.
    form->accept();
  });
  screen.Button1->click();
  report::setPreviewer({});
  EXPECT_EQ(chosen, 3);
  EXPECT_EQ(previewed, QStringLiteral("次年度予算内訳表"));
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.lastText().toStdString();
}

TEST(BreakdownScreenTest, GridsKeepTheirRowsWhileThePrintFormAndItsPreviewsAreOpen) {
  ScriptedUi ui;
  GeneratedBreakdown data(3, 100);
  Tbumonbetu screen(printedScope(), data.columns);
  screen.show();
  // Every shown cell of every tab's grid, a row a string.
  const auto allCodes = [&screen] {
    QList<QStringList> out;
    for (int t = 0; t < 4; ++t) {
      QStringList rows;
      const QAbstractItemModel* m = screen.grid(t)->model();
      for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
          if (!screen.grid(t)->isColumnHidden(c)) cells << m->index(r, c).data().toString();
        rows << cells.join(u'|');
      }
      out << rows;
    }
    return out;
  };
  const QList<QStringList> shown = allCodes();
  ASSERT_FALSE(shown[1].isEmpty());
  QList<QList<QStringList>> seen;  // in the form, in the list's and the cross-tab's preview
  report::setPreviewer([&](report::Report& r, QWidget*) {
    // Preparing the report runs its data pass, during which the grids must still show the same
    // rows.
    EXPECT_TRUE(r.prepare()) << r.errorString().toStdString();
    seen << allCodes();
  });
  QTimer::singleShot(0, [&] {
    auto* form = screen.findChild<TBumonPForm*>();
    ASSERT_NE(form, nullptr);
    // First snapshot, taken in the form before either preview.
    seen << allCodes();
    form->Button1->click();
    form->Button2->click();
    form->accept();
  });
  screen.Button1->click();
  report::setPreviewer({});
  // One snapshot from the form plus one per preview.
  ASSERT_EQ(seen.size(), 3);
  for (const QList<QStringList>& codes : seen) EXPECT_EQ(codes, shown);
  EXPECT_EQ(allCodes(), shown);
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.lastText().toStdString();
}
