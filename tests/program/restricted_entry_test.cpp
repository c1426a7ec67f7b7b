// The voucher entry screen ("振替仕訳入力"), the cash book, the voucher
// templates and the ledger's "伝票の訂正" under the login's restrictions,
// through the program as main() builds it: with department passwords in force
// and a login opening department 1 (and the total row) only, no voucher
// holding a line of another department is listed, reached, opened, deleted,
// copied or written over, and no template of another department is applied;
// with a view-only login the writing commands are gone and the writers refuse,
// the data set's and the program folder's files left byte for byte.

#include <QAbstractItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include "RestrictedLogin.h"
#include "books/LedgerBuilder.h"
#include "books/screens/U_motocyou.h"
#include "core/services/ScreenRegistry.h"
#include "core/services/ScreenRequests.h"
#include "core/session/TDM.h"
#include "core/tables/Work_WTBL2.h"
#include "platform/db/Amount.h"
#include "platform/db/DirectSqlite.h"
#include "vouchers/CashBook.h"
#include "vouchers/CodeLookup.h"
#include "vouchers/VoucherEntry.h"
#include "vouchers/VoucherTemplateStore.h"
#include "vouchers/VoucherWriter.h"
#include "vouchers/screens/U_Input3.h"
#include "vouchers/screens/U_input4.h"
#include "vouchers/screens/VoucherLinePanel.h"
#include "widgets/LibXGrid.h"

namespace {

namespace wt = core::tables::work::WTBL2;
using vouchers::VoucherTemplateStore;

const QString kNoRight = QStringLiteral("権限がないので、選択できません。");
const QString kViewOnly = QStringLiteral("閲覧のみのため、変更できません。");

// The date of the voucher added: within the cash book's first period (the
// sixty days up to the fixed today) and the fiscal year.
const QDate kMixedDate(2025, 3, 15);

class RestrictedEntry : public RestrictedLogin {
 protected:
  void TearDown() override {
    vouchers::VoucherEntry::setBackgroundListFrom(0);
    RestrictedLogin::TearDown();
  }

  template <typename T>
  static T* part(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  static QString shownNumber(QWidget* s) { return part<QLineEdit>(s, "DenpyoNo")->text(); }

  // The cash book's first fund account and its first sub-account (empty when
  // it has none): the account and the sub-account the book opens on.
  static std::pair<QString, QString> firstFund() {
    const QList<vouchers::CashAccount> funds = vouchers::CashBook::fundAccounts();
    if (funds.isEmpty()) return {};
    const QString code = funds.first().code;
    const auto subs = vouchers::CashBook::subAccounts(code);
    return {code, funds.first().FlgD == 1 && !subs.isEmpty() ? subs.first().first : QString()};
  }
  // A posting account without sub-accounts that takes voucher lines.
  static QString plainAccount() {
    return db::scalar(db::AAA, QStringLiteral(R"(SELECT code FROM kamoku WHERE FlgA = 0
             AND COALESCE(FlgD, 0) <> 1 AND COALESCE(FlgG, 0) = 0
             AND NOT (COALESCE(FlgB, 0) = 2 AND COALESCE(FlgH, 0) BETWEEN 21 AND 79)
             ORDER BY code LIMIT 1)"))
        .toString();
  }

  // A voucher of two lines: one of the login's department (a receipt of the
  // cash book's first fund), one of department 2. Its number.
  static int addMixedVoucher() {
    const auto [fund, sub] = firstFund();
    const QString other = plainAccount();
    EXPECT_FALSE(fund.isEmpty());
    EXPECT_FALSE(other.isEmpty());
    const int sno =
        db::scalar(db::AAA, QStringLiteral("SELECT MAX(SNo) FROM denpyou1")).toInt() + 1;
    const QVariant money = db::moneyToSql(Amount::fromYen(4321));
    for (const auto& [line, department] : {std::pair{1, kOwn}, std::pair{2, 2}})
      db::exec(db::AAA,
               QStringLiteral("INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, LHcode, Rcode, "
                              "Lkingaku, Rkingaku, tekiyou1, FlgT, FlgW) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
               {sno, line, kMixedDate.toString(Qt::ISODate), fund,
                sub.isEmpty() ? QVariant() : QVariant(sub), other, money, money,
                QStringLiteral("混在伝票"), department});
    return sno;
  }

  // The vouchers none of whose lines is of a department other than the
  // login's two (1 and the total row 0); of one department's lines where given.
  static QList<int> allowedVouchers(std::optional<int> department = std::nullopt) {
    QList<int> out;
    db::Query q(db::AAA);
    q.prepareOrThrow(
        QStringLiteral("SELECT DISTINCT SNo FROM denpyou1 d WHERE NOT EXISTS (SELECT 1 FROM "
                       "denpyou1 e WHERE e.SNo = d.SNo AND (e.FlgT IS NULL OR e.FlgT NOT IN (0, "
                       "%1)))%2 ORDER BY SNo")
            .arg(kOwn)
            .arg(department ? QStringLiteral(" AND d.FlgT = %1").arg(*department) : QString()));
    q.execOrThrow();
    while (q.next()) out << q.value(0).toInt();
    return out;
  }
};

// ---- the voucher list and its navigation ----

class RestrictedEntryList : public RestrictedEntry,
                            public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(RestrictedEntryList, LeavesOutEveryVoucherHoldingALineOfAnotherDepartment) {
  const auto [numbering, onWorker] = GetParam();
  options.numbering = numbering;
  start();
  ASSERT_FALSE(HasFatalFailure());
  if (onWorker) {
    if (!db::direct::enabled()) GTEST_SKIP() << "the list is read on a worker only directly";
    vouchers::VoucherEntry::setBackgroundListFrom(1);
  }
  const int mixed = addMixedVoucher();
  const QList<int> others = vouchersOf(2, 1);
  ASSERT_FALSE(others.isEmpty());
  const int other = others.first();
  const QList<int> expected =
      allowedVouchers(numbering == 1 ? std::optional<int>(kOwn) : std::nullopt);
  ASSERT_GE(expected.size(), 2);
  const Journal before = journal();

  ModalScript script;
  script.on(QStringLiteral("Input3"), [&](QWidget* w) {
    auto* s = qobject_cast<TInput3*>(w);
    ASSERT_NE(s, nullptr);
    QList<int> listed;
    for (const vouchers::VoucherEntry::Listed& l : s->entry().list())
      if (listed.isEmpty() || listed.last() != l.SNo) listed << l.SNo;
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(part<QLineEdit>(s, "DenpyoCount")->text().toInt(), s->entry().list().size());

    // From the new voucher to the last one, then the first; PageDown to the end.
    part<QPushButton>(s, "NavLast")->click();
    EXPECT_EQ(shownNumber(s), QString::number(expected.last()));
    part<QPushButton>(s, "NavFirst")->click();
    EXPECT_EQ(shownNumber(s), QString::number(expected.first()));
    QLineEdit* day = part<QLineEdit>(s, "EditDay");
    QList<int> walked{shownNumber(s).toInt()};
    for (int i = 1; i < expected.size(); ++i) {
      QTest::keyClick(day, Qt::Key_PageDown);
      walked << shownNumber(s).toInt();
    }
    EXPECT_EQ(walked, expected);
    QTest::keyClick(day, Qt::Key_PageUp);
    EXPECT_EQ(shownNumber(s), QString::number(expected[expected.size() - 2]));

    // "伝票番号検索": another department's voucher, and one holding a line of
    // another department, are not shown.
    QLineEdit* search = part<QLineEdit>(s, "SearchNo");
    for (int n : {other, mixed}) {
      ui.clear();
      search->setText(QString::number(n));
      QTest::keyClick(search, Qt::Key_Return);
      EXPECT_NE(shownNumber(s), QString::number(n)) << n;
      EXPECT_TRUE(ui.texts().contains(kNoRight)) << n << ui.texts().join(u'|').toStdString();
    }
    s->close();
  });
  clickEntry(app::Entry::Input3, kOwn);
  expectFinished(script);
  expectMenuAnswers();
  EXPECT_EQ(journal(), before);
}

INSTANTIATE_TEST_SUITE_P(Numberings, RestrictedEntryList,
                         ::testing::Values(std::make_tuple(0, false), std::make_tuple(1, false),
                                           std::make_tuple(0, true)),
                         [](const ::testing::TestParamInfo<RestrictedEntryList::ParamType>& info) {
                           return std::string(std::get<0>(info.param) == 0 ? "OneSeries"
                                                                           : "PerDepartment") +
                                  (std::get<1>(info.param) ? "OnWorker" : "");
                         });

// ---- delete, copy and write ----

TEST_F(RestrictedEntry, DeleteCopyAndWriteRefuseAVoucherOfAnotherDepartment) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  const int mixed = addMixedVoucher();
  const QList<int> others = vouchersOf(2, 1);
  const QList<int> own = vouchersOf(kOwn, 1);
  ASSERT_FALSE(others.isEmpty());
  ASSERT_FALSE(own.isEmpty());
  const Journal before = journal();
  // A department check that lets every department through: the logic's own
  // gate is what refuses.
  const auto anyDepartment = [](const QString&) { return QString(); };

  ModalScript script;
  script.on(QStringLiteral("Input3"), [&](QWidget* w) {
    auto* s = qobject_cast<TInput3*>(w);
    ASSERT_NE(s, nullptr);
    vouchers::VoucherEntry& e = s->entry();
    // The lines of one of the login's own vouchers, as the screen holds them.
    e.openList();
    ASSERT_TRUE(e.locate(QString::number(own.first())));
    e.setNewEntry(false);
    e.DataGet();
    vouchers::Voucher lines;
    lines.date = e.date();
    lines.lines = e.workRows();

    for (int n : {others.first(), mixed}) {
      const auto on = [&] {
        e.setNewEntry(false);
        e.setVoucherNo(n);
        ui.clear();
      };
      on();
      EXPECT_FALSE(e.deleteVoucher(false)) << n;
      EXPECT_EQ(ui.lastText(), kNoRight) << "伝票削除 " << n;
      on();
      EXPECT_FALSE(e.copyVoucher()) << n;
      EXPECT_EQ(ui.lastText(), kNoRight) << "伝票複写 " << n;
      on();
      vouchers::VoucherWriter writer(e, anyDepartment);
      EXPECT_EQ(writer.put(lines, false), vouchers::VoucherWriter::Outcome::Refused) << n;
      EXPECT_EQ(ui.lastText(), kNoRight) << "書込 " << n;
      EXPECT_EQ(journal(), before) << n;
    }

    // A new voucher whose lines are of department 2: refused by the writer,
    // whatever department check it was given.
    e.setNewEntry(true);
    e.DataGet();
    vouchers::Voucher intoOther = lines;
    for (TDenpyou3& l : intoOther.lines)
      if (l.hasCode()) l.flgT = QStringLiteral("2");
    for (bool screensCheck : {false, true}) {
      ui.clear();
      const vouchers::VoucherWriter::DepartmentRefusal check =
          screensCheck ? vouchers::VoucherWriter::DepartmentRefusal([](const QString& typed) {
            return vouchers::departmentRefusal(*DM().dataSet(), typed);
          })
                       : vouchers::VoucherWriter::DepartmentRefusal(anyDepartment);
      auto writer = std::make_unique<vouchers::VoucherWriter>(e, check);
      EXPECT_EQ(writer->put(intoOther, false), vouchers::VoucherWriter::Outcome::Refused);
      EXPECT_EQ(ui.lastText(), kNoRight);
    }
    EXPECT_EQ(journal(), before);
    e.setNewEntry(true);
    e.DataGet();
    ui.answer(core::Answer::No);
    s->close();
  });
  clickEntry(app::Entry::Input3, kOwn);
  expectFinished(script);
  expectMenuAnswers();
  EXPECT_EQ(journal(), before);
}

// ---- 単票印刷 ----

TEST_F(RestrictedEntry, SingleVoucherPrintTakesTheLinesDepartmentOnlyThroughTheCheck) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  int printedFor = -1;
  ModalScript script;
  script.on(QStringLiteral("Input3"), [&](QWidget* w) {
    auto* s = qobject_cast<TInput3*>(w);
    ASSERT_NE(s, nullptr);
    part<QPushButton>(s, "NavFirst")->click();
    ASSERT_EQ(part<QLabel>(s, "ModeLabel")->text(), QStringLiteral("訂正モード"));
    // The current line's department, typed as department 2.
    s->linePanel(1)->field(QStringLiteral("flgT"))->setText(QStringLiteral("2"));
    script.on(QStringLiteral("Input3Pform"), [&](QWidget* form) {
      printedFor = DM().CurBumonCode;
      form->close();
    });
    ui.clear();
    part<QPushButton>(s, "BtnTanpyo")->click();
    EXPECT_EQ(script.dropPending(), QStringList{QStringLiteral("Input3Pform")});
    EXPECT_TRUE(ui.texts().contains(kNoRight)) << ui.texts().join(u'|').toStdString();
    EXPECT_EQ(DM().CurBumonCode, kOwn);
    s->close();
  });
  clickEntry(app::Entry::Input3, kOwn);
  expectFinished(script);
  expectMenuAnswers();
  EXPECT_EQ(printedFor, -1) << "the print form ran for department " << printedFor;
}

// ---- templates ----

TEST_F(RestrictedEntry, ATemplateOfAnotherDepartmentIsNeitherListedNorApplied) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  const QString account = plainAccount();
  const QString fund = firstFund().first;
  VoucherTemplateStore::ensureTables();
  // Three templates, registered as a login allowed everything would: one of
  // department 2, one of the login's department holding a line of department
  // 2, one of the login's department alone.
  const auto draftOf = [&](const QList<int>& departments) {
    vouchers::VoucherDraft d{};
    for (int k = 0; k < departments.size(); ++k) {
      TDenpyou3& l = d[std::size_t(k)];
      l = TDenpyou3::empty(0, k + 1);
      l.LCode = account;
      l.RCode = fund;
      l.Lkingaku = l.Rkingaku = Amount::fromYen(100);
      l.flgT = QString::number(departments[k]);
    }
    return d;
  };
  ASSERT_TRUE(VoucherTemplateStore::registerVoucher({2, 20001, QStringLiteral("他部門")}, 2,
                                                    draftOf({2}), DM().MaxGyou));
  ASSERT_TRUE(VoucherTemplateStore::registerVoucher({kOwn, 10002, QStringLiteral("混在")}, kOwn,
                                                    draftOf({kOwn, 2}), DM().MaxGyou));
  ASSERT_TRUE(VoucherTemplateStore::registerVoucher({kOwn, 10003, QStringLiteral("自部門")}, kOwn,
                                                    draftOf({kOwn}), DM().MaxGyou));

  ModalScript script;
  QStringList listed;
  script.on(QStringLiteral("Input3"), [&](QWidget* w) {
    auto* s = qobject_cast<TInput3*>(w);
    ASSERT_NE(s, nullptr);
    script.on(QStringLiteral("ShiwakeMem3"), [&](QWidget* dialog) {
      auto* grid = part<QTableView>(dialog, "DBGrid1");
      QAbstractItemModel* m = grid->model();
      for (int r = 0; r < m->rowCount(); ++r) listed << m->index(r, 1).data().toString();
      const int mixedRow = int(listed.indexOf(QStringLiteral("混在")));
      ASSERT_GE(mixedRow, 0);
      grid->setCurrentIndex(m->index(mixedRow, 0));
      ui.clear();
      part<QPushButton>(dialog, "BtnSelect")->click();
      EXPECT_TRUE(dialog->isVisible()) << "the template was applied";
      EXPECT_EQ(ui.lastText(), kNoRight);
      if (dialog->isVisible()) part<QPushButton>(dialog, "BtnCancel")->click();
    });
    part<QPushButton>(s, "BtnTemplate")->click();
    EXPECT_TRUE(script.dropPending().isEmpty());
    // Nothing came into the voucher's lines.
    EXPECT_TRUE(s->linePanel(1)->field(QStringLiteral("Lcode"))->text().isEmpty());
    EXPECT_TRUE(s->linePanel(2)->field(QStringLiteral("flgT"))->text().isEmpty());
    s->close();
  });
  clickEntry(app::Entry::Input3, kOwn);
  expectFinished(script);
  expectMenuAnswers();
  EXPECT_FALSE(listed.contains(QStringLiteral("他部門"))) << listed.join(u',').toStdString();
  EXPECT_TRUE(listed.contains(QStringLiteral("自部門"))) << listed.join(u',').toStdString();
}

// ---- the cash book ----

TEST_F(RestrictedEntry, TheCashBookShowsNoVoucherHoldingALineOfAnotherDepartment) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  const int mixed = addMixedVoucher();
  const Journal before = journal();
  ModalScript script;
  script.on(QStringLiteral("Tinput4"), [&](QWidget* w) {
    auto* s = qobject_cast<Tinput4*>(w);
    ASSERT_NE(s, nullptr);
    vouchers::CashBook& book = s->book();
    ASSERT_EQ(book.fund(), firstFund().first);
    ASSERT_FALSE(book.rows().isEmpty());
    for (const vouchers::CashRow& r : book.rows()) {
      EXPECT_NE(r.SNo, mixed);
      EXPECT_EQ(r.FlgT, kOwn);
    }
    // The book of department 2: no row, and nothing can be written into it.
    const core::OpenDataSet ds = *DM().dataSet();
    vouchers::CashBook other;
    other.setDepartment(2);
    other.setFund(book.fund());
    other.setPeriod(QDate(2024, 4, 1), QDate(2025, 3, 31));
    other.getdata(ds.access);
    EXPECT_TRUE(other.rows().isEmpty());
    ui.clear();
    EXPECT_FALSE(other.newVoucher(ds).has_value());
    EXPECT_EQ(ui.lastText(), kNoRight);
    s->close();
  });
  clickEntry(app::Entry::Input4, kOwn);
  expectFinished(script);
  expectMenuAnswers();
  EXPECT_EQ(journal(), before);
}

// ---- the ledger's "伝票の訂正" ----

TEST_F(RestrictedEntry, TheLedgerOpensNoVoucherHoldingALineOfAnotherDepartment) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  const int mixed = addMixedVoucher();
  const QString fund = firstFund().first;
  const Journal before = journal();
  bool opened = false;
  bool clicked = false;
  ModalScript script;
  script.on(QStringLiteral("Tkikan1B"), [](QWidget* w) {
    const int v[6] = {2024, 4, 1, 2025, 3, 31};
    for (int i = 0; i < 6; ++i)
      w->findChild<QSpinBox*>(QStringLiteral("SpinEdit%1").arg(i + 1))->setValue(v[i]);
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
  });
  script.on(QStringLiteral("kamoku_SEL"), [fund](QWidget* w) {
    auto* grid = w->findChild<QTableView*>(QStringLiteral("DBGrid1"));
    ASSERT_TRUE(grid);
    grid->setFocus();
    QTest::keyClicks(grid, fund);
    QTest::keyClick(grid, Qt::Key_Return);
    if (w->isVisible()) qobject_cast<QDialog*>(w)->accept();
  });
  script.on(QStringLiteral("Tmotocyou"), [&](QWidget* w) {
    auto* s = qobject_cast<Tmotocyou*>(w);
    ASSERT_NE(s, nullptr);
    int row = -1;
    for (int r = 0; r < s->rowCount() && row < 0; ++r)
      if (s->rowValue(r, wt::Denpyou_No.name()).toInt() == mixed) row = r;
    ASSERT_GE(row, 0) << "the voucher's line of department 1 is not in the ledger";
    s->DBGrid1->setCurrentIndex(s->DBGrid1->model()->index(row, 0));
    script.on(QStringLiteral("Input3"), [&](QWidget* v) {
      opened = true;
      v->close();
    });
    ui.clear();
    QTest::mouseClick(s->Button4, Qt::LeftButton);
    clicked = true;
    EXPECT_EQ(script.dropPending(), QStringList{QStringLiteral("Input3")});
    EXPECT_EQ(ui.lastText(), kNoRight);
    script.on(QStringLiteral("Tmotocyou"), [](QWidget* w) {
      QTest::mouseClick(qobject_cast<Tmotocyou*>(w)->BitBtn1, Qt::LeftButton);
    });
  });
  clickEntry(app::Entry::Motocyou, kOwn);
  expectFinished(script);
  expectMenuAnswers();
  EXPECT_TRUE(clicked);
  EXPECT_FALSE(opened) << "the voucher screen opened on the voucher";
  EXPECT_EQ(journal(), before);
}

// ---- view-only ----

TEST_F(RestrictedEntry, ViewOnlyTheEntryScreenReachedAsTheLedgerOpensItWritesNothing) {
  mode = Mode::ViewOnly;
  start();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(DM().access().viewOnly());
  const QList<int> own = vouchersOf(kOwn, 1);
  ASSERT_FALSE(own.isEmpty());
  VoucherTemplateStore::ensureTables();
  const QByteArray data = dataFileDigest();
  const QByteArray program = programFileDigest();

  ModalScript script;
  script.on(QStringLiteral("Input3"), [&](QWidget* w) {
    auto* s = qobject_cast<TInput3*>(w);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(shownNumber(s), QString::number(own.first()));
    for (const char* name : {"BitBtn6", "BtnDelete", "BtnCopy", "BtnInsertLine", "BtnDeleteLine",
                             "BtnWork", "BtnTemplate"})
      EXPECT_TRUE(part<QPushButton>(s, name)->isHidden()) << name;
    // F7 on the voucher shown: the writer refuses.
    ui.clear();
    QTest::keyClick(part<QLineEdit>(s, "EditDay"), Qt::Key_F7);
    EXPECT_EQ(ui.lastText(), kViewOnly);
    // The deleter and the copy refuse as well.
    ui.clear();
    EXPECT_FALSE(s->entry().deleteVoucher(false));
    EXPECT_EQ(ui.lastText(), kViewOnly);
    ui.clear();
    EXPECT_FALSE(s->entry().copyVoucher());
    EXPECT_EQ(ui.lastText(), kViewOnly);
    // The templates: no change, no option written.
    ui.clear();
    EXPECT_FALSE(
        VoucherTemplateStore::addHeader({QVariant(), 77, QStringLiteral("閲覧")}, DM().access()));
    EXPECT_EQ(ui.lastText(), kViewOnly);
    EXPECT_FALSE(VoucherTemplateStore::regroup(DM().access()));
    VoucherTemplateStore::writeOptions({1, true}, DM().access());
    // A new voucher typed, then the screen closed: no save question.
    QTest::keyClick(part<QLineEdit>(s, "EditDay"), Qt::Key_F5);
    s->linePanel(1)->field(QStringLiteral("LKingaku"))->setText(QStringLiteral("500"));
    ui.clear();
    s->close();
    EXPECT_FALSE(s->isVisible());
    EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'|').toStdString();
  });
  core::screens().open(QStringLiteral("TInput3"),
                       core::VoucherRequest::correction(own.first(), kOwn), window.get());
  QApplication::processEvents();
  expectFinished(script);
  EXPECT_FALSE(VoucherTemplateStore::headers().contains({QVariant(), 77, QStringLiteral("閲覧")}));
  EXPECT_EQ(dataFileDigest(), data);
  EXPECT_EQ(programFileDigest(), program);
}

TEST_F(RestrictedEntry, ViewOnlyTheCashBookWritesNothing) {
  mode = Mode::ViewOnly;
  start();
  ASSERT_FALSE(HasFatalFailure());
  // A row of department 1 in the book's first period, the department current.
  addMixedVoucher();
  ASSERT_TRUE(window->locateDepartment(kOwn));
  const QByteArray data = dataFileDigest();
  ModalScript script;
  script.on(QStringLiteral("Tinput4"), [&](QWidget* w) {
    auto* s = qobject_cast<Tinput4*>(w);
    ASSERT_NE(s, nullptr);
    for (const char* name : {"BtnNew", "BtnAddLine", "BtnWrite", "BtnDelete"})
      EXPECT_FALSE(part<QPushButton>(s, name)->isEnabled()) << name;
    auto* grid = part<QTableView>(s, "DBGrid1");
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The writer refuses a changed row as a last line of defence.
    vouchers::CashBook& book = s->book();
    ASSERT_FALSE(book.rows().isEmpty());
    book.row(0).tekiyou1 = QStringLiteral("閲覧のみ");
    ui.clear();
    EXPECT_FALSE(book.putdata(*DM().dataSet()));
    EXPECT_EQ(ui.lastText(), kViewOnly);
    ui.clear();
    EXPECT_FALSE(book.deleteRecord(*DM().dataSet(), 0));
    EXPECT_EQ(ui.lastText(), kViewOnly);
    // The change dropped: the book closes.
    book.getdata(DM().access());
    s->close();
  });
  core::screens().open(QStringLiteral("Tinput4"), window.get());
  QApplication::processEvents();
  expectFinished(script);
  EXPECT_EQ(dataFileDigest(), data);
}

}  // namespace
