// The voucher tools screen and its department-change form, offscreen.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "platform/db/Db.h"
#include "vouchers/VoucherFixture.h"
#include "vouchers/screens/U_Input_Work2.h"
#include "vouchers/screens/U_denpyoReNo.h"
#include "vouchers/screens/U_denpyo_Bhenkou.h"
#include "widgets/RadioGroup.h"

namespace {

// Lists each denpyou1 row as number:FlgT in number and sub order. The third argument of line lands
// in FlgT, so "2:2 5:1" is voucher 2 with FlgT 2, then voucher 5 with FlgT 1.
QString numbers() {
  return db::scalar(db::AAA,
                    "SELECT group_concat(SNo || ':' || FlgT, ' ') FROM "
                    "(SELECT * FROM denpyou1 ORDER BY SNo, Sub_No)")
      .toString();
}

}  // namespace

class InputWork2ScreenTest : public VoucherFixture {
 protected:
  void SetUp() override {
    VoucherFixture::SetUp();
    // Five departments, with voucher 5 in FlgT 1 and voucher 2 in FlgT 2.
    t.dm().BumonCount = 5;
    line(5, 1, 1, "52000", "11100", 10, 10);
    line(2, 1, 2, "52000", "11100", 10, 10);
  }
};

TEST_F(InputWork2ScreenTest, RenumberingTakesTheChosenSeriesAndClosesTheScreen) {
  perDepartment();
  TInput_Work2 s;
  // The per-department setting shows as item 1 of the first group. The test picks item 0 there and
  // item 1 in the second group before renumbering.
  EXPECT_EQ(find<widgets::RadioGroup>(s, "RadioGroup1")->itemIndex(), 1);
  EXPECT_TRUE(find<QPushButton>(s, "BtnCsv")->isEnabled());
  EXPECT_FALSE(find<QPushButton>(s, "BtnOffice")->isVisibleTo(&s));
  find<widgets::RadioGroup>(s, "RadioGroup1")->setItemIndex(0);
  find<widgets::RadioGroup>(s, "RadioGroup2")->setItemIndex(1);
  ui.answer(core::Answer::Yes);
  find<QPushButton>(s, "BtnRenumber")->click();
  EXPECT_EQ(ui.messages().first().text, "伝票番号を日付順に付け直します。");
  // Both vouchers are put into one series. Old voucher 2 becomes 1 and old voucher 5 becomes 2,
  // and the screen closes accepted.
  EXPECT_EQ(numbers(), "1:2 2:1");
  EXPECT_EQ(t.dm().MHead().value("PM1").toInt(), 0);
  EXPECT_EQ(t.dm().RenbanMode, 0);  // the program follows the numbering written
  EXPECT_EQ(s.result(), QDialog::Accepted);
  EXPECT_EQ(t.dm().HeadM().value("PM15").toInt(), 1);
}

TEST_F(InputWork2ScreenTest, ALockedOrViewOnlyDataSetDisablesEveryTool) {
  // One pass for a locked set and one for a view-only set. Every tool button is disabled, yet
  // BtnClose stays enabled.
  for (const auto& [lock, viewOnly] : {std::pair{1, 0}, std::pair{-1, 1}}) {
    t.dm().DataLock = lock;
    t.dm().ViewOnly = viewOnly;
    TInput_Work2 s;
    for (const char* name : {"BtnDelete", "BtnRenumber", "BtnReNo", "BtnLearn", "BtnBhenkou",
                             "BtnTaxSet", "BtnTaxChange", "BtnLoad", "BtnHojoDelete", "BtnOffice"})
      EXPECT_FALSE(find<QPushButton>(s, name)->isEnabled()) << name << viewOnly;
    EXPECT_TRUE(find<QPushButton>(s, "BtnClose")->isEnabled());
    // Calling renumber directly on a disabled screen leaves the numbers as seeded.
    s.renumber(false);
    EXPECT_EQ(numbers(), "2:2 5:1");
  }
}

TEST_F(InputWork2ScreenTest, AFiveDigitCodeShowsTheAccountsName) {
  TInput_Work2 s;
  find<QLineEdit>(s, "Edit3")->setText("52000");
  // A known code shows its name, and an unknown one such as 59999 clears the label.
  s.accountEntered();
  EXPECT_EQ(find<QLabel>(s, "KamokuName")->text(), "通信費");
  find<QLineEdit>(s, "Edit3")->setText("59999");
  s.accountEntered();
  EXPECT_TRUE(find<QLabel>(s, "KamokuName")->text().isEmpty());
}

TEST_F(InputWork2ScreenTest, TheCodeMapRefusesAnOldCodeTwice) {
  TdenpyoReNo form;
  auto* grid = find<QTableWidget>(form, "DBGrid1");
  grid->setRowCount(2);
  for (int row = 0; row < 2; ++row) {
    grid->setItem(row, 0, new QTableWidgetItem("52000"));
    grid->setItem(row, 1, new QTableWidgetItem(row == 0 ? "11100" : "11300"));
  }
  // Both rows map 52000, so the second row is refused as a repeated old code.
  EXPECT_FALSE(form.postMap());
  EXPECT_EQ(ui.lastText(), "変更前の科目コードが正しくありません。（2行目）");
  // The map is now 52000 to 11100 and 11100 to 11300. Each seeded debit 52000 therefore becomes
  // 11100 and each credit 11100 becomes 11300, giving "1110011300" twice.
  grid->item(1, 0)->setText("11100");
  ui.answer(core::Answer::Yes);
  find<QPushButton>(form, "BtnRun")->click();
  EXPECT_EQ(numbers(), "2:2 5:1");
  EXPECT_EQ(
      db::scalar(db::AAA, "SELECT group_concat(Lcode || Rcode, ' ') FROM denpyou1").toString(),
      "1110011300 1110011300");
}

TEST_F(InputWork2ScreenTest, DepartmentChangeIsFollowedByTheRenumbering) {
  TInput_Work2 s;
  bool driven = false;
  // The department form runs modally inside the click below, so this zero timer drives it from its
  // event loop and accepts it.
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<Tdenpyo_Bhenkou*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    find<QLineEdit>(*form, "Edit1")->setText("5");
    find<QLineEdit>(*form, "Edit2")->setText("5");
    auto* source = find<QComboBox>(*form, "ComboBox1");
    auto* target = find<QComboBox>(*form, "ComboBox2");
    EXPECT_TRUE(source->isVisibleTo(form));
    // Choosing a summary department is refused and puts the target back at index 0.
    target->setCurrentIndex(5);  // department 9, a summary
    form->listChosen(target);
    EXPECT_EQ(ui.lastText(), "ここは小計ですので、選択できません。");
    EXPECT_EQ(target->currentIndex(), 0);
    source->setCurrentIndex(2);  // department 1
    target->setCurrentIndex(4);  // department 3
    ui.answer(core::Answer::Yes);
    find<QPushButton>(*form, "BtnRun")->click();
    // Gflg 1 after the run, and the click must return so that driven is checked.
    EXPECT_EQ(form->Gflg, 1);
    driven = true;
    form->accept();
  });
  find<QPushButton>(s, "BtnBhenkou")->click();
  EXPECT_TRUE(driven);
  // No question before the renumbering: old 2 (department 2) and old 5 (now 3).
  EXPECT_EQ(ui.unansweredQuestions(), 0);
  // The renumbering follows without a question: old 2 in department 2 becomes 1, and old 5, now in
  // department 3, becomes 2.
  EXPECT_EQ(numbers(), "1:2 2:3");
  EXPECT_EQ(s.result(), QDialog::Accepted);
}
