/*
 * Drives the journal tabs of a TInput3 opened for correction: the search with in-grid edits, the
 * day list, the check tab and the search report. The fixture fixes the clock and the term start,
 * seeds voucher 10001 as one 3,000 line and 10002 as two compound lines of 5,000 dated 2026-05-02,
 * and clears the clock in TearDown. show switches tabs by the page's object name. debitOf reads a
 * stored debit back in yen by dividing the raw amount by 10,000.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "core/services/Clock.h"
#include "core/services/ScreenRequests.h"
#include "core/session/Access.h"
#include "platform/report/Report.h"
#include "vouchers/JournalList.h"
#include "vouchers/VoucherFixture.h"
#include "vouchers/print/JournalSearchPrint.h"
#include "vouchers/screens/JournalTabs.h"
#include "vouchers/screens/U_Input3.h"

namespace {

class JournalTabsScreenTest : public VoucherFixture {
 protected:
  void SetUp() override {
    VoucherFixture::SetUp();
    core::Clock::setFixed(QDateTime(QDate(2026, 6, 30), QTime(9, 0)));
    t.dm().KaikeiKisyu = QDate(2026, 4, 1);
    line(10001, 1, 1, "52000", "11100", 3000, 3000);
    line(10002, 1, 1, "11300", "", 5000, -1);
    line(10002, 2, 1, "", "11100", -1, 5000);
    // Only voucher 10002 is moved to 2026-05-02, which the day list test filters on.
    db::exec(db::AAA, "UPDATE denpyou1 SET hizuke = '2026-05-02' WHERE SNo = 10002");
  }
  void TearDown() override { core::Clock::setFixed(QDateTime()); }

  static void show(TInput3& s, const char* tab) {
    auto* tabs = s.findChild<QTabWidget*>("PageControl1");
    tabs->setCurrentWidget(tabs->findChild<QWidget*>(QString::fromLatin1(tab)));
  }
  static qint64 debitOf(int sno) {
    return db::scalar(db::AAA, "SELECT Lkingaku / 10000 FROM denpyou1 WHERE SNo = ?", {sno})
        .toLongLong();
  }
};

TEST_F(JournalTabsScreenTest, SearchCorrectsASingleLineAfterYesOnly) {
  TInput3 s(core::VoucherRequest::correction(0, t.dm().CurBumonCode));
  ASSERT_TRUE(s.setUp());
  show(s, "TabSearch");
  // Button15 runs the search: three rows, and a debit total of 8,000 from 3,000 plus 5,000.
  QTest::mouseClick(find<QPushButton>(s, "Button15"), Qt::LeftButton);
  EXPECT_EQ(find<QLabel>(s, "SearchCount")->text(), "3");
  EXPECT_EQ(find<QLabel>(s, "SearchDebit")->text(), "¥8,000");
  auto* grid = find<QTableView>(s, "SearchGrid");
  QAbstractItemModel* m = grid->model();
  // The compound lines are blue and cannot be edited.
  EXPECT_FALSE(m->flags(m->index(1, vouchers::JournalSearchModel::Lkingaku)) & Qt::ItemIsEditable);
  EXPECT_EQ(m->data(m->index(1, 0), Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::blue));
  // A code that does not exist cancels the edit without a message.
  EXPECT_FALSE(m->setData(m->index(0, vouchers::JournalSearchModel::Lcode), "77777"));
  // Changing the single line's debit to 3,500 also brings its credit column to 3,500, and Button10
  // becomes enabled.
  ASSERT_TRUE(m->setData(m->index(0, vouchers::JournalSearchModel::Lkingaku), "3500"));
  EXPECT_EQ(m->data(m->index(0, vouchers::JournalSearchModel::Rkingaku)).toString(), "3,500");
  EXPECT_TRUE(find<QPushButton>(s, "Button10")->isEnabled());

  // No, then a tab change: nothing written and the change forgotten.
  ui.answer(core::Answer::No);
  show(s, "TabCheck");
  EXPECT_EQ(debitOf(10001), 3000);
  show(s, "TabSearch");
  EXPECT_EQ(m->data(m->index(0, vouchers::JournalSearchModel::Lkingaku)).toString(), "3,000");

  ASSERT_TRUE(m->setData(m->index(0, vouchers::JournalSearchModel::Lkingaku), "3500"));
  ui.answer(core::Answer::Yes);
  // After Yes, Button10 writes both sides of 10001 as 3,500, leaves no question unanswered and
  // turns itself off.
  QTest::mouseClick(find<QPushButton>(s, "Button10"), Qt::LeftButton);
  EXPECT_EQ(debitOf(10001), 3500);
  EXPECT_EQ(db::scalar(db::AAA, "SELECT Rkingaku / 10000 FROM denpyou1 WHERE SNo = 10001").toInt(),
            3500);
  EXPECT_EQ(ui.unansweredQuestions(), 0);
  EXPECT_FALSE(find<QPushButton>(s, "Button10")->isEnabled());
}

TEST_F(JournalTabsScreenTest, AccountBoxShowsTheNameOrNone) {
  TInput3 s(core::VoucherRequest::correction(0, t.dm().CurBumonCode));
  ASSERT_TRUE(s.setUp());
  show(s, "TabSearch");
  s.show();
  auto* debit = find<QLineEdit>(s, "SearchL");
  // A known code shows its name, and an unknown one shows the fixed "none" text.
  for (const auto& [code, name] : {std::pair{"52000", "通信費"}, {"99999", "該当なし"}}) {
    debit->setText(QString::fromLatin1(code));
    debit->setFocus();
    QTest::keyClick(debit, Qt::Key_Return);
    EXPECT_EQ(find<QLabel>(s, "SearchLName")->text(), QString::fromUtf8(name));
  }
}

TEST_F(JournalTabsScreenTest, ListShowsTheDayAndOpensAVoucher) {
  TInput3 s(core::VoucherRequest::correction(0, t.dm().CurBumonCode));
  ASSERT_TRUE(s.setUp());
  // The entry tab's date is 2026-05-02, so the list opens filtered to that day and shows only the
  // two lines of 10002.
  find<QLineEdit>(s, "EditYear")->setText("2026");
  find<QLineEdit>(s, "EditMonth")->setText("5");
  find<QLineEdit>(s, "EditDay")->setText("2");
  s.show();
  show(s, "TabList");
  auto* grid = find<QTableView>(s, "ListGrid");
  auto* list = static_cast<vouchers::JournalList*>(grid->model());
  ASSERT_EQ(list->rowCount(), 2);  // "当日絞込" on the entry tab's date
  EXPECT_EQ(list->sno(0), 10002);
  // Dates show as two-digit year, month and day.
  EXPECT_EQ(list->data(list->index(0, vouchers::JournalList::hizuke)).toString(), "26/05/02");
  EXPECT_EQ(list->data(list->index(0, vouchers::JournalList::Lkingaku)).toString(), "5,000");

  // "日　付": back to the line that was current.
  grid->setCurrentIndex(list->index(1, 0));
  find<QAbstractButton>(s, "RadioGroup5_1")->click();
  ASSERT_EQ(list->rowCount(), 3);
  EXPECT_EQ(grid->currentIndex().row(), 2);
  EXPECT_EQ(s.voucherToOpen(), "10002");

  // A double click opens the line's voucher on the entry tab.
  const QRect cell = grid->visualRect(list->index(0, 0));
  // The click makes row 0 current, and the double click opens 10001 on the entry tab.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(s.findChild<QTabWidget*>("PageControl1")->currentWidget()->objectName(), "TabEntry");
  EXPECT_EQ(find<QLineEdit>(s, "DenpyoNo")->text(), "10001");
}

TEST_F(JournalTabsScreenTest, CheckTabListsFindingsOrSaysAllIsWell) {
  TInput3 s(core::VoucherRequest::correction(0, t.dm().CurBumonCode));
  ASSERT_TRUE(s.setUp());
  show(s, "TabCheck");
  QTest::mouseClick(find<QPushButton>(s, "BitBtn10"), Qt::LeftButton);
  EXPECT_EQ(
      ui.lastText(),
      "点検の結果、不正な伝票はありませんでした。ただし、仕訳の間違いなどは点検の対象外です。");
  EXPECT_EQ(find<QTableView>(s, "CheckGrid")->model()->rowCount(), 0);
  // Voucher 10003 uses the unknown code 12345 in department 2, so the next check lists it.
  line(10003, 1, 2, "12345", "11100", 1, 1);
  QTest::mouseClick(find<QPushButton>(s, "BitBtn10"), Qt::LeftButton);
  QAbstractItemModel* m = find<QTableView>(s, "CheckGrid")->model();
  ASSERT_EQ(m->rowCount(), 1);
  EXPECT_EQ(m->index(0, 3).data().toString(), "12345(?\?)");
  EXPECT_EQ(m->index(0, 7).data().toString(), "不正な科目コード1");
  // A click on the finding makes its voucher the one the entry tab opens.
  auto* grid = find<QTableView>(s, "CheckGrid");
  s.show();
  // Clicking the finding makes 10003 the voucher to open and switches the department box to its
  // department, 2.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                    grid->visualRect(m->index(0, 7)).center());
  EXPECT_EQ(s.voucherToOpen(), "10003");
  EXPECT_EQ(find<QComboBox>(s, "BumonBox")->currentData().toInt(), 2);
}

TEST_F(JournalTabsScreenTest, SearchReportSuppressesRepeatedDatesAndNumbers) {
  vouchers::JournalSearch search;
  vouchers::JournalSearchConditions c;
  // The search covers the whole term, from its start on 2026-04-01 to 2027-03-31.
  c.from = QDate(2026, 4, 1);
  c.to = QDate(2027, 3, 31);
  ASSERT_TRUE(search.run(c, core::Access()));
  // A no-op previewer lets run load the report resources without showing anything, and it is reset
  // straight after.
  report::setPreviewer([](report::Report&, QWidget*) {});
  vouchers::journalsearchprint::run(vouchers::JournalSearch::Order::Number, QString(),
                                    nullptr);  // loads the resources
  report::setPreviewer({});
  report::Report r(QStringLiteral(":/vouchers/reports/TInput3.frxReport1.xml"));
  vouchers::journalsearchprint::setUp(r, vouchers::JournalSearch::Order::Number);
  ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
  const QString dump = r.dump();
  EXPECT_TRUE(dump.contains("検索仕訳の一覧表"));
  // Voucher 10002 has two lines, yet its date and number each print once.
  EXPECT_EQ(dump.count("2026-05-02"), 1) << dump.toStdString();
  EXPECT_EQ(dump.count("10002"), 1);
  EXPECT_TRUE(dump.contains("-   2"));
  EXPECT_TRUE(dump.contains("3,000"));
  if (const QByteArray out = qgetenv("KAIKEI_SEARCH_PDF"); !out.isEmpty())
    r.exportPdf(QString::fromLocal8Bit(out));
}

}  // namespace

namespace {

// With KAIKEI_SCREENSHOT_DIR set, the three tabs are saved as pictures there.
TEST_F(JournalTabsScreenTest, TabsCanBePictured) {
  // Without the variable the tabs are still set up, but no picture is saved.
  const QString dir = qEnvironmentVariable("KAIKEI_SCREENSHOT_DIR");
  TInput3 s(core::VoucherRequest::correction(0, t.dm().CurBumonCode));
  ASSERT_TRUE(s.setUp());
  s.resize(1300, 800);
  s.show();
  for (const char* tab : {"TabList", "TabSearch", "TabCheck"}) {
    show(s, tab);
    if (QString::fromLatin1(tab) == "TabSearch")
      QTest::mouseClick(find<QPushButton>(s, "Button15"), Qt::LeftButton);
    if (QString::fromLatin1(tab) == "TabCheck") {
      // A voucher with an unknown code is added before the check, so the check grid ends with one
      // finding.
      line(10009, 1, 1, "12345", "11100", 1, 1);
      ui.answer(core::Answer::Yes);
      QTest::mouseClick(find<QPushButton>(s, "BitBtn10"), Qt::LeftButton);
    }
    if (!dir.isEmpty()) s.grab().save(dir + "/" + QString::fromLatin1(tab) + ".png");
  }
  EXPECT_EQ(find<QTableView>(s, "CheckGrid")->model()->rowCount(), 1);
}

}  // namespace
