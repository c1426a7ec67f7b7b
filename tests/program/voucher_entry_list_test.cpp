// The voucher entry screen ("振替仕訳入力") opened from the menu of the program
// as main() builds it, over a journal whose voucher list is read on a worker
// (as a large journal's is): the new voucher is shown at once, the list's count
// follows once the list is read, and the navigator moves as over a list read
// at once, in both numberings.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ProgramFixture.h"
#include "core/session/TDM.h"
#include "platform/db/DirectSqlite.h"
#include "vouchers/VoucherEntry.h"
#include "vouchers/VoucherNumbering.h"
#include "vouchers/screens/U_Input3.h"

namespace {

class VoucherEntryListPaths : public ProgramFixture, public ::testing::WithParamInterface<int> {
 protected:
  void TearDown() override {
    vouchers::VoucherEntry::setBackgroundListFrom(0);
    ProgramFixture::TearDown();
  }
  template <typename T>
  static T* part(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  static QString text(QWidget* w, const char* name) { return part<QLineEdit>(w, name)->text(); }
};

TEST_P(VoucherEntryListPaths, TheNewVoucherIsShownAtOnceAndTheListFollows) {
  options.numbering = GetParam();
  start();
  ASSERT_FALSE(HasFatalFailure());
  if (!db::direct::enabled()) GTEST_SKIP() << "the list is read on a worker only directly";
  vouchers::VoucherEntry::setBackgroundListFrom(1);
  ModalScript script;
  script.on(QStringLiteral("Input3"), [&](QWidget* w) {
    auto* s = qobject_cast<TInput3*>(w);
    ASSERT_NE(s, nullptr);
    // What the list read at once gives, of the screen's department.
    vouchers::VoucherEntry::setBackgroundListFrom(0);
    const int department = s->entry().department();
    vouchers::VoucherEntry atOnce(*DM().dataSet());
    atOnce.setDepartment(department);
    atOnce.openList();
    const QString count = QString::number(atOnce.list().size());
    atOnce.last();
    const int last = atOnce.listedNumber();
    atOnce.prior();
    const int beforeLast = atOnce.listedNumber();
    ASSERT_NE(last, beforeLast);

    EXPECT_EQ(part<QLabel>(s, "ModeLabel")->text(), QStringLiteral("新規登録モード"));
    EXPECT_EQ(text(s, "DenpyoNo"),
              QString::number(vouchers::VoucherNumbering(DM().RenbanMode, department).nextEntry()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return text(s, "DenpyoCount") == count; }, 5000))
        << text(s, "DenpyoCount").toStdString() << " for " << count.toStdString();
    // From the new voucher the navigator goes to the last voucher, then back.
    part<QPushButton>(s, "NavPrior")->click();
    EXPECT_EQ(part<QLabel>(s, "ModeLabel")->text(), QStringLiteral("訂正モード"));
    EXPECT_EQ(text(s, "DenpyoNo"), QString::number(last));
    part<QPushButton>(s, "NavPrior")->click();
    EXPECT_EQ(text(s, "DenpyoNo"), QString::number(beforeLast));
    part<QPushButton>(s, "NavNext")->click();
    EXPECT_EQ(text(s, "DenpyoNo"), QString::number(last));
    EXPECT_EQ(text(s, "DenpyoCount"), count);
    s->close();
  });
  clickEntry(app::Entry::Input3, 1);
  expectFinished(script);
  expectMenuAnswers();
}

INSTANTIATE_TEST_SUITE_P(Numberings, VoucherEntryListPaths, ::testing::Values(0, 1));

}  // namespace
