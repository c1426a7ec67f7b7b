// The ledger's "伝票の訂正" through the program as main() builds it: the menu's
// 総勘定元帳, the period dialog, an account, a line, the voucher screen on its
// voucher, a change written with F7, the voucher screen closed. The ledger is
// then still open and answers, stands on the line it left, and shows figures
// computed again for the period (the brought-forward balance too); after it
// closes the menu answers clicks.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

#include "ProgramFixture.h"
#include "books/LedgerBuilder.h"
#include "books/screens/U_motocyou.h"
#include "core/session/TDM.h"
#include "core/tables/Work_WTBL2.h"
#include "platform/db/Amount.h"
#include "platform/db/Query.h"
#include "vouchers/VoucherEntry.h"
#include "vouchers/screens/U_Input3.h"
#include "vouchers/screens/VoucherLinePanel.h"
#include "widgets/LibXGrid.h"

namespace {

namespace wt = core::tables::work::WTBL2;

// The ledger's period: from the fourth month of the generated year to its end.
const QDate kPeriodStart(2024, 7, 1);
const QDate kPeriodEnd(2025, 3, 31);

// How the voucher screen is closed.
enum class Close { Escape, Button };
// What the correction changes: the amount of the line, or its date, moved
// before the period start.
enum class Change { Amount, DateBeforePeriod };

// A voucher of one journal line of an input department, in the period: the
// ledger of its debit account shows it once.
struct OneLineVoucher {
  qint64 number = 0;
  QString account;
  qint64 raw = 0;  // the line's amount, raw units
};

// The figures of the ledger shown, raw units.
struct Shown {
  qint64 broughtForward = 0;  // the carry-forward row's balance
  qint64 closing = 0;         // the footer's closing balance (累計合計)
  qint64 rowSNo = -1;         // the SNo of the current row
  QVariant rowVoucher;        // its voucher number
  QVariant rowDebit;          // its debit amount
};

qint64 shownRaw(const QString& text) {
  QString t = text.trimmed();
  t.remove(u',');
  bool negative = false;
  if (t.startsWith(u'△') || t.startsWith(u'-')) {
    negative = true;
    t = t.mid(1);
  }
  const qint64 yen = t.isEmpty() ? 0 : t.toLongLong();
  return (negative ? -yen : yen) * Amount::kScale;
}

Shown read(Tmotocyou& s) {
  Shown out;
  out.broughtForward = s.rowCount() > 0 ? s.rowValue(0, wt::zandaka.name()).toLongLong() : 0;
  out.closing = shownRaw(s.EditEx3->text());
  const QModelIndex current = s.DBGrid1->currentIndex();
  if (current.isValid()) {
    out.rowSNo = s.rowValue(current.row(), wt::SNo.name()).toLongLong();
    out.rowVoucher = s.rowValue(current.row(), wt::Denpyou_No.name());
    out.rowDebit = s.rowValue(current.row(), wt::Lkingaku.name());
  }
  return out;
}

// The row of the voucher's line on the debit side; -1 when it is not shown.
int rowOf(Tmotocyou& s, qint64 voucher) {
  for (int r = 0; r < s.rowCount(); ++r) {
    const QVariant v = s.rowValue(r, wt::Denpyou_No.name());
    const QVariant debit = s.rowValue(r, wt::Lkingaku.name());
    if (!v.isNull() && v.toLongLong() == voucher && !debit.isNull() && debit.toLongLong() != 0)
      return r;
  }
  return -1;
}

void type(QLineEdit* e, const QString& text) {
  ASSERT_TRUE(e);
  e->setFocus();
  e->selectAll();
  QTest::keyClicks(e, text);
}

class LedgerFixture : public ProgramFixture {
 protected:
  LedgerFixture() { options.departments = 2; }

  OneLineVoucher pickVoucher(int department) {
    // The first voucher of one line of the department in the first two months
    // of the period: an account without sub-account on each side, not
    // adjusting, not unsettled, not internal.
    db::Query q(db::AAA);
    q.prepareOrThrow(
         QStringLiteral("SELECT d.SNo, d.Lcode, d.Lkingaku FROM denpyou1 d "
                        "WHERE d.FlgT = ? AND d.hizuke >= ? AND d.hizuke <= ? "
                        "AND COALESCE(d.Lcode, '') <> '' AND COALESCE(d.Rcode, '') <> '' "
                        "AND d.Lcode <> d.Rcode AND COALESCE(d.LHcode, '') = '' "
                        "AND COALESCE(d.RHcode, '') = '' AND COALESCE(d.FlgU, 0) = 0 "
                        "AND COALESCE(d.FlgV, 0) = 0 AND COALESCE(d.FlgW, 0) = 0 "
                        "AND d.Lkingaku = d.Rkingaku AND d.Lkingaku > 0 "
                        "AND (SELECT COUNT(*) FROM denpyou1 e WHERE e.SNo = d.SNo) = 1 "
                        "ORDER BY d.hizuke, d.SNo LIMIT 1"))
        .bindAll({department, kPeriodStart.toString(Qt::ISODate),
                  kPeriodStart.addMonths(2).toString(Qt::ISODate)})
        .execOrThrow();
    OneLineVoucher v;
    if (!q.next()) return v;
    v.number = q.value(0).toLongLong();
    v.account = q.value(1).toString();
    v.raw = q.value(2).toLongLong();
    return v;
  }

  // The period dialog (after the merge dialog of a summary department) over
  // the ledger's period; then the account picker on `account`.
  void queueOpening(ModalScript& script, int department, const QString& account) {
    if (department == 0)
      script.maybe(QStringLiteral("Theigou"), [](QWidget* w) {
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
      });
    script.on(QStringLiteral("Tkikan1B"), [](QWidget* w) {
      const int v[6] = {kPeriodStart.year(), kPeriodStart.month(), kPeriodStart.day(),
                        kPeriodEnd.year(),   kPeriodEnd.month(),   kPeriodEnd.day()};
      for (int i = 0; i < 6; ++i)
        w->findChild<QSpinBox*>(QStringLiteral("SpinEdit%1").arg(i + 1))->setValue(v[i]);
      QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    });
    script.on(QStringLiteral("kamoku_SEL"), [account](QWidget* w) {
      auto* grid = w->findChild<QTableView*>(QStringLiteral("DBGrid1"));
      ASSERT_TRUE(grid);
      grid->setFocus();
      QTest::keyClicks(grid, account);
      QTest::keyClick(grid, Qt::Key_Return);
      if (w->isVisible()) qobject_cast<QDialog*>(w)->accept();
    });
  }

  // The voucher screen on the voucher: the change written with F7, then the
  // screen closed.
  void queueCorrection(ModalScript& script, const OneLineVoucher& v, Change change, Close close,
                       qint64 newYen) {
    script.on(QStringLiteral("TInput3"), [this, v, change, close, newYen](QWidget* w) {
      auto* s = qobject_cast<TInput3*>(w);
      ASSERT_TRUE(s);
      QApplication::setActiveWindow(s);
      ASSERT_EQ(s->entry().voucherNo(), v.number);
      if (change == Change::Amount) {
        type(s->linePanel(1)->field(QStringLiteral("LKingaku")), QString::number(newYen));
        type(s->linePanel(1)->field(QStringLiteral("RKingaku")), QString::number(newYen));
      } else {
        const QDate before = kPeriodStart.addDays(-10);
        type(s->findChild<QLineEdit*>(QStringLiteral("EditYear")), QString::number(before.year()));
        type(s->findChild<QLineEdit*>(QStringLiteral("EditMonth")),
             QString::number(before.month()));
        type(s->findChild<QLineEdit*>(QStringLiteral("EditDay")), QString::number(before.day()));
      }
      ui.clear();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
      EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'|').toStdString();
      if (close == Close::Escape)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      else
        QTest::mouseClick(s->findChild<QPushButton*>(QStringLiteral("BtnClose")), Qt::LeftButton);
    });
  }
};

class LedgerVoucherCorrection
    : public LedgerFixture,
      public ::testing::WithParamInterface<std::tuple<int, Change, Close, bool>> {};

TEST_P(LedgerVoucherCorrection, TheLedgerAnswersOnTheSameLineWithTheFiguresComputedAgain) {
  const auto [department, change, close, listOnWorker] = GetParam();
  // The voucher screen's list read on a worker, as on a large journal: the
  // voucher is shown before the list is there.
  vouchers::VoucherEntry::setBackgroundListFrom(listOnWorker ? 1 : 0);
  struct Restore {
    ~Restore() { vouchers::VoucherEntry::setBackgroundListFrom(0); }
  } restore;
  start();
  ASSERT_FALSE(HasFatalFailure());
  const int lineDepartment = department == 0 ? 1 : department;
  const OneLineVoucher v = pickVoucher(lineDepartment);
  ASSERT_GT(v.number, 0) << "no voucher of one line in the generated journal";
  const qint64 newYen = v.raw / Amount::kScale + 1234;

  ModalScript script;
  queueOpening(script, department, v.account);
  Shown before, after;
  QString flgC;
  bool corrected = false;
  script.on(QStringLiteral("Tmotocyou"), [&](QWidget* w) {
    auto* s = qobject_cast<Tmotocyou*>(w);
    ASSERT_TRUE(s);
    ASSERT_EQ(books::state().MotoCode, v.account);
    flgC = books::state().MotoFlgC;
    const int row = rowOf(*s, v.number);
    ASSERT_GE(row, 0) << "the voucher's line is not in the ledger";
    s->DBGrid1->setCurrentIndex(s->DBGrid1->model()->index(row, 0));
    before = read(*s);
    // The correction's step comes while the click runs.
    QTest::mouseClick(s->Button4, Qt::LeftButton);
    corrected = true;
    EXPECT_TRUE(s->isVisible());
    after = read(*s);
    // The ledger is still the open screen and takes a click: it closes.
    script.on(QStringLiteral("Tmotocyou"), [](QWidget* w) {
      QTest::mouseClick(qobject_cast<Tmotocyou*>(w)->BitBtn1, Qt::LeftButton);
    });
  });
  queueCorrection(script, v, change, close, newYen);
  clickEntry(app::Entry::Motocyou, department);
  expectFinished(script);
  ASSERT_TRUE(corrected);
  expectMenuAnswers();
  // No window is left modal behind the screens that closed (it would block
  // every click on the menu).
  EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
  EXPECT_FALSE(window->isHidden());

  // The debit line's share of the balance: up for an account of the debit
  // side, down for one of the credit side.
  const qint64 sign = flgC == u"1" ? -1 : 1;
  if (change == Change::Amount) {
    EXPECT_EQ(
        db::scalar(db::AAA, "SELECT Lkingaku FROM denpyou1 WHERE SNo = ?", {v.number}).toLongLong(),
        newYen * Amount::kScale);
    // On the same line, with its new amount, and the closing balance moved by
    // the difference.
    EXPECT_EQ(after.rowSNo, before.rowSNo);
    EXPECT_EQ(after.rowVoucher.toLongLong(), v.number);
    EXPECT_EQ(after.rowDebit.toLongLong(), newYen * Amount::kScale);
    EXPECT_EQ(after.broughtForward, before.broughtForward);
    EXPECT_EQ(after.closing, before.closing + sign * (newYen * Amount::kScale - v.raw));
  } else {
    EXPECT_EQ(
        db::scalar(db::AAA, "SELECT hizuke FROM denpyou1 WHERE SNo = ?", {v.number}).toString(),
        kPeriodStart.addDays(-10).toString(Qt::ISODate));
    // The line now counts into the brought-forward balance; the closing
    // balance stays.
    EXPECT_EQ(after.broughtForward, before.broughtForward + sign * v.raw);
    EXPECT_EQ(after.closing, before.closing);
  }

  // The menu takes a click: the voucher entry opens and closes again.
  ModalScript next;
  next.on(QStringLiteral("TInput3"), [](QWidget* w) { w->close(); });
  ASSERT_TRUE(window->locateDepartment(1));
  window->setCurrentTab(app::menuEntry(app::Entry::Input3).tab);
  QTest::mouseClick(window->button(app::Entry::Input3), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(next.met(), QStringList{QStringLiteral("TInput3")});
  next.dropPending();
  expectMenuAnswers();
}

// The voucher only looked at, or printed from its screen (which builds the
// work journal of the department printed, not the ledger's), then the screen
// closed: the ledger shows what it showed, on the same line.
enum class Visit { Look, PrintVoucher };

class LedgerVoucherVisit : public LedgerFixture,
                           public ::testing::WithParamInterface<std::tuple<int, Visit, Close>> {};

// Every row's balance and voucher, in order.
QStringList allRows(Tmotocyou& s) {
  QStringList rows;
  for (int r = 0; r < s.rowCount(); ++r)
    rows << s.rowValue(r, wt::Denpyou_No.name()).toString() + u'/' +
                s.rowValue(r, wt::zandaka.name()).toString();
  return rows;
}

TEST_P(LedgerVoucherVisit, TheLedgerShowsWhatItShowed) {
  const auto [department, visit, close] = GetParam();
  start();
  ASSERT_FALSE(HasFatalFailure());
  const OneLineVoucher v = pickVoucher(1);
  ASSERT_GT(v.number, 0) << "no voucher of one line in the generated journal";

  ModalScript script;
  queueOpening(script, department, v.account);
  Shown before, after;
  QStringList rowsBefore, rowsAfter;
  QStringList periodBefore, periodAfter;  // the period the ledger shows
  script.on(QStringLiteral("Tmotocyou"), [&](QWidget* w) {
    auto* s = qobject_cast<Tmotocyou*>(w);
    ASSERT_TRUE(s);
    const int row = rowOf(*s, v.number);
    ASSERT_GE(row, 0) << "the voucher's line is not in the ledger";
    s->DBGrid1->setCurrentIndex(s->DBGrid1->model()->index(row, 0));
    before = read(*s);
    rowsBefore = allRows(*s);
    periodBefore = {s->DBEdit1->text(), s->DBEdit2->text()};
    QTest::mouseClick(s->Button4, Qt::LeftButton);
    after = read(*s);
    rowsAfter = allRows(*s);
    periodAfter = {s->DBEdit1->text(), s->DBEdit2->text()};
    script.on(QStringLiteral("Tmotocyou"), [](QWidget* w) {
      QTest::mouseClick(qobject_cast<Tmotocyou*>(w)->BitBtn1, Qt::LeftButton);
    });
  });
  script.on(QStringLiteral("TInput3"), [&, visit, close](QWidget* w) {
    auto* s = qobject_cast<TInput3*>(w);
    ASSERT_TRUE(s);
    QApplication::setActiveWindow(s);
    ASSERT_EQ(s->entry().voucherNo(), v.number);
    if (visit == Visit::PrintVoucher)
      s->findChild<QPushButton*>(QStringLiteral("BtnPrint"))->click();
    QApplication::setActiveWindow(s);
    if (close == Close::Escape)
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : s,
                      Qt::Key_Escape);
    else
      QTest::mouseClick(s->findChild<QPushButton*>(QStringLiteral("BtnClose")), Qt::LeftButton);
  });
  if (visit == Visit::PrintVoucher) {
    // The form of the input department 1 over the whole year.
    script.on(QStringLiteral("TInput3Pform"), [](QWidget* form) {
      const int period[6] = {2024, 4, 1, 2025, 3, 31};
      for (int i = 0; i < 6; ++i)
        form->findChild<QSpinBox*>(QStringLiteral("SpinEdit%1").arg(i + 1))->setValue(period[i]);
      auto* list = form->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
      ASSERT_TRUE(list);
      const int entry = list->findData(1);
      ASSERT_GE(entry, 0);
      list->setCurrentIndex(entry);
      form->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
      form->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
    });
    script.on(QStringLiteral("ReportPreview"), [](QWidget* w) { w->close(); });
  }
  clickEntry(app::Entry::Motocyou, department);
  expectFinished(script);
  expectMenuAnswers();
  EXPECT_EQ(after.rowSNo, before.rowSNo);
  EXPECT_EQ(after.broughtForward, before.broughtForward);
  EXPECT_EQ(after.closing, before.closing);
  EXPECT_EQ(rowsAfter, rowsBefore);
  EXPECT_FALSE(rowsBefore.isEmpty());
  // The voucher print leaves its own period (the whole year) in the print
  // head; the ledger keeps the period of its dialog's run.
  EXPECT_EQ(periodAfter, periodBefore);
  EXPECT_EQ(periodBefore.first(), DM().dspDate(kPeriodStart, 0));
}

INSTANTIATE_TEST_SUITE_P(Departments, LedgerVoucherVisit,
                         ::testing::Values(std::make_tuple(1, Visit::Look, Close::Escape),
                                           std::make_tuple(0, Visit::Look, Close::Button),
                                           std::make_tuple(1, Visit::PrintVoucher, Close::Escape),
                                           std::make_tuple(0, Visit::PrintVoucher, Close::Escape)),
                         [](const ::testing::TestParamInfo<LedgerVoucherVisit::ParamType>& info) {
                           return std::string(std::get<0>(info.param) == 0 ? "Summary" : "Input") +
                                  (std::get<1>(info.param) == Visit::Look ? "Look"
                                                                          : "PrintVoucher");
                         });

INSTANTIATE_TEST_SUITE_P(
    Departments, LedgerVoucherCorrection,
    ::testing::Values(std::make_tuple(1, Change::Amount, Close::Escape, false),
                      std::make_tuple(1, Change::Amount, Close::Button, false),
                      std::make_tuple(1, Change::DateBeforePeriod, Close::Button, false),
                      std::make_tuple(0, Change::Amount, Close::Escape, false),
                      std::make_tuple(0, Change::DateBeforePeriod, Close::Button, false),
                      std::make_tuple(1, Change::Amount, Close::Escape, true)),
    [](const ::testing::TestParamInfo<LedgerVoucherCorrection::ParamType>& info) {
      return std::string(std::get<0>(info.param) == 0 ? "Summary" : "Input") +
             (std::get<1>(info.param) == Change::Amount ? "Amount" : "DateBeforePeriod") +
             (std::get<2>(info.param) == Close::Escape ? "Escape" : "CloseButton") +
             (std::get<3>(info.param) ? "ListOnWorker" : "");
    });

}  // namespace
