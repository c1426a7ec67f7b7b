/*
 * Drives the Tkikan1B period dialog end to end on real computation steps for summary department 0
 * over two input departments. The same chart goes to departments 0, 1 and 2 and to the
 * elimination's chart. With the stored P3 1, the run marks the internal lines and posts the
 * summary without them. The dialog must show no message, return 1 and put department 0 back.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "aggregation/AggFixture.h"
#include "aggregation/ElimFixture.h"
#include "aggregation/ModuleSteps.h"
#include "aggregation/screens/Modules.h"
#include "aggregation/screens/U_kikan1B.h"
#include "support/ScriptedUi.h"

namespace aggtest {
namespace {

class Kikan1BConsolidation : public AggTest {};

// A transfer between two chosen departments, both settled in cash, reported for
// the summary department with internal transactions excluded: the internal
// income and expenditure net to 0, the cash movements stay.
TEST_F(Kikan1BConsolidation, SummaryRunEliminatesTransfer) {
  ScriptedUi ui;
  const std::vector<Account> chart = {{"11100", "現金", 0, 1, 0, {}, 1, {}, {}},
                                      {"41100", "拠点区分間繰入金収入", 0, 2, 1, {}, {}, {}, {}},
                                      {"51100", "拠点区分間繰入金支出", 0, 2, 0, {}, {}, {}, {}}};
  for (int dept : {0, 1, 2}) addAccounts(dept, chart);
  elimtest::addChart({{"11100", "現金", 1, 1},
                      {"41100", "拠点区分間繰入金収入", 2, {}},
                      {"51100", "拠点区分間繰入金支出", 2, {}}});
  addDepartment(0, false, false);
  addDepartment(1, true, true);
  addDepartment(2, true, true);
  addLine({QDate(2024, 5, 1), "51100", "11100", 100000, "繰入", 1, {}, {}, 1, {}, {}});
  addLine({QDate(2024, 5, 1), "11100", "41100", 100000, "繰入", 2, {}, {}, 1, {}, {}});
  dm().writeMHead({{"会計期首", QDate(2024, 4, 1)}});
  dm().writeDS_head({{"自期日", QDate(2024, 4, 1)}, {"至期日", QDate(2025, 3, 31)}});
  dm().NaitoriMode = 0;
  selectDepartment(0, false);
  // P3 1 excludes internal transactions; with a summary department it brings in the elimination
  // step.
  dm().writeRegist(Tkikan1B::kRegistId, {{"P3", 1}});

  aggregation::ModuleSteps steps(calc1(), calc5());
  Tkikan1B dlg(steps);
  dlg.show();
  QTest::mouseClick(dlg.findChild<QPushButton*>("Button1"), Qt::LeftButton);
  ASSERT_TRUE(ui.texts().isEmpty()) << ui.lastText().toStdString();
  EXPECT_EQ(dlg.result(), 1);
  EXPECT_EQ(dm().CurBumonCode, 0);
  // Both transfer lines end up marked FlgT 999 in the work database.
  EXPECT_EQ(elimtest::count(db::WWW, "SELECT COUNT(*) FROM \"denpyou1\" WHERE \"FlgT\"=999"), 2);

  // The internal expenditure and income net to 0, while cash keeps 100000 on each side: one amount
  // from the paying department and one from the receiving department.
  EXPECT_EQ(work("51100", "借方"), Money(0));
  EXPECT_EQ(work("41100", "貸方"), Money(0));
  EXPECT_EQ(work("11100", "借方"), Money(100000));
  EXPECT_EQ(work("11100", "貸方"), Money(100000));
}

}  // namespace
}  // namespace aggtest
