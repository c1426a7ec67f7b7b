// The monthly totals screen on a generated data set: the months of the
// movement view add up to the period's movement of each account, and the
// cumulative view ends on the balance the trial balance computes.

#include <gtest/gtest.h>

#include "CalcSteps.h"
#include "aggregation/U_Calc5.h"
#include "books/U_tukibetu.h"
#include "core/TDM.h"
#include "platform/db/Db.h"
#include "support/GeneratedYear.h"
#include "support/ScriptedUi.h"
#include "widgets/RadioGroup.h"

namespace {

qint64 cell(const QString& code, const QString& column) {
  return db::scalar(db::WWW,
                    QStringLiteral("SELECT %1 FROM \"Mtukibetu\" WHERE \"code\" = ?")
                        .arg(db::quoteId(column)),
                    {code})
      .toLongLong();
}

qint64 work(const QString& code, const QString& column) {
  return db::scalar(db::WWW,
                    QStringLiteral("SELECT COALESCE(%1, 0) FROM \"kamoku\" WHERE \"code\" = ?")
                        .arg(db::quoteId(column)),
                    {code})
      .toLongLong();
}

}  // namespace

TEST(MonthlyGeneratedTest, MovementAddsUpAndCumulativeEndsOnTheBalance) {
  ScriptedUi ui;
  datagen::Options o;
  o.departments = 2;
  o.lines = 600;
  GeneratedYear year(o);
  TDM& dm = year.dm();
  dm.CurBumonCode = dm.SelBumonCode = 1;
  dm.CurBumonStr = QStringLiteral("1");
  dm.BumonMode = 1;
  const QDate K = o.fiscalStart, E = o.fiscalStart.addYears(1).addDays(-1);
  dm.writeDS_head({{QStringLiteral("自期日"), K}, {QStringLiteral("至期日"), E}});
  CalcSteps steps;
  steps.makeDenpyou();
  steps.CreateTable(false);
  steps.Calc1(K, K, E, false);
  steps.Calc2(false);
  steps.CalcC();
  calc5().tukibetuCreateTB2(K, E, K);

  Ttukibetu screen;
  screen.show();
  EXPECT_TRUE(ui.texts().isEmpty());
  const QStringList columns = db::tableLayout(db::WWW, QStringLiteral("Mtukibetu")).names();
  ASSERT_EQ(columns.size(), 18 + 12 + 1);
  const QString cash = QStringLiteral("10210");
  // Movement: 計 is the period's debit less credit of a debit-side account.
  EXPECT_NE(cell(cash, QStringLiteral("計")), 0);
  EXPECT_EQ(cell(cash, QStringLiteral("計")),
            work(cash, QStringLiteral("借方")) - work(cash, QStringLiteral("貸方")));
  // Cumulative: the last month is the balance at the period end.
  screen.RadioGroup1->setItemIndex(1);
  EXPECT_EQ(cell(cash, columns[18 + 11]), work(cash, QStringLiteral("残高合計")));
  // And back: the figures of a fresh opening.
  screen.RadioGroup1->setItemIndex(0);
  EXPECT_EQ(cell(cash, QStringLiteral("計")),
            work(cash, QStringLiteral("借方")) - work(cash, QStringLiteral("貸方")));
  EXPECT_TRUE(ui.texts().isEmpty());
}
