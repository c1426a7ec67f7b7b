// The ledger print from the ledger screen over a generated, computed year:
// the batch print's groups, titles, page numbers and odd-page starts, the
// option form and the ledger the screen shows again afterwards.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <map>
#include <memory>

#include "books/LedgerYear.h"
#include "books/ReportItems.h"
#include "books/print/LedgerPrint.h"
#include "books/screens/U_motocyou.h"
#include "books/screens/U_motocyou_P.h"
#include "core/journal/AccountNames.h"
#include "core/session/TDM.h"
#include "pickers/PickerTable.h"
#include "pickers/U_hojo_SEL2.h"
#include "platform/db/Db.h"
#include "platform/report/Report.h"
#include "support/ScriptedUi.h"
#include "support/TestFolders.h"
#include "widgets/LibXGrid.h"
#include "widgets/RadioGroup.h"

namespace {

using ledgeryear::kCash;
using ledgeryear::whenModal;

// What one page printed: its ledger's code line, its page numbers.
struct Page {
  bool blank = false;
  QString title, code, numbers, overall;
};

std::vector<Page> pagesOf(const report::Report& r) {
  const report::PreparedReport& p = r.prepared();
  std::vector<Page> out;
  for (int i = 0; i < p.pageCount(); ++i) {
    Page page;
    page.blank = p.pages[size_t(i)].blank;
    for (const auto& item : p.pages[size_t(i)].items) {
      const QString text = p.textOf(item, i);
      if (item.name() == u"MemoTitle" && page.title.isEmpty()) page.title = text;
      if (item.name() == u"MemokamokuCD" && page.code.isEmpty()) page.code = text;
      if (item.name() == u"SysMemo1") page.numbers = text;
      if (item.name() == u"SysMemo2") page.overall = text;
    }
    out.push_back(page);
  }
  return out;
}

class LedgerPrintScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    datagen::Options o;
    o.departments = 1;
    o.lines = 1200;
    year_ = std::make_unique<ledgeryear::LedgerYear>(folders_.programDir(), o, 1);
    dm_ = &year_->dm();
    dm_->CurBumonName = QStringLiteral("本部");
    dm_->SeirekiMode = 1;
    dm_->HoujinMei = QStringLiteral("テスト労働組合");
    ASSERT_TRUE(year_->compute());
  }
  void TearDown() override {
    report::setPreviewer({});
    dm_ = nullptr;
    year_.reset();
  }

  std::unique_ptr<Tmotocyou> openOnCash() {
    auto screen = std::make_unique<Tmotocyou>(year_->request());
    ledgeryear::pickAccount(kCash);
    screen->show();
    EXPECT_EQ(books::state().MotoCode, kCash);
    return screen;
  }

  ScriptedUi ui;
  TestFolders folders_;
  std::unique_ptr<ledgeryear::LedgerYear> year_;
  TDM* dm_ = nullptr;
  TFanc fanc_{db::AAA};
};

}  // namespace

TEST_F(LedgerPrintScreenTest, BatchPrintsOneTitledGroupPerLedgerEachFromAnOddPage) {
  auto screen = openOnCash();
  Tmotocyou& s = *screen;
  ASSERT_TRUE(s.Button7->isEnabled());
  ASSERT_TRUE(s.Button11->isEnabled());
  const int shownRows = s.rowCount();

  // The ledgers the batch must hold: every posting account outside the
  // system rows, an account with sub-accounts as its sub-accounts instead.
  QStringList subLedgers;
  QStringList plainAccounts;
  {
    db::Query q(db::WWW);
    q.execOrThrow(QStringLiteral(
        "SELECT k.\"code\", h.\"hojo_CD\" FROM \"kamoku\" k LEFT JOIN \"hojokamoku\" h "
        "ON h.\"kamoku_CD\" = k.\"code\" WHERE k.\"FlgA\" = 0 ORDER BY 1, 2"));
    while (q.next()) {
      if (!q.value(1).isNull())
        subLedgers << q.value(0).toString() + q.value(1).toString();
      else
        plainAccounts << q.value(0).toString();
    }
  }
  ASSERT_FALSE(subLedgers.isEmpty());

  std::vector<Page> pages;
  QString dump;
  report::setPreviewer([&](report::Report& r, QWidget*) {
    ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
    pages = pagesOf(r);
    EXPECT_TRUE(r.exportPdf(QDir::temp().filePath(QStringLiteral("ledger-batch.pdf"))));
  });
  whenModal<Tmotocyou_P>([](Tmotocyou_P& form) {
    EXPECT_FALSE(form.RadioGroup2->isVisible());
    EXPECT_TRUE(form.RadioGroup3->isVisible());
    form.RadioGroup3->setItemIndex(0);  // accounts without transactions printed
    form.CheckBox1->setChecked(true);   // each ledger from an odd page
    form.BitBtn1->click();
  });
  s.Button11->click();
  ASSERT_FALSE(pages.empty());
  EXPECT_TRUE(std::any_of(pages.begin(), pages.end(), [](const Page& p) { return p.blank; }));

  // Groups in the order of WTBL2, each starting on an odd page after a blank
  // page when needed, its page numbers counting its own pages.
  QStringList codes;
  std::map<QString, QString> titles;
  int first = -1;
  for (size_t i = 0; i <= pages.size(); ++i) {
    const bool end = i == pages.size() || pages[i].blank ||
                     (first >= 0 && pages[i].code != pages[size_t(first)].code);
    if (end && first >= 0) {
      const int count = int(i) - first;
      for (int k = 0; k < count; ++k)
        EXPECT_EQ(pages[size_t(first + k)].numbers,
                  QStringLiteral("%1 of %2").arg(k + 1).arg(count))
            << pages[size_t(first)].code.toStdString();
      first = -1;
    }
    if (i == pages.size()) break;
    const Page& p = pages[i];
    if (p.blank) {
      EXPECT_EQ(i % 2, 1u) << "a blank page only ever fills an even page";
      EXPECT_TRUE(p.code.isEmpty());
      continue;
    }
    EXPECT_EQ(p.overall, QString::number(i + 1));
    if (first < 0) {
      first = int(i);
      EXPECT_EQ(i % 2, 0u) << p.code.toStdString() << " begins on page " << i + 1;
      codes << p.code;
      titles[p.code] = p.title;
    }
  }

  // Every sub-account has its ledger, the empty ones too; their accounts
  // have none of their own.
  for (const QString& key : subLedgers) {
    const QString account = key.left(5);
    const QString code =
        QStringLiteral("科目コード (") + account + u'-' + key.mid(5) + QStringLiteral(")");
    ASSERT_TRUE(codes.contains(code)) << code.toStdString();
    const QString name = db::scalar(db::WWW,
                                    QStringLiteral("SELECT \"補助科目名\" FROM \"hojokamoku\" "
                                                   "WHERE \"kamoku_CD\" || \"hojo_CD\" = ?"),
                                    {key})
                             .toString();
    EXPECT_EQ(titles[code], QStringLiteral("総勘定元帳　【") + fanc_.kamokumeiB(account) + name +
                                QStringLiteral("】"));
    EXPECT_FALSE(codes.contains(QStringLiteral("科目コード (") + account + QStringLiteral(")")));
  }
  const QString cashCode = QStringLiteral("科目コード (") + kCash + QStringLiteral(")");
  ASSERT_TRUE(codes.contains(cashCode));
  EXPECT_EQ(titles[cashCode],
            QStringLiteral("総勘定元帳　【") + fanc_.kamokumeiB(kCash) + QStringLiteral("】"));
  EXPECT_TRUE(fanc_.kamokumeiB(kCash).endsWith(QStringLiteral("現金/")));
  // One group per ledger: no code comes back later.
  EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()).size(), codes.size());
  // Some ledger runs over more than one page.
  EXPECT_TRUE(std::any_of(pages.begin(), pages.end(),
                          [](const Page& p) { return p.numbers.startsWith(u"2 of"); }));

  // The screen shows its ledger again.
  EXPECT_EQ(books::state().MotoCode, kCash);
  EXPECT_EQ(s.rowCount(), shownRows);
  EXPECT_EQ(s.rowValue(0, QStringLiteral("Bumonmei")).toString(), kCash);
}

TEST_F(LedgerPrintScreenTest, CancelledBatchPrintsNothingAndKeepsTheLedger) {
  auto screen = openOnCash();
  Tmotocyou& s = *screen;
  const int rows = s.rowCount();
  bool previewed = false;
  report::setPreviewer([&](report::Report&, QWidget*) { previewed = true; });
  whenModal<Tmotocyou_P>([](Tmotocyou_P& form) { form.BitBtn2->click(); });
  s.Button11->click();
  EXPECT_FALSE(previewed);
  EXPECT_EQ(s.rowCount(), rows);
  EXPECT_EQ(s.rowValue(0, QStringLiteral("Bumonmei")).toString(), kCash);
}

TEST_F(LedgerPrintScreenTest, SubAccountRangeFromTheFormThenTheShownLedgerAgain) {
  auto screen = openOnCash();
  Tmotocyou& s = *screen;
  const QVariant firstSub =
      db::scalar(db::WWW, QStringLiteral("SELECT \"kamoku_CD\" || \"hojo_CD\" FROM \"hojokamoku\" "
                                         "ORDER BY 1 LIMIT 1"));
  ASSERT_FALSE(firstSub.isNull());
  const QString key = firstSub.toString();

  QStringList codes;
  bool departmentColumn = true;
  bool pageNumbers = true;
  report::setPreviewer([&](report::Report& r, QWidget*) {
    ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
    for (const Page& p : pagesOf(r))
      if (codes.isEmpty() || codes.last() != p.code) codes << p.code;
    departmentColumn = !reportitems::printed(r, QStringLiteral("Memo17")).isEmpty();
    pageNumbers = !reportitems::printed(r, QStringLiteral("SysMemo1")).isEmpty();
  });
  int pickedGroup3 = -1;
  whenModal<Tmotocyou_P>([&](Tmotocyou_P& form) {
    form.RadioGroup2->setItemIndex(books::ledgerprint::SubAccountRange);
    EXPECT_TRUE(form.Panel1->isVisible());
    EXPECT_FALSE(form.RadioGroup5->isVisible());
    form.RadioGroup3->setItemIndex(0);
    form.RadioGroup1->setItemIndex(1);  // no page numbers
    // Both bounds on the first sub-account; the option changed before the
    // pick stays as the user set it.
    for (QPushButton* b : {form.Button1, form.Button2}) {
      whenModal<Thojo_SEL2>(
          [&](Thojo_SEL2& p) { p.Table1->findNearest(QStringLiteral("kamoku_CD"), key.left(5)); });
      b->click();
    }
    pickedGroup3 = form.RadioGroup3->itemIndex();
    EXPECT_EQ(form.Label5->text() + form.Label1->text(), key);
    EXPECT_EQ(form.Label7->text() + form.Label3->text(), key);
    EXPECT_FALSE(form.Label2->text().isEmpty());
    form.BitBtn1->click();
  });
  s.Button7->click();
  EXPECT_EQ(pickedGroup3, 0);
  EXPECT_EQ(codes, QStringList({QStringLiteral("科目コード (") + key.left(5) + u'-' + key.mid(5) +
                                QStringLiteral(")")}));
  EXPECT_FALSE(departmentColumn);  // stored default: not printed
  EXPECT_FALSE(pageNumbers);
  // The options the form held were stored when it closed.
  const auto row = dm_->readRegist(books::ledgerprint::kRegistId);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->value(QStringLiteral("P3")).toInt(), 0);
  EXPECT_EQ(row->value(QStringLiteral("P1")).toInt(), 1);
  // Back on the cash account's ledger.
  EXPECT_EQ(books::state().MotoKind, 1);
  EXPECT_EQ(s.rowValue(0, QStringLiteral("Bumonmei")).toString(), kCash);
}

TEST_F(LedgerPrintScreenTest, TheGridKeepsItsRowsWhileThePrintFormAndThePreviewAreOpen) {
  auto screen = openOnCash();
  Tmotocyou& s = *screen;
  // Every row's voucher number, date and balance as the grid shows them.
  const auto rows = [&s] {
    QStringList out;
    const QAbstractItemModel* m = s.DBGrid1->model();
    for (int r = 0; r < m->rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < m->columnCount(); ++c)
        if (!s.DBGrid1->isColumnHidden(c)) cells << m->index(r, c).data().toString();
      out << cells.join(u'|');
    }
    return out;
  };
  const QStringList shown = rows();
  ASSERT_GT(shown.size(), 3);
  for (const bool batch : {false, true}) {
    SCOPED_TRACE(batch ? "一括印刷" : "印　　刷");
    QStringList inForm, inPreview;
    QString file;
    report::setPreviewer([&](report::Report& r, QWidget*) {
      inPreview = rows();
      file = r.documentName();
    });
    whenModal<Tmotocyou_P>([&](Tmotocyou_P& form) {
      inForm = rows();
      if (!batch) form.RadioGroup2->setItemIndex(books::ledgerprint::AllAccounts);
      form.BitBtn1->click();
    });
    (batch ? s.Button11 : s.Button7)->click();
    EXPECT_EQ(inForm, shown);
    EXPECT_EQ(inPreview, shown);
    EXPECT_EQ(rows(), shown);
    // An export of several ledgers proposes the book's name, the department and the period.
    EXPECT_TRUE(file.startsWith(QStringLiteral("総勘定元帳_本部_"))) << file.toStdString();
  }
  // The one ledger shown: its own title.
  QString file;
  report::setPreviewer([&](report::Report& r, QWidget*) { file = r.documentName(); });
  whenModal<Tmotocyou_P>([](Tmotocyou_P& form) { form.BitBtn1->click(); });
  s.Button7->click();
  EXPECT_TRUE(file.startsWith(QStringLiteral("総勘定元帳【"))) << file.toStdString();
  EXPECT_TRUE(file.contains(QStringLiteral("現金"))) << file.toStdString();
}
