// The statements and monthly period dialogs over the computation modules, on a
// small data set: what the statements and monthly screens find afterwards.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "aggregation/AggFixture.h"
#include "aggregation/ModuleBreakdownSteps.h"
#include "aggregation/ModuleStatementSteps.h"
#include "aggregation/ModuleSteps.h"
#include "aggregation/NetAssets.h"
#include "aggregation/screens/Modules.h"
#include "aggregation/screens/U_kikan.h"
#include "aggregation/screens/U_kikan3C.h"
#include "aggregation/screens/U_kikanD.h"
#include "support/ScriptedUi.h"

namespace aggtest {
namespace {

// Fixture for the three dialog tests. It holds one set of accounts for department 1 and two lines
// inside a period from 2024-04-01 to 2025-03-31. Cash starts at 100000, pays 30000 for furniture
// and receives 50000 in dues, so it ends at 120000.
class StatementsMonthlyRun : public AggTest {
 protected:
  StatementsMonthlyRun() {
    addAccounts(1, {{"11100", "現金", 0, 1, 0, {}, 1, {}, {{"期首繰越", 100000}}},
                    {"12100", "什器備品", 0, 1, 0, {}, 0, {}, {}},
                    {"41100", "会費収入", 0, 2, 1, {}, {}, {}, {}}});
    addLine({QDate(2024, 5, 10), "12100", "11100", 30000, "机"});
    addLine({QDate(2025, 1, 15), "11100", "41100", 50000, "会費"});
    dm().writeMHead({{"会計期首", QDate(2024, 4, 1)}});
    dm().writeDS_head({{"自期日", QDate(2024, 4, 1)}, {"至期日", QDate(2025, 3, 31)}});
  }
  // Starts the run the same way for every dialog: show it, then click Button1. A successful run
  // leaves result() at 1 and posts no message to ui_.
  static void run(QDialog& dialog) {
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton*>("Button1"), Qt::LeftButton);
  }

  // Collects the messages the dialogs show. An empty list means the run finished without a
  // complaint.
  ScriptedUi ui_;
  TCalc3 calc3_;
  // Members are built in the order they are declared, so calc3_ must stay above statementSteps_,
  // which keeps a reference to it.
  aggregation::ModuleSteps steps_{calc1(), calc5()};
  aggregation::ModuleStatementSteps statementSteps_{calc3_, calc5()};
};

TEST_F(StatementsMonthlyRun, StatementsDialogBuildsTheNetAssetsStatements) {
  Tkikan dialog(steps_, statementSteps_);
  run(dialog);
  ASSERT_TRUE(ui_.texts().isEmpty()) << ui_.lastText().toStdString();
  EXPECT_EQ(dialog.result(), 1);
  // Reads the first matching row by rowid. Stored amounts are 10000 times the yen figure, so a
  // stored 1000000000 reads as 100000.
  const auto column = [](const QString& table, const QString& caption, const QString& kin) {
    return db::scalar(db::WWW,
                      QStringLiteral("SELECT %1 FROM %2 WHERE \"kamokumei\" = ? ORDER BY rowid")
                          .arg(db::quoteId(kin), db::quoteId(table)),
                      {caption})
               .toLongLong() /
           10000;
  };
  EXPECT_EQ(column("Stock2", "現金", "kin1"), 100000);
  // Cash at the end: 100000 - 30000 + 50000 = 120000.
  EXPECT_EQ(column("Stock2", "現金", "kin4"), 120000);
  EXPECT_EQ(column("Stock2", "次期繰越収支差額", "kin4"), 120000);
  // The period's surplus: 50000 in dues minus 30000 for furniture.
  EXPECT_EQ(column("Stock1", "　　　当期収支差額", "kin0"), 20000);
  EXPECT_EQ(column("Stock1", "　什器備品", "kin0"), 30000);
  EXPECT_EQ(column("Stock1", "　増　加　額　合　計", "kin2"), 50000);
}

TEST_F(StatementsMonthlyRun, MonthlyDialogCreatesTheMonthlyTables) {
  TkikanD dialog(steps_, statementSteps_);
  run(dialog);
  ASSERT_TRUE(ui_.texts().isEmpty()) << ui_.lastText().toStdString();
  EXPECT_EQ(dialog.result(), 1);
  const QStringList names = db::tableLayout(db::WWW, u"Mtukibetu").names();
  // The first 17 columns are skipped. The month columns then start from the period's April and run
  // for twelve months.
  EXPECT_EQ(names.mid(17),
            (QStringList{"前残高", "　4月", "　5月", "　6月", "　7月", "　8月", "　9月", "　10月",
                         "　11月", "　12月", "　1月", "　2月", "　3月", "計"}));
  EXPECT_EQ(db::scalar(db::WWW, "SELECT group_concat(\"code\") FROM \"Mtukibetu\"").toString(),
            "11100,12100,41100");
  // The work chart was computed for the period first.
  EXPECT_EQ(work("11100", "残高合計"), Money(120000));

  // Thirteen months: refused with a message, the tables as they were.
  ui_.clear();
  // Moving the end to 2025-04-30 gives thirteen months from 2024-04-01. The dialog must show one
  // message, stay open and leave the table's columns unchanged.
  dialog.show();
  dialog.endYear()->setValue(2025);
  dialog.endMonth()->setValue(4);
  dialog.endDay()->setValue(30);
  QTest::mouseClick(dialog.findChild<QPushButton*>("Button1"), Qt::LeftButton);
  EXPECT_EQ(ui_.texts().size(), 1);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(db::tableLayout(db::WWW, u"Mtukibetu").names().size(), names.size());
}

TEST_F(StatementsMonthlyRun, BreakdownDialogBuildsTheBreakdownTable) {
  // These chart rows go into the data set's own kamoku table, which the breakdown reads as well as
  // the fixture's accounts.
  db::RecordWriter chart(db::AAA, "kamoku");
  chart.insert(
      {{"code", "11100"}, {"科目名", "現金"}, {"FlgA", 0}, {"FlgB", 1}, {"FlgC", 0}, {"FlgG", 1}});
  chart.insert({{"code", "12100"}, {"科目名", "什器備品"}, {"FlgA", 0}, {"FlgB", 1}, {"FlgC", 0}});
  chart.insert({{"code", "41100"}, {"科目名", "会費収入"}, {"FlgA", 0}, {"FlgB", 2}, {"FlgC", 1}});
  // Department 2 gets opening cash of 5000 and a budget of 9000 for dues, followed by one 7000
  // dues line.
  addAccounts(2, {{"11100", "現金", 0, 1, 0, {}, 1, {}, {{"期首繰越", 5000}}},
                  {"41100", "会費収入", 0, 2, 1, {}, {}, {}, {{"予算", 9000}}}});
  addLine({QDate(2024, 6, 1), "11100", "41100", 7000, "会費", 2});
  addDepartment(0, false, true);
  addDepartment(1, true, true);
  addDepartment(2, true, true);
  // Department 0 is made current before the run. The last check expects it to be current again
  // afterwards.
  selectDepartment(0, false);

  aggregation::ModuleBreakdownSteps steps(calc1_, calc5_);
  Tkikan3C dialog(steps);
  run(dialog);
  ASSERT_TRUE(ui_.texts().isEmpty()) << ui_.lastText().toStdString();
  EXPECT_EQ(dialog.result(), 1);
  EXPECT_EQ(dialog.columns().map.UtiwakeCaption,
            (QStringList{"部門1", "部門2", "合計", "内部取引消去", "計"}));
  const auto cell = [](int kubun, const QString& code, const QString& field) {
    return db::scalar(
               db::WWW,
               QStringLiteral("SELECT %1 FROM \"utiwake\" WHERE \"kubun\" = ? AND \"code\" = ?")
                   .arg(db::quoteId(field)),
               {kubun, code})
               .toLongLong() /
           10000;
  };
  EXPECT_EQ(cell(1, "11100", "部門1"), 120000);
  // Department 2's cash: 5000 opening + 7000 dues = 12000. The total on the next line is 120000 +
  // 12000 = 132000.
  EXPECT_EQ(cell(1, "11100", "部門2"), 12000);
  EXPECT_EQ(cell(1, "11100", "kei"), 132000);
  // Dues in the 部門0 column: 50000 from department 1 plus 7000 from department 2.
  EXPECT_EQ(cell(1, "41100", "部門0"), 57000);
  EXPECT_EQ(cell(2, "41100", "部門2"), 9000);
  EXPECT_EQ(dm().CurBumonCode, 0);  // put back after the run
}

}  // namespace
}  // namespace aggtest
