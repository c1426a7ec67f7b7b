/*
 * Exercises the general-method result screen against a small journal: a taxable sale of 1,100,000,
 * a sale of 30,000 in class 0 and a taxable purchase of 550,000. open() runs the general
 * computation into the work tables, loads the rates as the period screen does, and builds the
 * screen for that period. The tests then read its boxes, labels, grids and pages. A stub previewer
 * prepares each printed report and keeps its title and text dump, which printed() and printedAll()
 * search by object name, so print tests can check what reached paper.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

#include "platform/db/Db.h"
#include "platform/report/Report.h"
#include "tax/TaxFixture.h"
#include "tax/TaxWorkTables.h"
#include "tax/screens/U_syohizei_fm.h"
#include "widgets/LibXGrid.h"

using namespace taxtest;

namespace {

// A start of 2019-10-01 loads the 1.10 and 1.08 divisors that the formula captions show for that
// date.
const QDate kFrom(2019, 10, 1);
const QDate kTo(2020, 3, 31);

struct Preview {
  QString title;  // memoTitle as printed
  QString dump;
};

// The printed text of a named object on any page ("" when it printed empty,
// null when it did not print).
QString printed(const QString& dump, const QString& name) {
  // A dump line for a text object reads two spaces, "text", the object name, anything without
  // quotes, then the quoted text. Only the first match counts, and escaping the name with case
  // ignored makes the lookup literal.
  const QRegularExpression re(
      QStringLiteral("  text %1 [^\"]*\"([^\"]*)\"").arg(QRegularExpression::escape(name)),
      QRegularExpression::CaseInsensitiveOption);
  const auto m = re.match(dump);
  return m.hasMatch() ? m.captured(1) : QString();
}

// All printed texts of objects named like the pattern, in print order.
QStringList printedAll(const QString& dump, const QString& name) {
  QStringList out;
  // Unlike printed(), the name is used as a pattern, matched with case, and every match is
  // collected.
  const QRegularExpression re(QStringLiteral("  text %1 [^\"]*\"([^\"]*)\"").arg(name));
  for (auto it = re.globalMatch(dump); it.hasNext();) out << it.next().captured(1);
  return out;
}

class ResultScreen : public TaxTest {
 protected:
  void SetUp() override {
    dm().writeDS_head({{"会計期首", QDate(2019, 4, 1)}, {"自期日", kFrom}, {"至期日", kTo}});
    // S.kin1 1,100,000, S.kin0 30,000, P.kin1 550,000; cash (10100) only
    // ever posted without a class.
    addLine({QDate(2019, 10, 5), "10100", {}, "40100", 1, 1100000, 0, 1, 1, "会費"});
    // The class-0 sale of 30,000 enlarges only the ratio's denominator: 1,000,000 / 1,030,000
    // gives the 97.09 % shown in E1.
    addLine({QDate(2019, 11, 5), "10100", {}, "40200", 0, 30000});
    addLine({QDate(2019, 12, 5), "50100", 1, "10100", {}, 550000, 0, 1, 1, "文具"});
    // The report must prepare for a dump to exist. The dump is taken twice, once for the title and
    // once whole.
    report::setPreviewer([this](report::Report& r, QWidget*) {
      ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
      previews_.push_back({printed(r.dump(), QStringLiteral("memoTitle")), r.dump()});
    });
  }
  void TearDown() override {
    screen_.reset();
    report::setPreviewer({});
  }

  // runGeneral fills the work tables the screen reads. ConstInitil2 then loads the switch date's
  // rates before the start's, matching the period screen, whose test shows the reduced national
  // rate and ratio keeping the switch's values even for an April start.
  void open(const QDate& from = kFrom) {
    runGeneral(from, kTo);
    // The rates as the period screen loads them for its result screen.
    dm().ConstInitil2(dm().dataSet()->kaiseiBi);
    dm().ConstInitil2(from);
    screen_ = std::make_unique<Tsyohizei_fm>(core::RunPeriodRequest{from, kTo});
    screen_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen_.get()));
  }

  QString box(const char* name) {
    QLineEdit* e = screen_->findChild<QLineEdit*>(QString::fromUtf8(name));
    return e ? e->text() : QStringLiteral("<none>");
  }
  QString label(const char* name) {
    QLabel* l = screen_->findChild<QLabel*>(QString::fromUtf8(name));
    return l ? l->text() : QStringLiteral("<none>");
  }
  QWidget* widget(const char* name) { return screen_->findChild<QWidget*>(name); }
  void page(int n) { screen_->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(n); }
  void method(int index) {
    screen_->findChild<QRadioButton*>(QStringLiteral("RadioGroup1_%1").arg(index))->click();
  }
  void print() { QTest::mouseClick(screen_->findChild<QPushButton*>("Button2"), Qt::LeftButton); }
  // Reads the texts straight from the grid's model, so the values are the formatted strings, such
  // as "1,130,000".
  QStringList gridColumn(const char* grid, int column) {
    auto* g = screen_->findChild<TLibXGrid*>(grid);
    QStringList out;
    for (int r = 0; r < g->model()->rowCount(); ++r)
      out << g->model()->index(r, column).data().toString();
    return out;
  }
  QStringList boxes(const QStringList& names) {
    QStringList out;
    for (const QString& n : names) out << box(n.toUtf8().constData());
    return out;
  }

  std::unique_ptr<Tsyohizei_fm> screen_;
  std::vector<Preview> previews_;
};

}  // namespace

// The screen opens on page 2, the computation, where the Excel panel is hidden and excelGrid() is
// null. Every other page shows the panel and hands over its own grid. Returning to page 2 at the
// end checks that the panel hides again.
TEST_F(ResultScreen, OpensOnTheComputationAndTheExcelButtonFollowsThePage) {
  open();
  EXPECT_EQ(screen_->PageControl1->currentIndex(), 2);
  const QStringList captions = {"収入科目の集計", "支出科目の集計", "消費税計算", "仕訳明細一覧１",
                                "仕訳明細一覧２"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(screen_->PageControl1->tabText(i), captions[i]);
  EXPECT_FALSE(widget("Panel2")->isVisible());
  EXPECT_EQ(screen_->findChild<QPushButton*>("Button1")->text(), "エクセル出力");

  const struct {
    int page;
    bool excel;
    const char* grid;
  } cases[] = {{0, true, "LibXGrid1"}, {2, false, nullptr},    {1, true, "LibXGrid3"},
               {3, true, "LibXGrid2"}, {4, true, "LibXGrid6"}, {2, false, nullptr}};
  for (const auto& c : cases) {
    page(c.page);
    EXPECT_EQ(widget("Panel2")->isVisible(), c.excel) << c.page;
    EXPECT_EQ(screen_->excelGrid(), c.grid ? widget(c.grid) : nullptr) << c.page;
  }

  // The button asks before handing the grid over; No ends quietly.
  page(4);
  // With the answer set to No, the question is the only text the click produces.
  ui_.answer(core::Answer::No);
  QTest::mouseClick(screen_->findChild<QPushButton*>("Button1"), Qt::LeftButton);
  EXPECT_EQ(ui_.texts(), QStringList{"Excelに出力しますか？"});
}

// E2 holds the 1,000,000 of taxable sales without tax, and E3 adds the 30,000 sale. F11 =
// 1,000,000 × 0.078 = 78,000 and F12 = 550,000 / 1.1 × 0.078 = 39,000, so E21 = 39,000, E22 =
// 39,000 × 22/78 = 11,000 and E23 = 50,000.
TEST_F(ResultScreen, ShowsTheComputationOfTheTotals) {
  open();
  EXPECT_EQ(box("aa1"), "1,100,000");
  EXPECT_EQ(box("aa1a"), "1,000,000");
  EXPECT_EQ(box("aa0"), "30,000");
  EXPECT_EQ(box("bb1"), "550,000");
  // X = 9709 shown as computed, grey because it is applied as 100 %.
  EXPECT_EQ(box("E1"), "97.09000");
  EXPECT_EQ(screen_->box("E1")->palette().color(QPalette::Base), QColor(0xE0, 0xE0, 0xE0));
  EXPECT_EQ(boxes({"E2", "E3"}), (QStringList{"1,000,000", "1,030,000"}));
  EXPECT_EQ(boxes({"F10", "F11", "F12", "F13", "F14", "F15", "E21", "E22", "E23"}),
            (QStringList{"1,000,000", "78,000", "39,000", "0", "0", "39,000", "39,000", "11,000",
                         "50,000"}));
  // Without reduced-rate postings the reduced column stays at 0.
  EXPECT_EQ(boxes({"aa1gen", "F11gen", "F12gen", "E21gen", "E23gen"}),
            (QStringList{"0", "0", "0", "0", "0"}));
  // Panel4 is the panel shown for the default method; the method test shows Panel3 replacing it
  // once the second choice is clicked.
  EXPECT_TRUE(widget("Panel4")->isVisible());
  EXPECT_FALSE(widget("Panel3")->isVisible());
}

// Each case opens a fresh screen on its own start date and resets it afterwards, since open()
// reloads the rates and replaces screen_. For the April start the standard captions use 1.08 and
// 0.063.
TEST_F(ResultScreen, FormulaCaptionsFollowTheRatesOfThePeriodStart) {
  const struct {
    QDate from;
    QStringList labels, texts;
  } cases[] = {
      {QDate(2019, 10, 1),
       {"Label11", "Label41", "Label12", "Label13", "Label28", "Label39", "Label27", "Label29",
        "Label30", "Label14", "Label40"},
       {"課税標準額(標準) * 0.078", "課税標準額(標準) * 0.078", "( 5 + 6 ) / 1.10 * 0.078 * [X]",
        "( 2 + 3 ) / 1.10 * 0.078 * [X]", "( 5 + 6 ) / 1.08 * 0.0624 * [X]",
        "( 2 + 3 ) / 1.08 * 0.0624 * [X]", "課税標準額(軽減) * 0.0624", "( ⑥ ) * 0.282",
        "( ⑥ ) * 0.282", "( ② - ③ ) * [Z]", "( ② - ③ ) × [Z]"}},
      {QDate(2019, 4, 1),
       {"Label11", "Label12", "Label29"},
       {"課税標準額(標準) * 0.063", "( 5 + 6 ) / 1.08 * 0.063 * [X]", "( ⑥ ) * 0.270"}},
  };
  for (const auto& c : cases) {
    open(c.from);
    for (int i = 0; i < c.labels.size(); ++i)
      EXPECT_EQ(label(c.labels[i].toUtf8().constData()), c.texts[i]) << c.labels[i].toStdString();
    screen_.reset();
  }
}

// The shared boxes are kept from the first method so they can be compared after switching back.
TEST_F(ResultScreen, TheMethodSwitchesPanelsAndTheComputationForm) {
  open();
  const QStringList shared = {"E1", "F10", "F11", "E21", "E22", "E23"};
  const QStringList first = boxes(shared);

  method(1);
  EXPECT_TRUE(widget("Panel3")->isVisible());
  EXPECT_FALSE(widget("Panel4")->isVisible());
  EXPECT_EQ(boxes({"E11", "E12", "E12b", "E12a", "E13", "E14", "E15"}),
            (QStringList{"78,000", "39,000", "0", "39,000", "0", "0", "39,000"}));
  // The computation page is selected before printing, so the computation form is the one
  // previewed.
  page(2);
  print();
  ASSERT_EQ(previews_.size(), 1u);
  const QString b = previews_[0].dump;
  EXPECT_EQ(previews_[0].title, "消費税本則計算");
  EXPECT_TRUE(printed(b, "memoCap12").startsWith("②通常の控除仕入税額（個別対応）"));
  EXPECT_TRUE(printed(b, "memoCap13").startsWith("③使途特定の特定収入に係る仕入税額（個別対応）"));
  EXPECT_TRUE(printed(b, "memoCap12b").startsWith("個別対応の部分"));
  EXPECT_TRUE(printed(b, "memoCap12a").startsWith("課税割合での配分の部分"));
  EXPECT_TRUE(printed(b, "memoCap13b").startsWith("個別対応の部分"));
  EXPECT_TRUE(printed(b, "memoCap13a").startsWith("課税割合での配分の部分"));
  // memoT12a is padded with leading spaces to a fixed width, so the exact spacing is part of the
  // check.
  EXPECT_EQ(printed(b, "memoT12a"), QString(14, u' ') + QStringLiteral("39,000円"));
  EXPECT_EQ(printed(b, "memoT13").trimmed(), "0円");
  EXPECT_TRUE(printed(b, "memoMethod").contains("個別対応方式B"));
  EXPECT_TRUE(printed(b, "memoStart").endsWith("日から"));
  EXPECT_TRUE(printed(b, "memoEnd").endsWith("日まで"));

  // Under the first method the sub-line objects still print, but with empty text, which printed()
  // reports as "" rather than null; no 個別対応 caption appears at all.
  method(0);
  print();
  ASSERT_EQ(previews_.size(), 2u);
  const QString a = previews_[1].dump;
  EXPECT_TRUE(printed(a, "memoCap12").startsWith("②通常の控除仕入税額（一括比例）"));
  for (const char* sub : {"memoCap12b", "memoT12b", "memoCap12a", "memoT12a", "memoCap13b",
                          "memoT13b", "memoCap13a", "memoT13a"})
    EXPECT_EQ(printed(a, sub), "") << sub;
  EXPECT_FALSE(a.contains("個別対応の部分"));

  // Clicking the choice again gives the same figures.
  method(1);
  method(0);
  // Switching to the second method and back must leave every shared box exactly as it first was.
  EXPECT_EQ(boxes(shared), first);
}

// Two class-11 postings fill the reduced column. 1,080,000 / 1.08 = 1,000,000 × 0.0624 = 62,400,
// and 540,000 / 1.08 × 0.0624 = 31,200, which leaves 31,200, 8,800 and 40,000 in the reduced
// lines. The standard E21 to E23 keep their earlier values, and the single printed page carries
// none of the reduced figures.
TEST_F(ResultScreen, TheReducedColumnFillsButTheFormPrintsTheStandardRateOnly) {
  addLine({QDate(2019, 10, 6), "10100", {}, "40200", 11, 1080000});
  addLine({QDate(2019, 12, 6), "50200", 11, "10100", {}, 540000});
  open();
  EXPECT_EQ(boxes({"aa1gen", "aa1agen", "bb1gen", "F10gen", "F11gen", "F12gen", "F15gen", "E21gen",
                   "E22gen", "E23gen"}),
            (QStringList{"1,080,000", "1,000,000", "540,000", "1,000,000", "62,400", "31,200",
                         "31,200", "31,200", "8,800", "40,000"}));
  EXPECT_EQ(boxes({"E21", "E22", "E23"}), (QStringList{"39,000", "11,000", "50,000"}));

  print();
  ASSERT_EQ(previews_.size(), 1u);
  const QString d = previews_[0].dump;
  EXPECT_EQ(printed(d, "memoT21").trimmed(), "39,000円");
  EXPECT_EQ(printed(d, "memoT22").trimmed(), "11,000円");
  EXPECT_EQ(printed(d, "memoT23").trimmed(), "50,000円");
  for (const char* reduced : {"62,400", "31,200", "8,800", "40,000"})
    EXPECT_FALSE(d.contains(QString::fromUtf8(reduced))) << reduced;
  EXPECT_EQ(d.count(QStringLiteral("page ")), 1);
}

// Cash has a WTBL9a row but appears in neither account grid. LibXGrid4's 1,130,000 is 1,100,000 +
// 30,000, the two income accounts together.
TEST_F(ResultScreen, AccountGridsLeaveOutAccountsWithoutClassedPostings) {
  open();
  // Cash has a WTBL9a row (no class) but is in neither account grid.
  EXPECT_EQ(db::scalar(db::WWW, "SELECT COUNT(*) FROM WTBL9a WHERE code = '10100'").toInt(), 1);
  page(0);
  EXPECT_EQ(gridColumn("LibXGrid1", 0), (QStringList{"40100", "40200"}));
  EXPECT_EQ(gridColumn("LibXGrid4", 2), QStringList{"1,130,000"});  // kin
  page(1);
  EXPECT_EQ(gridColumn("LibXGrid3", 0), QStringList{"50100"});
  // The purchase totals run over every expense row, cash included.
  EXPECT_EQ(gridColumn("LibXGrid5", 1), QStringList{""});
  EXPECT_EQ(gridColumn("LibXGrid5", 4), QStringList{"550,000"});
  // Column 1 carries the totals caption in its header and leaves its cell empty; column 8 is the 8
  // % individual-allocation column.
  auto* totals = screen_->findChild<TLibXGrid*>("LibXGrid5");
  EXPECT_EQ(totals->model()->headerData(1, Qt::Horizontal).toString(), "合　　計");
  EXPECT_EQ(totals->model()->headerData(8, Qt::Horizontal).toString(), "課税個別対応8%");
}

// Prints page 1, then page 4, then page 3; each print previews the list of the page shown at that
// moment.
TEST_F(ResultScreen, PrintsTheListOfTheShownPage) {
  open();
  page(1);
  print();
  page(4);
  print();
  page(3);
  print();
  ASSERT_EQ(previews_.size(), 3u);

  // Account list of the expense accounts, with its sums.
  EXPECT_EQ(previews_[0].title, "消費税計算");
  EXPECT_EQ(printedAll(previews_[0].dump, "memoCode"), QStringList{"50100"});
  EXPECT_EQ(printed(previews_[0].dump, "smemoKin1"), "550,000");

  // Line list 2 from page 4 after page 1: the WTBL9 lines; the account query
  // stays on the expense accounts.
  EXPECT_EQ(previews_[1].title, "仕訳明細書（２）");
  EXPECT_EQ(printedAll(previews_[1].dump, "memoCode"), (QStringList{"40100", "50100"}));
  EXPECT_EQ(printedAll(previews_[1].dump, "memoHizuke"), (QStringList{"19/10/05", "19/12/05"}));
  EXPECT_EQ(printedAll(previews_[1].dump, "memoKin4"), (QStringList{"100,000", ""}));
  EXPECT_EQ(printed(previews_[1].dump, "smemoKin3"), "50,000");
  // After line list 2 prints, the account query still filters on flgC = 0 as page 1 set it, and
  // the expense grid still lists only 50100.
  EXPECT_TRUE(screen_->accountSql().contains("\"flgC\" = 0"));
  EXPECT_EQ(gridColumn("LibXGrid3", 0), QStringList{"50100"});

  // Line list 1: every classed side.
  EXPECT_EQ(previews_[2].title, "仕訳明細書（１）");
  // Line list 1 holds the three sides that carry a class value, 1,100,000 + 30,000 + 550,000 =
  // 1,680,000; the cash sides have none.
  EXPECT_EQ(printedAll(previews_[2].dump, "memoKamoku").size(), 3);
  EXPECT_EQ(printed(previews_[2].dump, "smemoKin"), "1,680,000");
}
