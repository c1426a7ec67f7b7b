#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlRecord>
#include <QStringList>
#include <QTest>

#include "aggregation/AggregationRun.h"
#include "aggregation/AggregationSteps.h"
#include "aggregation/RecordingSteps.h"
#include "aggregation/screens/U_kikan1B.h"
#include "platform/db/Db.h"
#include "support/ModuleScope.h"
#include "support/ScriptedUi.h"
#include "support/TestDM.h"

namespace {

class Kikan1BTest : public ::testing::Test {
 protected:
  Kikan1BTest() : dlg_(steps_) {
    t_.dm().writeMHead({{"会計期首", QDate(2024, 4, 1)}});
    t_.dm().writeDS_head({{"自期日", QDate(2024, 4, 1)}, {"至期日", QDate(2025, 3, 31)}});
    department(3, 1);
  }
  ~Kikan1BTest() override { dlg_.hide(); }

  static void department(int code, int mode) {
    DM().CurBumonCode = code;
    DM().CurBumonStr = QString::number(code);
    DM().BumonMode = mode;
  }
  template <class T>
  T* find(const char* name) {
    T* w = dlg_.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  void setDates(int sy, int sm, int sd, int ey, int em, int ed) {
    const int v[6] = {sy, sm, sd, ey, em, ed};
    for (int i = 0; i < 6; ++i)
      find<QSpinBox>(qPrintable(QString("SpinEdit%1").arg(i + 1)))->setValue(v[i]);
  }
  void run() { QTest::mouseClick(find<QPushButton>("Button1"), Qt::LeftButton); }
  QDate headDate(const char* column) {
    return QDate::fromString(DM().DS_head().value(column).toString().left(10), Qt::ISODate);
  }
  std::optional<QSqlRecord> regist() { return DM().readRegist(Tkikan1B::kRegistId); }

  ScriptedUi ui_;
  TestDM t_;
  RecordingSteps steps_;
  Tkikan1B dlg_;
};

TEST_F(Kikan1BTest, ShowingLoadsFiscalYearPeriodAndDefaults) {
  dlg_.show();
  EXPECT_EQ(dlg_.windowTitle(), "集計期間");
  EXPECT_EQ(find<QLabel>("Label1")->text(), "会計期首　2024/04/01");
  EXPECT_EQ(dlg_.startYear()->value(), 2024);
  EXPECT_EQ(dlg_.startMonth()->value(), 4);
  EXPECT_EQ(dlg_.endYear()->value(), 2025);
  EXPECT_EQ(dlg_.endDay()->value(), 31);
  EXPECT_EQ(dlg_.seiriChoice(), 0);
  EXPECT_EQ(dlg_.mikessaiChoice(), 0);
  EXPECT_EQ(find<QPushButton>("Button1")->text(), "実    行");
  EXPECT_EQ(find<QPushButton>("Button2")->text(), "キャンセル");
}

// Impossible dates and a start after the end: the message, the focus on the
// field to correct, nothing written and nothing computed.
TEST_F(Kikan1BTest, ImpossibleDateIsRefused) {
  struct Case {
    int v[6];
    const char* focus;
  };
  for (const Case& c :
       {Case{{2025, 2, 29, 2025, 3, 31}, "SpinEdit1"}, Case{{2024, 4, 1, 2024, 2, 30}, "SpinEdit6"},
        Case{{2024, 4, 31, 2024, 5, 1}, "SpinEdit1"}, Case{{2025, 4, 1, 2025, 2, 28}, "SpinEdit1"},
        Case{{2024, 3, 2, 2024, 3, 1}, "SpinEdit1"}}) {
    dlg_.show();
    dlg_.activateWindow();
    QApplication::setActiveWindow(&dlg_);
    setDates(c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5]);
    ui_.clear();
    run();
    EXPECT_EQ(ui_.texts(), QStringList{"日付に誤りがあります。"});
    EXPECT_EQ(QApplication::focusWidget(), find<QSpinBox>(c.focus));
    EXPECT_TRUE(dlg_.isVisible());
    EXPECT_TRUE(steps_.calls.isEmpty());
    EXPECT_EQ(headDate("自期日"), QDate(2024, 4, 1));
    EXPECT_TRUE(find<QPushButton>("Button1")->isEnabled());
  }
}

TEST_F(Kikan1BTest, InputDepartmentRun) {
  DM().writeRegist(3759, {{"P1", 2}, {"P2", 1}, {"P3", 1}});
  dlg_.show();
  EXPECT_EQ(dlg_.seiriChoice(), 2);
  setDates(2024, 2, 29, 2024, 2, 29);  // leap day; a one-day period
  run();

  EXPECT_TRUE(ui_.texts().isEmpty());
  EXPECT_EQ(dlg_.result(), 1);
  EXPECT_FALSE(dlg_.isVisible());
  EXPECT_EQ(headDate("自期日"), QDate(2024, 2, 29));
  EXPECT_EQ(headDate("至期日"), QDate(2024, 2, 29));
  EXPECT_EQ(DM().SeiriMode, 2);
  EXPECT_EQ(DM().MikessaiMode, 1);
  EXPECT_TRUE(dlg_.excludesInternal());
  EXPECT_EQ(dlg_.ZAhyoji, 0);
  EXPECT_EQ(steps_.calls,
            (QStringList{"makeDenpyou", "CreateTable(0)",
                         "Calc1(2024-04-01,2024-02-29,2024-02-29,1)", "Calc2(1)", "CalcC"}));
  EXPECT_EQ(DM().CurBumonCode, 3);
  EXPECT_EQ(DM().CurBumonStr, "3");
  // The steps get the run's scope: the department, the period and the options.
  EXPECT_EQ(steps_.scopeSeen.department.code, 3);
  EXPECT_EQ(steps_.scopeSeen.department.mode, 1);
  EXPECT_EQ(steps_.scopeSeen.from, QDate(2024, 2, 29));
  EXPECT_EQ(steps_.scopeSeen.to, QDate(2024, 2, 29));
  EXPECT_EQ(steps_.scopeSeen.seiri, 2);
  EXPECT_EQ(steps_.scopeSeen.mikessai, 1);
  EXPECT_EQ(steps_.scopeSeen.naitori, 1);
  EXPECT_EQ(steps_.scopeSeen.motocyouMode, 0);
  EXPECT_EQ(find<QProgressBar>("ProgressBar1")->value(), 0);
  EXPECT_EQ(find<QProgressBar>("ProgressBar1")->maximum(), 5);
  // Written back at close, P1 2 kept.
  EXPECT_EQ(regist()->value("P1").toInt(), 2);
  EXPECT_EQ(regist()->value("P3").toInt(), 1);
}

// Opened for the general ledger (the menu's request), the run's scope
// says so to the balances step; the elimination gets the data set's marking
// and the summary department chosen.
TEST_F(Kikan1BTest, LedgerRunAndEliminationTakeTheirValuesFromTheScope) {
  department(0, 0);
  DM().SelBumonCode = 4;
  DM().NaitoriMode = 1;
  DM().writeRegist(3759, {{"P3", 1}});
  dlg_.take(core::PeriodRequest{.ledger = true});
  dlg_.show();
  run();
  dlg_.take(core::PeriodRequest{});
  ASSERT_TRUE(steps_.calls.contains("naitoriDenpyou"));
  EXPECT_EQ(steps_.naitoriModeSeen, 1);
  EXPECT_EQ(steps_.scopeSeen.motocyouMode, 1);
  EXPECT_EQ(steps_.scopeSeen.department.selected, 4);
  EXPECT_EQ(steps_.scopeSeen.department.mode, 0);
}

// A summary department: the elimination only when internal transactions are
// excluded, Calc1 without exclusion, the department put back afterwards.
TEST_F(Kikan1BTest, SummaryDepartmentRunsEliminationByOption) {
  struct Case {
    int P3;
    QStringList calls;
  };
  const QList<Case> cases = {{0,
                              {"makeDenpyou", "CreateTable(0)",
                               "Calc1(2024-04-01,2024-04-01,2025-03-31,0)", "Calc2(0)", "CalcC"}},
                             {1,
                              {"makeDenpyou", "naitoriDenpyou", "CreateTable(1)",
                               "Calc1(2024-04-01,2024-04-01,2025-03-31,0)", "Calc2(1)", "CalcC"}}};
  for (const Case& c : cases) {
    department(0, 0);
    steps_.calls.clear();
    DM().writeRegist(3759, {{"P3", c.P3}});
    dlg_.show();
    run();
    EXPECT_EQ(steps_.calls, c.calls);
    EXPECT_EQ(dlg_.excludesInternal(), c.P3 == 1);
    EXPECT_EQ(steps_.departmentSeen, 0);
    EXPECT_EQ(DM().CurBumonCode, 0);
    EXPECT_EQ(DM().CurBumonStr, "0");
    EXPECT_EQ(find<QProgressBar>("ProgressBar1")->maximum(), 6);
    EXPECT_EQ(find<QProgressBar>("ProgressBar1")->value(), 0);
  }
}

// Cancel: result 2, no computation, the period unchanged, the changed choices
// stored in a new row with P3 = 0.
TEST_F(Kikan1BTest, CancelStoresChoicesOnly) {
  ASSERT_FALSE(regist());
  dlg_.show();
  setDates(2024, 6, 1, 2024, 6, 30);
  dlg_.findChild<QRadioButton*>("RadioGroup1_1")->setChecked(true);
  QTest::mouseClick(find<QPushButton>("Button2"), Qt::LeftButton);
  EXPECT_EQ(dlg_.result(), 2);
  EXPECT_TRUE(steps_.calls.isEmpty());
  EXPECT_EQ(headDate("自期日"), QDate(2024, 4, 1));
  ASSERT_TRUE(regist());
  EXPECT_EQ(regist()->value("P1").toInt(), 1);
  EXPECT_EQ(regist()->value("P2").toInt(), 0);
  EXPECT_EQ(regist()->value("P3").toInt(), 0);
  EXPECT_FALSE(regist()->value("P3").isNull());
  // The close box gives the same result.
  dlg_.show();
  dlg_.close();
  EXPECT_EQ(dlg_.result(), 2);
}

// A failing step: its text shown, the dialog open and usable, the department back.
TEST_F(Kikan1BTest, FailedStepLeavesDialogUsable) {
  steps_.failAt = "Calc1";
  dlg_.show();
  run();
  EXPECT_EQ(ui_.texts().size(), 1);
  EXPECT_TRUE(ui_.lastText().contains("disk I/O error"));
  EXPECT_TRUE(dlg_.isVisible());
  EXPECT_FALSE(dlg_.isRunning());
  EXPECT_TRUE(find<QPushButton>("Button1")->isEnabled());
  EXPECT_EQ(find<QProgressBar>("ProgressBar1")->value(), 0);
  EXPECT_EQ(DM().CurBumonCode, 3);
  EXPECT_FALSE(steps_.calls.contains("Calc2(0)"));
}

// Enter walks the date fields; on the end day it does nothing.
TEST_F(Kikan1BTest, EnterMovesToNextDateField) {
  dlg_.show();
  QApplication::setActiveWindow(&dlg_);
  dlg_.startYear()->setFocus();
  const char* order[] = {"SpinEdit2", "SpinEdit3", "SpinEdit4",
                         "SpinEdit5", "SpinEdit6", "SpinEdit6"};
  for (const char* next : order) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), find<QSpinBox>(next));
  }
  EXPECT_TRUE(dlg_.isVisible());
}

// The run of the hidden dialog uses the fields of the last showing.
TEST_F(Kikan1BTest, HiddenRunUsesLastFields) {
  dlg_.show();
  setDates(2024, 5, 1, 2024, 5, 31);
  dlg_.hide();
  dlg_.runClicked();
  EXPECT_EQ(headDate("至期日"), QDate(2024, 5, 31));
  EXPECT_EQ(steps_.calls.size(), 5);
}

// The run without a window reports through the progress service.
TEST(AggregationRunTest, LedgerTrialWithoutWindow) {
  ScriptedUi ui;
  TestDM t;
  RecordingSteps steps;
  DM().CurBumonCode = 0;
  DM().CurBumonStr = "0";
  DM().BumonMode = 0;
  aggregation::RunProgress progress;
  const bool naitoriF = aggregation::AggregationRun::ledgerTrial(
      moduleScope(QDate(2024, 4, 1), QDate(2024, 9, 30), 1, 0, 1), DM().NaitoriMode,
      QDate(2024, 4, 1), steps, progress);
  EXPECT_TRUE(naitoriF);
  EXPECT_EQ(steps.scopeSeen.seiri, 1);
  EXPECT_EQ(DM().SeiriMode, 0);  // the options the screens read are the dialog's to set
  EXPECT_EQ(steps.calls.size(), 6);
  EXPECT_EQ(ui.progressSteps(), 6);
  EXPECT_FALSE(ui.progressVisible());
  EXPECT_EQ(DM().CurBumonCode, 0);
}

}  // namespace
