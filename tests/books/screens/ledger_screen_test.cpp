// The ledger screen over a generated data set: the ledger of the chosen
// account as the period dialog's computation leaves it, a correction through
// the voucher entry screen and the rebuilt ledger, the all-accounts CSV, the
// rows without a voucher, the department check and view-only access.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "DataSetGenerator.h"
#include "aggregation/screens/U_kikan1B.h"
#include "books/CalcSteps.h"
#include "books/LedgerBuilder.h"
#include "books/LedgerYear.h"
#include "books/screens/U_motocyou.h"
#include "core/services/ScreenRegistry.h"
#include "core/session/DepartmentCheck.h"
#include "core/session/TDM.h"
#include "pickers/PickerTable.h"
#include "pickers/U_kamoku_SEL.h"
#include "platform/db/Db.h"
#include "support/GeneratedYear.h"
#include "support/ScriptedUi.h"
#include "support/TestFolders.h"
#include "vouchers/screens/Registration.h"
#include "vouchers/screens/U_Input3.h"
#include "vouchers/screens/VoucherLinePanel.h"
#include "widgets/LibXGrid.h"

namespace {

using ledgeryear::kCash;
using ledgeryear::pickAccount;
using ledgeryear::whenModal;

// Reads one column of the cash account's row, or any account's row, from the WWW "kamoku" table.
// The column name is quoted with db::quoteId because names such as 残高合計 are not plain identifiers.
// A NULL or missing row becomes 0 through QVariant::toLongLong.
qint64 workValue(const QString& code, const char* column) {
  return db::scalar(db::WWW,
                    QStringLiteral("SELECT %1 FROM \"kamoku\" WHERE \"code\" = ?")
                        .arg(db::quoteId(QString::fromUtf8(column))),
                    {code})
      .toLongLong();
}

// The parameter is the department the generated year is opened for. It takes the values 1 and 0
// from the instantiation at the end of the file, and every TEST_P runs once for each.
class LedgerScreenTest : public ::testing::TestWithParam<int> {
 protected:
  // The year is built with two departments and 400 generated lines, then computed as the period
  // dialog would compute it. The ASSERT_TRUE ends SetUp early when that computation fails, so no
  // test runs against a half-built ledger.
  void SetUp() override {
    datagen::Options o;
    o.departments = 2;
    o.lines = 400;
    // 0: the summary of both departments.
    year_ = std::make_unique<ledgeryear::LedgerYear>(folders_.programDir(), o, GetParam());
    dm_ = &year_->dm();
    ASSERT_TRUE(year_->compute());
    // The ledger opens a voucher through the registry.
    vouchers::registerScreens(core::screens());
  }
  // Resetting the CSV chooser matters because the CSV test installs a lambda that holds references
  // to its own locals. dm_ points into the year, so it is cleared before the year that owns it is
  // destroyed.
  void TearDown() override {
    core::screens().clear();
    Tmotocyou::setCsvFileChooser({});
    dm_ = nullptr;
    year_.reset();
  }

  // The screen shown on the cash account's ledger.
  std::unique_ptr<Tmotocyou> openOnCash() {
    // The account is picked between construction and show(). The check after show() confirms that
    // the ledger state now carries the cash code, so later checks read the cash ledger.
    auto screen = std::make_unique<Tmotocyou>(year_->request());
    pickAccount(kCash);
    screen->show();
    EXPECT_EQ(books::state().MotoCode, kCash);
    return screen;
  }

  // The first journal row of the ledger (a row with a voucher).
  static int firstJournalRow(const Tmotocyou& s) {
    // Scans from the top and returns the first row whose Denpyou_No is not NULL. It returns -1
    // when no row has a voucher, and callers ASSERT on that before using the row.
    for (int r = 0; r < s.rowCount(); ++r)
      if (!s.rowValue(r, QStringLiteral("Denpyou_No")).isNull()) return r;
    return -1;
  }

  // Moves the grid's current index to column 0 of the row. Button4 acts on whichever row is
  // current, so every click is preceded by a select.
  static void select(Tmotocyou& s, int row) {
    s.DBGrid1->setCurrentIndex(s.DBGrid1->model()->index(row, 0));
  }

  // Records the texts of the messages the screen shows, so tests can compare them through
  // lastText().
  ScriptedUi ui;
  // Declared before year_, so on destruction the year goes first and the program folder it was
  // built in outlives it.
  TestFolders folders_;
  std::unique_ptr<ledgeryear::LedgerYear> year_;
  TDM* dm_ = nullptr;
};

}  // namespace

TEST_P(LedgerScreenTest, ShowsTheLedgerAndRebuildsItAfterACorrection) {
  auto screen = openOnCash();
  Tmotocyou& s = *screen;
  // Both half-width and full-width spaces are stripped first, so the check does not depend on how
  // the name is padded in the box.
  EXPECT_EQ(s.Edit1->text().remove(u' ').remove(u'　'), QStringLiteral("現金"));
  ASSERT_GT(s.rowCount(), 5);
  // The grid shows WTBL2 as written; the closing balance is the work chart's.
  EXPECT_EQ(s.rowCount(), db::scalar(db::WWW, "SELECT COUNT(*) FROM \"WTBL2\"").toInt());
  // Row 0 is the carry-forward row, whose SNo is 0.
  EXPECT_EQ(s.rowValue(0, "SNo").toInt(), 0);
  // A nonzero closing balance keeps the checks below from passing trivially on an empty ledger.
  const qint64 closing = workValue(kCash, "残高合計");
  EXPECT_NE(closing, 0);
  EXPECT_EQ(s.EditEx3->text(), books::figureText(closing));
  // The running balance on the last row must end on the same figure that the work chart holds as
  // 残高合計.
  EXPECT_EQ(s.rowValue(s.rowCount() - 1, "zandaka").toLongLong(), closing);
  EXPECT_EQ(s.EditEx1->text(), books::figureText(workValue(kCash, "借方")));
  // Edit3 counts only the rows that carry a voucher, not the carry-forward, subtotal or total
  // rows.
  EXPECT_EQ(s.Edit3->text().toInt(),
            db::scalar(db::WWW, "SELECT COUNT(*) FROM \"WTBL2\" WHERE \"Denpyou_No\" IS NOT NULL")
                .toInt());
  // Amounts "#,###", dates "yy/mm/dd".
  const int row = firstJournalRow(s);
  ASSERT_GE(row, 0);
  const QAbstractItemModel* m = s.DBGrid1->model();
  // Column 1 holds the date of the same row's hizuke, formatted as yy/MM/dd.
  EXPECT_EQ(m->index(row, 1).data().toString(),
            db::dateFromSql(s.rowValue(row, "hizuke")).toString(QStringLiteral("yy/MM/dd")));
  // The tax class column is centred.
  EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("税区分"));
  EXPECT_EQ(m->index(row, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);

  // Correct the description of the line through the voucher entry screen.
  const qint64 sNo = s.rowValue(row, "SNo").toLongLong();
  const qint64 voucher = s.rowValue(row, "Denpyou_No").toLongLong();
  const int subNo = s.rowValue(row, "Sub_No").toInt();
  // Saved so the test can check that the department switched in for the voucher screen is restored
  // afterwards.
  const int department = dm_->CurBumonCode;
  select(s, row);
  int seenDepartment = -1;
  // The handler runs while the modal TInput3 is open. It edits only the work row whose SuB_No
  // matches the ledger row, redisplays that row's panel, then presses BitBtn6 so the change is
  // written.
  whenModal<TInput3>([&](TInput3& entry) {
    seenDepartment = dm_->CurBumonCode;
    EXPECT_TRUE(s.isVisible());  // under the voucher screen, still open
    // l is a copy, so the edit only takes effect through putWorkRow.
    for (TDenpyou3 l : entry.entry().workRows()) {
      if (l.SuB_No != subNo) continue;
      EXPECT_EQ(l.SNo, voucher);
      l.tekiyou1 = QStringLiteral("訂正済み");
      entry.entry().putWorkRow(l);
      entry.linePanel(l.SuB_No)->display(l, dm_->dataSet()->zeiKubunMei);
    }
    entry.findChild<QPushButton*>(QStringLiteral("BitBtn6"))->click();
  });
  // Button4 opens the voucher for the current row, and the handler above runs inside this click.
  s.Button4->click();
  EXPECT_TRUE(s.isVisible());
  // While the entry screen was open, the current department was the line's own department, taken
  // from its FlgT.
  EXPECT_EQ(seenDepartment, s.rowValue(row, "FlgT").toInt());
  EXPECT_EQ(dm_->CurBumonCode, department);
  // The new description must be stored in the AAA database's denpyou1 row, keyed by voucher SNo
  // and Sub_No.
  EXPECT_EQ(db::scalar(db::AAA,
                       "SELECT \"tekiyou1\" FROM \"denpyou1\" WHERE \"SNo\" = ? AND "
                       "\"Sub_No\" = ?",
                       {voucher, subNo})
                .toString(),
            QStringLiteral("訂正済み"));
  // The rebuilt ledger shows the correction, on the remembered row.
  const int current = s.DBGrid1->currentIndex().row();
  EXPECT_EQ(s.rowValue(current, "SNo").toLongLong(), sNo);
  EXPECT_EQ(s.rowValue(current, "tekiyou1").toString(), QStringLiteral("訂正済み"));
  // A change to the description alone leaves the closing balance untouched.
  EXPECT_EQ(s.EditEx3->text(), books::figureText(closing));
}

TEST_P(LedgerScreenTest, RowsWithoutAVoucherAndTheDepartmentCheck) {
  auto screen = openOnCash();
  Tmotocyou& s = *screen;
  const int department = dm_->CurBumonCode;
  // These three rows have no voucher, so each click must only show the message and leave the
  // department unchanged.
  for (int row : {0, s.rowCount() - 2, s.rowCount() - 1}) {  // carry-forward, subtotal, total
    select(s, row);
    s.Button4->click();
    EXPECT_EQ(ui.lastText(), QStringLiteral("選択行には伝票が存在しません。"));
    EXPECT_EQ(dm_->CurBumonCode, department);
  }
  // A line whose department the check refuses: its message, no entry screen.
  const int row = firstJournalRow(s);
  const int lineDepartment = s.rowValue(row, "FlgT").toInt();
  // Setting F1 to 0 on the line's department in BUMON makes the department check refuse that line,
  // as the message below shows.
  db::exec(db::AAA, "UPDATE \"BUMON\" SET \"F1\" = 0 WHERE \"code\" = ?", {lineDepartment});
  select(s, row);
  bool opened = false;
  whenModal<TInput3>([&](TInput3&) { opened = true; });
  s.Button4->click();
  EXPECT_EQ(ui.lastText(), QStringLiteral("ここは入力部門ではないので、選択できません。"));
  // The short wait lets any queued modal open, so opened == false shows that no entry screen was
  // ever opened.
  QTest::qWait(20);
  EXPECT_FALSE(opened);
  EXPECT_EQ(dm_->CurBumonCode, department);
}

TEST(LedgerCorrection, RowsThatHaveAVoucher) {
  struct Case {
    QVariant voucher, flgT;
    bool correctable;
  };
  // The cases are: a NULL voucher is never correctable; voucher 12 with department 2 is
  // correctable; a FlgT of 999 is refused; a NULL FlgT is refused even when a voucher is present.
  const Case cases[] = {{QVariant(), QVariant(), false},  // carry-forward, subtotal, total
                        {QVariant(12), QVariant(2), true},
                        {QVariant(12), QVariant(999), false},  // internal elimination line
                        {QVariant(12), QVariant(), false}};
  for (const Case& c : cases)
    EXPECT_EQ(Tmotocyou::correctable(c.voucher, c.flgT), c.correctable)
        << c.voucher.toString().toStdString() << "/" << c.flgT.toString().toStdString();
}

TEST_P(LedgerScreenTest, AllAccountsCsvAndBackToTheRememberedLedger) {
  auto screen = openOnCash();
  Tmotocyou& s = *screen;
  // A value is set here so that the check at the end can show the box was emptied.
  s.Edit2->setText(QStringLiteral("前の補助科目"));
  const QString file = folders_.programDir() + QStringLiteral("out/motocyo.csv");
  QDir().mkpath(folders_.programDir() + QStringLiteral("out"));
  QString suggested;
  // The hook stands in for the file dialog. It records the suggested file name and returns a fixed
  // path in the program folder.
  Tmotocyou::setCsvFileChooser([&](QWidget*, const QString& name) {
    suggested = name;
    return file;
  });
  // Counted before the export. Each account with FlgA 0 should yield exactly one group header
  // line, which contains "【.
  const int postingAccounts =
      db::scalar(db::WWW, "SELECT COUNT(*) FROM \"kamoku\" WHERE \"FlgA\" = 0").toInt();
  s.Button12->click();
  EXPECT_EQ(suggested, QStringLiteral("motocyo.csv"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  const QString text = cp932::decode(bytes);
  // Decoding and then re-encoding must give back the same bytes, which shows the whole file is
  // valid CP932.
  EXPECT_EQ(cp932::encode(text), bytes);  // CP932 throughout
  // Lines end in CRLF, and the trailing empty piece is dropped.
  const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_EQ(lines[0], QStringLiteral(
                          "\"伝票番号\",\"枝番号\",\"日付\",\"相手科目\",\"補助科目\",\"借方金額\","
                          "\"貸方金額\",\"残高\",\"摘要名１\",\"摘要名２\",\"Bhojokamoku\",\"SNo\","
                          "\"Flg\",\"nengatu\",\"aiteCode\",\"Bumonmei\",\"税区分\",\"FlgT\","
                          "\"決算整理\""));
  int groups = 0;
  for (const QString& line : lines)
    if (line.contains(QStringLiteral("\"【"))) ++groups;
  EXPECT_EQ(groups, postingAccounts);
  // The first line after the header opens the first account's group with its carry-forward row.
  EXPECT_TRUE(lines[1].contains(QStringLiteral("\"【")));
  EXPECT_TRUE(lines[1].contains(QStringLiteral("】    繰越\"")));
  // A journal line carries its year and month.
  bool month = false;
  // The search looks for a quoted field that starts with the year, as the nengatu column gives it.
  for (const QString& line : lines) month = month || line.contains(QStringLiteral(",\"2024"));
  EXPECT_TRUE(month);
  // Back on the cash account's ledger, the sub-account box emptied.
  EXPECT_TRUE(s.Edit2->text().isEmpty());
  // After the export the screen is back on a single-account ledger. WTBL2 then holds one account,
  // whose Bumonmei row 0 shows as the cash code.
  EXPECT_EQ(books::state().MotoKind, 1);
  EXPECT_EQ(db::scalar(db::WWW, "SELECT COUNT(DISTINCT \"Bumonmei\") FROM \"WTBL2\"").toInt(), 1);
  EXPECT_EQ(s.rowValue(0, "Bumonmei").toString(), kCash);
  EXPECT_GT(s.rowCount(), 3);
}

TEST_P(LedgerScreenTest, ViewOnlyDisablesTheCorrectionOnly) {
  // Set before the screen opens, so the screen reads view-only mode when it is built.
  dm_->ViewOnly = 1;
  auto screen = openOnCash();
  EXPECT_FALSE(screen->Button4->isEnabled());
  for (QPushButton* b : {screen->Button1, screen->Button2, screen->Button3, screen->Button5,
                         screen->Button10, screen->Button12, screen->Button6})
    EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
  dm_->ViewOnly = 0;
}

TEST_P(LedgerScreenTest, NarrowWindowNarrowsTheSecondDescription) {
  auto screen = openOnCash();
  // At 1100 pixels wide the second description column keeps 236 pixels. At 1000 it shrinks to 80.
  screen->resize(1100, 600);
  EXPECT_EQ(screen->DBGrid1->columnWidth(6), 236);
  screen->resize(1000, 600);
  // If the minimum size hint keeps the window wider than 1000, the message prints that width, so
  // the failure is not mistaken for a wrong column width.
  ASSERT_EQ(screen->width(), 1000) << screen->minimumSizeHint().width();
  EXPECT_EQ(screen->DBGrid1->columnWidth(6), 80);
}

// Value 0 opens the summary of both departments. Value 1 opens department 1 alone.
INSTANTIATE_TEST_SUITE_P(Departments, LedgerScreenTest, ::testing::Values(1, 0));
