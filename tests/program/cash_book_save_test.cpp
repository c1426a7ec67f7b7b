// The cash book ("現金・預金入力") through the program as main() builds it, over
// a journal read in rowid ranges on worker threads as a large journal is (the
// figures' sums then read on a worker from the load on): amounts and a
// description typed into the grid, then "再  計  算", twice. Each save writes
// the edited lines alone, they hold what was typed, and the four figures are
// those of a whole pass over the journal.

#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "ProgramFixture.h"
#include "core/session/TDM.h"
#include "platform/db/ParallelScan.h"
#include "vouchers/CashBook.h"
#include "vouchers/print/CashBookPrint.h"
#include "vouchers/screens/U_input4.h"

namespace {

class CashBookSave : public ProgramFixture {
 protected:
  void TearDown() override {
    db::setScanSplitFrom(0);
    ProgramFixture::TearDown();
  }
  template <class T>
  static T* part(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(c) << name;
    return c;
  }
  static qint64 changes() {
    return db::scalar(db::AAA, QStringLiteral("SELECT total_changes()")).toLongLong();
  }
};

TEST_F(CashBookSave, ASaveWritesTheEditedLinesAndShowsTheFiguresOfTheJournal) {
  options.lines = 3000;
  start();
  ASSERT_FALSE(HasFatalFailure());
  db::setScanSplitFrom(1);
  ModalScript script;
  script.on(QStringLiteral("Tinput4"), [&](QWidget* w) {
    auto* s = qobject_cast<Tinput4*>(w);
    ASSERT_TRUE(s);
    const vouchers::CashBook& book = s->book();
    const int n = int(book.rows().size());
    ASSERT_GT(n, 3);
    QAbstractItemModel* grid = part<QTableView>(w, "DBGrid1")->model();
    for (int round = 1; round <= 2; ++round) {
      // Two amounts raised by `round` yen and a description, through the grid.
      const QList<int> amounts{round - 1, n - 1};
      for (int r : amounts) {
        const vouchers::CashRow& row = book.rows()[r];
        const bool receipt = row.Ikingaku.hasValue();
        const qint64 yen = (receipt ? row.Ikingaku : row.Okingaku).yen();
        ASSERT_TRUE(
            grid->setData(grid->index(r, receipt ? Tinput4::ColIkingaku : Tinput4::ColOkingaku),
                          QString::number(yen + round)));
      }
      const QString description = QStringLiteral("訂正%1").arg(round);
      ASSERT_TRUE(grid->setData(grid->index(2, Tinput4::ColTekiyou1), description));
      const qint64 before = changes();
      part<QPushButton>(w, "BtnRecalc")->click();
      EXPECT_EQ(changes() - before, 3) << "round " << round;
      for (int r : {amounts[0], amounts[1], 2}) {
        const vouchers::CashRow& row = book.rows()[r];
        db::Query q(db::AAA);
        q.prepareOrThrow(
            QStringLiteral("SELECT Lkingaku, tekiyou1 FROM denpyou1 WHERE SNo = ? AND Sub_No = ?"));
        q.bindAll({row.SNo, row.Sub_No}).execOrThrow();
        ASSERT_TRUE(q.next());
        const Amount amount = row.Ikingaku.hasValue() ? row.Ikingaku : row.Okingaku;
        EXPECT_EQ(db::moneyFromSql(q.value(0)).raw(), amount.raw()) << "round " << round;
        EXPECT_EQ(q.value(1).toString(), row.tekiyou1) << "round " << round;
      }
      EXPECT_EQ(book.rows()[2].tekiyou1, description);
      // The figures of a whole pass over the journal, for the same selection.
      vouchers::CashBook::setKeeping(false);
      vouchers::CashBook whole;
      whole.setDepartment(book.department());
      whole.setFund(book.fund());
      whole.setFundSub(book.fundSub());
      whole.setPeriod(book.from(), book.to());
      const vouchers::CashBook::Figures f = whole.figures();
      vouchers::CashBook::setKeeping(true);
      const std::pair<const char*, qint64> shown[] = {{"Kurikoshi", f.kurikoshi},
                                                      {"Receipts", f.receipts},
                                                      {"Payments", f.payments},
                                                      {"Balance", f.balance}};
      for (const auto& [name, yen] : shown)
        EXPECT_EQ(part<QLabel>(w, name)->text(), vouchers::cashbookprint::figureText(yen))
            << name << " round " << round;
    }
    part<QPushButton>(w, "BtnClose")->click();
  });
  clickEntry(app::Entry::Input4, 1);
  expectFinished(script);
  expectMenuAnswers();
}

}  // namespace
