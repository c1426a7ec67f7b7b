/*
 * Drives the voucher entry screen TInput3 through its writes, with the data set seeded by the
 * VoucherFixture helpers. The helpers here either type into a line panel with real key clicks or
 * set the date boxes and grid lines directly. putLine fills the work table and the line panel
 * together. Each test opens a new-entry screen, calls setUp, and then writes by F7, by BitBtn6, by
 * a tab change or by closing the screen. It then checks the messages recorded by ui, the rows in
 * denpyou1 and what stays on screen. Every test that calls showActive removes the screen's
 * application event filter before the screen leaves its scope.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <string>

#include "core/services/ScreenRequests.h"
#include "vouchers/VoucherFixture.h"
#include "vouchers/screens/U_Input3.h"
#include "vouchers/screens/VoucherLinePanel.h"

namespace {

class Input3WriteTest : public VoucherFixture {
 protected:
  // Focusing the field and selecting everything first makes the typed keys replace the whole field
  // instead of adding to it. Once showActive has run, the clicks pass through the screen's event
  // filter just as a user's keys would.
  static void type(TInput3& s, int line, const char* name, const char* text) {
    QLineEdit* e = s.linePanel(line)->field(QString::fromLatin1(name));
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, QString::fromUtf8(text));
  }
  // setText sends no key events, so only the field contents change. Month and day go in unpadded,
  // as "5" and "1".
  static void date(TInput3& s, const char* y, const char* m, const char* d) {
    find<QLineEdit>(s, "EditYear")->setText(QString::fromLatin1(y));
    find<QLineEdit>(s, "EditMonth")->setText(QString::fromLatin1(m));
    find<QLineEdit>(s, "EditDay")->setText(QString::fromLatin1(d));
  }
  // A line put in the grid as the key flow puts it: the work table and its panel.
  void putLine(TInput3& s, const TDenpyou3& l) {
    s.entry().putWorkRow(l);
    // The panel row is the line's SuB_No, and display also takes zeiKubunMei from the data
    // module's data set.
    s.linePanel(l.SuB_No)->display(l, t.dm().dataSet()->zeiKubunMei);
  }
  // Dated 2026-05-01, one balanced line of 300 yen in the grid.
  void balancedVoucher(TInput3& s) {
    date(s, "2026", "5", "1");
    TDenpyou3 l = TDenpyou3::empty(s.entry().voucherNo(), 1);
    l.LCode = "52000";
    l.RCode = "11100";
    // Debit and credit get the same Amount, which is what makes this line balanced; the refusal
    // tests leave out one side instead.
    l.Lkingaku = l.Rkingaku = Amount::fromYen(300);
    l.flgT = "1";
    putLine(s, l);
  }
  // The screen shown and active, with its keys read before the fields.
  static void showActive(TInput3& s) {
    s.show();
    s.activateWindow();
    // ASSERT inside a void helper returns only from the helper, so the calling test goes on even
    // if the window never became active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    // The filter is application-wide, which is why each caller pairs it with removeEventFilter.
    qApp->installEventFilter(&s);
  }
};

TEST_F(Input3WriteTest, F7WritesTheTypedVoucherAndStartsTheNextOne) {
  // Voucher 4 already exists, so the voucher typed below becomes number 5 and the one after it 6.
  line(4, 1, 1, "52000", "11100", 10, 10);
  TInput3 s(core::VoucherRequest::newEntry(t.dm().CurBumonCode));
  ASSERT_TRUE(s.setUp());
  showActive(s);
  date(s, "2026", "5", "20");
  // The box is ticked so the test can see the successful write clear it.
  find<QCheckBox>(s, "CheckMikessai")->setChecked(true);
  type(s, 1, "Lcode", "52000");
  type(s, 1, "LKingaku", "800");
  type(s, 1, "flgT", "2");
  type(s, 2, "Rcode", "11100");
  type(s, 2, "flgT", "2");
  type(s, 2, "RKingaku", "800");  // still being edited when F7 comes
  // F7 lands on the credit field while its 800 is still being edited. The test expects that
  // pending value to be taken into the write, with no message at all.
  QTest::keyClick(s.linePanel(2)->field("RKingaku"), Qt::Key_F7);
  qApp->removeEventFilter(&s);
  EXPECT_TRUE(ui.messages().isEmpty()) << ui.lastText().toStdString();
  // Both typed lines are stored under voucher 5, each with the typed date, FlgT 2 and FlgV 1.
  EXPECT_EQ(linesOf(5), 2);
  EXPECT_EQ(db::scalar(db::AAA,
                       "SELECT COUNT(*) FROM denpyou1 WHERE SNo = 5 AND FlgV = 1 AND "
                       "FlgT = 2 AND hizuke = '2026-05-20'")
                .toInt(),
            2);
  // After the write the screen moves to number 6, stays in new-entry mode, keeps the day, clears
  // the check box and the first line, and leaves the write button enabled.
  EXPECT_EQ(find<QLineEdit>(s, "DenpyoNo")->text(), "6");
  EXPECT_EQ(find<QLabel>(s, "ModeLabel")->text(), "新規登録モード");
  EXPECT_TRUE(find<QLabel>(s, "WriteDone")->isVisibleTo(&s));
  EXPECT_EQ(find<QLineEdit>(s, "EditDay")->text(), "20");
  EXPECT_FALSE(find<QCheckBox>(s, "CheckMikessai")->isChecked());
  EXPECT_EQ(s.linePanel(1)->field("Lcode")->text(), "");
  EXPECT_TRUE(find<QPushButton>(s, "BitBtn6")->isEnabled());
  // A refused write after it does not leave "書込完了" standing.
  TDenpyou3 l = TDenpyou3::empty(s.entry().voucherNo(), 1);
  l.LCode = "52000";
  l.Lkingaku = Amount::fromYen(5);
  l.flgT = "2";
  putLine(s, l);
  find<QPushButton>(s, "BitBtn6")->click();
  EXPECT_EQ(ui.lastText(), "伝票が不備ですから登録できません。");
  EXPECT_FALSE(find<QLabel>(s, "WriteDone")->isVisibleTo(&s));
}

TEST_F(Input3WriteTest, F7OnAnotherTabWritesNothing) {
  TInput3 s(core::VoucherRequest::newEntry(t.dm().CurBumonCode));
  ASSERT_TRUE(s.setUp());
  showActive(s);
  auto* tabs = find<QTabWidget>(s, "PageControl1");
  // Index 2 is a tab other than the entry tab. F7 there gives an error, and denpyou1 stays empty
  // because this test seeds no lines.
  tabs->setCurrentIndex(2);
  QTest::keyClick(tabs->currentWidget(), Qt::Key_F7);
  qApp->removeEventFilter(&s);
  EXPECT_EQ(ui.lastText(), "[エラー] 仕訳入力の画面が表示されていないため、書き込めません。");
  EXPECT_EQ(db::scalar(db::AAA, "SELECT COUNT(*) FROM denpyou1").toInt(), 0);
}

TEST_F(Input3WriteTest, ARefusalKeepsWhatWasTypedAndTheRefusedSubAccount) {
  TInput3 s(core::VoucherRequest::newEntry(t.dm().CurBumonCode));
  ASSERT_TRUE(s.setUp());
  // Month 13 is refused first, so the date check runs before the line checks and the bad
  // sub-account is not reported yet.
  date(s, "2026", "13", "1");
  TDenpyou3 l = TDenpyou3::empty(s.entry().voucherNo(), 1);
  l.LCode = "52000";
  l.LHCode = "009";
  l.Lkingaku = Amount::fromYen(800);
  l.flgT = "1";
  putLine(s, l);
  find<QPushButton>(s, "BitBtn6")->click();
  EXPECT_EQ(ui.lastText(), "[エラー] 年月日が正しい日付ではありません。");
  EXPECT_EQ(find<QLineEdit>(s, "EditMonth")->text(), "13");

  date(s, "2026", "5", "1");
  // A sub-account on an account without them: refused, kept on the screen.
  find<QPushButton>(s, "BitBtn6")->click();
  EXPECT_EQ(ui.lastText(), "【52000】に補助科目【009】がありませんので登録できません。");
  // The refused sub-account and the amount both stay on the panel for correction.
  EXPECT_EQ(s.linePanel(1)->field("LHcode")->text(), "009");
  EXPECT_EQ(s.linePanel(1)->field("LKingaku")->text(), "800");

  // Without the sub-account the line passes the line checks, and the missing credit side is then
  // reported as an incomplete voucher with kind Error.
  l.LHCode.clear();
  putLine(s, l);
  find<QPushButton>(s, "BitBtn6")->click();  // unbalanced, after the line pass
  EXPECT_EQ(ui.lastText(), "伝票が不備ですから登録できません。");
  EXPECT_EQ(ui.messages().last().kind, ShownMessage::Error);
  EXPECT_EQ(s.linePanel(1)->field("LKingaku")->text(), "800");
  EXPECT_FALSE(find<QLabel>(s, "WriteDone")->isVisibleTo(&s));
}

TEST_F(Input3WriteTest, AFailedWriteKeepsTheLinesOnTheScreen) {
  TInput3 s(core::VoucherRequest::newEntry(t.dm().CurBumonCode));
  ASSERT_TRUE(s.setUp());
  balancedVoucher(s);
  // The temporary trigger aborts every insert into denpyou1, so the write fails in the database
  // after all the screen's checks have passed. It is dropped straight after the click.
  db::exec(
      db::AAA,
      "CREATE TEMP TRIGGER refuse BEFORE INSERT ON denpyou1 BEGIN SELECT RAISE(ABORT, 'x'); END");
  find<QPushButton>(s, "BitBtn6")->click();
  db::exec(db::AAA, "DROP TRIGGER refuse");
  EXPECT_EQ(ui.lastText(), "書込み時のエラーB　　ホルネ工房にご連絡ください。");
  // The failed write leaves the panel, the work row's 300 and voucher number 1 as they were.
  EXPECT_EQ(s.linePanel(1)->field("Lcode")->text(), "52000");
  EXPECT_EQ(s.entry().workRows()[0].Lkingaku, Amount::fromYen(300));
  EXPECT_EQ(find<QLineEdit>(s, "DenpyoNo")->text(), "1");
}

TEST_F(Input3WriteTest, YesToTheSaveQuestionWritesBeforeTheTabChanges) {
  TInput3 s(core::VoucherRequest::newEntry(t.dm().CurBumonCode));
  ASSERT_TRUE(s.setUp());
  balancedVoucher(s);
  s.TotalsRefresh();
  // The queued Yes answers the save question raised by the tab change. The tab still moves to
  // index 1, and voucher 1 is stored with its one line.
  ui.answer(core::Answer::Yes);
  auto* tabs = find<QTabWidget>(s, "PageControl1");
  tabs->setCurrentIndex(1);
  EXPECT_EQ(tabs->currentIndex(), 1);
  EXPECT_EQ(linesOf(1), 1);
}

// Compared word for word by both closing tests below.
const QString kSaveQuestion =
    QStringLiteral("入力されたデータはまだ保存されていませんので、保存します。");

// Closing the screen, whichever way, with a typed new voucher asks the save
// question first: Yes writes and closes, No drops the voucher and closes,
// Cancel stays on the screen with the voucher.
TEST_F(Input3WriteTest, ClosingWithATypedVoucherAsksTheSaveQuestionFirst) {
  // The three ways of closing, each with a lambda that does it on the given screen.
  const std::pair<const char*, std::function<void(TInput3&)>> routes[] = {
      {"close button",
       [](TInput3& s) { QTest::mouseClick(find<QPushButton>(s, "BtnClose"), Qt::LeftButton); }},
      {"Esc in a field",
       [](TInput3& s) {
         QTest::keyClick(s.linePanel(2)->field(QStringLiteral("tekiyou1")), Qt::Key_Escape);
       }},
      {"close box", [](TInput3& s) { s.close(); }},
  };
  // Only a Yes answer writes a voucher, so over the nine rounds (three routes times three answers)
  // this climbs to three.
  int vouchers = 0;
  for (const auto& [route, close] : routes) {
    for (const core::Answer answer : {core::Answer::Cancel, core::Answer::No, core::Answer::Yes}) {
      const std::string what = std::string(route) + " " + std::to_string(int(answer));
      // Cleared so each round's message count sees only that round's question.
      ui.clear();
      TInput3 s(core::VoucherRequest::newEntry(t.dm().CurBumonCode));
      ASSERT_TRUE(s.setUp());
      showActive(s);
      date(s, "2026", "5", "1");
      type(s, 1, "Lcode", "52000");
      type(s, 1, "LKingaku", "300");
      type(s, 1, "Rcode", "11100");
      type(s, 1, "RKingaku", "300");
      type(s, 1, "flgT", "1");  // still being typed when the screen closes
      ui.answer(answer);
      close(s);
      // Exactly one message is expected: the save question with Yes, No and Cancel. A second
      // message would mean a refused write.
      ASSERT_EQ(ui.messages().size(), 1) << what;
      EXPECT_EQ(ui.lastText(), kSaveQuestion) << what;
      EXPECT_EQ(ui.messages()[0].buttons, core::Buttons::YesNoCancel) << what;
      EXPECT_EQ(s.isVisible(), answer == core::Answer::Cancel) << what;
      if (answer == core::Answer::Yes) ++vouchers;
      // DISTINCT counts vouchers rather than rows, since each Yes writes one voucher number.
      EXPECT_EQ(db::scalar(db::AAA, "SELECT COUNT(DISTINCT SNo) FROM denpyou1").toInt(), vouchers)
          << what;
      if (answer == core::Answer::Cancel) {
        EXPECT_EQ(s.linePanel(1)->field(QStringLiteral("LKingaku"))->text(), "300") << what;
      }
      qApp->removeEventFilter(&s);
    }
  }
  // Each of the three written vouchers has FlgT 1, the value still being typed when the screen
  // closed, so closing commits the field in edit.
  EXPECT_EQ(db::scalar(db::AAA, "SELECT group_concat(FlgT) FROM denpyou1").toString(), "1,1,1");
}

// A write refused after Yes keeps the screen and the voucher; a screen with
// nothing typed closes without a question.
TEST_F(Input3WriteTest, ARefusedWriteOnClosingStaysAndAnEmptyVoucherClosesSilently) {
  {
    TInput3 s(core::VoucherRequest::newEntry(t.dm().CurBumonCode));
    ASSERT_TRUE(s.setUp());
    showActive(s);
    date(s, "2026", "5", "1");
    type(s, 1, "Lcode", "52000");
    type(s, 1, "LKingaku", "300");  // no credit side: unbalanced
    ui.answer(core::Answer::Yes);
    // Yes is answered, but the voucher has no credit side and is refused. The screen stays open
    // with the line, both messages are recorded in order, and voucher 1 has no rows.
    s.close();
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(ui.texts(), (QStringList{kSaveQuestion, "伝票が不備ですから登録できません。"}));
    EXPECT_EQ(s.linePanel(1)->field(QStringLiteral("Lcode"))->text(), "52000");
    EXPECT_EQ(linesOf(1), 0);
    qApp->removeEventFilter(&s);
  }
  ui.clear();
  TInput3 s(core::VoucherRequest::newEntry(t.dm().CurBumonCode));
  ASSERT_TRUE(s.setUp());
  showActive(s);
  // With nothing typed, close asks nothing and the screen hides.
  s.close();
  EXPECT_FALSE(s.isVisible());
  EXPECT_TRUE(ui.messages().isEmpty());
  qApp->removeEventFilter(&s);
}

}  // namespace
