// The period dialogs of the statements (Tkikan), the breakdown (Tkikan3C) and
// the monthly totals (TkikanD), driven offscreen with recorded steps.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlRecord>
#include <QTest>

#include "aggregation/RecordingSteps.h"
#include "aggregation/screens/U_kikan.h"
#include "aggregation/screens/U_kikan1B.h"
#include "aggregation/screens/U_kikan3C.h"
#include "aggregation/screens/U_kikanD.h"
#include "support/ScriptedUi.h"
#include "support/TestDM.h"

namespace {

class PeriodDialogsTest : public ::testing::Test {
 protected:
  PeriodDialogsTest()
      : kikan1B_(steps_), kikan_(steps_, steps_), kikan3C_(steps_), kikanD_(steps_, steps_) {
    t_.dm().writeMHead({{"会計期首", QDate(2024, 4, 1)}});
    t_.dm().writeDS_head({{"会計期首", QDate(2024, 4, 1)},
                          {"自期日", QDate(2024, 6, 1)},
                          {"至期日", QDate(2024, 12, 31)}});
    department(3, 1);
  }
  ~PeriodDialogsTest() override {
    for (QDialog* d : std::initializer_list<QDialog*>{&kikan1B_, &kikan_, &kikan3C_, &kikanD_})
      d->hide();
  }

  static void department(int code, int mode) {
    DM().CurBumonCode = code;
    DM().CurBumonStr = QString::number(code);
    DM().BumonMode = mode;
  }
  template <class T>
  static T* find(QWidget* dialog, const QString& name) {
    T* w = dialog->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }
  static QSpinBox* field(QWidget* dialog, int n) {
    return find<QSpinBox>(dialog, QString("SpinEdit%1").arg(n));
  }
  static void setDates(QWidget* dialog, std::array<int, 6> v) {
    for (int i = 0; i < 6; ++i) field(dialog, i + 1)->setValue(v[size_t(i)]);
  }
  static void run(QWidget* dialog) {
    QTest::mouseClick(find<QPushButton>(dialog, "Button1"), Qt::LeftButton);
  }
  static void cancel(QWidget* dialog) {
    QTest::mouseClick(find<QPushButton>(dialog, "Button2"), Qt::LeftButton);
  }
  // The caption of the checked item of a radio group.
  static QString checked(QWidget* dialog, const QString& group) {
    for (QRadioButton* b : find<QGroupBox>(dialog, group)->findChildren<QRadioButton*>())
      if (b->isChecked()) return b->text();
    return QString();
  }
  static QDate headDate(const char* column) {
    return QDate::fromString(DM().DS_head().value(column).toString().left(10), Qt::ISODate);
  }
  static std::optional<QSqlRecord> regist(int id) { return DM().readRegist(id); }
  static void activate(QWidget* dialog) {
    dialog->show();
    QApplication::setActiveWindow(dialog);
    dialog->activateWindow();
  }

  ScriptedUi ui_;
  TestDM t_;
  RecordingSteps steps_;
  Tkikan1B kikan1B_;
  Tkikan kikan_;
  Tkikan3C kikan3C_;
  TkikanD kikanD_;
};

// The statements dialog offers two adjusting choices: a stored "整理伝票のみ"
// shows as the last one and is stored back as 1, which the ledger dialog then
// shows as "整理伝票を除く".
TEST_F(PeriodDialogsTest, StatementsDialogSharesTheLedgerRow) {
  DM().writeRegist(3759, {{"P1", 2}, {"P2", 1}, {"P3", 1}});
  kikan_.show();
  EXPECT_EQ(kikan_.windowTitle(), "集計期間");
  EXPECT_EQ(find<QLabel>(&kikan_, "Label1")->text(), "会計期首　2024/04/01");
  EXPECT_EQ(kikan_.startMonth()->value(), 6);
  EXPECT_EQ(checked(&kikan_, "RadioGroup1"), "整理伝票は除く");
  EXPECT_EQ(checked(&kikan_, "RadioGroup2"), "未決済伝票は除く");
  cancel(&kikan_);
  EXPECT_EQ(kikan_.result(), 2);
  EXPECT_EQ(regist(3759)->value("P1").toInt(), 1);
  EXPECT_EQ(regist(3759)->value("P3").toInt(), 1);  // kept as read
  EXPECT_TRUE(steps_.calls.isEmpty());

  kikan1B_.show();
  EXPECT_EQ(checked(&kikan1B_, "RadioGroup1"), "整理伝票を除く");
}

// Runs for an input and a summary department: the elimination only for a
// summary department whose stored choice is 1, the progress maximum 4 or 5,
// CalcC and then the statements; the department put back.
TEST_F(PeriodDialogsTest, StatementsRun) {
  struct Case {
    int mode, P3;
    int maximum;
    QStringList calls;
  };
  const QString calc1 = "Calc1(2024-04-01,2024-06-01,2024-12-31,%1)";
  const QList<Case> cases = {
      {1, 1, 4, {"makeDenpyou", "CreateTable(0)", calc1.arg(1), "Calc2(1)", "CalcC", "CalcA"}},
      {0, 0, 5, {"makeDenpyou", "CreateTable(0)", calc1.arg(0), "Calc2(0)", "CalcC", "CalcA"}},
      {0,
       1,
       5,
       {"makeDenpyou", "naitoriDenpyou", "CreateTable(1)", calc1.arg(0), "Calc2(1)", "CalcC",
        "CalcA"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode * 10 + c.P3);
    department(c.mode == 1 ? 3 : 0, c.mode);
    DM().writeRegist(3759, {{"P1", 1}, {"P2", 0}, {"P3", c.P3}});
    steps_.calls.clear();
    kikan_.show();
    run(&kikan_);
    EXPECT_TRUE(ui_.texts().isEmpty());
    EXPECT_EQ(kikan_.result(), 1);
    EXPECT_FALSE(kikan_.isVisible());
    EXPECT_EQ(steps_.calls, c.calls);
    EXPECT_EQ(steps_.departmentSeen, c.mode == 1 ? 3 : 0);
    EXPECT_EQ(DM().CurBumonCode, c.mode == 1 ? 3 : 0);
    EXPECT_EQ(DM().CurBumonStr, c.mode == 1 ? "3" : "0");
    EXPECT_EQ(DM().SeiriMode, 1);
    EXPECT_EQ(find<QProgressBar>(&kikan_, "ProgressBar1")->maximum(), c.maximum);
    EXPECT_EQ(find<QProgressBar>(&kikan_, "ProgressBar1")->value(), 0);
    EXPECT_EQ(headDate("自期日"), QDate(2024, 6, 1));
  }
}

// Leaving the start day field with an impossible start date: one message, the
// focus back in the field; a possible date passes silently.
TEST_F(PeriodDialogsTest, StatementsDialogChecksTheStartDayWhenLeft) {
  activate(&kikan_);
  setDates(&kikan_, {2024, 2, 30, 2024, 12, 31});
  kikan_.startDay()->setFocus();
  QTest::keyClick(kikan_.startDay(), Qt::Key_Tab);
  EXPECT_EQ(ui_.texts(), QStringList{"日付に誤りがあります。"});
  EXPECT_EQ(QApplication::focusWidget(), kikan_.startDay());

  ui_.clear();
  kikan_.startDay()->setValue(29);
  QTest::keyClick(kikan_.startDay(), Qt::Key_Tab);
  EXPECT_TRUE(ui_.texts().isEmpty());
  EXPECT_NE(QApplication::focusWidget(), kikan_.startDay());
}

// Without Regist row 7352: item 0 everywhere; the run shows the accounts marked
// 999, takes the fiscal-year start of the print head and always eliminates; the
// row is appended at close with P5 0.
TEST_F(PeriodDialogsTest, BreakdownRunWithDefaults) {
  ASSERT_FALSE(regist(7352));
  DM().Flg999Print = 0;
  department(0, 0);
  DM().writeDS_head({{"会計期首", QDate(2023, 4, 1)}});  // the head's own start is passed
  kikan3C_.show();
  EXPECT_EQ(kikan3C_.windowTitle(), "部門集計");
  for (const char* group : {"RadioGroup1", "RadioGroup2", "RadioGroup3"})
    EXPECT_TRUE(find<QRadioButton>(&kikan3C_, QString(group) + "_0")->isChecked()) << group;
  EXPECT_EQ(checked(&kikan3C_, "RadioGroup3"), "残高合計（通常）");
  find<QRadioButton>(&kikan3C_, "RadioGroup3_1")->setChecked(true);
  run(&kikan3C_);
  EXPECT_EQ(kikan3C_.result(), 1);
  EXPECT_EQ(DM().Flg999Print, 1);
  EXPECT_EQ(steps_.calls, (QStringList{"makeDenpyou", "utiwakeCreateTable(1,1)",
                                       "utiwakeCalc1(2023-04-01,2024-06-01,2024-12-31,1)",
                                       "utiwakeCalc2", "utiwakeCalc3", "utiwakeZero"}));
  EXPECT_EQ(find<QProgressBar>(&kikan3C_, "ProgressBar2")->maximum(), steps_.linesMaximum);
  EXPECT_EQ(DM().CurBumonCode, 0);
  ASSERT_TRUE(regist(7352));
  EXPECT_EQ(regist(7352)->value("P3").toInt(), 1);
  EXPECT_EQ(regist(7352)->value("P5").toInt(), 0);
  EXPECT_FALSE(regist(7352)->value("P5").isNull());

  // A stored P5 of 1 leaves the marked accounts out and is written back.
  DM().writeRegist(7352, {{"P5", 1}});
  kikan3C_.show();
  run(&kikan3C_);
  EXPECT_EQ(DM().Flg999Print, 0);
  EXPECT_EQ(regist(7352)->value("P5").toInt(), 1);
}

// A failing breakdown step, an error or a posting stopped after its own message:
// the later steps do not run, no OK, the dialog open and usable, the department
// back, one message.
TEST_F(PeriodDialogsTest, BreakdownStepFailureKeepsTheDialogOpen) {
  struct Case {
    const char* step;
    QString ownMessage;
  };
  const QString stopped =
      "補助科目コードに不正がありましたので、この処理を終了して伝票入力画面に入って\"伝票点検\"で"
      "確認してください。";
  for (const Case& c : {Case{"utiwakeCalc1", stopped}, Case{"utiwakeCalc3", QString()}}) {
    SCOPED_TRACE(c.step);
    department(0, 0);
    steps_.calls.clear();
    steps_.failAt = c.step;
    steps_.silentFailure = c.ownMessage;
    ui_.clear();
    kikan3C_.setResult(0);
    kikan3C_.show();
    run(&kikan3C_);
    EXPECT_EQ(ui_.texts().size(), 1);
    EXPECT_TRUE(c.ownMessage.isEmpty() ? ui_.lastText().contains("disk I/O error")
                                       : ui_.lastText() == c.ownMessage);
    EXPECT_TRUE(steps_.calls.last().startsWith(c.step));
    EXPECT_FALSE(steps_.calls.contains("utiwakeZero"));
    EXPECT_TRUE(kikan3C_.isVisible());
    EXPECT_NE(kikan3C_.result(), 1);
    EXPECT_TRUE(find<QPushButton>(&kikan3C_, "Button1")->isEnabled());
    EXPECT_EQ(DM().CurBumonCode, 0);
    kikan3C_.hide();
  }
}

// The year fields: 1 stays in the breakdown dialog, the others pull it up to
// 1990 when the field is left.
TEST_F(PeriodDialogsTest, YearFieldRanges) {
  struct Case {
    QDialog* dialog;
    int kept;
  };
  for (const Case& c : {Case{&kikan3C_, 1}, Case{&kikan_, 1990}, Case{&kikanD_, 1990}}) {
    activate(c.dialog);
    QSpinBox* year = field(c.dialog, 1);
    year->setFocus();
    year->selectAll();
    QTest::keyClicks(year, "1");
    QTest::keyClick(year, Qt::Key_Tab);
    EXPECT_EQ(year->value(), c.kept) << c.dialog->objectName().toStdString();
    c.dialog->hide();
  }
}

// The monthly dialog: from the fiscal-year start whatever the last run used, to
// the period end of the print head; the cancel button first; nothing stored.
TEST_F(PeriodDialogsTest, MonthlyDialogShowing) {
  activate(&kikanD_);
  EXPECT_EQ(kikanD_.windowTitle(), "集計期間");
  EXPECT_EQ(kikanD_.startYear()->value(), 2024);
  EXPECT_EQ(kikanD_.startMonth()->value(), 4);
  EXPECT_EQ(kikanD_.startDay()->value(), 1);
  EXPECT_EQ(kikanD_.endMonth()->value(), 12);
  EXPECT_EQ(kikanD_.endDay()->value(), 31);
  EXPECT_EQ(QApplication::focusWidget(), find<QPushButton>(&kikanD_, "Button2"));
  EXPECT_TRUE(ui_.texts().isEmpty());  // loading the fields reports nothing
  find<QRadioButton>(&kikanD_, "RadioGroup2_1")->setChecked(true);
  cancel(&kikanD_);
  EXPECT_EQ(kikanD_.result(), 2);
  EXPECT_FALSE(regist(0));
  EXPECT_EQ(headDate("自期日"), QDate(2024, 6, 1));
  // The choice lasts while the program runs.
  kikanD_.show();
  EXPECT_EQ(kikanD_.mikessaiChoice(), 1);
}

// Every change of a day field converts both dates: one message per impossible
// value, the typed value kept.
TEST_F(PeriodDialogsTest, MonthlyDialogReportsAnImpossibleDayAtOnce) {
  activate(&kikanD_);
  kikanD_.endMonth()->setValue(2);
  kikanD_.endYear()->setValue(2025);
  EXPECT_TRUE(ui_.texts().isEmpty());  // the month and year fields are not checked
  kikanD_.endDay()->setFocus();
  kikanD_.endDay()->selectAll();
  QTest::keyClicks(kikanD_.endDay(), "30");  // 3, then 30
  EXPECT_EQ(ui_.texts(), QStringList{"日付に変換できない値が渡されました"});
  EXPECT_EQ(kikanD_.endDay()->value(), 30);
  ui_.clear();
  kikanD_.startDay()->setValue(2);  // the end date is still impossible
  EXPECT_EQ(ui_.texts(), QStringList{"日付に変換できない値が渡されました"});
}

// The monthly run: the single-column computation without elimination, then the
// monthly tables with the stored period; a period the tables cannot hold is
// refused with a message before anything is written.
TEST_F(PeriodDialogsTest, MonthlyRun) {
  struct Case {
    int mode;
    std::array<int, 6> dates;
    const char* refusal;
    int maximum;
  };
  const QList<Case> cases = {
      {1, {2024, 4, 1, 2025, 3, 31}, nullptr, 4},
      {0, {2024, 4, 1, 2025, 3, 31}, nullptr, 5},
      {1, {2024, 4, 1, 2025, 4, 30}, "12か月", 0},
      {1, {2024, 7, 1, 2024, 6, 30}, "日付に誤りがあります。", 0},  // the common date check
      {1, {2023, 4, 1, 2024, 3, 31}, "2024年1月から2025年12月", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dates[3] * 100 + c.dates[4]);
    department(c.mode == 1 ? 3 : 0, c.mode);
    steps_.calls.clear();
    ui_.clear();
    kikanD_.setResult(0);
    kikanD_.show();
    setDates(&kikanD_, c.dates);
    ui_.clear();
    run(&kikanD_);
    if (c.refusal) {
      ASSERT_EQ(ui_.texts().size(), 1);
      EXPECT_TRUE(ui_.lastText().contains(QString::fromUtf8(c.refusal)));
      EXPECT_TRUE(steps_.calls.isEmpty());
      EXPECT_TRUE(kikanD_.isVisible());
      EXPECT_EQ(headDate("至期日"), QDate(2024, 12, 31));
      EXPECT_TRUE(find<QPushButton>(&kikanD_, "Button1")->isEnabled());
      kikanD_.hide();
      continue;
    }
    EXPECT_TRUE(ui_.texts().isEmpty());
    EXPECT_EQ(kikanD_.result(), 1);
    EXPECT_EQ(
        steps_.calls,
        (QStringList{"makeDenpyou", "CreateTable(0)", "Calc1(2024-04-01,2024-04-01,2025-03-31,0)",
                     "Calc2(0)", "CalcC", "tukibetuCreateTB2(2024-04-01,2025-03-31,2024-04-01)"}));
    EXPECT_EQ(find<QProgressBar>(&kikanD_, "ProgressBar1")->maximum(), c.maximum);
    EXPECT_EQ(DM().CurBumonCode, c.mode == 1 ? 3 : 0);
    EXPECT_EQ(headDate("至期日"), QDate(2025, 3, 31));
    DM().writeDS_head({{"至期日", QDate(2024, 12, 31)}});
  }
}

}  // namespace
