// The trial balance of a generated data set, end to end: the period dialog
// computes the work tables of a department, the trial balance screen shows
// them, and a period change from the screen computes and shows them again.

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <map>
#include <memory>

#include "DataSetGenerator.h"
#include "aggregation/screens/U_kikan1B.h"
#include "books/CalcSteps.h"
#include "books/TrialBalance.h"
#include "books/print/TrialBalancePrint.h"
#include "books/screens/TrialBalanceOpen.h"
#include "books/screens/U_shisanhyou1.h"
#include "core/services/ScreenRegistry.h"
#include "core/services/ScreenRequests.h"
#include "core/session/TDM.h"
#include "platform/db/Db.h"
#include "platform/report/Report.h"
#include "support/GeneratedYear.h"
#include "support/ScriptedUi.h"
#include "support/TestFolders.h"
#include "widgets/FieldModel.h"
#include "widgets/LibXGrid.h"

namespace {

constexpr qint64 kScale = 10000;  // stored units per yen

// Yen with thousands separators; zero empty (the lists' "#,#" and "#,###").
QString grouped(qint64 yen) {
  if (yen == 0) return QString();
  QString digits = QString::number(yen < 0 ? -yen : yen);
  for (int i = int(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, u',');
  return yen < 0 ? QStringLiteral("-") + digits : digits;
}

qint64 workValue(const QString& code, const QString& column) {
  return db::scalar(db::WWW,
                    QStringLiteral("SELECT %1 FROM \"kamoku\" WHERE \"code\" = ?")
                        .arg(db::quoteId(column)),
                    {code})
      .toLongLong();
}

// A generated year of two input departments, opened by the shared data module;
// the program folder is the current directory while it lives.
class TrialBalanceE2ETest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    datagen::Options o;
    o.departments = 2;
    o.lines = 400;
    data_ = std::make_unique<GeneratedYear>(folders_.programDir(), o);
    dm_ = &data_->dm();
    const int dept = GetParam();  // 0: the summary of both departments
    dm_->CurBumonCode = dm_->SelBumonCode = dept;
    dm_->CurBumonStr = QString::number(dept);
    dm_->BumonMode = dept > 0 ? 1 : 0;
    steps_ = std::make_unique<CalcSteps>();
    kikan_ = std::make_unique<Tkikan1B>(*steps_);
  }
  void TearDown() override {
    core::screens().remove(QStringLiteral("Tkikan1B"));
    kikan_.reset();
    steps_.reset();
    dm_ = nullptr;
    data_.reset();
  }

  // Runs the period dialog modally: the dates typed, then the run button.
  // Returns its result (1 after a completed run).
  int runPeriod(const QDate& from, const QDate& to) {
    Tkikan1B& dlg = *kikan_;
    QTimer::singleShot(0, &dlg, [&] {
      const int v[6] = {from.year(), from.month(), from.day(), to.year(), to.month(), to.day()};
      for (int i = 0; i < 6; ++i)
        dlg.findChild<QSpinBox*>(QStringLiteral("SpinEdit%1").arg(i + 1))->setValue(v[i]);
      QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
      if (dlg.isVisible()) dlg.reject();  // a refused run must not hang the test
    });
    return dlg.exec();
  }

  // Every amount cell of a list shows the work account's figure of its row:
  // thousands separators, zero and empty cells empty. Returns 残高合計 by code.
  static std::map<QString, qint64> checkList(const TLibXGrid* grid, books::trialbalance::Tab tab) {
    const QAbstractItemModel* m = grid->model();
    const auto columns = books::trialbalance::listColumns(tab);
    const int last = tab == books::trialbalance::BalanceSheet ? 5 : 7;  // the ratio is not money
    std::map<QString, qint64> closing;
    EXPECT_GT(m->rowCount(), 10);
    // Lime titles over code and name, a yellow one over the closing balance.
    const auto title = [m](int c) {
      return m->headerData(c, Qt::Horizontal, Qt::BackgroundRole).value<QColor>();
    };
    EXPECT_EQ(title(0), QColor(0x00, 0xFF, 0x00));
    EXPECT_EQ(title(1), QColor(0x00, 0xFF, 0x00));
    EXPECT_EQ(title(tab == books::trialbalance::BalanceSheet ? 5 : 6), QColor(0xFF, 0xFF, 0x00));
    for (int r = 0; r < m->rowCount(); ++r) {
      const QString code = m->index(r, 0).data().toString();
      for (int c = 2; c <= last; ++c) {
        const qint64 stored = workValue(code, columns[c].field);
        EXPECT_EQ(stored % kScale, 0) << code.toStdString() << " " << c;
        EXPECT_EQ(m->index(r, c).data().toString().toStdString(),
                  grouped(stored / kScale).toStdString())
            << code.toStdString() << " " << columns[c].field.toStdString();
      }
      closing[code] = workValue(code, QStringLiteral("残高合計"));
    }
    return closing;
  }

  TestFolders folders_;
  std::unique_ptr<GeneratedYear> data_;
  TDM* dm_ = nullptr;
  std::unique_ptr<CalcSteps> steps_;
  std::unique_ptr<Tkikan1B> kikan_;  // the program's one period dialog
};

TEST_P(TrialBalanceE2ETest, ScreenShowsTheComputedTrialBalance) {
  ScriptedUi ui;
  const QDate K(2024, 4, 1), E(2025, 3, 31), S(2024, 10, 1);
  ASSERT_EQ(runPeriod(K, E), Tkikan1B::kResultOk);
  core::screens().addReturning<core::PeriodRequest, core::Scope>(
      QStringLiteral("Tkikan1B"),
      [&](const core::PeriodRequest&, std::optional<core::Scope>& scope, QWidget*) {
        const int result = runPeriod(S, E);
        scope = kikan_->completed();
        return result;
      });

  Tshisanhyou1 screen(core::ReportRequest{kikan_->scope()});
  screen.show();
  EXPECT_TRUE(ui.texts().isEmpty());  // the two carry-overs agree
  auto* grid1 = screen.findChild<TLibXGrid*>(QStringLiteral("LibXGrid1"));
  auto* grid2 = screen.findChild<TLibXGrid*>(QStringLiteral("LibXGrid2"));
  auto* tabs = screen.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
  auto* upper = screen.findChild<QLineEdit*>(QStringLiteral("EditEx1"));
  auto* lower = screen.findChild<QLineEdit*>(QStringLiteral("EditEx2"));
  ASSERT_TRUE(grid1 && grid2 && tabs && upper && lower);

  const auto showsComputedFigures = [&](const char* when) {
    SCOPED_TRACE(when);
    const auto bs = checkList(grid1, books::trialbalance::BalanceSheet);
    checkList(grid2, books::trialbalance::IncomeStatement);

    // Money on hand: brought forward, plus receipts, less payments.
    const QString cash = QStringLiteral("10210");
    ASSERT_TRUE(bs.count(cash));
    EXPECT_NE(bs.at(cash), 0);
    EXPECT_EQ(bs.at(cash), workValue(cash, QStringLiteral("前残高")) +
                               workValue(cash, QStringLiteral("借方")) -
                               workValue(cash, QStringLiteral("貸方")));

    // Footer of the balance sheet: the posting rows of the list per side, which
    // balance.
    qint64 side[2] = {0, 0};
    const QAbstractItemModel* m = grid1->model();
    const int flgA =
        int(books::trialbalance::listColumns(books::trialbalance::BalanceSheet).size());
    for (int r = 0; r < m->rowCount(); ++r) {
      if (m->index(r, flgA).data(widgets::Stored).toInt() != 0) continue;
      const QString code = m->index(r, 0).data().toString();
      const int flgC =
          db::scalar(db::WWW, "SELECT \"FlgC\" FROM \"kamoku\" WHERE \"code\" = ?", {code}).toInt();
      side[flgC] += bs.at(code);
    }
    EXPECT_NE(side[0], 0);
    EXPECT_EQ(side[0], side[1]);
    tabs->setCurrentIndex(0);
    EXPECT_EQ(upper->text().toStdString(), grouped(side[0] / kScale).toStdString());
    EXPECT_EQ(lower->text().toStdString(), grouped(side[1] / kScale).toStdString());

    // Footer of the income statement: the carry-over of each statement.
    const qint64 carry = db::scalar(db::WWW,
                                    "SELECT \"残高合計\" FROM \"kamoku\" WHERE \"FlgG\" = 111 "
                                    "ORDER BY \"code\" DESC")
                             .toLongLong();
    tabs->setCurrentIndex(1);
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("Label3"))->text(),
              QStringLiteral("次年度繰越収支差額（B/S）"));
    EXPECT_EQ(upper->text(), lower->text());
    EXPECT_EQ(lower->text(), carry == 0 ? QStringLiteral("0") : grouped(carry / kScale));
    tabs->setCurrentIndex(0);
  };
  showsComputedFigures("whole year");
  const QString cash = QStringLiteral("10210");
  const qint64 cashYear = workValue(cash, QStringLiteral("残高合計"));
  const qint64 cashOpening = workValue(cash, QStringLiteral("前残高"));

  // The second half-year from the screen: the first half moves into the
  // brought-forward column, the closing balance stays.
  screen.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
  EXPECT_TRUE(ui.texts().isEmpty());
  EXPECT_EQ(db::dateFromSql(DM().DS_head().value(QStringLiteral("自期日"))), S);
  EXPECT_EQ(workValue(cash, QStringLiteral("残高合計")), cashYear);
  EXPECT_NE(workValue(cash, QStringLiteral("前残高")), cashOpening);
  showsComputedFigures("second half-year");
  auto* shownFrom = screen.findChild<QLineEdit*>(QStringLiteral("DBEdit1"));
  ASSERT_TRUE(shownFrom);
  EXPECT_EQ(shownFrom->text(), DM().dspDate(S, 0));

  // A period another screen leaves in the print head (a voucher print's, the
  // tax screen's) is not this run's: the screen keeps showing its own.
  DM().writeDS_head(
      {{QStringLiteral("自期日"), K.addMonths(2)}, {QStringLiteral("至期日"), K.addMonths(3)}});
  screen.refresh();
  EXPECT_EQ(shownFrom->text(), DM().dspDate(S, 0));
}

// Print A of both statements written as PDF from the computed work tables:
// every posting row of the list prints with its closing balance. With
// KAIKEI_PRINT_DIR set the files stay there to be looked at.
TEST_P(TrialBalanceE2ETest, PrintAOfBothStatementsExportsToPdf) {
  ScriptedUi ui;
  ASSERT_EQ(runPeriod(QDate(2024, 4, 1), QDate(2025, 3, 31)), Tkikan1B::kResultOk);
  const QString keep = QString::fromLocal8Bit(qgetenv("KAIKEI_PRINT_DIR"));
  const QString dir = keep.isEmpty() ? folders_.programDir() : keep;
  for (const auto statement : {books::BalanceSheet, books::IncomeStatement}) {
    books::trialbalanceprint::Options o;
    o.statement = statement;
    report::Report r;
    books::trialbalanceprint::setUp(r, books::trialbalanceprint::PrintA, o, *DM().dataSet(),
                                    kikan_->scope());
    const QString path =
        QStringLiteral("%1/trial-balance-%2-%3.pdf").arg(dir).arg(GetParam()).arg(int(statement));
    ASSERT_TRUE(r.exportPdf(path)) << r.errorString().toStdString();
    EXPECT_GT(QFileInfo(path).size(), 1000);
    const qint64 cash = workValue(QStringLiteral("10210"), QStringLiteral("残高合計")) / kScale;
    if (statement == books::BalanceSheet) {
      bool found = false;
      for (const auto& page : r.prepared().pages)
        for (const auto& item : page.items)
          if (item.name() == QLatin1String("memoZan") && item.text == grouped(cash)) found = true;
      EXPECT_TRUE(found);
    }
  }
  EXPECT_TRUE(ui.texts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Departments, TrialBalanceE2ETest, ::testing::Values(1, 0),
                         [](const auto& info) {
                           return info.param == 0 ? std::string("Summary")
                                                  : std::string("InputDepartment");
                         });

}  // namespace
