// The monthly totals screen over a small chart: the postings at the opening and
// at each option change, the zero-row filter, the carry-forward box, the row
// colours and a stopped posting.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTimer>
#include <optional>

#include "aggregation/DepartmentComputations.h"
#include "books/MonthlyPosting.h"
#include "books/print/MonthlyPrint.h"
#include "books/screens/U_tukibetu.h"
#include "books/screens/U_tukibetuPForm.h"
#include "core/services/SilentAbort.h"
#include "core/session/TDM.h"
#include "platform/db/Db.h"
#include "platform/report/Report.h"
#include "support/ModuleScope.h"
#include "support/ScriptedUi.h"
#include "support/TestDM.h"
#include "widgets/FieldModel.h"
#include "widgets/LibXGrid.h"
#include "widgets/RadioGroup.h"

namespace {

// Describes one row of the small chart. A, B and C go to FlgA, FlgB and FlgC. D and G are FlgD and
// FlgG, written as NULL when empty. zen is 前残高. A positive sNo sends the row to the fund-flow
// tables instead of the account tables.
struct Row {
  QString code;
  int A, B, C;
  std::optional<int> D = {}, G = {};
  std::optional<qint64> zen = {};
  int sNo = 0;  // > 0: a fund-flow line instead of an account
};

// An empty optional becomes a null QVariant, so the database column receives NULL rather than 0.
QVariant opt(std::optional<int> v) { return v ? QVariant(*v) : QVariant(); }

class MonthlyScreenTest : public ::testing::Test {
 protected:
  // Only statement names 0 and 1 are given. Name 2 stays empty, so the screen and print fall back
  // to their own caption for the fund-flow statement.
  void SetUp() override {
    DM().CurBumonCode = 1;
    DM().CurBumonStr = QStringLiteral("1");
    DM().amendDataSet([](core::OpenDataSet& d) {
      d.syohyoMei[0] = QStringLiteral("貸借対照表");
      d.syohyoMei[1] = QStringLiteral("収支計算書");
    });
    // A worked example: 11100 brings forward 1,000, then gets 100 in April and 50 in June. Its
    // movement row therefore reads 100, blank, 50, 150, and its cumulative row reads 1,100, 1,100,
    // 1,150.
    const Row rows[] = {
        {"10000", 9, 1, 0},
        {"11000", 3, 1, 0, 1},  // a large account marked FlgD 1: red
        {"11100", 0, 1, 0, {}, {}, 1000},
        {"11200", 0, 1, 0, {}, {}, 500},  // only a brought-forward amount
        {"11300", 0, 1, 0},               // nothing at all
        {"21100", 0, 1, 1},
        {"50000", 9, 2, 1},
        {"51000", 0, 2, 1},
        {"59100", 0, 3, 1, {}, 112},
        {"59200", 0, 3, 1, {}, 111, 1000},
        {"cash", 0, 2, 1, {}, {}, {}, 1},
        {"zero", 0, 2, 1, {}, {}, {}, 2},
        {"head", 3, 2, 1, 1, {}, {}, 3},
        {"59900", 0, 2, 1, {}, 999},
    };
    for (const Row& r : rows) add(r);
    // The period covers April to June 2024, giving three month columns. The lines below go into
    // the WWW denpyou1 table that a posting reads.
    period(QDate(2024, 4, 1), QDate(2024, 6, 30));
    line(QDate(2024, 4, 3), "11100", "51000", 100);
    line(QDate(2024, 6, 3), "11100", "51000", 50);
    line(QDate(2024, 5, 2), "59200", "21100", 30);
  }
  // The head dates are written first, then the monthly table is rebuilt for the new period. Later
  // tests call this again to lengthen the period to twelve months.
  static void period(const QDate& S, const QDate& E) {
    DM().writeDS_head({{QStringLiteral("自期日"), S}, {QStringLiteral("至期日"), E}});
    TCalc5().tukibetuCreateTB2(S, E, QDate(2024, 4, 1));
  }
  // The same flags go to the AAA master, with B_ID 1, and to the WWW work chart, with 前残高. 科目名 is
  // set equal to the code, so the name column can serve as a row key.
  void add(const Row& r) {
    const bool fund = r.sNo > 0;
    QVariantMap flags = {{"code", r.code}, {"科目名", r.code}, {"FlgA", r.A},     {"FlgB", r.B},
                         {"FlgC", r.C},    {"FlgD", opt(r.D)}, {"FlgG", opt(r.G)}};
    if (fund) flags.insert("SNo", r.sNo);
    QVariantMap m = flags;
    m.insert("B_ID", 1);
    db::RecordWriter(db::AAA, fund ? "Mkamoku2" : "Mkamoku").insert(m);
    QVariantMap w = flags;
    w.insert("前残高", r.zen ? QVariant(*r.zen) : QVariant());
    db::RecordWriter(db::WWW, fund ? "kamoku2" : "kamoku").insert(w);
  }
  // Each call takes the next SNo, so every line is its own voucher with Sub_No 1 in department 1.
  // LHcode stays NULL unless given.
  void line(const QDate& d, const QString& l, const QString& r, qint64 yen,
            const QString& lh = {}) {
    db::RecordWriter(db::WWW, "denpyou1")
        .insert({{"SNo", ++sNo_},
                 {"Sub_No", 1},
                 {"FlgT", 1},
                 {"hizuke", d},
                 {"Lcode", l},
                 {"Rcode", r},
                 {"LHcode", lh.isEmpty() ? QVariant() : QVariant(lh)},
                 {"Lkingaku", yen},
                 {"Rkingaku", yen}});
  }

  // The shown cells of a grid: code (or line number), then the visible month
  // and total texts, one string per row.
  static QStringList shown(const TLibXGrid* grid) {
    QStringList out;
    const QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < m->columnCount(); ++c)
        if (c != 1 && !grid->isColumnHidden(c)) cells << m->index(r, c).data().toString();
      out << cells.join(u'|');
    }
    return out;
  }
  // Reads column 1. Because add sets each name to its code, these values match the codes the tests
  // look up.
  static QStringList keys(const TLibXGrid* grid) {
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
      out << grid->model()->index(r, 1).data().toString();
    return out;
  }
  // Returns an empty string for a key that is not in the grid, so a missing row shows up as a
  // failed comparison rather than an out-of-range index.
  static std::string row(const TLibXGrid* grid, const QString& name) {
    const QStringList all = shown(grid), k = keys(grid);
    const auto i = k.indexOf(name);
    return i < 0 ? std::string() : all[i].toStdString();
  }

  TestDM dm_;
  ScriptedUi ui_;
  int sNo_ = 0;
};

}  // namespace

TEST_F(MonthlyScreenTest, ModesRepostAndGiveTheFiguresOfAFreshOpening) {
  Ttukibetu screen(printedScope());
  screen.show();
  EXPECT_EQ(screen.PageControl1->tabText(0), "貸借対照表");
  // The data set gives no name for statement 2, so the tab shows the fallback caption.
  EXPECT_EQ(screen.PageControl1->tabText(2), "資金収支計算書");  // the data set gives none
  EXPECT_TRUE(screen.Button2->isEnabled());
  // Movement: code, April, May, June, 計; fixed code and name columns.
  EXPECT_EQ(row(screen.DBGrid1, "11100"), "11100|100||50|150");
  // A heading row shows blank cells for every month and the total.
  EXPECT_EQ(row(screen.DBGrid1, "10000"), "10000||||");
  EXPECT_EQ(screen.DBGrid1->fixedColumns(), 2);
  // Eighteen columns come before April, so column 18 is the first month.
  EXPECT_EQ(screen.DBGrid1->model()->headerData(18, Qt::Horizontal).toString(), "4月");
  const QStringList movement[3] = {shown(screen.DBGrid1), shown(screen.DBGrid2),
                                   shown(screen.DBGrid3)};

  // Switching to cumulative mode reposts. 11100 then reads 1,000 + 100 = 1,100 for April, 1,100
  // for May and 1,150 for June, and the total cell is blank.
  screen.RadioGroup1->setItemIndex(1);
  EXPECT_EQ(row(screen.DBGrid1, "11100"), "11100|1,100|1,100|1,150|");
  EXPECT_EQ(row(screen.DBGrid1, "11200"), "11200|500|500|500|");
  const QStringList cumulative = shown(screen.DBGrid2);
  // A separate fresh posting in cumulative mode rewrites the table. Switching RadioGroup2 makes
  // the screen reread it, and the grid must match what the mode switch produced.
  books::monthly::Posting p(printedScope());  // a fresh opening in cumulative mode posts the same
  ASSERT_TRUE(p.run(books::monthly::Cumulative, false));
  screen.RadioGroup2->setItemIndex(0);
  EXPECT_EQ(shown(screen.DBGrid2), cumulative);

  // Back in movement mode, all three grids must equal their contents at opening, so a mode round
  // trip leaves nothing behind.
  screen.RadioGroup1->setItemIndex(0);
  EXPECT_EQ(shown(screen.DBGrid1), movement[0]);
  EXPECT_EQ(shown(screen.DBGrid2), movement[1]);
  EXPECT_EQ(shown(screen.DBGrid3), movement[2]);
  EXPECT_TRUE(ui_.texts().isEmpty());
}

TEST_F(MonthlyScreenTest, ZeroRowsHiddenOnEveryTabAndHeadingsKept) {
  Ttukibetu screen(printedScope());
  screen.show();
  // With zero rows hidden, heading 10000 stays. 11300 goes because it has nothing at all. 11200
  // goes because, in movement mode, its brought-forward 500 is not movement.
  screen.RadioGroup2->setItemIndex(1);  // "しない"
  const QStringList bs = keys(screen.DBGrid1);
  EXPECT_TRUE(bs.contains("10000"));
  EXPECT_TRUE(bs.contains("11100"));
  EXPECT_FALSE(bs.contains("11300"));
  EXPECT_FALSE(bs.contains("11200"));  // brought forward only: no movement
  EXPECT_TRUE(keys(screen.DBGrid2).contains("50000"));
  EXPECT_FALSE(keys(screen.DBGrid3).contains("zero"));

  // In cumulative mode 11200 shows again because its balance of 500 is not zero, while 11300 stays
  // hidden. Setting index 0 shows every row again.
  screen.RadioGroup1->setItemIndex(1);  // the filter stays across repostings
  EXPECT_TRUE(keys(screen.DBGrid1).contains("11200"));
  EXPECT_FALSE(keys(screen.DBGrid1).contains("11300"));
  screen.RadioGroup2->setItemIndex(0);
  EXPECT_TRUE(keys(screen.DBGrid1).contains("11300"));
}

TEST_F(MonthlyScreenTest, CarryBoxOnlyOnTheSecondTabInMovementMode) {
  Ttukibetu screen(printedScope());
  screen.show();
  EXPECT_FALSE(screen.CheckBox1->isVisible());
  screen.PageControl1->setCurrentIndex(1);
  EXPECT_TRUE(screen.CheckBox1->isVisible());
  const std::string before112 = row(screen.DBGrid2, "59100");
  const std::string before111 = row(screen.DBGrid2, "59200");
  // The results follow from 59200's 1,000 brought forward less the 30 posted in May. The FlgG 112
  // row reads 1,000, 1,000, 970 and total 1,000, while the FlgG 111 row reads 1,000, 970, 970 and
  // total 970, so the 112 row trails the 111 row by one month.
  screen.CheckBox1->setChecked(true);
  EXPECT_EQ(row(screen.DBGrid2, "59100"), "59100|1,000|1,000|970|1,000");
  EXPECT_EQ(row(screen.DBGrid2, "59200"), "59200|1,000|970|970|970");
  EXPECT_NE(row(screen.DBGrid2, "59100"), before112);
  EXPECT_NE(row(screen.DBGrid2, "59200"), before111);
  // The box is visible only on tab 1 in movement mode. Cumulative mode hides it, and so does tab
  // 0.
  screen.RadioGroup1->setItemIndex(1);
  EXPECT_FALSE(screen.CheckBox1->isVisible());
  screen.RadioGroup1->setItemIndex(0);
  screen.PageControl1->setCurrentIndex(0);
  EXPECT_FALSE(screen.CheckBox1->isVisible());
}

TEST_F(MonthlyScreenTest, RowColoursOnEveryTab) {
  Ttukibetu screen(printedScope());
  screen.show();
  // Finds the row by key, then applies the grid's cell styler to that row's April cell, starting
  // from black text. The returned colour is whatever the styler chose.
  const auto colour = [](TLibXGrid* grid, const QString& key) {
    const int r = int(keys(grid).indexOf(key));
    EXPECT_GE(r, 0) << key.toStdString();
    QStyleOptionViewItem option;
    option.palette.setColor(QPalette::Text, Qt::black);
    grid->cellStyler()(grid->model()->index(r, 18), option);
    return option.palette.color(QPalette::Text);
  };
  EXPECT_EQ(colour(screen.DBGrid1, "11000"), QColor(Qt::red));  // FlgA 3 and FlgD 1
  EXPECT_EQ(colour(screen.DBGrid1, "11100"), QColor(Qt::black));
  EXPECT_EQ(colour(screen.DBGrid3, "head"), QColor(Qt::red));
  // The master row changes only in AAA. Switching the mode reposts, and only after that does the
  // grid show the new colour, blue in place of red.
  db::exec(db::AAA, "UPDATE \"Mkamoku\" SET \"FlgD\" = NULL WHERE \"code\" = '11000'");
  screen.RadioGroup1->setItemIndex(1);
  EXPECT_EQ(colour(screen.DBGrid1, "11000"), QColor(Qt::blue));
}

TEST_F(MonthlyScreenTest, AStoppedPostingShowsItsMessageOnceAndNoRows) {
  // FlgG 11 on 11100, together with a line whose LHcode is 900, makes the posting stop when the
  // screen opens.
  db::exec(db::AAA, "UPDATE \"Mkamoku\" SET \"FlgG\" = 11 WHERE \"code\" = '11100'");
  line(QDate(2024, 5, 9), "11100", "51000", 7, "900");
  Ttukibetu screen(printedScope());
  screen.show();
  // The stopped posting produces exactly one message and no others.
  EXPECT_EQ(ui_.texts(),
            QStringList{QStringLiteral("補助科目コードに不正がありましたので、この処理を終了して伝"
                                       "票入力画面に入って\"伝票点検\"で確認してください。")});
  for (TLibXGrid* g : {screen.DBGrid1, screen.DBGrid2, screen.DBGrid3})
    EXPECT_EQ(g->model()->rowCount(), 0);
  // With no rows, printing is disabled.
  EXPECT_FALSE(screen.Button2->isEnabled());
  screen.RadioGroup2->setItemIndex(1);  // the filter does not bring rows back
  EXPECT_EQ(screen.DBGrid1->model()->rowCount(), 0);
}

namespace {

namespace mp = books::monthlyprint;

// A snapshot of one prepared print item. page is its zero-based page index. style is set only for
// text items, so tests assert it before reading it.
struct Printed {
  QString text;
  QRectF rect;
  double lineWidth;
  QColor fill;
  int page;
  std::shared_ptr<const report::TextStyle> style;  // texts only
};

// The items of a prepared print named `name`, over every page.
std::vector<Printed> items(const report::Report& r, const QString& name) {
  std::vector<Printed> out;
  const report::PreparedReport& p = r.prepared();
  for (int page = 0; page < p.pageCount(); ++page)
    for (const auto& item : p.pages[size_t(page)].items)
      if (item.name().compare(name, Qt::CaseInsensitive) == 0)
        out.push_back(
            {p.textOf(item, page), item.rect, item.lineWidth(), item.fill(), page, item.style()});
  return out;
}

QStringList texts(const report::Report& r, const QString& name) {
  QStringList out;
  for (const Printed& p : items(r, name)) out << p.text;
  return out;
}

// The options with what the head prints, as the print form hands them: the
// data set as opened and the scope of the run.
mp::Options headed(mp::Options o) {
  o.dataSet = *DM().dataSet();
  o.scope = printedScope();
  return o;
}

// Prepares the print of the last posting.
void prepare(report::Report& r, const mp::Options& o) {
  mp::setUp(r, headed(o));
  ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
}

}  // namespace

TEST_F(MonthlyScreenTest, PrintPlacesTheMonthColumnsByPaperAndMargin) {
  struct Case {
    QDate end;
    int paper, orientation;
    QString margin;
    int columns, width, paperWidth;
  };
  const Case cases[] = {
      {QDate(2025, 3, 31), 0, 0, "15", 13, 8, 210},  // 12 months, A4 portrait
      {QDate(2024, 6, 30), 0, 1, "15", 4, 50, 297},  // 3 months, A4 landscape
      {QDate(2024, 6, 30), 1, 1, "x", 4, 85, 420},   // A3 landscape, margin read as 0
      {QDate(2024, 6, 30), 1, 0, "20", 4, 49, 297},  // A3 portrait
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end.toString().toStdString() + " " + std::to_string(c.paper));
    // Each case first rebuilds the monthly table for its own period and posts it, because the
    // month count decides the number of columns.
    period(QDate(2024, 4, 1), c.end);
    ASSERT_TRUE(books::monthly::Posting(printedScope()).run(books::monthly::Movement, false));
    mp::Options o;
    o.statement = 1;
    o.zeroRows = 0;
    o.paper = c.paper;
    o.orientation = c.orientation;
    o.margin = c.margin;
    report::Report r;
    prepare(r, o);
    // A margin that is not a number counts as 0. The "x" case then places column k at 70 + 85·k.
    const int L = c.margin == "x" ? 0 : c.margin.toInt();
    EXPECT_EQ(r.prepared().pages[0].paperMm.width(), c.paperWidth);
    for (int k = 0; k < mp::kMaxColumns; ++k) {
      // The header of month column k is memo(k+3), and its amounts are memo(k+34).
      const auto header = items(r, QStringLiteral("memo%1").arg(k + 3));
      const auto cells = items(r, QStringLiteral("memo%1").arg(k + 34));
      if (k >= c.columns) {
        EXPECT_TRUE(header.empty() && cells.empty()) << k;
        continue;
      }
      ASSERT_EQ(header.size(), 1u) << k;
      // For A4 portrait with a margin of 15, column k starts at 15 + 70 + 8·k, so the thirteenth
      // column, 計, starts at 181.
      EXPECT_NEAR(header[0].rect.x(), L + 70 + c.width * k, 0.01) << k;
      EXPECT_NEAR(header[0].rect.width(), c.width, 0.01) << k;
      ASSERT_FALSE(cells.empty());
      EXPECT_NEAR(cells[0].rect.x(), L + 70 + c.width * k, 0.01) << k;
    }
    EXPECT_EQ(texts(r, "memo3").value(0), "4月");
    // The last used header is 計. For three months plus the total that is memo6.
    EXPECT_EQ(texts(r, QStringLiteral("memo%1").arg(c.columns + 2)).value(0), "計");
    const auto rule = items(r, "Line3");
    ASSERT_EQ(rule.size(), 1u);
    // The rule spans the 70 mm before the months plus every column. For example, A3 landscape
    // gives 4·85 + 70 = 410.
    EXPECT_NEAR(rule[0].rect.width(), c.width * c.columns + 70, 0.01);
  }
}

TEST(MonthlyPrintColumns, FewerWiderColumnsPerPartWhenTheAmountsDoNotFit) {
  struct Case {
    int paper, margin, columns;
    double needed;
    int parts, perPart, width;
  };
  for (const Case& c : {
           Case{210, 15, 13, 5.8, 1, 13, 8},     // small amounts: the plain layout
           Case{210, 15, 13, 16.9, 3, 5, 23},    // "12,345,678" at 9 points on A4 portrait
           Case{210, 15, 13, 15.3, 2, 7, 16},    // "1,234,567"
           Case{210, 15, 4, 16.9, 1, 4, 28},     // three months fit
           Case{297, 15, 13, 15.3, 2, 7, 28},    // 15 mm columns are 0.3 mm short
           Case{420, 15, 13, 16.9, 1, 13, 25},   // A3 landscape
           Case{210, 15, 13, 200, 13, 1, 115},   // one column a part, as wide as the paper
           Case{210, 150, 13, 16.9, 1, 13, -1},  // no room at all: left as the form says
       }) {
    // The inputs are the paper width and left margin in millimetres, the column count, and the
    // width one amount needs. The outputs are the number of parts, the columns per part and the
    // column width.
    const mp::ColumnPlan plan = mp::planColumns(c.paper, c.margin, c.columns, c.needed);
    EXPECT_EQ(plan.parts, c.parts) << c.paper << " " << c.needed;
    EXPECT_EQ(plan.perPart, c.perPart) << c.paper << " " << c.needed;
    EXPECT_EQ(plan.width, c.width) << c.paper << " " << c.needed;
  }
  // Half an em a character at the form's font size, and a millimetre of room.
  EXPECT_NEAR(mp::amountWidth(9, 10), 16.875, 1e-9);
  EXPECT_NEAR(mp::amountWidth(12, 3), 7.35, 1e-9);
}

TEST_F(MonthlyScreenTest, A4PortraitPrintsAtTheFontSizeSetWithTheMonthsContinuedInParts) {
  period(QDate(2024, 4, 1), QDate(2025, 3, 31));
  // A September amount of 12,345,678 on the credit of 51000 forces the wider layout.
  line(QDate(2024, 9, 3), "11100", "51000", 12345678);
  ASSERT_TRUE(books::monthly::Posting(printedScope()).run(books::monthly::Movement, false));
  mp::Options o;  // A4 portrait, left margin 15, font size 9
  o.statement = 1;
  o.zeroRows = 0;
  report::Report r;
  prepare(r, o);
  // "12,345,678" needs 17 mm at 9 points: 13 columns of 8 mm would not hold
  // it, so five 23 mm columns a part, each part on its own page.
  ASSERT_EQ(r.prepared().pageCount(), 3);
  // Part 1 holds April to August, part 2 holds September to January, and part 3 holds February,
  // March and 計. So memo7, the fifth column, exists only on the first two pages, and memo8 is
  // never used.
  EXPECT_EQ(texts(r, "memo3"), (QStringList{"4月", "9月", "2月"}));
  EXPECT_EQ(texts(r, "memo7"), (QStringList{"8月", "1月"}));
  EXPECT_EQ(texts(r, "memo5").value(2), "計");
  EXPECT_TRUE(texts(r, "memo8").isEmpty());
  for (const Printed& h : items(r, "memo4")) EXPECT_NEAR(h.rect.width(), 23, 0.01);
  const QStringList names = texts(r, "memo33");
  // Every page lists the same accounts, so a third of the names is one part's row count.
  const int rows = int(names.size()) / 3;
  ASSERT_GT(rows, 0);
  EXPECT_EQ(names.mid(0, rows), names.mid(rows, rows));  // every part lists every account
  const int row = int(names.indexOf("51000"));
  // This is the first column of page 2, which is September. The minus sign is removed so the check
  // does not depend on how a credit is signed.
  EXPECT_EQ(texts(r, "memo34").value(rows + row).trimmed().remove(u'-'), "12,345,678");

  // The amounts at the size set; every row framed on the left, every part's
  // last column on the right, the rules as wide as each part.
  for (int k = 0; k < 5; ++k)
    for (const Printed& cell : items(r, QStringLiteral("memo%1").arg(k + 34))) {
      ASSERT_TRUE(cell.style);
      EXPECT_DOUBLE_EQ(cell.style->font.pointSizeF(), 9);
      // The heavy right edge falls on column 4 of a full part, and on column 2, 計, of the
      // three-column last part.
      const bool last = k == (cell.page == 2 ? 2 : 4);
      EXPECT_NEAR(cell.style->frame.right.width, last ? 1.5 : 0.5, 1e-9);
    }
  for (const Printed& name : items(r, "memo33")) {
    EXPECT_TRUE(name.style->frame.left.on);
    EXPECT_NEAR(name.style->frame.left.width, 1.5, 1e-9);
  }
  std::vector<double> rules;
  for (const Printed& rule : items(r, "Line3")) rules.push_back(rule.rect.width());
  // Each rule is 70 + 23 × columns in its part: 185 for the five-column parts and 139 for the last
  // part of three.
  EXPECT_EQ(rules, (std::vector<double>{185, 185, 139}));
  EXPECT_EQ(texts(r, "memoPage"), (QStringList{"1", "2", "3"}));

  // At any font size set, every amount fits its column at that size.
  for (const QString& size : {QStringLiteral("9"), QStringLiteral("12"), QStringLiteral("16")}) {
    o.fontSize = size;
    report::Report sized;
    prepare(sized, o);
    for (int k = 0; k < mp::kMaxColumns; ++k)
      for (const Printed& cell : items(sized, QStringLiteral("memo%1").arg(k + 34))) {
        EXPECT_DOUBLE_EQ(cell.style->font.pointSizeF(), size.toInt());
        EXPECT_GE(cell.rect.width(), mp::amountWidth(size.toInt(), int(cell.text.trimmed().size())))
            << size.toStdString() << " " << cell.text.toStdString();
      }
  }
}

TEST_F(MonthlyScreenTest, TheFundFlowStatementHasItsOwnNameOnTheTabTheFormAndTheFile) {
  // The test relies on statement name 2 being empty, as SetUp left it.
  ASSERT_TRUE(DM().dataSet()->syohyoMei[2].isEmpty());  // as a data set gives it
  EXPECT_EQ(mp::statementCaption(*DM().dataSet(), 0), "貸借対照表");
  EXPECT_EQ(mp::statementCaption(*DM().dataSet(), 2), "資金収支計算書");
  Ttukibetu screen(printedScope());
  screen.show();
  EXPECT_EQ(screen.PageControl1->tabText(2), "資金収支計算書");
  TtukibetuPForm form(printedScope());
  form.show();
  EXPECT_EQ(form.RadioGroup3->findChild<QAbstractButton*>("RadioGroup3_2")->text(),
            "資金収支計算書");
  DM().CurBumonName = QStringLiteral("本部");
  // In statement 2, cumulative mode yields 月別累計, then the department name and the period, each
  // joined by an underscore.
  EXPECT_EQ(mp::documentName(*DM().dataSet(), printedScope(), 2, 1),
            "資金収支計算書の月別累計_本部_2024年4月～2024年6月");
  // The print keeps the statement's title as the data set gives it.
  mp::Options o;
  o.statement = 2;
  report::Report r;
  mp::setUp(r, headed(o));
  // The print title is built from the data set's empty name, so only the suffix remains. The
  // document name still uses the fallback caption.
  EXPECT_EQ(r.text("MemoTitle").text(), "の月別増減");
  EXPECT_EQ(r.documentName(), "資金収支計算書の月別増減_本部_2024年4月～2024年6月");
}

TEST_F(MonthlyScreenTest, PrintTitleRowsRulesAndZeros) {
  ASSERT_TRUE(books::monthly::Posting(printedScope()).run(books::monthly::Cumulative, false));
  // SeiriMode 1 adds 【整理伝票を除く】 to the title.
  DM().SeiriMode = 1;
  mp::Options o;
  o.statement = 1;
  o.mode = 1;
  o.zeroRows = 0;
  o.zeroDisplay = 0;  // "する"
  {
    report::Report r;
    prepare(r, o);
    EXPECT_EQ(texts(r, "MemoTitle").value(0), "収支計算書の月別累計 【整理伝票を除く】");
    EXPECT_TRUE(items(r, "Line4").empty());  // no rule between the groups
    const QStringList names = texts(r, "memo33");
    const int row = int(names.indexOf("51000"));
    ASSERT_GE(row, 0);
    // With three months, memo37 is the total column. In cumulative mode 51000's total prints 0
    // while zeros are displayed, and April shows 100.
    EXPECT_EQ(texts(r, "memo37").value(row).trimmed(), "0");  // the cumulative 計
    EXPECT_EQ(texts(r, "memo34").value(row).trimmed(), "100");
  }
  o.zeroDisplay = 1;  // "しない"
  {
    report::Report r;
    prepare(r, o);
    const int row = int(texts(r, "memo33").indexOf("51000"));
    EXPECT_EQ(texts(r, "memo37").value(row).trimmed(), "");
  }
  // Only the rows at the chosen level and above are printed, along with the FlgG 999 and 112 rows.
  o.range = 2;  // level 2 and above, with the FlgG 999 and 112 rows
  {
    report::Report r;
    prepare(r, o);
    EXPECT_EQ(texts(r, "memo33"), (QStringList{"50000", "59100", "59900"}));
  }
  DM().SeiriMode = 0;
  o.statement = 0;
  o.range = 0;
  {
    report::Report r;
    prepare(r, o);
    // In the balance sheet, two heavy rules close the two sides. There is one ShapeColor per
    // printed row, and only the level-3 row 11000 is filled.
    EXPECT_EQ(items(r, "Line4").size(), 2u);  // after each side
    EXPECT_NEAR(items(r, "Line4")[0].lineWidth, 1.5, 0.01);
    // Level-3 rows shaded light grey ($00DFDFDF), the others not filled.
    const QStringList names = texts(r, "memo33");
    const auto shapes = items(r, "ShapeColor");
    ASSERT_EQ(shapes.size(), size_t(names.size()));
    EXPECT_EQ(shapes[size_t(names.indexOf("11000"))].fill, QColor(0xDF, 0xDF, 0xDF));
    EXPECT_FALSE(shapes[size_t(names.indexOf("11100"))].fill.isValid());
  }
  o.statement = 2;
  o.mode = 0;
  {
    report::Report r;
    prepare(r, o);
    EXPECT_EQ(texts(r, "MemoTitle").value(0), "の月別増減");
  }
}

TEST_F(MonthlyScreenTest, PrintRefusesMoreColumnsThanTheTemplateHolds) {
  period(QDate(2024, 4, 1), QDate(2025, 3, 31));
  ASSERT_TRUE(books::monthly::Posting(printedScope()).run(books::monthly::Movement, false));
  // A twelve-month period already fills the month columns, so one extra money column in Mtukibetu
  // goes past what the template holds. setUp then refuses with its message instead of printing.
  db::exec(db::WWW, "ALTER TABLE \"Mtukibetu\" ADD COLUMN \"extra\" MONEY");
  report::Report r;
  mp::Options o;
  o.statement = 1;
  EXPECT_FALSE(core::runHandler([&] { mp::setUp(r, headed(o)); }));
  EXPECT_EQ(ui_.lastText(),
            QStringLiteral("月別集計の印刷は12か月までです。期間を12か月以内にしてください。"));
}

TEST_F(MonthlyScreenTest, PrintFormFollowsTheTabAndKeepsItsOptions) {
  Ttukibetu screen(printedScope());
  screen.show();
  screen.PageControl1->setCurrentIndex(2);
  int chosen = -1;
  // Queued for when the print form's modal loop starts, because Button2Click does not return until
  // the form is closed.
  QTimer::singleShot(0, [&] {
    auto* form = screen.findChild<TtukibetuPForm*>();
    ASSERT_NE(form, nullptr);
    chosen = form->RadioGroup3->itemIndex();
    // The text is stored exactly as typed, but fontSize() falls back to 9 for text that is not a
    // number.
    form->Edit2->setText("ab");  // kept as typed, read as 9 by the print
    form->Edit4->setText("12");
    form->RadioGroup5->setItemIndex(1);
    EXPECT_EQ(form->Edit3->text(), "18");
    EXPECT_EQ(mp::fontSize(form->options()), 9);
    form->Button2->click();  // the print reaches the preview with the tab's statement
    form->accept();
  });
  QString previewed;
  // The previewer hook captures the title instead of showing a window, and it is reset right after
  // so later tests are not affected.
  report::setPreviewer(
      [&](report::Report& r, QWidget*) { previewed = r.text("MemoTitle").text(); });
  screen.Button2Click();
  report::setPreviewer({});
  EXPECT_EQ(chosen, 2);
  EXPECT_EQ(previewed, "の月別増減");
  // The options the form saved on closing come back from the stored record, including the unparsed
  // font size "ab".
  const mp::Options o = mp::loadOptions();
  EXPECT_EQ(o.fontSize, "ab");
  EXPECT_EQ(o.margin, "12");
  EXPECT_EQ(o.paper, 1);
  EXPECT_EQ(o.width, "18");
  EXPECT_EQ(DM().readRegist(mp::kRegistId)->value("ID").toInt(), 210);
}
