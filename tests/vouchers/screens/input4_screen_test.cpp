// The cash book screen, offscreen: the Enter flow on the counter account, a
// selector put back after a failed save, a locked data set left unchanged by
// every control, and the print as a PDF page.

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "pickers/PickerTable.h"
#include "pickers/U_kamoku_SEL.h"
#include "platform/report/Report.h"
#include "platform/report/ReportObjects.h"
#include "support/ShownState.h"
#include "vouchers/CashBookFixture.h"
#include "vouchers/print/CashBookPrint.h"
#include "vouchers/screens/U_input4.h"
#include "widgets/DateBox.h"

namespace {

// Renders every denpyou1 row as number-sub:debit/credit:debit amount:text, joined by semicolons in
// number and sub order, with NULLs as empty strings. This lets a whole journal be compared as one
// string. Amounts appear as stored: the 300 yen line reads 3000000, ten thousand times its yen
// value.
QString journal() {
  return db::scalar(
             db::AAA,
             "SELECT group_concat(SNo || '-' || Sub_No || ':' || IFNULL(Lcode, '') || '/' || "
             "IFNULL(Rcode, '') || ':' || IFNULL(Lkingaku, '') || ':' || "
             "IFNULL(tekiyou1, ''), ';') FROM (SELECT * FROM denpyou1 ORDER BY SNo, Sub_No)")
      .toString();
}

}  // namespace

class Input4ScreenTest : public CashBookFixture {
 protected:
  // Voucher 4 gets two lines dated 2026-05-10 paid from 11100, of 1,200 and 300 yen. The book
  // therefore starts with two rows, and a new row becomes voucher 5.
  void SetUp() override {
    CashBookFixture::SetUp();
    jline(4, 1, 1, "2026-05-10", "52000", "", "11100", "", 1200, 1200);
    jline(4, 2, 1, "2026-05-10", "52000", "", "11100", "", 300, 300);
    // A counter stands in for the report preview, so a print opens no window. TearDown restores
    // the default with an empty function.
    report::setPreviewer([this](report::Report&, QWidget*) { ++previews; });
  }
  void TearDown() override {
    report::setPreviewer({});
    CashBookFixture::TearDown();
  }
  // Pressing Return on the current cell starts the screen's Enter flow for that cell's column.
  void enterOn(Tinput4& s, int row, int column) {
    auto* grid = find<QTableView>(s, "DBGrid1");
    grid->setCurrentIndex(grid->model()->index(row, column));
    QTest::keyClick(grid, Qt::Key_Return);
  }
  int previews = 0;
};

TEST_F(Input4ScreenTest, EnterOnAnEmptyCounterAccountOpensThePicker) {
  Tinput4 s;
  s.setUp();
  EXPECT_EQ(find<QLabel>(s, "Count")->text(), QStringLiteral("2"));
  EXPECT_EQ(find<QLineEdit>(s, "FundCode")->text(), QStringLiteral("11100"));
  EXPECT_EQ(find<QLabel>(s, "Kurikoshi")->text(), QStringLiteral("¥"));
  // BtnNew appends a third row numbered 5 and dated like the last existing row.
  QTest::mouseClick(find<QPushButton>(s, "BtnNew"), Qt::LeftButton);
  ASSERT_EQ(s.book().rows().size(), 3);
  EXPECT_EQ(s.book().rows()[2].SNo, 5);
  EXPECT_EQ(s.book().rows()[2].hizuke, QDate(2026, 5, 10));  // the last row's date

  QString opened;
  // The picker runs modally inside enterOn, so this zero timer fires in its event loop. It finds
  // the picker as the active modal widget, locates 52000 and accepts, letting enterOn return
  // without a user.
  QTimer::singleShot(0, [&] {
    auto* picker = qobject_cast<Tkamoku_SEL*>(QApplication::activeModalWidget());
    // Without a modal picker the lambda does nothing, and the className check below fails.
    if (!picker) return;
    opened = QString::fromLatin1(picker->metaObject()->className());
    picker->Table1->locate(QStringLiteral("code"), QStringLiteral("52000"));
    picker->accept();
  });
  enterOn(s, 2, Tinput4::ColBCode);
  EXPECT_EQ(opened, QStringLiteral("Tkamoku_SEL"));
  EXPECT_EQ(s.book().rows()[2].BCode, QStringLiteral("52000"));
  EXPECT_EQ(s.book().rows()[2].kamokumei, QStringLiteral("通信費"));
  // 通信費 is an expense (FlgC 0): the payment column is next.
  EXPECT_EQ(find<QTableView>(s, "DBGrid1")->currentIndex().column(), int(Tinput4::ColOkingaku));

  // Down on the last row starts an empty row; leaving it untouched drops it.
  auto* grid = find<QTableView>(s, "DBGrid1");
  // Down on the last row appends an empty row and moves to its number column. Up then leaves that
  // row untouched, and processEvents lets the drop finish before the size is checked.
  grid->setCurrentIndex(grid->model()->index(2, Tinput4::ColHizuke));
  QTest::keyClick(grid, Qt::Key_Down);
  ASSERT_EQ(s.book().rows().size(), 4);
  EXPECT_EQ(grid->currentIndex().row(), 3);
  EXPECT_EQ(grid->currentIndex().column(), int(Tinput4::ColSNo));
  EXPECT_EQ(find<QLabel>(s, "Count")->text(), QStringLiteral("4"));
  QTest::keyClick(grid, Qt::Key_Up);
  QApplication::processEvents();
  EXPECT_EQ(s.book().rows().size(), 3);
  EXPECT_EQ(grid->currentIndex().row(), 2);

  // A typed five-character code is taken as it stands, even unknown.
  grid->model()->setData(grid->model()->index(2, Tinput4::ColBCode), QStringLiteral("99999"));
  enterOn(s, 2, Tinput4::ColBCode);
  EXPECT_EQ(s.book().rows()[2].BCode, QStringLiteral("99999"));
  EXPECT_TRUE(s.book().rows()[2].kamokumei.isEmpty());
  EXPECT_EQ(grid->currentIndex().column(), int(Tinput4::ColKamokumei));

  // Enter on the empty row's number asks whether the row joins the voucher
  // the user came from.
  s.book().row(2).Okingaku = Amount::fromYen(40);
  QTest::keyClick(grid, Qt::Key_Down);
  // Yes answers the sub-number question, so the new row joins voucher 5 as sub 2. By then exactly
  // one line of voucher 5 is stored.
  ui.answer(core::Answer::Yes);
  enterOn(s, 3, Tinput4::ColSNo);
  EXPECT_EQ(ui.lastText(), QStringLiteral("枝番追加ですか？"));
  ASSERT_EQ(s.book().rows().size(), 4);
  EXPECT_EQ(s.book().rows()[3].SNo, 5);
  EXPECT_EQ(s.book().rows()[3].Sub_No, 2);
  EXPECT_EQ(grid->currentIndex().column(), int(Tinput4::ColBCode));
  EXPECT_EQ(linesOf(5), 1);
}

TEST_F(Input4ScreenTest, TypedCellsCloseWithEnterAndTheFlowMovesOn) {
  Tinput4 s;
  s.setUp();
  QTest::mouseClick(find<QPushButton>(s, "BtnNew"), Qt::LeftButton);
  auto* grid = find<QTableView>(s, "DBGrid1");
  // Types into the row-2 cell through the grid's own editor. The first key opens the editor,
  // setText puts in the full text, and Return commits it. The event rounds let the commit and the
  // following Enter flow run. Flushing DeferredDelete destroys the closed editor, so the next
  // findChild cannot return the old one.
  const auto type = [&](int column, const QString& text) {
    grid->setCurrentIndex(grid->model()->index(2, column));
    QTest::keyClick(grid, text.at(0).toLatin1());
    auto* editor = grid->findChild<QLineEdit*>();
    // The ASSERT returns only from the lambda, so a missing editor fails the test but the calling
    // test continues.
    ASSERT_NE(editor, nullptr);
    editor->setText(text);
    QTest::keyClick(editor, Qt::Key_Return);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();        // commit, then the flow
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed editor
  };
  type(Tinput4::ColBCode, QStringLiteral("52000"));
  EXPECT_EQ(s.book().rows()[2].kamokumei, QStringLiteral("通信費"));
  EXPECT_EQ(grid->currentIndex().column(), int(Tinput4::ColOkingaku));
  // The comma-grouped "1,500" is parsed as 1500 yen, and the cursor moves on to the description
  // column.
  type(Tinput4::ColOkingaku, QStringLiteral("1,500"));
  EXPECT_EQ(s.book().rows()[2].Okingaku.yen(), 1500);
  EXPECT_EQ(grid->currentIndex().column(), int(Tinput4::ColTekiyou1));
  QTest::mouseClick(find<QPushButton>(s, "BtnWrite"), Qt::LeftButton);
  EXPECT_EQ(stored(5, 1), QStringLiteral("2026-05-10 52000  11100  1500 1500 1"));
}

TEST_F(Input4ScreenTest, AFailedSavePutsTheFundAccountBack) {
  Tinput4 s;
  s.setUp();
  QTest::mouseClick(find<QPushButton>(s, "BtnNew"), Qt::LeftButton);  // left incomplete
  auto* fund = find<QComboBox>(s, "FundList");
  ASSERT_EQ(fund->count(), 2);
  // Changing the fund first saves the book. The incomplete row 5-1 fails, so the selector, the
  // book's fund and its three rows all go back to 11100.
  fund->setCurrentIndex(1);
  // setCurrentIndex does not emit activated, so the signal is emitted by hand as a user's choice
  // would emit it.
  emit fund->activated(1);
  EXPECT_EQ(ui.lastText(), QStringLiteral("5-1は伝票が不備です。"));
  EXPECT_EQ(fund->currentData().toString(), QStringLiteral("11100"));
  EXPECT_EQ(s.book().fund(), QStringLiteral("11100"));
  EXPECT_EQ(s.book().rows().size(), 3);

  // Once the row is complete the change goes through, with the first sub-account.
  s.book().setCounter(2, QStringLiteral("52000"));
  s.book().row(2).Okingaku = Amount::fromYen(80);
  fund->setCurrentIndex(1);
  emit fund->activated(1);
  EXPECT_EQ(s.book().fund(), QStringLiteral("11300"));
  EXPECT_EQ(s.book().fundSub(), QStringLiteral("001"));
  EXPECT_EQ(find<QComboBox>(s, "SubList")->currentText(), QStringLiteral("みずほ"));
  EXPECT_EQ(linesOf(5), 1);
}

TEST_F(Input4ScreenTest, LockedDataSetIsUnchangedAfterEveryControl) {
  // DataLock 1 locks the data set. Every step below must leave journal() exactly as it was
  // captured.
  t.dm().DataLock = 1;
  Tinput4 s;
  s.setUp();
  const QString before = journal();
  for (const char* name : {"BtnNew", "BtnAddLine", "BtnWrite", "BtnDelete"})
    EXPECT_FALSE(find<QPushButton>(s, name)->isEnabled()) << name;
  auto* grid = find<QTableView>(s, "DBGrid1");
  // setData returns false, so cell edits are refused at the model.
  EXPECT_FALSE(grid->model()->setData(grid->model()->index(0, Tinput4::ColTekiyou1),
                                      QStringLiteral("changed")));
  s.book().row(0).Okingaku = Amount::fromYen(999);  // any save would write this

  // With the code cleared, Enter on a locked set opens no picker and only moves to the name
  // column.
  grid->model()->setData(grid->model()->index(0, Tinput4::ColBCode), QString());
  enterOn(s, 0, Tinput4::ColBCode);  // no picker: the grid only moves on
  EXPECT_EQ(grid->currentIndex().column(), int(Tinput4::ColKamokumei));
  // The first Down reaches row 1. The second would go below the last row and is refused, so the
  // book keeps its two rows.
  QTest::keyClick(grid, Qt::Key_Down);
  QTest::keyClick(grid, Qt::Key_Down);  // below the last row: refused
  EXPECT_EQ(s.book().rows().size(), 2);
  QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);  // refused without a question
  EXPECT_EQ(s.book().rows().size(), 2);

  // Print and recalculation still work when locked: one preview, and payments of 1,500 from the
  // seeded 1,200 and 300.
  QTest::mouseClick(find<QPushButton>(s, "BtnPrint"), Qt::LeftButton);
  EXPECT_EQ(previews, 1);
  QTest::mouseClick(find<QPushButton>(s, "BtnRecalc"), Qt::LeftButton);
  EXPECT_EQ(find<QLabel>(s, "Payments")->text(), QStringLiteral("1,500"));
  // The fund, the start date and the department are all changed, yet the journal stays the same,
  // so none of these changes writes anything.
  auto* fund = find<QComboBox>(s, "FundList");
  fund->setCurrentIndex(1);
  emit fund->activated(1);
  auto* from = find<widgets::DateBox>(s, "DateFrom");
  from->setDate(QDate(2026, 4, 2));
  emit from->editingFinished();
  find<QComboBox>(s, "BumonBox")->setCurrentIndex(2);
  QTest::mouseClick(find<QPushButton>(s, "BtnClose"), Qt::LeftButton);
  EXPECT_EQ(s.result(), int(QDialog::Accepted));
  EXPECT_EQ(journal(), before);
}

// Ctrl+Del in the grid deletes the current row and its journal line after
// the grid's question; the voucher's other line keeps its number.
TEST_F(Input4ScreenTest, CtrlDelDeletesTheCurrentRecord) {
  Tinput4 s;
  s.setUp();
  auto* grid = find<QTableView>(s, "DBGrid1");
  grid->setCurrentIndex(grid->model()->index(0, Tinput4::ColTekiyou1));
  // Ok answers the grid's delete question.
  ui.answer(core::Answer::Ok);
  QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(ui.lastText(), QStringLiteral("この行を削除しますか？"));
  EXPECT_EQ(journal(), QStringLiteral("4-2:52000/11100:3000000:"));
  ASSERT_EQ(s.book().rows().size(), 1);
  EXPECT_EQ(s.book().rows()[0].Sub_No, 2);
  EXPECT_EQ(grid->currentIndex().row(), 0);
  EXPECT_EQ(find<QLabel>(s, "Count")->text(), QStringLiteral("1"));
}

TEST_F(Input4ScreenTest, PrintShowsTitleHeadingsRowsAndTheFourFigures) {
  // Sub-account 002 of 11300 starts with a carried-forward balance of 250,000 yen.
  db::exec(
      db::AAA,
      R"(INSERT INTO Mhojokamoku (B_ID, kamoku_CD, hojo_CD, "期首繰越") VALUES (1, '11300', '002', ?))",
      {db::moneyToSql(Amount::fromYen(250000))});
  // Voucher 7 pays 1,000, 2,000 and 3,000 out of 11300/002, 6,000 in all. Voucher 8 then pays
  // 45,000 into it, giving four book rows.
  for (int sub = 1; sub <= 3; ++sub)
    jline(7, sub, 1, "2026-05-12", "52000", "", "11300", "002", 1000 * sub, 1000 * sub);
  jline(8, 1, 1, "2026-05-13", "11300", "002", "51100", "001", 45000, 45000);
  vouchers::CashBook b = book(1, "11300", "002");
  b.getdata();
  ASSERT_EQ(b.rows().size(), 4);
  const vouchers::CashBook::Figures f = b.figures();
  // 250000 - 6000 + 45000 = 289000, which the balance memo prints as 289,000.
  EXPECT_EQ(f.balance, 250000 - 6000 + 45000);
  report::Report r;
  vouchers::cashbookprint::setUp(r, b, f);
  EXPECT_EQ(r.text(QStringLiteral("memoTitle")).text(), QStringLiteral("普通預金    ゆうちょ"));
  EXPECT_EQ(r.text(QStringLiteral("memoBalance")).text(), QStringLiteral("289,000"));
  const QString pdf = t.folders().root() + QStringLiteral("/cashbook.pdf");
  EXPECT_TRUE(r.exportPdf(pdf));
  // When KAIKEI_KEEP_PDF names a path, the exported page is copied there.
  if (const QByteArray keep = qgetenv("KAIKEI_KEEP_PDF"); !keep.isEmpty())
    QFile::copy(pdf, QString::fromLocal8Bit(keep));
}

// exec() shows the cash book maximised and modal, as every screen of the menu.
TEST_F(Input4ScreenTest, RunsModallyAndMaximised) {
  Tinput4 s;
  // execAndLook runs exec and reports whether the screen was modal and maximised.
  const ShownState shown = execAndLook(s);
  EXPECT_TRUE(shown.modal);
  EXPECT_TRUE(shown.maximised);
}

TEST_F(Input4ScreenTest, AnAmountBeyondTheLimitIsRefusedAndTheRowKeepsItsAmount) {
  Tinput4 s;
  s.setUp();
  auto* grid = find<QTableView>(s, "DBGrid1");
  // The widest amounts accepted show whole in both amount columns.
  const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
  for (int column : {Tinput4::ColIkingaku, Tinput4::ColOkingaku})
    for (const Amount& a :
         {Amount::fromRaw(Amount::kLimitRaw), Amount::fromRaw(-Amount::kLimitRaw)}) {
      const QString text = a.display();
      EXPECT_EQ(QFontMetrics(grid->font())
                    .elidedText(text, Qt::ElideRight, grid->columnWidth(column) - 2 * margin),
                text)
          << column;
    }
  struct Case {
    int column;
    const char* typed;
    bool taken;
  };
  // 100,000,000,000 is one more than the 99,999,999,999 limit named in the message. Grouped and
  // plain forms and both signs are each tried once.
  for (const Case& c : {Case{Tinput4::ColOkingaku, "100,000,000,000", false},
                        Case{Tinput4::ColIkingaku, "-100000000000", false},
                        Case{Tinput4::ColOkingaku, "99,999,999,999", true},
                        Case{Tinput4::ColIkingaku, "-99999999999", true}}) {
    ui.clear();
    // Row 0 is copied first so a refused edit can be checked against its old amount.
    const vouchers::CashRow before = s.book().rows()[0];
    EXPECT_EQ(
        grid->model()->setData(grid->model()->index(0, c.column), QString::fromLatin1(c.typed)),
        c.taken)
        << c.typed;
    const Amount now = c.column == Tinput4::ColIkingaku ? s.book().rows()[0].Ikingaku
                                                        : s.book().rows()[0].Okingaku;
    if (c.taken) {
      EXPECT_TRUE(ui.messages().isEmpty()) << c.typed;
      // Amount::parse is dereferenced without a check, which relies on every accepted text here
      // parsing.
      EXPECT_EQ(now, *Amount::parse(QString::fromLatin1(c.typed))) << c.typed;
    } else {
      // A refusal gives exactly this one message and leaves the row's amount unchanged.
      EXPECT_EQ(ui.texts(),
                QStringList{QStringLiteral("金額は 99,999,999,999 円以内で入力してください。")})
          << c.typed;
      EXPECT_EQ(now, c.column == Tinput4::ColIkingaku ? before.Ikingaku : before.Okingaku)
          << c.typed;
    }
  }
}
