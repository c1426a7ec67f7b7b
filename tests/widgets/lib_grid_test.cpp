/*
 * Checks TLibGrid's drawing, its overlay view for fixed columns and its column sizing against Qt's
 * standard models, and checks how FieldModel turns SQL column kinds into display texts, raw texts,
 * alignment, header data and stored values. Drawing is checked by grabbing the viewport to an
 * image and sampling single pixels, with near() allowing the small shading a style may add. The
 * database tests bind a temporary folder with db::bindFolder and keep every model inside an inner
 * block, so the models are destroyed before db::closeConnection runs at the end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSqlQueryModel>
#include <QSqlTableModel>
#include <QStandardItemModel>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "support/QtPrint.h"
#include "support/TestFolders.h"
#include "widgets/FieldModel.h"
#include "widgets/LibGrid.h"

namespace {

// grab() renders the widget as it would be painted now, so each call sees the latest state.
QColor pixel(QWidget* w, const QPoint& at) { return w->grab().toImage().pixelColor(at); }

// The style may shade a fill by a step or two.
bool near(const QColor& a, const QColor& b) {
  // Compares each RGB channel separately with a tolerance of 3; alpha is ignored.
  return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3 &&
         qAbs(a.blue() - b.blue()) <= 3;
}

}  // namespace

TEST(LibGrid, SelectLineDrawsUnderTheCurrentCellFromTheLeftEdge) {
  QStandardItemModel model(10, 4);
  TLibGrid grid;
  grid.setModel(&model);
  grid.resize(400, 300);
  grid.show();
  // Only the pen is set here; the line is not drawn until setSelectLine(true).
  grid.setSelectedLine(QPen(Qt::red));
  grid.setCurrentIndex(model.index(2, 1));
  const QRect cell = grid.visualRect(model.index(2, 1));
  const QColor red(Qt::red);

  // Samples the bottom pixel row of the current cell, which is where the line is expected.
  EXPECT_NE(pixel(grid.viewport(), {cell.center().x(), cell.bottom()}), red);
  grid.setSelectLine(true);
  // The line starts at x = 0 even though the current cell is in column 1, runs to the cell's right
  // edge and stops there; 4 pixels further right and 3 pixels lower it is absent.
  EXPECT_EQ(pixel(grid.viewport(), {0, cell.bottom()}), red);
  EXPECT_EQ(pixel(grid.viewport(), {cell.right(), cell.bottom()}), red);
  EXPECT_NE(pixel(grid.viewport(), {cell.right() + 4, cell.bottom()}), red);
  EXPECT_NE(pixel(grid.viewport(), {0, cell.bottom() + 3}), red);
}

TEST(LibGrid, SelectedCellIsHighlightedOnlyWhileTheGridHasTheFocus) {
  QStandardItemModel model(5, 3);
  QWidget form;
  auto* layout = new QVBoxLayout(&form);
  auto* other = new QLineEdit(&form);
  auto* grid = new TLibGrid(&form);
  layout->addWidget(other);
  layout->addWidget(grid);
  grid->setModel(&model);
  form.resize(400, 300);
  form.show();
  form.activateWindow();
  // Focus-dependent painting needs an active window; without this wait, setFocus could leave
  // hasFocus() false.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  grid->setCurrentIndex(model.index(1, 1));
  const QPoint center = grid->visualRect(model.index(1, 1)).center();
  // Both colours are read from the application palette's Active group, the same group the grid
  // paints with while its window is active.
  const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
  const QColor base = QApplication::palette().color(QPalette::Active, QPalette::Base);

  // Unfocused, the current cell is painted in plain Base, with no inactive highlight.
  other->setFocus();
  ASSERT_FALSE(grid->hasFocus());
  EXPECT_TRUE(near(pixel(grid->viewport(), center), base));
  grid->setFocus();
  ASSERT_TRUE(grid->hasFocus());
  EXPECT_TRUE(near(pixel(grid->viewport(), center), highlight));
  other->setFocus();
  EXPECT_TRUE(near(pixel(grid->viewport(), center), base));
}

TEST(LibGrid, FixedColumnsStayWhileTheRestScrolls) {
  QStandardItemModel model(100, 8);
  TLibGrid grid;
  grid.setModel(&model);
  grid.resize(300, 200);
  // Two fixed columns create the overlay view, which shows only columns 0 and 1, is exactly as
  // wide as both, and shares the grid's selection model, so a selection made in either view
  // appears in both.
  grid.setFixedColumns(2);
  grid.show();
  QTableView* fixed = grid.fixedView();
  ASSERT_NE(fixed, nullptr);
  EXPECT_FALSE(fixed->isColumnHidden(0));
  EXPECT_FALSE(fixed->isColumnHidden(1));
  EXPECT_TRUE(fixed->isColumnHidden(2));
  EXPECT_EQ(fixed->width(), grid.columnWidth(0) + grid.columnWidth(1));
  EXPECT_EQ(fixed->selectionModel(), grid.selectionModel());

  // Width changes and vertical scrolling are mirrored into the overlay, while horizontal scrolling
  // leaves it at 0 so the fixed columns stay put.
  grid.setColumnWidth(0, 40);
  EXPECT_EQ(fixed->columnWidth(0), 40);
  grid.verticalScrollBar()->setValue(10);
  EXPECT_EQ(fixed->verticalScrollBar()->value(), 10);
  grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
  EXPECT_EQ(fixed->horizontalScrollBar()->value(), 0);

  // Zero fixed columns removes the overlay, and fixedView() returns null again.
  grid.setFixedColumns(0);
  EXPECT_EQ(grid.fixedView(), nullptr);
}

// A column is never narrower than its title, also in the fixed columns'
// overlay, and fitting a column to its contents takes in the rows out of view.
TEST(LibGrid, TitlesAndRowsOutOfViewAreNotCut) {
  QStandardItemModel model(300, 3);
  model.setHorizontalHeaderLabels({"部門コード", "科目名", "金額"});
  // Row 299 lies far below the 200-pixel-high view, so only a fit that reads rows out of view can
  // find the long name.
  for (int r = 0; r < model.rowCount(); ++r) model.setItem(r, 1, new QStandardItem("現金"));
  const QString longName = "次期繰越収支差額（Ａ）－（Ｂ）";
  model.setItem(299, 1, new QStandardItem(longName));
  TLibGrid grid;
  grid.setModel(&model);
  grid.resize(400, 200);
  grid.setFixedColumns(2);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

  // A 10-pixel request is raised to at least the header's size hint for the title, and the overlay
  // follows the clamped width.
  grid.setColumnWidth(0, 10);
  EXPECT_GE(grid.columnWidth(0), grid.horizontalHeader()->sectionSizeHint(0));
  EXPECT_EQ(grid.fixedView()->columnWidth(0), grid.columnWidth(0));
  grid.resizeColumnToContents(1);
  EXPECT_GT(grid.columnWidth(1), QFontMetrics(grid.font()).horizontalAdvance(longName));
  EXPECT_EQ(grid.fixedView()->columnWidth(1), grid.columnWidth(1));
}

TEST(LibGrid, ColumnsMoveOnlyWithColumnDrag) {
  TLibGrid grid;
  EXPECT_FALSE(grid.horizontalHeader()->sectionsMovable());
  grid.setColumnDrag(true);
  EXPECT_TRUE(grid.horizontalHeader()->sectionsMovable());
}

TEST(FieldModel, DisplayTextsFollowKindsAndFormats) {
  TestFolders folders;
  // Binds the AAA connection to a fresh temporary folder, so the table starts empty.
  ASSERT_TRUE(db::bindFolder(db::AAA, folders.dataDir()));
  {
    db::exec(db::AAA,
             QStringLiteral("CREATE TABLE t (code SMALLINT, \"金額\" MONEY, \"日付\" DATE, "
                            "flag BOOLEAN, rate FLOAT, name VARCHAR(12))"));
    // MONEY is stored in ten-thousandths: 12345000 reads back as a raw 1234.5 and is shown as
    // 1,235 under "#,#". Row 2 holds zero and NULL values, and row 3 holds a float too large to
    // show in fixed notation.
    db::exec(db::AAA,
             QStringLiteral("INSERT INTO t VALUES (1, 12345000, '2024-04-01', 1, 0.5, 'x'), "
                            "(2, 0, NULL, 0, NULL, NULL), (3, NULL, NULL, NULL, 1e20, NULL)"));
    QSqlTableModel table(nullptr, db::database(db::AAA));
    table.setTable(QStringLiteral("t"));
    // Sorting by code fixes the row order the indexes below rely on.
    table.setSort(0, Qt::AscendingOrder);
    table.select();
    widgets::FieldModel fields;
    fields.setSourceModel(&table);
    // Column kinds and declared widths are read from the table's definition, so the display rules
    // depend on them and not on the values.
    fields.setColumnsFromTable(db::AAA, QStringLiteral("t"));
    fields.setDisplayFormat(1, QStringLiteral("#,#"));
    fields.setDisplayFormat(2, QStringLiteral("yyyy年m月d日"));
    fields.setDisplayLabel(1, QStringLiteral("予算額"));

    const auto show = [&](int row, int col, int role = Qt::DisplayRole) {
      return fields.index(row, col).data(role).toString();
    };
    EXPECT_EQ(show(0, 1), QStringLiteral("1,235"));
    // RawText gives the unformatted value, with the MONEY scaling undone.
    EXPECT_EQ(show(0, 1, widgets::RawText), QStringLiteral("1234.5"));
    EXPECT_EQ(show(1, 1), QString());  // "#,#" shows zero as empty
    EXPECT_EQ(show(1, 1, widgets::RawText), QStringLiteral("0"));
    EXPECT_EQ(show(2, 1, widgets::RawText), QString());
    EXPECT_EQ(show(0, 2), QStringLiteral("2024年4月1日"));
    EXPECT_EQ(show(0, 2, widgets::RawText), QStringLiteral("2024/04/01"));
    EXPECT_EQ(show(0, 3), QStringLiteral("True"));
    EXPECT_EQ(show(1, 3), QStringLiteral("False"));
    EXPECT_EQ(show(2, 4), QStringLiteral("1E20"));
    EXPECT_EQ(fields.index(0, 1).data(Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(fields.headerData(1, Qt::Horizontal).toString(), QStringLiteral("予算額"));
    // Column 5 is name VARCHAR(12), so its display width comes from the declared length.
    EXPECT_EQ(fields.headerData(5, Qt::Horizontal, widgets::DisplayWidth).toInt(), 12);

    // Editing stores by the kind.
    EXPECT_TRUE(fields.setData(fields.index(1, 1), QStringLiteral("2,000")));
    // The display text 2,000 is parsed back and scaled to 20000000 ten-thousandths.
    EXPECT_EQ(table.index(1, 1).data().toLongLong(), 20000000);
    EXPECT_TRUE(fields.setData(fields.index(1, 2), QStringLiteral("2024/5/6")));
    EXPECT_EQ(table.index(1, 2).data().toString(), QStringLiteral("2024-05-06"));
    // Text that is not a number is refused for a MONEY column.
    EXPECT_FALSE(fields.setData(fields.index(1, 1), QStringLiteral("abc")));
  }
  db::closeConnection(db::AAA);
}

// Amount columns are never narrower than the widest figure, whether the kinds
// come before or after the rows, after a screen fits or narrows the column, in
// a larger font; other columns keep their width.
TEST(LibGrid, AmountColumnsShowTheWidestFigureWhole) {
  TestFolders folders;
  // Uses the WWW connection, bound to the work folder.
  ASSERT_TRUE(db::bindFolder(db::WWW, folders.workDir()));
  {
    db::exec(db::WWW, QStringLiteral("CREATE TABLE k (code VARCHAR(5), \"借方\" MONEY, "
                                     "\"貸方\" MONEY, n INTEGER)"));
    // Both amounts are 24083182712 × 10000, so they show as 24,083,182,712 and, under the second
    // section of "#,0;△#,0", as △24,083,182,712.
    db::exec(db::WWW, QStringLiteral("INSERT INTO k VALUES ('1', ?, ?, 1)"),
             {qint64(24083182712) * 10000, qint64(-24083182712) * 10000});
    QSqlQueryModel query;
    widgets::FieldModel fields;
    fields.setSourceModel(&query);
    TLibGrid grid;
    grid.setModel(&fields);
    grid.resize(300, 200);
    grid.show();
    // As the list screens do: rows first, then the kinds and formats.
    query.setQuery(QStringLiteral("SELECT * FROM k"), db::database(db::WWW));
    fields.setColumnsFromTable(db::WWW, QStringLiteral("k"));
    fields.setDisplayFormat(1, QStringLiteral("#,###"));
    fields.setDisplayFormat(2, QStringLiteral("#,0;△#,0"));
    ASSERT_EQ(fields.index(0, 1).data().toString(), QStringLiteral("24,083,182,712"));
    ASSERT_EQ(fields.index(0, 2).data().toString(), QStringLiteral("△24,083,182,712"));

    // A column shows its text whole when eliding that text to the column width, less a margin of
    // the focus-frame metric plus 1 on each side, leaves it unchanged.
    const auto shownWhole = [&](int column) {
      const QString text = fields.index(0, column).data().toString();
      const int margin =
          grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
      const int room = grid.columnWidth(column) - 2 * margin;
      return QFontMetrics(grid.font()).elidedText(text, Qt::ElideRight, room) == text;
    };
    // Column 3 is a plain INTEGER; its width is recorded so that widening the amount columns is
    // shown not to touch it.
    const int other = grid.columnWidth(3);
    EXPECT_TRUE(shownWhole(1));
    EXPECT_TRUE(shownWhole(2));
    EXPECT_EQ(grid.columnWidth(3), other);

    grid.resizeColumnToContents(1);
    // A screen narrowing an amount column to 20 pixels is overridden, so the widest figure still
    // fits.
    grid.setColumnWidth(2, 20);
    EXPECT_TRUE(shownWhole(1));
    EXPECT_TRUE(shownWhole(2));

    QFont larger = grid.font();
    larger.setPointSizeF(larger.pointSizeF() * 1.5);
    // A 1.5 times larger font widens the amount columns again, and never below
    // amountColumnWidth().
    grid.setFont(larger);
    EXPECT_TRUE(shownWhole(1));
    EXPECT_TRUE(shownWhole(2));
    EXPECT_GE(grid.columnWidth(1), grid.amountColumnWidth());
  }
  db::closeConnection(db::WWW);
}
