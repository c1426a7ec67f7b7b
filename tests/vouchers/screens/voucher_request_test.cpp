// The entry screen opens as its request says: the department (made current),
// the mode and the voucher; nothing of an earlier opening comes along.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "core/services/ScreenRequests.h"
#include "vouchers/VoucherFixture.h"
#include "vouchers/screens/U_Input3.h"
#include "vouchers/screens/VoucherLinePanel.h"

namespace {

class VoucherRequestTest : public VoucherFixture {
 protected:
  void SetUp() override {
    VoucherFixture::SetUp();
    line(1, 1, 1, "52000", "11100", 3000, 3000);
    line(2, 1, 1, "51100", "11100", 500, 500);
    line(3, 1, 2, "52000", "11300", 700, 700);
  }
  static void show(TInput3& s, const char* tab) {
    auto* tabs = s.findChild<QTabWidget*>("PageControl1");
    tabs->setCurrentWidget(tabs->findChild<QWidget*>(QString::fromLatin1(tab)));
  }
};

TEST_F(VoucherRequestTest, ACorrectionOpensItsVoucherOnItsDepartment) {
  ASSERT_EQ(t.dm().CurBumonCode, 1);
  TInput3 s(core::VoucherRequest::correction(3, 2));
  ASSERT_TRUE(s.setUp());
  EXPECT_EQ(t.dm().CurBumonCode, 2);
  EXPECT_EQ(t.dm().CurBumonStr, "2");
  EXPECT_EQ(s.entry().department(), 2);
  EXPECT_FALSE(s.entry().isNewEntry());
  EXPECT_EQ(find<QLabel>(s, "ModeLabel")->text(), "訂正モード");
  EXPECT_EQ(find<QLineEdit>(s, "DenpyoNo")->text(), "3");
  EXPECT_EQ(s.linePanel(1)->field("Lcode")->text(), "52000");
}

TEST_F(VoucherRequestTest, ANewVoucherDoesNotTakeAnEarlierOpeningsVoucher) {
  // A correction of voucher 1 opened earlier (the ledger's, say).
  {
    TInput3 earlier(core::VoucherRequest::correction(1, 1));
    ASSERT_TRUE(earlier.setUp());
    ASSERT_EQ(find<QLineEdit>(earlier, "DenpyoNo")->text(), "1");
  }
  TInput3 s(core::VoucherRequest::newEntry(1));
  ASSERT_TRUE(s.setUp());
  EXPECT_TRUE(s.entry().isNewEntry());
  EXPECT_EQ(find<QLabel>(s, "ModeLabel")->text(), "新規登録モード");
  // Back from the search tab without touching a line: the list's last voucher.
  show(s, "TabSearch");
  show(s, "TabEntry");
  EXPECT_EQ(find<QLineEdit>(s, "DenpyoNo")->text(), "3");
}

}  // namespace
