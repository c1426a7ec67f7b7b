// "調　書" of the voucher entry screen opens the record form options at the
// screen's voucher.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/services/ScreenRegistry.h"
#include "core/services/ScreenRequests.h"
#include "vouchers/VoucherFixture.h"
#include "vouchers/screens/U_Input3.h"
#include "vouchers/screens/U_cyosyosettei.h"

namespace {

// Adds nothing to VoucherFixture, so each test gets the fixture's data set and ends with the
// registration it removes below.
class RecordFormsEntryTest : public VoucherFixture {};

TEST_F(RecordFormsEntryTest, OpensTheFormAtTheCurrentVoucher) {
  line(990003, 1, 0, "51100", "11100", 1200, 1200);
  QStringList range;
  // The handler under the form's name builds the options form from the request the button sends,
  // keeps its two range fields in range, and returns 0.
  core::screens().add<core::RecordFormRequest>(
      QStringLiteral("Tcyosyosettei"),
      [&range](const core::RecordFormRequest& request, QWidget* parent) {
        Tcyosyosettei form(request, parent);
        range << form.EditFrom->text() << form.EditTo->text();
        return 0;
      });
  TInput3 s(core::VoucherRequest::correction(990003, t.dm().CurBumonCode));
  ASSERT_TRUE(s.setUp());
  QTest::mouseClick(s.findChild<QPushButton*>(QStringLiteral("BtnCyosyo")), Qt::LeftButton);
  // Removing the registration before the check keeps later tests from reaching a handler that
  // captures this test's local list.
  core::screens().remove(QStringLiteral("Tcyosyosettei"));
  // Both ends equal the voucher the screen was opened on, so the form covers that voucher alone.
  EXPECT_EQ(range, (QStringList{"990003", "990003"}));
}

}  // namespace
