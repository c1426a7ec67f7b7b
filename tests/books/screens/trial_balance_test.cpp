/*
 * Tests the trial balance: the footer figures and carry-over check in books::trialbalance, the SQL
 * that lists each tab's rows with or without zero rows, the drill-down choices, and the
 * Tshisanhyou1 screen driven through its widgets. The fixture sets a fiscal period and seeds a
 * small chart, and every expectation is built on that chart's closing amounts. Calls to setClosing
 * change one account's closing amount before a check. Messages and answers pass through
 * ScriptedUi, a stub registered under "Tkikan1B" stands in for the period dialog, and a stub file
 * opener records URLs. TearDown removes both stubs.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

#include "books/TrialBalance.h"
#include "books/WorkTables.h"
#include "books/screens/TrialBalanceOpen.h"
#include "books/screens/U_shisanhyou1.h"
#include "books/screens/U_shisanhyou2.h"
#include "books/screens/U_shisanhyou3.h"
#include "core/services/ScreenRegistry.h"
#include "core/services/ScreenRequests.h"
#include "platform/shell/Shell.h"
#include "support/PrintedPeriod.h"
#include "support/ScriptedUi.h"
#include "widgets/FieldModel.h"
#include "widgets/LibXGrid.h"

using namespace worktables;

namespace {

// Collects the given role of column c for each row of the model, top to bottom, as strings, so a
// grid's displayed figures can be compared with formatted values.
QStringList column(const QAbstractItemModel* m, int c, int role = Qt::DisplayRole) {
  QStringList out;
  for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, c).data(role).toString();
  return out;
}

class TrialBalanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every expected figure below comes from the chart that smallChart seeds.
    setPeriod(QDate(2024, 4, 1), QDate(2024, 4, 1), QDate(2025, 3, 31));
    smallChart();
  }
  void TearDown() override {
    // The period-dialog stub and the opener capture locals of one test by reference, so both are
    // removed before a later test could reach them.
    core::screens().remove(QStringLiteral("Tkikan1B"));
    shell::setOpener({});
  }
  TestDM dm;
  // Records each message text shown and supplies scripted answers to questions; ui.clear() empties
  // the record between steps.
  ScriptedUi ui;
};

}  // namespace

// Footer amounts are ten thousand times the chart's closing figures, and footerText divides them
// back: 4000 is held as 40,000,000 and shows as "4,000".
TEST_F(TrialBalanceTest, FooterSumsThePostingRowsPerSide) {
  const auto carryOvers = books::trialbalance::checkCarryOvers();
  // Only posting rows count: 11100 (2,500) plus 11200 (1,500) give the debit 4,000, and 21100
  // (1,000) plus 29000 (3,000) give the credit 4,000.
  const auto bs = books::trialbalance::footer(books::trialbalance::BalanceSheet, carryOvers);
  EXPECT_EQ(bs.upperLabel, QStringLiteral("借方合計"));
  EXPECT_EQ(bs.lowerLabel, QStringLiteral("貸方合計"));
  // Level row 11000 (4,000) is not a posting row and is left out.
  EXPECT_EQ(bs.upper, 4000 * 10000);
  EXPECT_EQ(bs.lower, 4000 * 10000);
  // Raising 21100 to 1,234,567 makes the credit 1,234,567 + 3,000 = 1,237,567; footer is called
  // again because an earlier result does not follow the change.
  setClosing(QStringLiteral("21100"), 1234567);
  EXPECT_EQ(books::trialbalance::footerText(
                books::trialbalance::footer(books::trialbalance::BalanceSheet, carryOvers).lower),
            QStringLiteral("1,237,567"));
  // Unlike the grid, which leaves zero empty, footerText shows zero as "0" and keeps a fraction:
  // -15000 divided by 10000 gives -1.5.
  EXPECT_EQ(books::trialbalance::footerText(0), QStringLiteral("0"));
  EXPECT_EQ(books::trialbalance::footerText(-15000), QStringLiteral("-1.5"));

  // On the income tab the footer holds the two carry-over amounts from checkCarryOvers instead,
  // 3,000 each in the seeded chart.
  const auto pl = books::trialbalance::footer(books::trialbalance::IncomeStatement, carryOvers);
  EXPECT_EQ(pl.upperLabel, QStringLiteral("次年度繰越収支差額（B/S）"));
  EXPECT_EQ(pl.lowerLabel, QStringLiteral("次年度繰越収支差額（P/L）"));
  EXPECT_EQ(pl.upper, 3000 * 10000);
  EXPECT_EQ(pl.lower, 3000 * 10000);
}

// Each case sets the carry-over accounts 29000 and 59000 and expects the warning exactly when they
// differ; -5 against 5 warns, so the sign counts, and 0 against 0 does not.
TEST_F(TrialBalanceTest, CarryOverCheckWarnsOnAnyDifference) {
  struct Case {
    qint64 bs, pl;
    bool warned;
  };
  for (const Case& c :
       {Case{3000, 3000, false}, Case{3000, 3001, true}, Case{-5, 5, true}, Case{0, 0, false}}) {
    // Cleared per case so each expectation sees only the messages of its own check.
    ui.clear();
    setClosing(QStringLiteral("29000"), c.bs);
    setClosing(QStringLiteral("59000"), c.pl);
    const auto v = books::trialbalance::checkCarryOvers();
    EXPECT_EQ(v.bs, c.bs * 10000);
    EXPECT_EQ(v.pl, c.pl * 10000);
    EXPECT_EQ(ui.texts(), c.warned ? QStringList{QStringLiteral(
                                         "画面下部の金額が一致していませんので、調べてください。")}
                                   : QStringList{})
        << c.bs << " " << c.pl;
  }
  // Without carry-over rows both sides count 0, not what an earlier check found.
  setClosing(QStringLiteral("29000"), 7);
  books::trialbalance::checkCarryOvers();
  // Deleting the rows flagged FlgG 110 and 111 leaves the check nothing to read; after the earlier
  // call with 7, both sides still come out 0, so no amount carries over between calls.
  db::exec(db::WWW, QStringLiteral("DELETE FROM \"kamoku\" WHERE \"FlgG\" IN (110, 111)"));
  ui.clear();
  const auto none = books::trialbalance::checkCarryOvers();
  EXPECT_EQ(none.bs, 0);
  EXPECT_EQ(none.pl, 0);
  EXPECT_TRUE(ui.texts().isEmpty());
}

// listSql's first column is the account code, in list order; with showZero false, rows whose
// closing is zero go unless they have an opening amount or a budget.
TEST_F(TrialBalanceTest, ZeroRowChoiceKeepsRowsWithOpeningOrBudget) {
  const auto codes = [](books::trialbalance::Tab tab, bool showZero) {
    db::Query q(db::WWW);
    q.execOrThrow(books::trialbalance::listSql(tab, showZero));
    QStringList out;
    while (q.next()) out << q.value(0).toString();
    return out;
  };
  EXPECT_EQ(codes(books::trialbalance::BalanceSheet, true),
            (QStringList{"10000", "11000", "11100", "11200", "11300", "11400", "21100", "29000"}));
  // 11300: closing 0, opening 300 stays; 11400 and the heading row go.
  EXPECT_EQ(codes(books::trialbalance::BalanceSheet, false),
            (QStringList{"11000", "11100", "11200", "11300", "21100", "29000"}));
  // 51500: budget only stays; 52000 goes.
  EXPECT_EQ(codes(books::trialbalance::IncomeStatement, false),
            (QStringList{"51000", "51500", "59000"}));
  // With zero rows shown the income tab has four rows, so 52000 is the only income row the choice
  // removes.
  EXPECT_EQ(codes(books::trialbalance::IncomeStatement, true).size(), 4);
}

// subAccountChoice gives the row's own code when the flag is set and "00000" when it is null;
// descriptionAllowed holds for flag 0 but not for 3 or a null flag.
TEST(TrialBalanceDrillDown, ChoicesByRowFlags) {
  EXPECT_EQ(books::trialbalance::subAccountChoice(QVariant(), "11200"), QStringLiteral("00000"));
  EXPECT_EQ(books::trialbalance::subAccountChoice(QVariant(1), "11200"), QStringLiteral("11200"));
  EXPECT_TRUE(books::trialbalance::descriptionAllowed(QVariant(0)));
  EXPECT_FALSE(books::trialbalance::descriptionAllowed(QVariant(3)));
  EXPECT_FALSE(books::trialbalance::descriptionAllowed(QVariant()));
}

// The stub counts runs and lets the test change a closing amount inside the run, as the period
// change would recompute the tables, then returns 1.
TEST_F(TrialBalanceTest, ScreenShowsBothTabsFooterAndWarnings) {
  setClosing(QStringLiteral("59000"), 3001);  // one yen off
  int periodRuns = 0;
  std::function<void()> nextRun;
  core::screens().add<core::PeriodRequest>(QStringLiteral("Tkikan1B"),
                                           [&](const core::PeriodRequest&, QWidget*) {
                                             ++periodRuns;
                                             if (nextRun) nextRun();
                                             return 1;
                                           });

  // Showing the screen runs the carry-over check once; 59000 at 3,001 against 3,000 in 29000
  // brings up the mismatch message at once.
  Tshisanhyou1 screen(support::printedRequest());
  screen.show();
  EXPECT_EQ(ui.texts(),
            QStringList{QStringLiteral("画面下部の金額が一致していませんので、調べてください。")});
  auto* tabs = screen.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
  ASSERT_TRUE(tabs);
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("貸借対照表（試算表）"));
  EXPECT_EQ(tabs->tabText(1), QStringLiteral("収支計算書（試算表）"));
  EXPECT_TRUE(screen.windowTitle().startsWith(QStringLiteral("試算表　データパス名【")));

  auto* grid1 = screen.findChild<TLibXGrid*>(QStringLiteral("LibXGrid1"));
  auto* grid2 = screen.findChild<TLibXGrid*>(QStringLiteral("LibXGrid2"));
  // Eight balance-sheet rows and four income rows, zero rows included.
  EXPECT_EQ(grid1->model()->rowCount(), 8);
  EXPECT_EQ(grid2->model()->rowCount(), 4);
  EXPECT_EQ(grid1->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("当 残 高"));
  EXPECT_EQ(grid2->model()->headerData(8, Qt::Horizontal).toString(), QStringLiteral("比（%）"));
  // "#,#": thousands separators, zero empty.
  EXPECT_EQ(column(grid1->model(), 5),
            (QStringList{"", "4,000", "2,500", "1,500", "", "", "1,000", "3,000"}));
  EXPECT_EQ(column(grid2->model(), 2), (QStringList{"9,000", "500", "", ""}));

  auto* upper = screen.findChild<QLineEdit*>(QStringLiteral("EditEx1"));
  auto* lower = screen.findChild<QLineEdit*>(QStringLiteral("EditEx2"));
  auto* label3 = screen.findChild<QLabel*>(QStringLiteral("Label3"));
  EXPECT_EQ(label3->text(), QStringLiteral("借方合計"));
  EXPECT_EQ(upper->text(), QStringLiteral("4,000"));
  EXPECT_EQ(lower->text(), QStringLiteral("4,000"));
  // The income tab swaps the footer label and puts the two carry-overs, 3,000 and 3,001, in the
  // fields.
  tabs->setCurrentIndex(1);
  EXPECT_EQ(label3->text(), QStringLiteral("次年度繰越収支差額（B/S）"));
  EXPECT_EQ(upper->text(), QStringLiteral("3,000"));
  EXPECT_EQ(lower->text(), QStringLiteral("3,001"));
  EXPECT_EQ(ui.texts().size(), 1);  // switching tabs refreshes the footer only

  // Zero-row choice, kept across a period change.
  screen.findChild<QRadioButton*>(QStringLiteral("RadioButton2"))->setChecked(true);
  // RadioButton2 hides zero rows: 10000 and 11400 leave the balance sheet and 52000 leaves the
  // income list.
  EXPECT_EQ(grid1->model()->rowCount(), 6);
  EXPECT_EQ(grid2->model()->rowCount(), 3);

  // A period change that still leaves one yen: the message again.
  ui.clear();
  // Inside the stubbed run 11100 becomes 2,600; the carry-overs still differ by one, so the
  // refresh shows the message again.
  nextRun = [] { setClosing(QStringLiteral("11100"), 2600); };
  screen.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
  EXPECT_EQ(periodRuns, 1);
  EXPECT_EQ(ui.texts(),
            QStringList{QStringLiteral("画面下部の金額が一致していませんので、調べてください。")});
  // Row 1 is 11100 because the heading row 10000 is hidden, and the count of 6 shows the zero-row
  // choice survived the period change.
  EXPECT_EQ(column(grid1->model(), 5).at(1), QStringLiteral("2,600"));
  EXPECT_EQ(grid1->model()->rowCount(), 6);

  // A period change that makes them equal: no message.
  ui.clear();
  nextRun = [] { setClosing(QStringLiteral("59000"), 3000); };
  screen.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
  EXPECT_TRUE(ui.texts().isEmpty());
  EXPECT_EQ(lower->text(), QStringLiteral("3,000"));

  // Cancel: the tables are unchanged, the lists show the same figures.
  nextRun = nullptr;
  // With nextRun empty the stub changes nothing, so the lists come back with the earlier figures
  // and Button4 is enabled afterwards.
  screen.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
  EXPECT_EQ(column(grid1->model(), 5).at(1), QStringLiteral("2,600"));
  EXPECT_TRUE(screen.findChild<QPushButton*>(QStringLiteral("Button4"))->isEnabled());
}

TEST_F(TrialBalanceTest, DrillDownsOpenTheTotalsOfTheCurrentRow) {
  // Two sub-accounts under 11200 and one posting from 11100 to 51000 give the drill-down screens
  // rows to show.
  addSub(QStringLiteral("11200"), QStringLiteral("001"), QStringLiteral("A銀行"), 0, 1200, 0, 1200);
  addSub(QStringLiteral("11200"), QStringLiteral("002"), QStringLiteral("B銀行"), 0, 800, 500, 300);
  addLine({1, 1, 1, QDate(2024, 5, 1), QStringLiteral("11100"), QStringLiteral("51000"), 700,
           QStringLiteral("組合費／4月")});

  Tshisanhyou1 screen(support::printedRequest());
  screen.show();
  auto* grid1 = screen.findChild<TLibXGrid*>(QStringLiteral("LibXGrid1"));

  // Runs the click and inspects the modal screen it opens, then closes it.
  const auto openedBy = [](QPushButton* button, const std::function<void(QWidget*)>& inspect) {
    bool opened = false;
    // Queued before the click so it runs inside the modal's own event loop; reject ends that loop
    // and lets click return. When no modal opens, the timer fires during processEvents, finds none
    // and leaves opened false.
    QTimer::singleShot(0, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) return;
      opened = true;
      inspect(modal);
      static_cast<QDialog*>(modal)->reject();
    });
    button->click();
    QApplication::processEvents();
    return opened;
  };

  // A level row: the description totals do nothing.
  grid1->setCurrentIndex(grid1->model()->index(1, 0));
  // Row 1 is the level row 11000, for which the description totals open nothing.
  EXPECT_FALSE(openedBy(screen.Button3, [](QWidget*) {}));

  // A posting row: its descriptions.
  grid1->setCurrentIndex(grid1->model()->index(2, 0));
  QString heading;
  QStringList keys;
  EXPECT_TRUE(openedBy(screen.Button3, [&](QWidget* w) {
    auto* s = qobject_cast<Tshisanhyou3*>(w);
    ASSERT_TRUE(s);
    heading = s->Label1->text();
    keys = column(s->LibXGrid1->model(), 0);
  }));
  // The heading is the name of 11100, and the description's key is its text before the full-width
  // slash.
  EXPECT_EQ(heading, QStringLiteral("現金"));
  EXPECT_EQ(keys, QStringList{QStringLiteral("組合費")});

  // Sub-account totals: the row's account when flagged, else all accounts.
  QString choice;
  int rows = 0;
  const auto inspect2 = [&](QWidget* w) {
    auto* s = qobject_cast<Tshisanhyou2*>(w);
    ASSERT_TRUE(s);
    choice = s->DBLookupComboBox1->currentData().toString();
    rows = s->LibXGrid1->model()->rowCount();
  };
  // So the combo starts on the row's own code and the grid lists the two sub-accounts added above.
  grid1->setCurrentIndex(grid1->model()->index(3, 0));  // 11200, FlgD 1
  EXPECT_TRUE(openedBy(screen.Button2, inspect2));
  EXPECT_EQ(choice, QStringLiteral("11200"));
  EXPECT_EQ(rows, 2);
  grid1->setCurrentIndex(grid1->model()->index(2, 0));  // 11100, no flag
  EXPECT_TRUE(openedBy(screen.Button2, inspect2));
  EXPECT_EQ(choice, QStringLiteral("00000"));
}

// Button5 asks first: No opens nothing, Yes writes a non-empty .xlsx for the active tab and passes
// its local file URL to the opener. The button is enabled again either way, and both scripted
// answers are consumed.
TEST_F(TrialBalanceTest, SpreadsheetHandOverOfTheActiveTab) {
  QList<QUrl> opened;
  shell::setOpener([&](const QUrl& url) {
    opened << url;
    return true;
  });
  Tshisanhyou1 screen(support::printedRequest());
  screen.show();
  screen.PageControl1->setCurrentIndex(1);

  ui.answer(core::Answer::No);
  screen.Button5->click();
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_TRUE(screen.Button5->isEnabled());

  ui.answer(core::Answer::Yes);
  screen.Button5->click();
  ASSERT_EQ(opened.size(), 1);
  const QString path = opened.first().toLocalFile();
  EXPECT_TRUE(path.endsWith(QStringLiteral(".xlsx")));
  EXPECT_GT(QFileInfo(path).size(), 0);
  QFile::remove(path);
  EXPECT_TRUE(screen.Button5->isEnabled());
  EXPECT_EQ(ui.unansweredQuestions(), 0);
}

// Button6 passes manualAddress to the opener, and the same address is found as the data module's
// HelpURL.
TEST_F(TrialBalanceTest, ManualOpensItsAddress) {
  QList<QUrl> opened;
  shell::setOpener([&](const QUrl& url) {
    opened << url;
    return true;
  });
  Tshisanhyou1 screen(support::printedRequest());
  screen.Button6->click();
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened.first().toString(), books::trialbalance::manualAddress());
  EXPECT_EQ(DM().HelpURL, books::trialbalance::manualAddress());
}
