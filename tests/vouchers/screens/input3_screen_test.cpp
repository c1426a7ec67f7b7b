/*
 * Tests the voucher-entry screen TInput3 and its line panel on top of VoucherFixture, whose line()
 * stores voucher lines and whose ui records dialog messages and plays back scripted answers. Each
 * test builds the screen from a VoucherRequest, either a correction of a stored number or a new
 * entry for a department, and calls setUp() before reading any widget. Widgets are then found by
 * object name, and the work table is read with db::scalar. Settings on t.dm() are changed before
 * the screen is built, and ui.answer is set before the click that raises the question.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTest>

#include "core/services/ScreenRequests.h"
#include "support/ShownState.h"
#include "vouchers/VoucherFixture.h"
#include "vouchers/VoucherWriter.h"
#include "vouchers/screens/U_Input3.h"
#include "vouchers/screens/VoucherLinePanel.h"

namespace {

class Input3ScreenTest : public VoucherFixture {
 protected:
  static QString field(TInput3& s, int line, const char* name) {
    return s.linePanel(line)->field(QString::fromLatin1(name))->text();
  }
};

TEST_F(Input3ScreenTest, OpensAStoredVoucherByNumberOnDepartmentZero) {
  line(990003, 1, 0, "51100", "11100", 1200, 1200, {}, "001");
  line(990003, 2, 0, "52000", "11100", 300, 300, 1);
  line(990003, 5, 0, "52000", "11300", 50, 50);
  line(12, 1, 1, "52000", "11100", 9, 9);
  TInput3 s(core::VoucherRequest::correction(990003, t.dm().CurBumonCode));
  ASSERT_TRUE(s.setUp());
  EXPECT_EQ(s.entry().department(), 0);
  EXPECT_EQ(find<QLineEdit>(s, "DenpyoNo")->text(), "990003");
  EXPECT_EQ(find<QLineEdit>(s, "DenpyoCount")->text(), "2");
  EXPECT_EQ(find<QLabel>(s, "ModeLabel")->text(), "訂正モード");
  EXPECT_EQ(find<QLineEdit>(s, "EditYear")->text(), "2026");
  EXPECT_FALSE(find<QCheckBox>(s, "CheckSeiri")->isChecked());
  // The work table always gets 20 rows, however few lines are stored; 20 is also the last line
  // number used by the insert test.
  EXPECT_EQ(db::scalar(db::WWW, "SELECT COUNT(*) FROM wkdenpyo").toInt(), 20);
  const char* expected[][4] = {{"1", "51100", "1,200", "摘要1"},
                               {"2", "52000", "300", "摘要2"},
                               {"3", "52000", "50", "摘要5"},
                               {"4", "", "", ""}};
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(field(s, n, "Sub_No"), expected[n - 1][0]);
    EXPECT_EQ(field(s, n, "Lcode"), QString::fromUtf8(expected[n - 1][1]));
    EXPECT_EQ(field(s, n, "LKingaku"), QString::fromUtf8(expected[n - 1][2]));
    EXPECT_EQ(field(s, n, "tekiyou1"), QString::fromUtf8(expected[n - 1][3]));
  }
  EXPECT_EQ(field(s, 1, "Lkamoku"), "消耗品費 / 文具");
  EXPECT_EQ(field(s, 1, "LkubunS"), "");
  EXPECT_EQ(field(s, 1, "Bumonmei"), "自動按分");
  // The debit total is 1200 + 300 + 50 = 1,550; the credit side carries the same amounts, so the
  // difference is 0.
  EXPECT_EQ(find<QLabel>(s, "DebitTotal")->text().trimmed(), "1,550");
  EXPECT_EQ(find<QLabel>(s, "Difference")->text().trimmed(), "0");
}

TEST_F(Input3ScreenTest, NewVoucherNumberFollowsTheRule) {
  line(57, 1, 2, "52000", "11100", 1, 1);
  line(10003, 1, 1, "52000", "11100", 1, 1);
  struct Case {
    int renban, department;
    const char* number;
  } cases[] = {{0, 3, "10004"}, {1, 3, "30001"}, {1, 0, "990001"}, {1, 2, "20058"}};
  for (const Case& c : cases) {
    t.dm().RenbanMode = c.renban;
    t.dm().CurBumonCode = c.department;
    TInput3 s(core::VoucherRequest::newEntry(c.department));
    ASSERT_TRUE(s.setUp());
    EXPECT_EQ(find<QLineEdit>(s, "DenpyoNo")->text(), c.number) << c.renban << "/" << c.department;
    EXPECT_EQ(find<QLabel>(s, "ModeLabel")->text(), "新規登録モード");
    EXPECT_EQ(find<QComboBox>(s, "BumonBox")->isVisibleTo(&s), c.renban == 1);
  }
}

TEST_F(Input3ScreenTest, TypedLinesReachTheWorkTableAndTheTotals) {
  TInput3 s(core::VoucherRequest::newEntry(t.dm().CurBumonCode));
  ASSERT_TRUE(s.setUp());
  s.show();
  s.activateWindow();
  // The keystrokes and focus moves below need the window to be active, so the test waits until it
  // is.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
  QLineEdit* amount = s.linePanel(2)->field("LKingaku");
  amount->setFocus();
  QTest::keyClicks(amount, "12345");
  QLineEdit* cls = s.linePanel(2)->field("LflgS");
  cls->setFocus();
  QTest::keyClicks(cls, "51");
  // Moving focus away is what makes the amount get its thousands separator and totals recomputed.
  s.linePanel(2)->field("tekiyou1")->setFocus();
  EXPECT_EQ(amount->text(), "12,345");
  // Tax class 51 is still written to the work table, but the label table only goes up to index 50.
  EXPECT_EQ(field(s, 2, "LkubunS"), "");  // beyond the label table
  EXPECT_EQ(find<QLabel>(s, "DebitTotal")->text().trimmed(), "12,345");
  // Only the debit side is filled and RKingaku stays NULL, so the difference equals the whole
  // debit amount.
  EXPECT_EQ(find<QLabel>(s, "Difference")->text().trimmed(), "12,345");
  EXPECT_EQ(db::scalar(db::WWW, "SELECT LflgS FROM wkdenpyo WHERE Sub_No = 2").toInt(), 51);
  EXPECT_TRUE(
      db::scalar(db::WWW, "SELECT RKingaku IS NULL FROM wkdenpyo WHERE Sub_No = 2").toBool());
}

TEST_F(Input3ScreenTest, LineInsertOnTheLastLineIsRefused) {
  TInput3 s(core::VoucherRequest::newEntry(t.dm().CurBumonCode));
  ASSERT_TRUE(s.setUp());
  s.setCurrentLine(20);
  find<QPushButton>(s, "BtnInsertLine")->click();
  EXPECT_EQ(ui.lastText(), "これ以上の挿入は出来ません。");
}

TEST_F(Input3ScreenTest, DeletingAVoucherAfterYes) {
  // Vouchers 1 and 2 get two lines each, so after deleting voucher 1 the screen can move on to
  // voucher 2.
  for (int sno : {1, 2}) {
    line(sno, 1, 1, "52000", "11100", 10, 10);
    line(sno, 2, 1, "52000", "11100", 10, 10);
  }
  TInput3 s(core::VoucherRequest::correction(1, t.dm().CurBumonCode));
  ASSERT_TRUE(s.setUp());
  // Answering No leaves both lines in place; only the later Yes deletes them.
  ui.answer(core::Answer::No);
  find<QPushButton>(s, "BtnDelete")->click();
  EXPECT_EQ(linesOf(1), 2);
  ui.answer(core::Answer::Yes);
  find<QPushButton>(s, "BtnDelete")->click();
  EXPECT_EQ(ui.messages().last().text, "画面の仕訳を削除します。\n削除してもよろしいですか。");
  EXPECT_EQ(ui.messages().last().icon, core::QuestionIcon::Warning);
  // The deletion question uses a warning icon, and No is its default button.
  EXPECT_EQ(ui.messages().last().defaultButton, core::Answer::No);
  EXPECT_EQ(linesOf(1), 0);
  EXPECT_EQ(find<QLineEdit>(s, "DenpyoNo")->text(), "2");
}

TEST_F(Input3ScreenTest, ALockedDataSetDisablesTheWritingButtons) {
  line(1, 1, 1, "52000", "11100", 10, 10);
  // DataLock = 1 turns off every button that writes, while the print, diary and navigation buttons
  // stay usable.
  t.dm().DataLock = 1;
  TInput3 s(core::VoucherRequest::correction(1, t.dm().CurBumonCode));
  ASSERT_TRUE(s.setUp());
  for (const char* name : {"BtnNew", "BtnCopy", "BitBtn6", "BtnDelete", "BtnInsertLine",
                           "BtnDeleteLine", "BtnRevert", "BtnWork"})
    EXPECT_FALSE(find<QPushButton>(s, name)->isEnabled()) << name;
  for (const char* name : {"BtnPrint", "BtnDiary", "NavFirst"})
    EXPECT_TRUE(find<QPushButton>(s, name)->isEnabled()) << name;
}

TEST_F(Input3ScreenTest, ARefusedSaveKeepsTheTypedVoucherOnTheEntryTab) {
  TInput3 s(core::VoucherRequest::newEntry(t.dm().CurBumonCode));
  ASSERT_TRUE(s.setUp());
  // An 800-yen debit line with no credit is placed into the work table and the panel by hand.
  // TotalsRefresh then updates the totals just as typing would.
  TDenpyou3 l = TDenpyou3::empty(s.entry().voucherNo(), 1);
  l.LCode = "52000";
  l.Lkingaku = Amount::fromYen(800);
  s.entry().putWorkRow(l);
  s.linePanel(1)->display(l, t.dm().dataSet()->zeiKubunMei);
  s.TotalsRefresh();
  // With Yes, leaving the tab first tries to save. The unbalanced voucher is refused, so the tab
  // stays on 0 and the typed row is kept.
  ui.answer(core::Answer::Yes);  // the writer refuses: the voucher does not balance
  find<QTabWidget>(s, "PageControl1")->setCurrentIndex(1);
  EXPECT_EQ(find<QTabWidget>(s, "PageControl1")->currentIndex(), 0);
  EXPECT_EQ(s.entry().workRows()[0].Lkingaku, Amount::fromYen(800));
  // With No, the switch to the list tab goes ahead, and that tab shows BtnClose in place of
  // BtnWork.
  ui.answer(core::Answer::No);
  find<QTabWidget>(s, "PageControl1")->setCurrentIndex(1);
  EXPECT_EQ(find<QTabWidget>(s, "PageControl1")->currentIndex(), 1);
  EXPECT_FALSE(find<QPushButton>(s, "BtnWork")->isVisibleTo(&s));
  EXPECT_TRUE(find<QPushButton>(s, "BtnClose")->isVisibleTo(&s));
}

TEST_F(Input3ScreenTest, DepartmentBoxRunsTheDepartmentCheck) {
  perDepartment();
  line(20001, 1, 2, "52000", "11100", 10, 10);
  t.dm().CurBumonCode = 1;
  TInput3 s(core::VoucherRequest::newEntry(t.dm().CurBumonCode));
  ASSERT_TRUE(s.setUp());
  auto* box = find<QComboBox>(s, "BumonBox");
  // Box items are the department code after a leading space, then the name.
  EXPECT_EQ(box->itemText(0), " 0 自動按分");
  EXPECT_EQ(box->itemText(2), " 2 部門2");
  // A summary department is refused and the box goes back.
  box->setCurrentIndex(box->findData(9));
  EXPECT_EQ(ui.lastText(), "ここは入力部門ではないので、選択できません。");
  EXPECT_EQ(box->currentData().toInt(), 1);
  EXPECT_EQ(s.entry().department(), 1);
  // An accepted choice updates the entry, CurBumonCode and BumonMode, and renumbers the new
  // voucher: 20001 is stored, so the next is 20002.
  box->setCurrentIndex(box->findData(2));
  EXPECT_EQ(s.entry().department(), 2);
  EXPECT_EQ(t.dm().CurBumonCode, 2);
  EXPECT_EQ(t.dm().BumonMode, 2);
  EXPECT_EQ(find<QLineEdit>(s, "DenpyoNo")->text(), "20002");
  EXPECT_EQ(find<QLineEdit>(s, "DenpyoCount")->text(), "1");
  // Returning from another tab onto another department runs the check too.
  ui.answer(core::Answer::No);
  auto* tabs = find<QTabWidget>(s, "PageControl1");
  tabs->setCurrentIndex(1);
  {
    // The blocker keeps the box's own change handler from running, so only the return to tab 0 can
    // run the department check.
    const QSignalBlocker block(box);
    box->setCurrentIndex(box->findData(9));
  }
  tabs->setCurrentIndex(0);
  EXPECT_EQ(s.entry().department(), 2);
  EXPECT_EQ(box->currentData().toInt(), 2);
  EXPECT_EQ(find<QLabel>(s, "ModeLabel")->text(), "訂正モード");
  // After the refused department, the screen opens the stored voucher 20001 in correction mode.
  EXPECT_EQ(find<QLineEdit>(s, "DenpyoNo")->text(), "20001");
}

TEST_F(Input3ScreenTest, PageKeysAndTheNumberSearchMoveThroughTheList) {
  for (int sno : {3, 12, 40}) line(sno, 1, 1, "52000", "11100", sno, sno);
  TInput3 s(core::VoucherRequest::newEntry(t.dm().CurBumonCode));
  ASSERT_TRUE(s.setUp());
  // The filter is installed application-wide so that Page Up, Page Down and F5 pressed in any
  // child field reach the screen.
  qApp->installEventFilter(&s);
  s.show();
  QWidget* day = find<QLineEdit>(s, "EditDay");
  // From a new voucher Page Up shows the list's last voucher, then one back
  // per press.
  QTest::keyClick(day, Qt::Key_PageUp);
  EXPECT_EQ(find<QLineEdit>(s, "DenpyoNo")->text(), "40");
  QTest::keyClick(day, Qt::Key_PageUp);
  EXPECT_EQ(find<QLineEdit>(s, "DenpyoNo")->text(), "12");
  QTest::keyClick(day, Qt::Key_PageUp);
  EXPECT_EQ(find<QLineEdit>(s, "DenpyoNo")->text(), "3");
  QTest::keyClick(day, Qt::Key_PageDown);
  EXPECT_EQ(find<QLineEdit>(s, "DenpyoNo")->text(), "12");
  auto* search = find<QLineEdit>(s, "SearchNo");
  // The search "0012" ends on voucher 40, while "3" finds voucher 3.
  search->setText("0012");
  QTest::keyClick(search, Qt::Key_Return);
  EXPECT_EQ(find<QLineEdit>(s, "DenpyoNo")->text(), "40");
  search->setText("3");
  QTest::keyClick(search, Qt::Key_Return);
  EXPECT_EQ(find<QLineEdit>(s, "DenpyoNo")->text(), "3");
  QTest::keyClick(day, Qt::Key_F5);
  EXPECT_EQ(find<QLabel>(s, "ModeLabel")->text(), "新規登録モード");
  // F5 starts a new voucher numbered one past the highest stored, 40 → 41.
  EXPECT_EQ(find<QLineEdit>(s, "DenpyoNo")->text(), "41");
  // The filter is removed before the screen is destroyed at the end of scope.
  qApp->removeEventFilter(&s);
}

// From a new voucher Page Up shows the list's last voucher and Page Down
// stays on it, in correction mode; the navigator's buttons all end on the last.
TEST_F(Input3ScreenTest, PageKeysFromANewVoucherMoveOneVoucher) {
  // Each case first presses F5, so every case starts from a new voucher 41 whatever the previous
  // case left behind.
  for (int sno : {3, 12, 40}) line(sno, 1, 1, "52000", "11100", sno, sno);
  TInput3 s(core::VoucherRequest::newEntry(t.dm().CurBumonCode));
  ASSERT_TRUE(s.setUp());
  qApp->installEventFilter(&s);
  s.show();
  QWidget* day = find<QLineEdit>(s, "EditDay");
  struct Case {
    Qt::Key key;
    // Cases with a button use Qt::Key_unknown, and that key is never pressed.
    const char* button;  // a navigator button instead of the key
    const char* number;
  } cases[] = {{Qt::Key_PageUp, nullptr, "40"},
               {Qt::Key_PageDown, nullptr, "40"},
               {Qt::Key_unknown, "NavFirst", "40"},
               {Qt::Key_unknown, "NavPrior", "40"}};
  for (const Case& c : cases) {
    QTest::keyClick(day, Qt::Key_F5);
    ASSERT_EQ(find<QLabel>(s, "ModeLabel")->text(), "新規登録モード");
    ASSERT_EQ(find<QLineEdit>(s, "DenpyoNo")->text(), "41");
    if (c.button) {
      find<QPushButton>(s, c.button)->click();
    } else {
      QTest::keyClick(day, c.key);
    }
    EXPECT_EQ(find<QLabel>(s, "ModeLabel")->text(), "訂正モード") << c.number;
    EXPECT_EQ(find<QLineEdit>(s, "DenpyoNo")->text(), c.number) << c.key;
  }
  qApp->removeEventFilter(&s);
}

}  // namespace

// exec() shows the screen maximised and modal: the main menu behind it takes
// no clicks while a voucher is being typed.
TEST_F(Input3ScreenTest, RunsModallyAndMaximised) {
  TInput3 s(core::VoucherRequest::newEntry(t.dm().CurBumonCode));
  // execAndLook runs the screen through exec() and reports how it was shown.
  const ShownState shown = execAndLook(s);
  EXPECT_TRUE(shown.modal);
  EXPECT_TRUE(shown.maximised);
}

namespace {

// The account's and the sub-account's names and the tax label are read whole
// on a line of a 1280-pixel-wide entry screen: a long name is set smaller,
// never cut.
TEST(VoucherLinePanelTest, NamesAndTaxLabelsAreNotCut) {
  vouchers::VoucherLinePanel panel(1, true);
  panel.resize(1040, panel.height());
  panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  // The tax labels are indexed by tax class code from 0 to 50, and LflgS "12" picks labels[12].
  std::array<QString, 51> labels;
  labels[12] = "個別軽減8%";
  // Text counts as whole when its pixel width fits inside the field minus both frame widths and a
  // 4-pixel margin.
  const auto whole = [](const QLineEdit* e) {
    const int frame = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e);
    return QFontMetrics(e->font()).horizontalAdvance(e->text()) <= e->width() - 2 * frame - 4;
  };
  for (const char* sub : {"ゆうちょ", "ゆうちょ銀行", "労働金庫本店営業部普通口座"}) {
    TDenpyou3 l;
    l.Lkamoku = "普通預金";
    l.LHkamoku = QString::fromUtf8(sub);
    l.LflgS = "12";
    l.Rkamoku = "未払金";
    panel.display(l, labels);
    // Processing events lets the panel apply any font shrinking before the widths are measured.
    QApplication::processEvents();
    const QLineEdit* name = panel.field("Lkamoku");
    EXPECT_EQ(name->text(), "普通預金 / " + QString::fromUtf8(sub));
    EXPECT_TRUE(whole(name)) << sub << " at " << name->font().pointSizeF() << " pt";
    // Shrinking stops at 7 points, even for the longest sub-account name.
    EXPECT_GE(name->font().pointSizeF(), 7);
    EXPECT_TRUE(whole(panel.field("LkubunS")));
  }
  // A short name keeps the full size.
  EXPECT_EQ(panel.field("Rkamoku")->font().pointSizeF(), 11);
}

}  // namespace
