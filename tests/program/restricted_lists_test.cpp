// The journal's lists and prints under the login's restrictions, driven
// through the program as main() builds it: the entry screen's list, search and
// check tabs, the voucher forms (also for one voucher, as "単票印刷" opens
// them), the journal day book and the record forms. A login that opens
// department 1 (and the total row) sees and prints nothing of a voucher that
// holds a line of another department; a view-only login writes nothing back.

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <functional>

#include "RestrictedLogin.h"
#include "core/services/ScreenRegistry.h"
#include "core/services/ScreenRequests.h"
#include "core/session/Access.h"
#include "core/session/TDM.h"
#include "platform/report/Report.h"
#include "vouchers/JournalList.h"
#include "vouchers/JournalSearch.h"
#include "vouchers/screens/JournalTabs.h"
#include "widgets/RadioGroup.h"

namespace {

const QString kNoRight = QStringLiteral("権限がないので、選択できません。");

class RestrictedLists : public RestrictedLogin {
 protected:
  void TearDown() override {
    report::setPreviewer({});
    RestrictedLogin::TearDown();
  }

  // A single-line voucher of department 1 gets a second line, of department
  // 2: the login may no longer open it, though it still holds a line of its
  // own department.
  static int mixVoucher() {
    const int v =
        db::scalar(db::AAA, QStringLiteral("SELECT SNo FROM denpyou1 GROUP BY SNo "
                                           "HAVING COUNT(*) = 1 AND MIN(FlgT) = 1 "
                                           "AND SUM(Lkingaku = Rkingaku) = 1 ORDER BY SNo LIMIT 1"))
            .toInt();
    EXPECT_GT(v, 0);
    db::exec(db::AAA,
             QStringLiteral("CREATE TEMP TABLE mixed AS SELECT * FROM denpyou1 WHERE SNo = ?"),
             {v});
    db::exec(db::AAA, QStringLiteral("UPDATE temp.mixed SET Sub_No = 2, FlgT = 2"));
    db::exec(db::AAA, QStringLiteral("INSERT INTO denpyou1 SELECT * FROM temp.mixed"));
    db::exec(db::AAA, QStringLiteral("DROP TABLE temp.mixed"));
    return v;
  }

  // The vouchers the login may not open, read from the journal itself: those
  // with a line of a department other than 1 and 0.
  static QSet<qint64> refused() {
    QSet<qint64> out;
    db::Query q(db::AAA);
    q.execOrThrow(QStringLiteral(
        "SELECT DISTINCT SNo FROM denpyou1 WHERE FlgT IS NULL OR FlgT NOT IN (0, 1)"));
    while (q.next()) out.insert(q.value(0).toLongLong());
    return out;
  }
  // The journal's lines of the vouchers the login may open.
  static int openLines() {
    return db::scalar(db::AAA, QStringLiteral("SELECT COUNT(*) FROM denpyou1 WHERE SNo NOT IN "
                                              "(SELECT SNo FROM denpyou1 WHERE FlgT IS NULL OR "
                                              "FlgT NOT IN (0, 1))"))
        .toInt();
  }
  // Every column of the lines of the vouchers the login may not open.
  static QByteArray refusedDigest() {
    QCryptographicHash h(QCryptographicHash::Sha256);
    db::Query q(db::AAA);
    q.execOrThrow(QStringLiteral(
        "SELECT * FROM denpyou1 WHERE SNo IN (SELECT SNo FROM denpyou1 WHERE FlgT IS NULL OR "
        "FlgT NOT IN (0, 1)) ORDER BY SNo, Sub_No"));
    while (q.next()) {
      const QSqlRecord r = q.record();
      for (int i = 0; i < r.count(); ++i) h.addData(r.value(i).toString().toUtf8() + '\x1f');
    }
    return h.result().toHex();
  }

  // The entry screen opened on department 1 from the menu (for a view-only
  // login, whose menu disables it, as the ledger's correction opens it);
  // `inside` runs on it, then it closes.
  void onEntryScreen(const std::function<void(QWidget*)>& inside) {
    ModalScript script;
    script.on(QStringLiteral("Input3"), [&](QWidget* w) {
      inside(w);
      w->close();
    });
    if (mode == Mode::ViewOnly) {
      ASSERT_TRUE(window->locateDepartment(kOwn));
      core::screens().open(QStringLiteral("TInput3"), core::VoucherRequest::newEntry(kOwn),
                           window.get());
    } else {
      clickEntry(app::Entry::Input3, kOwn);
    }
    expectFinished(script);
    expectMenuAnswers();
  }
  static void showTab(QWidget* s, const char* tab) {
    auto* tabs = s->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    ASSERT_NE(tabs, nullptr);
    tabs->setCurrentWidget(s->findChild<QWidget*>(QLatin1String(tab)));
  }
  template <typename T>
  static T* part(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }

  // Catches each print: the voucher numbers of its data set `dataSet`.
  void catchPrints(const QString& dataSet) {
    report::setPreviewer([this, dataSet](report::Report& r, QWidget*) {
      ++previews;
      if (const report::DataSet* d = r.dataSet(dataSet))
        for (int row = 0; row < d->rowCount(); ++row)
          if (!d->value(row, QStringLiteral("SNo")).isNull() &&
              !(dataSet == QLatin1String("WTBL8") &&
                d->value(row, QStringLiteral("Sub_No")).isNull()))  // a filler slot
            printed << d->value(row, QStringLiteral("SNo")).toLongLong();
    });
  }
  // Nothing printed of a voucher the login may not open.
  void expectNothingRefusedPrinted(const char* what) const {
    const QSet<qint64> no = refused();
    for (qint64 n : printed) EXPECT_FALSE(no.contains(n)) << what << ": voucher " << n;
  }

  int previews = 0;
  QList<qint64> printed;
};

// The whole generated year; every option at its first choice.
void wholeYear(QWidget* form) {
  const int period[6] = {2024, 4, 1, 2025, 3, 31};
  for (int i = 0; i < 6; ++i)
    if (auto* spin = form->findChild<QSpinBox*>(QStringLiteral("SpinEdit%1").arg(i + 1)))
      spin->setValue(period[i]);
  for (auto* group : form->findChildren<widgets::RadioGroup*>()) group->setItemIndex(0);
}

TEST_F(RestrictedLists, JournalListShowsOnlyVouchersTheLoginOpens) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  const int mixed = mixVoucher();
  const QSet<qint64> no = refused();
  ASSERT_TRUE(no.contains(mixed));
  const Journal before = journal();
  onEntryScreen([&](QWidget* s) {
    showTab(s, "TabList");
    auto* grid = part<QTableView>(s, "ListGrid");
    auto* list = qobject_cast<vouchers::JournalList*>(grid->model());
    ASSERT_NE(list, nullptr);
    const auto expectOpenOnly = [&](const char* what) {
      while (list->canFetchMore()) list->fetchMore();
      for (int r = 0; r < list->rowCount(); ++r)
        ASSERT_FALSE(no.contains(list->sno(r))) << what << ": " << list->sno(r);
    };
    expectOpenOnly("当日絞込");
    for (const char* order : {"RadioGroup5_0", "RadioGroup5_1"}) {
      part<QRadioButton>(s, order)->click();
      expectOpenOnly(order);
      // Every line of the vouchers the login opens is there.
      if (DM().RenbanMode != 1) {
        EXPECT_EQ(list->rowCount(), openLines()) << order;
      }
    }
  });
  EXPECT_EQ(journal(), before);
}

TEST_F(RestrictedLists, SearchFindsAndWritesBackOnlyVouchersTheLoginOpens) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  const int mixed = mixVoucher();
  const QSet<qint64> no = refused();
  onEntryScreen([&](QWidget* s) {
    showTab(s, "TabSearch");
    EXPECT_FALSE(part<QWidget>(s, "BumonSelect")->isEnabled());
    // "すべて" chosen all the same: the search stays within what the login opens.
    for (QRadioButton* r : part<QWidget>(s, "BumonSelect")->findChildren<QRadioButton*>())
      if (r->text() == QStringLiteral("すべて")) r->setChecked(true);
    part<QPushButton>(s, "Button15")->click();
    db::Query q(db::WWW);
    q.execOrThrow(QStringLiteral("SELECT SNo FROM wdenpyo"));
    int found = 0;
    while (q.next()) {
      ++found;
      EXPECT_FALSE(no.contains(q.value(0).toLongLong())) << q.value(0).toLongLong();
    }
    EXPECT_GT(found, 0);
  });

  // A result holding a line of the mixed voucher (read as an older result
  // might hold it): its correction is refused and nothing is written.
  vouchers::JournalSearch search;
  vouchers::JournalSearchConditions c;
  c.from = QDate(2024, 4, 1);
  c.to = QDate(2025, 3, 31);
  ASSERT_TRUE(search.run(c, core::Access()));
  bool put = false;
  for (vouchers::JournalSearchRow r : vouchers::JournalSearch::rows({}))
    if (r.SNo == mixed && r.Sub_No == 1) {
      r.tekiyou1 = QStringLiteral("書き換え");
      put = vouchers::JournalSearch::putRow(r);
    }
  ASSERT_TRUE(put);
  const Journal before = journal();
  ui.clear();
  EXPECT_EQ(search.writeBack(*DM().dataSet()), vouchers::JournalSearch::WriteOutcome::Refused);
  EXPECT_TRUE(ui.texts().contains(kNoRight)) << ui.texts().join(u'|').toStdString();
  EXPECT_EQ(journal(), before);
  // A department the login does not open cannot be given to a line.
  EXPECT_EQ(vouchers::JournalSearch::departmentRefusal(*DM().dataSet(), 2), kNoRight);
  EXPECT_EQ(vouchers::JournalSearch::departmentRefusal(*DM().dataSet(), kOwn), QString());
}

TEST_F(RestrictedLists, CheckListsAndCorrectsOnlyVouchersTheLoginOpens) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  // A wrong account on a line of department 2 and on one of department 1; the
  // line of department 2 also holds a tax class its credit account has none of.
  db::Query pick(db::AAA);
  pick.execOrThrow(
      QStringLiteral("SELECT SNo, Sub_No, Rcode FROM denpyou1 WHERE FlgT = 2 AND "
                     "Rcode IS NOT NULL ORDER BY SNo LIMIT 1"));
  ASSERT_TRUE(pick.next());
  const int other = pick.value(0).toInt(), otherSub = pick.value(1).toInt();
  const QString rcode = pick.value(2).toString();
  pick.finish();
  db::exec(db::AAA,
           QStringLiteral("UPDATE denpyou1 SET Lcode = '99999', RflgS = 1 WHERE SNo = ? AND "
                          "Sub_No = ?"),
           {other, otherSub});
  const int own = vouchersOf(kOwn, 1).value(0);
  ASSERT_GT(own, 0);
  db::exec(db::AAA, QStringLiteral("UPDATE denpyou1 SET Lcode = '99999' WHERE SNo = ?"), {own});
  const QByteArray before = refusedDigest();
  onEntryScreen([&](QWidget* s) {
    db::exec(db::WWW, QStringLiteral("UPDATE kamoku SET FlgF = NULL WHERE code = ?"), {rcode});
    showTab(s, "TabCheck");
    part<QPushButton>(s, "BitBtn10")->click();
    QSet<qint64> listed;
    db::Query q(db::WWW);
    q.execOrThrow(QStringLiteral("SELECT denpyoNo FROM WTBL10"));
    while (q.next()) listed << q.value(0).toLongLong();
    EXPECT_TRUE(listed.contains(own));
    EXPECT_FALSE(listed.contains(other));
    for (qint64 n : listed) EXPECT_FALSE(refused().contains(n)) << n;
    EXPECT_EQ(part<QTableView>(s, "CheckGrid")->model()->rowCount(), listed.size());
  });
  EXPECT_EQ(refusedDigest(), before);
}

// The voucher forms and the day book from the entry screen, for a choice of
// "会計部門の選択": the login's department, one it does not open, the total
// row summing departments it does not open, and "自動按分".
struct PrintCase {
  const char* name;
  const char* button;  // on the entry screen
  const char* form;
  const char* lines;  // the print's data set
  int choice;         // the list entry's code: −1 "自動按分", 0 "合　　計"
  bool prints;        // lines of the login's vouchers are printed
};

const PrintCase kPrintCases[] = {
    {"VoucherFormOwn", "BtnPrint", "TInput3Pform", "WTBL8", 1, true},
    {"VoucherFormOther", "BtnPrint", "TInput3Pform", "WTBL8", 2, true},
    {"VoucherFormTotal", "BtnPrint", "TInput3Pform", "WTBL8", 0, true},
    {"VoucherFormApportioned", "BtnPrint", "TInput3Pform", "WTBL8", -1, false},
    {"DayBookOwn", "BtnDiary", "TInput3Pform2", "lines", 1, true},
    {"DayBookOther", "BtnDiary", "TInput3Pform2", "lines", 2, true},
    {"DayBookTotal", "BtnDiary", "TInput3Pform2", "lines", 0, true},
    {"DayBookApportioned", "BtnDiary", "TInput3Pform2", "lines", -1, false},
};

class RestrictedPrints : public RestrictedLists, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(RestrictedPrints, PrintNothingOfVouchersTheLoginDoesNotOpen) {
  const PrintCase& c = GetParam();
  start();
  ASSERT_FALSE(HasFatalFailure());
  const int mixed = mixVoucher();
  catchPrints(QLatin1String(c.lines));
  ModalScript script;
  script.on(QStringLiteral("Input3"), [&](QWidget* w) {
    part<QPushButton>(w, c.button)->click();
    w->close();
  });
  script.on(QLatin1String(c.form), [&](QWidget* form) {
    wholeYear(form);
    auto* list = part<QComboBox>(form, "ComboBox1");
    const int entry = list->findData(c.choice);
    ASSERT_GE(entry, 0) << c.choice;
    list->setCurrentIndex(entry);
    wholeYear(form);
    part<QPushButton>(form, "BitBtn1")->click();
    part<QPushButton>(form, "BitBtn2")->click();
  });
  clickEntry(app::Entry::Input3, kOwn);
  expectFinished(script);
  expectMenuAnswers();
  expectNothingRefusedPrinted(c.name);
  EXPECT_FALSE(printed.contains(mixed));
  if (c.prints) {
    EXPECT_FALSE(printed.isEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(Choices, RestrictedPrints, ::testing::ValuesIn(kPrintCases),
                         [](const ::testing::TestParamInfo<PrintCase>& info) {
                           return std::string(info.param.name);
                         });

// "単票印刷" opens the voucher form on one voucher, the department of its
// current line made current: a voucher the login may not open never prints,
// whatever department was made current.
TEST_F(RestrictedLists, SingleVoucherPrintRefusesAVoucherTheLoginDoesNotOpen) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  const int mixed = mixVoucher();
  const int other = vouchersOf(2, 1).value(0);
  ASSERT_GT(other, 0);
  catchPrints(QStringLiteral("WTBL8"));
  const struct {
    int voucher;
    int current;  // the department the button left current
  } cases[] = {{mixed, kOwn}, {mixed, 2}, {other, 2}};
  for (const auto& k : cases) {
    ui.clear();
    DM().CurBumonCode = k.current;
    ModalScript script;
    script.on(QStringLiteral("TInput3Pform"), [&](QWidget* form) {
      part<QPushButton>(form, "BitBtn1")->click();
      part<QPushButton>(form, "BitBtn2")->click();
    });
    core::screens().open(QStringLiteral("TInput3Pform"),
                         core::VoucherPrintRequest{QString::number(k.voucher)}, window.get());
    expectFinished(script);
    EXPECT_TRUE(printed.isEmpty()) << k.voucher << " in " << k.current;
    EXPECT_TRUE(ui.texts().contains(kNoRight)) << ui.texts().join(u'|').toStdString();
    printed.clear();
  }
  // A voucher the login opens prints.
  const int own = vouchersOf(kOwn, 1).value(0);
  DM().CurBumonCode = kOwn;
  ModalScript script;
  script.on(QStringLiteral("TInput3Pform"), [&](QWidget* form) {
    part<QPushButton>(form, "BitBtn1")->click();
    part<QPushButton>(form, "BitBtn2")->click();
  });
  core::screens().open(QStringLiteral("TInput3Pform"),
                       core::VoucherPrintRequest{QString::number(own)}, window.get());
  expectFinished(script);
  EXPECT_TRUE(printed.contains(own));
  expectMenuAnswers();
}

TEST_F(RestrictedLists, RecordFormsPrintOnlyVouchersTheLoginOpens) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  const int mixed = mixVoucher();
  catchPrints(QStringLiteral("Cyosyo"));
  ModalScript script;
  script.on(QStringLiteral("Tcyosyosettei"), [&](QWidget* form) {
    part<QLineEdit>(form, "EditFrom")->setText(QStringLiteral("0"));
    part<QLineEdit>(form, "EditTo")->setText(QStringLiteral("99999999"));
    part<QComboBox>(form, "ComboFormat")->setCurrentIndex(7);  // 書式８
    part<QPushButton>(form, "BtnPrint")->click();
    part<QPushButton>(form, "BtnClose")->click();
  });
  core::screens().open(QStringLiteral("Tcyosyosettei"), core::RecordFormRequest{}, window.get());
  expectFinished(script);
  expectMenuAnswers();
  EXPECT_EQ(previews, 1);
  EXPECT_FALSE(printed.isEmpty());
  EXPECT_FALSE(printed.contains(mixed));
  expectNothingRefusedPrinted("record forms");
}

// A view-only login through the same doors: the search's corrections, the
// check's tax classes, the prints and their options write nothing.
TEST_F(RestrictedLists, ViewOnlyWalkWritesNothing) {
  mode = Mode::ViewOnly;
  start();
  ASSERT_FALSE(HasFatalFailure());
  // A tax class the check would clear: its account has none.
  db::Query pick(db::AAA);
  pick.execOrThrow(QStringLiteral(
      "SELECT SNo, Sub_No, Rcode FROM denpyou1 WHERE FlgT = 1 AND Rcode IS NOT NULL LIMIT 1"));
  ASSERT_TRUE(pick.next());
  const int sno = pick.value(0).toInt(), sub = pick.value(1).toInt();
  const QString rcode = pick.value(2).toString();
  pick.finish();
  db::exec(db::AAA, QStringLiteral("UPDATE denpyou1 SET RflgS = 1 WHERE SNo = ? AND Sub_No = ?"),
           {sno, sub});
  const QByteArray data = dataFileDigest();

  onEntryScreen([&](QWidget* s) {
    showTab(s, "TabList");
    part<QRadioButton>(s, "RadioGroup5_0")->click();
    // The search: found, but neither corrected in the grid nor confirmed.
    showTab(s, "TabSearch");
    EXPECT_TRUE(part<QPushButton>(s, "Button10")->isHidden());
    part<QPushButton>(s, "Button15")->click();
    auto* model =
        qobject_cast<vouchers::JournalSearchModel*>(part<QTableView>(s, "SearchGrid")->model());
    ASSERT_NE(model, nullptr);
    ASSERT_GT(model->rowCount(), 0);
    for (int r = 0; r < model->rowCount(); ++r) {
      if (model->row(r).compound()) continue;
      EXPECT_FALSE(model->setData(model->index(r, vouchers::JournalSearchModel::tekiyou1),
                                  QStringLiteral("書き換え")));
      break;
    }
    // The check: findings listed, the tax class left.
    db::exec(db::WWW, QStringLiteral("UPDATE kamoku SET FlgF = NULL WHERE code = ?"), {rcode});
    showTab(s, "TabCheck");
    part<QPushButton>(s, "BitBtn10")->click();
    showTab(s, "TabEntry");
  });
  EXPECT_EQ(dataFileDigest(), data);

  // The search's writer refuses on its own.
  vouchers::JournalSearch search;
  vouchers::JournalSearchConditions c;
  c.from = QDate(2024, 4, 1);
  c.to = QDate(2025, 3, 31);
  ASSERT_TRUE(search.run(c, DM().access()));
  bool put = false;
  for (vouchers::JournalSearchRow r : vouchers::JournalSearch::rows({}))
    if (!put && !r.compound()) {
      r.tekiyou1 = QStringLiteral("書き換え");
      put = vouchers::JournalSearch::putRow(r);
    }
  ASSERT_TRUE(put);
  ui.clear();
  EXPECT_EQ(search.writeBack(*DM().dataSet()), vouchers::JournalSearch::WriteOutcome::Refused);
  EXPECT_TRUE(ui.texts().contains(core::Access::viewOnlyText()));
  EXPECT_EQ(dataFileDigest(), data);

  // The print forms print and keep their options unwritten.
  const QByteArray program = programFileDigest();
  catchPrints(QStringLiteral("WTBL8"));
  for (const char* name : {"TInput3Pform", "TInput3Pform2"}) {
    ModalScript script;
    script.on(QLatin1String(name), [&](QWidget* form) {
      wholeYear(form);
      part<QRadioButton>(form, "RadioGroup1_1")->click();  // another choice than stored
      part<QPushButton>(form, "BitBtn1")->click();
      part<QPushButton>(form, "BitBtn2")->click();
    });
    DM().CurBumonCode = kOwn;
    if (QLatin1String(name) == QLatin1String("TInput3Pform"))
      core::screens().open(QLatin1String(name), core::VoucherPrintRequest{}, window.get());
    else
      core::screens().open(QLatin1String(name), window.get());
    expectFinished(script);
    EXPECT_EQ(programFileDigest(), program) << name;
  }
  ModalScript record;
  record.on(QStringLiteral("Tcyosyosettei"), [&](QWidget* form) {
    part<QLineEdit>(form, "EditFrom")->setText(QStringLiteral("1"));
    part<QLineEdit>(form, "EditTo")->setText(QStringLiteral("20"));
    part<QComboBox>(form, "ComboFormat")->setCurrentIndex(7);
    part<QLineEdit>(form, "EditNendo")->setText(QStringLiteral("変えた年度"));
    part<QPushButton>(form, "BtnPrint")->click();
    part<QPushButton>(form, "BtnClose")->click();
  });
  core::screens().open(QStringLiteral("Tcyosyosettei"), core::RecordFormRequest{}, window.get());
  expectFinished(record);
  expectMenuAnswers();
  EXPECT_GE(previews, 2);
  EXPECT_EQ(dataFileDigest(), data);
  EXPECT_EQ(programFileDigest(), program);
}

}  // namespace
