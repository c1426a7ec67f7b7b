// The entry screen's "単票印刷": the print form preset to the voucher shown,
// in the department of the current line.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "core/services/ScreenRegistry.h"
#include "core/services/ScreenRequests.h"
#include "vouchers/VoucherFixture.h"
#include "vouchers/print/VoucherPrintTexts.h"
#include "vouchers/screens/U_Input3.h"
#include "vouchers/screens/U_Input3Pform.h"
#include "vouchers/screens/VoucherLinePanel.h"

namespace {

class VoucherPrintEntryTest : public VoucherFixture {
 protected:
  void TearDown() override {
    core::screens().remove(QStringLiteral("TInput3Pform"));
    core::screens().remove(QStringLiteral("TInput3Pform2"));
  }
};

TEST_F(VoucherPrintEntryTest, SinglePrintPresetsTheFormToTheVoucherShown) {
  line(12, 1, 2, "52000", "11100", 900, 900);
  line(12, 2, 2, "52000", "11100", 100, 100);
  t.dm().CurBumonCode = 2;
  struct Seen {
    bool tanpyo = false;
    QString number;
    int department = -9;
  };
  std::vector<Seen> opened;
  core::screens().add<core::VoucherPrintRequest>(
      QStringLiteral("TInput3Pform"),
      [&](const core::VoucherPrintRequest& request, QWidget* parent) {
        TInput3Pform form(request, parent);
        opened.push_back({form.TanpyoF, form.TanpyoNo, DM().CurBumonCode});
        DM().CurBumonCode = 0;  // the form leaves its own department current
        return 0;
      });
  TInput3 s(core::VoucherRequest::correction(12, t.dm().CurBumonCode));
  ASSERT_TRUE(s.setUp());
  s.findChild<QPushButton*>(QStringLiteral("BtnTanpyo"))->click();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(opened[0].tanpyo);
  EXPECT_EQ(opened[0].number, "12");
  EXPECT_EQ(opened[0].department, 2);
  EXPECT_EQ(t.dm().CurBumonCode, 2);  // the screen's department again

  // "伝票印刷" opens it without a preset.
  s.findChild<QPushButton*>(QStringLiteral("BtnPrint"))->click();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_FALSE(opened[1].tanpyo);
  EXPECT_TRUE(opened[1].number.isEmpty());

  // A current line without a department: the conversion message, nothing opens.
  s.linePanel(1)->field(QStringLiteral("flgT"))->setText(QString());
  s.findChild<QPushButton*>(QStringLiteral("BtnTanpyo"))->click();
  EXPECT_EQ(opened.size(), 2u);
  EXPECT_EQ(ui.lastText(), QStringLiteral("'' は有効な整数ではありません。"));
}

TEST_F(VoucherPrintEntryTest, DayBookLeavesTheScreensDepartmentCurrentAfterwards) {
  t.dm().CurBumonCode = 2;
  int opened = 0;
  core::screens().add(QStringLiteral("TInput3Pform2"), [&](QWidget*) {
    ++opened;
    DM().CurBumonCode = 0;  // the day book leaves its own department current
    return 0;
  });
  TInput3 s(core::VoucherRequest::newEntry(t.dm().CurBumonCode));
  ASSERT_TRUE(s.setUp());
  s.findChild<QPushButton*>(QStringLiteral("BtnDiary"))->click();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(t.dm().CurBumonCode, 2);
}

}  // namespace
