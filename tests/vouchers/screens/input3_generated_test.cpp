#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include "core/services/ScreenRequests.h"
#include "core/session/TDM.h"
#include "platform/db/Db.h"
#include "support/GeneratedYear.h"
#include "support/ScriptedUi.h"
#include "vouchers/screens/U_Input3.h"
#include "vouchers/screens/VoucherLinePanel.h"

namespace {

// A generated data set: its voucher with the most lines is opened as from the
// ledger and shown whole, its totals those of the journal. With
// KAIKEI_SCREENSHOT set to a file name the screen is saved there as a picture.
TEST(Input3GeneratedTest, TheLongestVoucherOfAGeneratedDataSetIsShownWhole) {
  ScriptedUi ui;
  datagen::Options options;
  options.lines = 400;
  GeneratedYear year(options);
  TDM& dm = year.dm();
  dm.ConstInitil();
  ASSERT_TRUE(dm.BumonChk(true, 1));
  const int sno = db::scalar(db::AAA,
                             "SELECT SNo FROM denpyou1 WHERE FlgT = 1 GROUP BY SNo "
                             "ORDER BY COUNT(*) DESC, SNo LIMIT 1")
                      .toInt();
  const int lines =
      db::scalar(db::AAA, "SELECT COUNT(*) FROM denpyou1 WHERE SNo = ?", {sno}).toInt();
  ASSERT_GE(lines, 2);
  {
    TInput3 s(core::VoucherRequest::correction(sno, dm.CurBumonCode));
    ASSERT_TRUE(s.setUp());
    EXPECT_EQ(s.findChild<QLineEdit*>("DenpyoNo")->text(), QString::number(sno));
    for (int n = 1; n <= lines; ++n)
      EXPECT_FALSE(s.linePanel(n)->line().Lkingaku.isEmpty() &&
                   s.linePanel(n)->line().Rkingaku.isEmpty())
          << n;
    const Amount debit = db::moneyFromSql(
        db::scalar(db::AAA, "SELECT SUM(Lkingaku) FROM denpyou1 WHERE SNo = ?", {sno}));
    EXPECT_EQ(s.findChild<QLabel*>("DebitTotal")->text(), vouchers::VoucherEntry::totalText(debit));
    const QString shot = qEnvironmentVariable("KAIKEI_SCREENSHOT");
    if (!shot.isEmpty()) {
      s.resize(1280, 800);
      s.show();
      QTest::qWait(200);
      s.grab().save(shot);
    }
  }
}

}  // namespace
