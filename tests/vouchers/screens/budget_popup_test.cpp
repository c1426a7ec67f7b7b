/*
 * Tests the figures and the pop-up that set an account's budget or opening balance against what
 * has been posted. The fixture's helpers write chart rows (Mkamoku) and budget rows (Mkamoku2) for
 * one department. texts flattens a read result into six strings, so one comparison checks
 * everything. The first test calls BudgetInfo::read directly for several kinds of account and
 * login. The other two tests drive TInput3 and catch the modal TInput_Work3 with a zero-delay
 * timer, which runs inside the dialog's own event loop, reads its labels and closes it with a key.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "core/services/ScreenRequests.h"
#include "vouchers/BudgetInfo.h"
#include "vouchers/VoucherFixture.h"
#include "vouchers/screens/U_Input3.h"
#include "vouchers/screens/U_Input_Work3.h"
#include "vouchers/screens/VoucherLinePanel.h"

namespace {

class BudgetPopupTest : public VoucherFixture {
 protected:
  // Writes one chart row for department dept with FlgA fixed at 0; the opening balance goes in as
  // yen through Amount and moneyToSql.
  static void account(int dept, const char* code, const char* name, int flgC, int flgB,
                      qint64 opening) {
    db::exec(db::AAA,
             R"(INSERT INTO Mkamoku (B_ID, code, "科目名", FlgA, FlgC, FlgB, "期首繰越")
                VALUES (?, ?, ?, 0, ?, ?, ?))",
             {dept, QString::fromUtf8(code), QString::fromUtf8(name), flgC, flgB,
              db::moneyToSql(Amount::fromYen(opening))});
  }
  // Writes one budget row keyed by department and SNo; flgC marks its side, and in the first test
  // a row whose FlgC differs from the account's is not the one read.
  static void budget(int dept, int sno, const char* code, const char* name, int flgC, qint64 yen) {
    db::exec(
        db::AAA,
        R"(INSERT INTO Mkamoku2 (B_ID, SNo, code, "科目名", FlgC, "予算") VALUES (?, ?, ?, ?, ?, ?))",
        {dept, sno, QString::fromUtf8(code), QString::fromUtf8(name), flgC,
         db::moneyToSql(Amount::fromYen(yen))});
  }
  // The order is the department line, the account line, the three captions joined by '|', then
  // budget, posted and difference as figureText formats them.
  static QStringList texts(const vouchers::BudgetFigures& f) {
    return {f.departmentLine,
            f.accountLine,
            f.captions.join(u'|'),
            vouchers::BudgetFigures::figureText(f.budget),
            vouchers::BudgetFigures::figureText(f.posted),
            vouchers::BudgetFigures::figureText(f.difference)};
  }
};

TEST_F(BudgetPopupTest, FiguresByKindOfAccount) {
  // The name holds spaces, but the expected account line shows the budget row's name; for 11300 it
  // shows the chart name with the spaces dropped.
  account(2, "52000", "通 信　費", 0, 0, 0);
  budget(2, 1, "52000", "通信費（予算）", 0, 50000);
  budget(2, 2, "52000", "貸方側", 1, 999);  // another side's row is not the account's
  // FlgB 1 makes this a balance account: the captions become opening balance, change and total, so
  // 80,000 + 5,000 = 85,000.
  account(2, "11300", "普通　預金", 0, 1, 80000);
  // FlgC 1 with a matching FlgC 1 budget row; voucher 5 credits it 7,000, so 300,000 - 7,000 =
  // 293,000.
  account(2, "41000", "組合費", 1, 0, 0);
  budget(2, 3, "41000", "組合費", 1, 300000);
  // Debit 12,000 and credit 2,000 over lines of every kind: an adjusting one,
  // an unsettled one, another year; other departments do not count.
  line(1, 1, 2, "52000", "11100", 10000, 10000, 1);
  line(2, 1, 2, "52000", "11100", 2000, 2000);
  // Voucher 2 is moved to another year and marked FlgV, yet the expected 10,000 still counts its
  // 2,000 debit.
  db::exec(db::AAA, "UPDATE denpyou1 SET FlgV = 1, hizuke = '2019-01-01' WHERE SNo = 2");
  line(3, 1, 2, "11100", "52000", 2000, 2000);
  // Voucher 4's 777 appears nowhere in the expected figures.
  line(4, 1, 3, "52000", "11100", 777, 777);
  line(5, 1, 2, "11100", "41000", 7000, 7000);
  line(6, 1, 2, "11300", "11100", 5000, 5000);

  struct Case {
    const char* code;
    QStringList expected;
  } cases[] = {
      {"52000",
       {"  2 部門2", "52000 通信費（予算）", "予　　　算|執　行　額|差　　　異", "50,000", "10,000",
        "40,000"}},
      {"11300",
       {"  2 部門2", "11300 普通預金", "期首繰越|増 減 額|残高合計", "80,000", "5,000", "85,000"}},
      {"41000",
       {"  2 部門2", "41000 組合費", "予　　　算|執　行　額|差　　　異", "300,000", "7,000",
        "293,000"}},
      {"99999", {"  2 部門2", "99999 ", "予　　　算|執　行　額|差　　　異", "0", "0", "0"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(texts(vouchers::BudgetInfo::read(core::Access(), 2, QString::fromUtf8(c.code))),
              c.expected)
        << c.code;
  // Department 8 was never set up, so its department line comes back empty.
  EXPECT_EQ(vouchers::BudgetInfo::read(core::Access(), 8, "52000").departmentLine, "")
      << "no such department";
  // A login held to another department reads nothing of department 2.
  EXPECT_EQ(texts(vouchers::BudgetInfo::read(core::Access::only({1}), 2, "52000")),
            (QStringList{core::Access::noRightText(), "", "予　　　算|執　行　額|差　　　異", "0",
                         "0", "0"}));
}

TEST_F(BudgetPopupTest, DoubleClickOnANameShowsTheLinesDepartmentAndAnyKeyCloses) {
  account(1, "52000", "通信費", 0, 0, 0);
  budget(1, 1, "52000", "通信費", 0, 50000);
  // Department 3 gets a budget different from department 1's, so the expected 1,234 shows the
  // pop-up reads the line's department rather than department 1's 50,000.
  account(3, "52000", "通信費", 0, 0, 0);
  budget(3, 1, "52000", "通信費", 0, 1234);
  line(40, 1, 3, "52000", "11100", 34, 34);
  TInput3 s(core::VoucherRequest::correction(40, t.dm().CurBumonCode));
  ASSERT_TRUE(s.setUp());
  ASSERT_FALSE(s.entry().isNewEntry());
  QStringList shown;
  bool closed = false;
  // The double click opens the dialog modally and does not return until it closes; the zero-delay
  // timer fires inside that modal loop, which makes this lambda the place to inspect and close it.
  QTimer::singleShot(0, [&] {
    auto* w = qobject_cast<TInput_Work3*>(QApplication::activeModalWidget());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "予算・累計額等の情報");
    for (const char* name :
         {"BumonLine", "KamokuLine", "Caption1", "Figure1", "Figure2", "Figure3"})
      shown << find<QLabel>(*w, name)->text();
    // Any key is expected to close the pop-up; A is simply a key with no other role here.
    QTest::keyClick(w, Qt::Key_A);
    // Visibility is read right after the key, while still inside the modal loop.
    closed = !w->isVisible();
  });
  QLineEdit* name = s.linePanel(1)->field("Lkamoku");
  QTest::mouseDClick(name, Qt::LeftButton);
  EXPECT_TRUE(closed);
  EXPECT_EQ(shown,
            QStringList({"  3 部門3", "52000 通信費", "予　　　算", "1,234", "34", "1,200"}));
}

TEST_F(BudgetPopupTest, TickedPopUpFollowsEachCodeEnterOfANewVoucher) {
  account(1, "52000", "通信費", 0, 0, 0);
  budget(1, 1, "52000", "通信費", 0, 50000);
  account(1, "11100", "現金", 0, 1, 3000);
  TInput3 s(core::VoucherRequest::newEntry(t.dm().CurBumonCode));
  ASSERT_TRUE(s.setUp());
  s.show();
  s.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
  ASSERT_TRUE(s.entry().isNewEntry());
  // With CheckPopup ticked, Enter on a code field is expected to open the pop-up by itself, with
  // no double click.
  find<QCheckBox>(s, "CheckPopup")->setChecked(true);
  QStringList shown;
  // The timer is queued before typing, so it is pending when Enter opens the modal pop-up; Return
  // then closes it and lets typing continue.
  const auto typeCode = [&](const char* name, const char* code) {
    QTimer::singleShot(0, [&] {
      auto* w = qobject_cast<TInput_Work3*>(QApplication::activeModalWidget());
      ASSERT_NE(w, nullptr);
      shown << find<QLabel>(*w, "KamokuLine")->text() + u'/' + find<QLabel>(*w, "Figure1")->text();
      QTest::keyClick(w, Qt::Key_Return);
    });
    QLineEdit* e = s.linePanel(1)->field(QString::fromLatin1(name));
    e->setFocus();
    QTest::keyClicks(e, QString::fromLatin1(code));
    QTest::keyClick(e, Qt::Key_Return);
    // Runs pending events before the next code is typed.
    QApplication::processEvents();
  };
  typeCode("Lcode", "52000");
  typeCode("Rcode", "11100");
  // 11100 is a FlgB 1 account, so Figure1 shows its opening 3,000 rather than a budget.
  EXPECT_EQ(shown, QStringList({"52000 通信費/50,000", "11100 現金/3,000"}));
  // Unticked: no pop-up (a shown one would wait for a key).
  find<QCheckBox>(s, "CheckPopup")->setChecked(false);
  QLineEdit* e = s.linePanel(2)->field("Lcode");
  e->setFocus();
  QTest::keyClicks(e, "52000");
  QTest::keyClick(e, Qt::Key_Return);
  // No timer is queued for this entry, so a null active modal widget after Enter means no pop-up
  // opened.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
