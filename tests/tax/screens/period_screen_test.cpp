/*
 * Drives the consumption-tax period screen through its widgets. The fixture seeds the print head's
 * period and one journal line, and it registers a stub under the result screen's name that counts
 * openings and keeps the period it was given. Tests set the six spin boxes and click the run
 * button, then check the print head, the WTBL9 work table, the loaded rates and the stub. Another
 * test checks that an impossible date stops everything, and the last replaces the shell's URL
 * opener to catch the manual link.
 */
#include <QPushButton>
#include <QSpinBox>
#include <QSqlRecord>
#include <QTest>
#include <QUrl>

#include "core/services/ScreenRegistry.h"
#include "core/services/ScreenRequests.h"
#include "platform/db/Db.h"
#include "platform/shell/Shell.h"
#include "tax/TaxFixture.h"
#include "tax/screens/U_syohizei.h"

using namespace taxtest;

namespace {

class PeriodScreen : public TaxTest {
 protected:
  // The head dates are written before the screen is built, and the first test expects the boxes to
  // show them. The 110-yen line on 2019-10-01 is what gives WTBL9 its single row.
  void SetUp() override {
    dm().writeDS_head({{"会計期首", QDate(2019, 4, 1)},
                       {"自期日", QDate(2019, 4, 1)},
                       {"至期日", QDate(2020, 3, 31)}});
    addLine({QDate(2019, 10, 1), "50100", 1, "10100", {}, 110});
    // The stub's counter and stored request are what the tests read in place of a real result
    // screen.
    core::screens().add<core::RunPeriodRequest>(
        "Tsyohizei_fm", [this](const core::RunPeriodRequest& run, QWidget*) {
          ++resultOpened_;
          resultPeriod_ = run;
          return 1;
        });
    screen_ = std::make_unique<Tsyohizei>();
    screen_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen_.get()));
  }
  void TearDown() override {
    screen_.reset();
    core::screens().remove("Tsyohizei_fm");
  }

  // Boxes 1 to 3 hold the start's year, month and day and boxes 4 to 6 the end's, as values() and
  // the first test's expectation show.
  QSpinBox* box(int n) {
    return screen_->findChild<QSpinBox*>(QStringLiteral("SpinEdit%1").arg(n));
  }
  QPushButton* button(const char* name) { return screen_->findChild<QPushButton*>(name); }
  QList<int> values() {
    QList<int> v;
    for (int n = 1; n <= 6; ++n) v << box(n)->value();
    return v;
  }

  std::unique_ptr<Tsyohizei> screen_;
  int resultOpened_ = 0;
  core::RunPeriodRequest resultPeriod_;  // what the result screen was opened with
};

}  // namespace

// Moving the start to 2019-10-01 and running writes that date to the head's 自期日 and passes it,
// with the unchanged end, to the stub. StdKeisu comes out at 1.1 for a start on that date.
TEST_F(PeriodScreen, ShowsThePeriodOfThePrintHeadAndRunsTheChosenOne) {
  EXPECT_EQ(values(), (QList<int>{2019, 4, 1, 2020, 3, 31}));
  EXPECT_FALSE(screen_->findChild<QWidget*>("RadioGroup1")->isVisible());
  EXPECT_EQ(screen_->rounding(), tax::TaxWorkTables::Rounding::Truncate);
  EXPECT_EQ(button("BitBtn1")->text(), "実　行");

  box(2)->setValue(10);
  box(3)->setValue(1);
  QTest::mouseClick(button("BitBtn1"), Qt::LeftButton);
  EXPECT_TRUE(ui_.texts().isEmpty()) << ui_.texts().join('|').toStdString();
  const QSqlRecord head = dm().DS_head();
  EXPECT_EQ(db::dateFromSql(head.value("自期日")), QDate(2019, 10, 1));
  EXPECT_EQ(db::scalar(db::WWW, "SELECT COUNT(*) FROM WTBL9").toInt(), 1);
  EXPECT_EQ(resultOpened_, 1);
  EXPECT_EQ(resultPeriod_, (core::RunPeriodRequest{QDate(2019, 10, 1), QDate(2020, 3, 31)}));
  EXPECT_DOUBLE_EQ(dm().dataSet()->rates.StdKeisu, 1.1);
}

// The result screen computes with the rates of the stored period start; before
// the rate switch there is no reduced rate, but the reduced rates shown in its
// formulas are the switch's.
TEST_F(PeriodScreen, TheRunLoadsTheRatesOfThePeriodStartForTheResult) {
  struct Case {
    int month;
    double std, reduced;
  };
  // Month 4 gives a start of 2019-04-01, where StdKeisu is 1.08 and KeigenKeisu 0; month 10 gives
  // 1.1 and 1.08. The reduced national rate and ratio stay at 0.0624 and 22/78 in both runs, and
  // the stub opens once per click, twice in all.
  for (const Case& c : {Case{4, 1.08, 0}, Case{10, 1.1, 1.08}}) {
    box(2)->setValue(c.month);
    QTest::mouseClick(button("BitBtn1"), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(dm().dataSet()->rates.StdKeisu, c.std) << c.month;
    EXPECT_DOUBLE_EQ(dm().dataSet()->rates.KeigenKeisu, c.reduced) << c.month;
    EXPECT_DOUBLE_EQ(dm().dataSet()->rates.KeigenKokuRitu, 0.0624) << c.month;
    EXPECT_DOUBLE_EQ(dm().dataSet()->rates.KeigenChihouHiritu, 22.0 / 78.0) << c.month;
  }
  EXPECT_EQ(resultOpened_, 2);
}

TEST_F(PeriodScreen, AnImpossibleDateIsReportedAndNothingRuns) {
  // Changing the day to an impossible one says so at once.
  box(5)->setValue(2);
  box(6)->setValue(30);
  EXPECT_EQ(ui_.texts(), QStringList{"日付に誤りがあります。"});

  // After the texts are cleared, the run shows the same message and changes nothing: no WTBL9
  // table, the head's end still 2020-03-31, and no result screen opened.
  ui_.clear();
  QTest::mouseClick(button("BitBtn1"), Qt::LeftButton);
  EXPECT_EQ(ui_.texts(), QStringList{"日付に誤りがあります。"});
  EXPECT_FALSE(db::tableExists(db::WWW, QStringLiteral("WTBL9")));
  EXPECT_EQ(db::dateFromSql(dm().DS_head().value("至期日")), QDate(2020, 3, 31));
  EXPECT_EQ(resultOpened_, 0);
}

TEST_F(PeriodScreen, TheManualOpensInTheBrowser) {
  QUrl opened;
  // The opener records the URL and reports success instead of launching a browser. Resetting it
  // right after the click keeps it from reaching later tests.
  shell::setOpener([&](const QUrl& url) {
    opened = url;
    return true;
  });
  QTest::mouseClick(button("Panel8"), Qt::LeftButton);
  shell::setOpener({});
  EXPECT_EQ(opened, QUrl(Tsyohizei::manualAddress()));
  EXPECT_EQ(dm().HelpURL, Tsyohizei::manualAddress());
}
