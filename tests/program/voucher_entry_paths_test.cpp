// The voucher entry screen ("振替仕訳入力") opened from the menu of the program
// as main() builds it: codes left without their Enter, a voucher stored longer
// than the screen, the voucher shown after a print, the search under
// department passwords, the Tab order, PageUp from a new voucher and the
// buttons' places.

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "ProgramFixture.h"
#include "core/session/TDM.h"
#include "support/Shots.h"
#include "vouchers/CodeLookup.h"
#include "vouchers/screens/U_Input3.h"
#include "vouchers/screens/VoucherLinePanel.h"

namespace {

class VoucherEntryPaths : public ProgramFixture {
 protected:
  static int journalLines() {
    return db::scalar(db::AAA, QStringLiteral("SELECT COUNT(*) FROM denpyou1")).toInt();
  }
  static int linesOf(int sno) {
    return db::scalar(db::AAA, QStringLiteral("SELECT COUNT(*) FROM denpyou1 WHERE SNo = ?"), {sno})
        .toInt();
  }
  // Posting accounts of the chart without sub-accounts that take voucher
  // lines, in code order.
  static QStringList plainAccounts() {
    QStringList codes;
    db::Query q(db::AAA);
    q.execOrThrow(QStringLiteral(
        R"(SELECT code FROM kamoku WHERE FlgA = 0 AND COALESCE(FlgD, 0) <> 1
             AND COALESCE(FlgG, 0) <> 31
             AND NOT (COALESCE(FlgB, 0) = 2 AND COALESCE(FlgH, 0) BETWEEN 21 AND 79)
           ORDER BY code)"));
    while (q.next()) codes << q.value(0).toString();
    return codes;
  }
  static TInput3* screen(QWidget* w) {
    auto* s = qobject_cast<TInput3*>(w);
    EXPECT_NE(s, nullptr);
    return s;
  }
  template <typename T>
  static T* part(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  // A click into a field of a line, the text typed, and the field left by Tab.
  static void typeAndTab(TInput3* s, int line, const char* field, const QString& text) {
    QLineEdit* e = s->linePanel(line)->field(QString::fromLatin1(field));
    ASSERT_NE(e, nullptr) << field;
    QTest::mouseClick(e, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), e) << field;
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), e) << field << ": Tab did not leave it";
  }
  static QString shownNumber(TInput3* s) { return part<QLineEdit>(s, "DenpyoNo")->text(); }
  static QString mode(TInput3* s) { return part<QLabel>(s, "ModeLabel")->text(); }
};

TEST_F(VoucherEntryPaths, ACodeLeftByTabIsRefusedAtF7AndNothingIsWritten) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  const QStringList accounts = plainAccounts();
  ASSERT_FALSE(accounts.isEmpty());
  ASSERT_EQ(db::scalar(db::AAA, QStringLiteral("SELECT COUNT(*) FROM kamoku WHERE code = '99999'"))
                .toInt(),
            0);
  const int before = journalLines();
  ModalScript script;
  script.on(QStringLiteral("Input3"), [&](QWidget* w) {
    TInput3* s = screen(w);
    if (!s) return;
    // A balanced line whose debit code is in no chart, every field left by Tab.
    typeAndTab(s, 1, "Lcode", QStringLiteral("99999"));
    typeAndTab(s, 1, "LKingaku", QStringLiteral("1000"));
    typeAndTab(s, 1, "Rcode", accounts.first());
    typeAndTab(s, 1, "RKingaku", QStringLiteral("1000"));
    typeAndTab(s, 1, "flgT", QStringLiteral("1"));
    ui.clear();
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : s, Qt::Key_F7);
    EXPECT_EQ(ui.lastText(), QStringLiteral("【99999】は勘定科目にありませんので登録できません。"));
    EXPECT_EQ(journalLines(), before);
    // The refused code keeps the focus, as its Enter would.
    EXPECT_EQ(QApplication::focusWidget(), s->linePanel(1)->field(QStringLiteral("Lcode")));
    EXPECT_EQ(mode(s), QStringLiteral("新規登録モード"));
    // The typed voucher is dropped as the screen closes.
    ui.answer(core::Answer::No);
    s->close();
  });
  clickEntry(app::Entry::Input3, 1);
  expectFinished(script);
  expectMenuAnswers();
  EXPECT_EQ(journalLines(), before);
  EXPECT_EQ(
      db::scalar(db::AAA, QStringLiteral("SELECT COUNT(*) FROM denpyou1 WHERE Lcode = '99999'"))
          .toInt(),
      0);
}

TEST_F(VoucherEntryPaths, AStoredVoucherLongerThanTheScreenLosesNoLineToACorrection) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  const QStringList accounts = plainAccounts();
  ASSERT_GE(accounts.size(), 2);
  // An older import: 25 balanced lines under one number.
  const int sno = db::scalar(db::AAA, QStringLiteral("SELECT MAX(SNo) FROM denpyou1")).toInt() + 1;
  for (int n = 1; n <= 25; ++n)
    db::exec(db::AAA,
             QStringLiteral("INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, Lkingaku, "
                            "Rkingaku, tekiyou1, FlgT, FlgW) VALUES (?, ?, '2024-06-01', ?, ?, ?, "
                            "?, ?, 1, 0)"),
             {sno, n, accounts[0], accounts[1], db::moneyToSql(Amount::fromYen(n * 100)),
              db::moneyToSql(Amount::fromYen(n * 100)), QStringLiteral("取込%1").arg(n)});
  const QString refusal =
      QStringLiteral("伝票番号【%1】は25行ありますので、%2行までの入力画面では訂正できません。")
          .arg(sno)
          .arg(DM().MaxGyou);
  ModalScript script;
  script.on(QStringLiteral("Input3"), [&](QWidget* w) {
    TInput3* s = screen(w);
    if (!s) return;
    QLineEdit* search = part<QLineEdit>(s, "SearchNo");
    search->setText(QString::number(sno));
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(shownNumber(s), QString::number(sno));
    EXPECT_EQ(mode(s), QStringLiteral("訂正モード"));
    EXPECT_EQ(ui.lastText(), refusal);  // said as it opens
    // "書込（F7)" and F7 alike: refused, every stored line kept.
    ui.clear();
    QTest::keyClick(part<QLineEdit>(s, "EditDay"), Qt::Key_F7);
    EXPECT_EQ(ui.lastText(), refusal);
    ui.clear();
    part<QPushButton>(s, "BitBtn6")->click();
    EXPECT_EQ(ui.lastText(), refusal);
    EXPECT_EQ(linesOf(sno), 25);
    s->close();
  });
  clickEntry(app::Entry::Input3, 1);
  expectFinished(script);
  expectMenuAnswers();
  EXPECT_EQ(linesOf(sno), 25);
  EXPECT_EQ(
      db::scalar(db::AAA, QStringLiteral("SELECT SUM(Lkingaku) FROM denpyou1 WHERE SNo = ?"), {sno})
          .toLongLong(),
      Amount::fromYen(32500).raw());
}

TEST_F(VoucherEntryPaths, AfterAPrintThePerDepartmentScreenShowsTheVoucherItShowed) {
  options.numbering = 1;
  start();
  ASSERT_FALSE(HasFatalFailure());
  ModalScript script;
  script.on(QStringLiteral("Input3"), [&](QWidget* w) {
    TInput3* s = screen(w);
    if (!s) return;
    // From a new voucher the navigator goes to the last voucher; then to the first.
    part<QPushButton>(s, "NavFirst")->click();
    part<QPushButton>(s, "NavFirst")->click();
    ASSERT_EQ(mode(s), QStringLiteral("訂正モード"));
    const QString shown = shownNumber(s);
    const auto numbers = [](const char* pick) {
      return db::scalar(db::AAA, QStringLiteral("SELECT %1(SNo) FROM denpyou1 WHERE FlgT = 1")
                                     .arg(QString::fromLatin1(pick)))
          .toString();
    };
    ASSERT_EQ(shown, numbers("MIN"));
    ASSERT_NE(shown, numbers("MAX"));

    // "単票印刷": the voucher printed, its preview closed, then the form.
    script
        .on(QStringLiteral("Input3Pform"),
            [](QWidget* form) {
              part<QPushButton>(form, "BitBtn1")->click();
              form->close();
            })
        .on(QStringLiteral("ReportPreview"), [](QWidget* preview) { preview->close(); });
    part<QPushButton>(s, "BtnTanpyo")->click();
    EXPECT_TRUE(script.dropPending().isEmpty()) << ui.texts().join(u'|').toStdString();
    EXPECT_EQ(shownNumber(s), shown) << "単票印刷";
    EXPECT_EQ(mode(s), QStringLiteral("訂正モード"));

    // "伝票印刷" and "日記帳印刷", their forms closed.
    for (const auto& [button, form] :
         {std::pair{"BtnPrint", "Input3Pform"}, std::pair{"BtnDiary", "Input3Pform2"}}) {
      script.on(QString::fromLatin1(form), [](QWidget* f) { f->close(); });
      part<QPushButton>(s, button)->click();
      EXPECT_TRUE(script.dropPending().isEmpty()) << button;
      EXPECT_EQ(shownNumber(s), shown) << button;
      EXPECT_EQ(mode(s), QStringLiteral("訂正モード")) << button;
    }
    s->close();
  });
  clickEntry(app::Entry::Input3, 1);
  expectFinished(script);
  expectMenuAnswers();
}

TEST_F(VoucherEntryPaths, UnderDepartmentPasswordsTheSearchStaysInTheDepartment) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  // Department 1 opens with the login's password; the others do not.
  db::exec(db::AAA, QStringLiteral("UPDATE BUMON SET F2 = ? WHERE code = 1"), {password});
  DM().BumonPassF = 1;
  ModalScript script;
  script.on(QStringLiteral("Input3"), [&](QWidget* w) {
    TInput3* s = screen(w);
    if (!s) return;
    auto* tabs = part<QTabWidget>(s, "PageControl1");
    tabs->setCurrentWidget(part<QWidget>(s, "TabSearch"));
    auto* select = part<QGroupBox>(s, "BumonSelect");
    EXPECT_FALSE(select->isEnabled());
    EXPECT_FALSE(part<QComboBox>(s, "SearchBumon")->isEnabled());
    // Whatever the choice shows, a search lists the department's lines only.
    for (QRadioButton* r : select->findChildren<QRadioButton*>())
      if (r->text() == QStringLiteral("すべて")) r->setChecked(true);
    part<QPushButton>(s, "Button15")->click();
    EXPECT_GT(db::scalar(db::WWW, QStringLiteral("SELECT COUNT(*) FROM wdenpyo")).toInt(), 0);
    EXPECT_EQ(
        db::scalar(db::WWW, QStringLiteral("SELECT COUNT(*) FROM wdenpyo WHERE FlgT <> 1")).toInt(),
        0);
    tabs->setCurrentWidget(part<QWidget>(s, "TabEntry"));
    s->close();
  });
  clickEntry(app::Entry::Input3, 1);
  expectFinished(script);
  expectMenuAnswers();
  DM().BumonPassF = 0;
}

// Tab and Shift+Tab walk as the entry does: the day box, each line's fields in
// the order of their Enter, then the voucher's buttons.
TEST_F(VoucherEntryPaths, TabFollowsTheOrderOfEntry) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  ModalScript script;
  script.on(QStringLiteral("Input3"), [&](QWidget* w) {
    TInput3* s = screen(w);
    if (!s) return;
    const QStringList path = {"Lcode",    "LHcode", "LKingaku", "LflgS",    "Rcode", "RHcode",
                              "RKingaku", "RflgS",  "tekiyou1", "tekiyou2", "flgT"};
    QLineEdit* day = part<QLineEdit>(s, "EditDay");
    day->setFocus();
    for (int line = 1; line <= 2; ++line)
      for (const QString& name : path) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), s->linePanel(line)->field(name))
            << "line " << line << " " << name.toStdString() << ": "
            << QApplication::focusWidget()->objectName().toStdString();
        if (line == 1 && name == QLatin1String("Lcode"))
          shots::take(QStringLiteral("point01_tab_from_day"), {window.get(), s});
      }
    // Back again: Shift+Tab from the first line's debit code to the day box.
    QLineEdit* first = s->linePanel(1)->field(QStringLiteral("Lcode"));
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), day);
    // After the last line come the buttons: the first one a new voucher offers.
    QLineEdit* last = s->linePanel(s->lineCount())->field(QStringLiteral("flgT"));
    last->setFocus();
    QTest::keyClick(last, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), part<QPushButton>(s, "BitBtn6"));
    s->close();
  });
  clickEntry(app::Entry::Input3, 1);
  expectFinished(script);
  expectMenuAnswers();
}

// A code left by Tab shows its name as its Enter would; a department left by
// Tab is looked up with the Enter's message.
TEST_F(VoucherEntryPaths, CodesLeftByTabShowTheirNames) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  const QStringList accounts = plainAccounts();
  ASSERT_GE(accounts.size(), 2);
  ModalScript script;
  script.on(QStringLiteral("Input3"), [&](QWidget* w) {
    TInput3* s = screen(w);
    if (!s) return;
    const auto name = [s](const char* field) {
      return s->linePanel(1)->field(QString::fromLatin1(field))->text();
    };
    typeAndTab(s, 1, "Lcode", accounts[0]);
    EXPECT_EQ(name("Lkamoku"), vouchers::account(accounts[0]).name);
    EXPECT_FALSE(name("Lkamoku").isEmpty());
    typeAndTab(s, 1, "Rcode", accounts[1]);
    EXPECT_EQ(name("Rkamoku"), vouchers::account(accounts[1]).name);
    // A sub-account of the work chart, its name beside the account's.
    db::Query q(db::WWW);
    q.execOrThrow(QStringLiteral(
        R"(SELECT h.kamoku_CD, h.hojo_CD, h."補助科目名" FROM hojokamoku h
             JOIN kamoku k ON k.code = h.kamoku_CD WHERE k.FlgD = 1 AND k.FlgA = 0
             AND length(h.hojo_CD) = 3 ORDER BY 1, 2 LIMIT 1)"));
    if (q.next()) {
      const QString code = q.value(0).toString();
      typeAndTab(s, 2, "Lcode", code);
      typeAndTab(s, 2, "LHcode", q.value(1).toString());
      EXPECT_EQ(s->linePanel(2)->field(QStringLiteral("LHkamoku"))->text(),
                q.value(2).toString().trimmed());
      EXPECT_TRUE(s->linePanel(2)
                      ->field(QStringLiteral("Lkamoku"))
                      ->text()
                      .startsWith(vouchers::account(code).name));
      shots::take(QStringLiteral("point02_names_on_leave"), {window.get(), s});
    } else {
      ADD_FAILURE() << "the generated chart has no sub-accounts";
    }
    // An unknown department: the Enter's message, the field emptied.
    ui.clear();
    typeAndTab(s, 1, "flgT", QStringLiteral("98"));
    EXPECT_EQ(ui.lastText(), QStringLiteral("該当する部門がありません。"));
    QTest::qWait(0);
    EXPECT_TRUE(name("flgT").isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), s->linePanel(1)->field(QStringLiteral("flgT")));
    typeAndTab(s, 1, "flgT", QStringLiteral("1"));
    EXPECT_FALSE(name("Bumonmei").isEmpty());
    ui.answer(core::Answer::No);
    s->close();
  });
  clickEntry(app::Entry::Input3, 1);
  expectFinished(script);
  expectMenuAnswers();
}

// A sub-account typed on an account without sub-accounts is refused at F7
// with the message of a sub-account the account does not have.
TEST_F(VoucherEntryPaths, ASubAccountOnAnAccountWithoutThemIsRefused) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  const QStringList accounts = plainAccounts();
  ASSERT_GE(accounts.size(), 2);
  const int before = journalLines();
  ModalScript script;
  script.on(QStringLiteral("Input3"), [&](QWidget* w) {
    TInput3* s = screen(w);
    if (!s) return;
    typeAndTab(s, 1, "Lcode", accounts[0]);
    typeAndTab(s, 1, "LHcode", QStringLiteral("001"));
    typeAndTab(s, 1, "LKingaku", QStringLiteral("1000"));
    typeAndTab(s, 1, "Rcode", accounts[1]);
    typeAndTab(s, 1, "RKingaku", QStringLiteral("1000"));
    typeAndTab(s, 1, "flgT", QStringLiteral("1"));
    ui.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
    EXPECT_EQ(
        ui.lastText(),
        QStringLiteral("【%1】に補助科目【001】がありませんので登録できません。").arg(accounts[0]));
    shots::take(QStringLiteral("point03_subaccount_refused"), {window.get(), s});
    shots::note(QStringLiteral("point03_subaccount_refused"), ui.texts().join(u'\n'));
    EXPECT_EQ(journalLines(), before);
    EXPECT_EQ(QApplication::focusWidget(), s->linePanel(1)->field(QStringLiteral("LHcode")));
    // Cleared, the voucher is written without it.
    QLineEdit* sub = s->linePanel(1)->field(QStringLiteral("LHcode"));
    sub->selectAll();
    QTest::keyClick(sub, Qt::Key_Delete);
    QTest::keyClick(sub, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
    EXPECT_EQ(journalLines(), before + 1) << ui.lastText().toStdString();
    s->close();
  });
  clickEntry(app::Entry::Input3, 1);
  expectFinished(script);
  expectMenuAnswers();
}

// PageUp from a new voucher shows the list's last voucher, then one back per
// press; the list as it stands, a voucher written meanwhile included.
TEST_F(VoucherEntryPaths, PageUpFromANewVoucherShowsTheLastVoucher) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  const QStringList accounts = plainAccounts();
  ASSERT_GE(accounts.size(), 2);
  const auto listed = [] {
    QStringList numbers;
    db::Query q(db::AAA);
    q.execOrThrow(QStringLiteral("SELECT DISTINCT SNo FROM denpyou1 ORDER BY SNo DESC LIMIT 2"));
    while (q.next()) numbers << q.value(0).toString();
    return numbers;
  };
  ModalScript script;
  script.on(QStringLiteral("Input3"), [&](QWidget* w) {
    TInput3* s = screen(w);
    if (!s) return;
    QLineEdit* day = part<QLineEdit>(s, "EditDay");
    QTest::keyClick(day, Qt::Key_PageUp);
    QStringList numbers = listed();
    EXPECT_EQ(shownNumber(s), numbers[0]);
    shots::take(QStringLiteral("point04_pageup_from_new"), {window.get(), s});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
    EXPECT_EQ(shownNumber(s), numbers[1]);
    shots::take(QStringLiteral("point04_pageup_twice"), {window.get(), s});
    // A voucher written from a new one: PageUp shows it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    ASSERT_EQ(mode(s), QStringLiteral("新規登録モード"));
    const QString written = shownNumber(s);
    typeAndTab(s, 1, "Lcode", accounts[0]);
    typeAndTab(s, 1, "LKingaku", QStringLiteral("500"));
    typeAndTab(s, 1, "Rcode", accounts[1]);
    typeAndTab(s, 1, "RKingaku", QStringLiteral("500"));
    typeAndTab(s, 1, "flgT", QStringLiteral("1"));
    const QList<QLineEdit*> date = {part<QLineEdit>(s, "EditYear"), part<QLineEdit>(s, "EditMonth"),
                                    day};
    if (date[0]->text().isEmpty()) {
      const QDate d = DM().KaikeiKisyu.isValid() ? DM().KaikeiKisyu : QDate(2024, 4, 1);
      date[0]->setText(QString::number(d.year()));
      date[1]->setText(QString::number(d.month()));
      date[2]->setText(QString::number(d.day()));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
    ASSERT_EQ(mode(s), QStringLiteral("新規登録モード")) << ui.lastText().toStdString();
    numbers = listed();
    ASSERT_EQ(numbers[0], written);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
    EXPECT_EQ(shownNumber(s), written);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
    EXPECT_EQ(shownNumber(s), numbers[1]);
    s->close();
  });
  clickEntry(app::Entry::Input3, 1);
  expectFinished(script);
  expectMenuAnswers();
}

// The buttons a mode hides keep their place: "書込（F7)" and the others stand
// where they stood in the other mode.
TEST_F(VoucherEntryPaths, ButtonsKeepTheirPlaceAcrossModes) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  ModalScript script;
  script.on(QStringLiteral("Input3"), [&](QWidget* w) {
    TInput3* s = screen(w);
    if (!s) return;
    const QStringList names = {"BitBtn6", "BtnInsertLine", "BtnDeleteLine", "BtnTanpyo"};
    const auto places = [&] {
      QApplication::processEvents();
      QList<int> xs;
      for (const QString& n : names) {
        auto* b = s->findChild<QPushButton*>(n);
        xs << (b ? b->mapTo(s, QPoint()).x() : -1);
      }
      return xs;
    };
    ASSERT_EQ(mode(s), QStringLiteral("新規登録モード"));
    const QList<int> fresh = places();
    shots::take(QStringLiteral("point09_buttons_new"), {window.get(), s});
    part<QPushButton>(s, "NavLast")->click();
    ASSERT_EQ(mode(s), QStringLiteral("訂正モード"));
    EXPECT_EQ(places(), fresh);
    shots::take(QStringLiteral("point09_buttons_correction"), {window.get(), s});
    // A hidden button's place stays empty: "伝票削除" is where it shows.
    const int deleteX = part<QPushButton>(s, "BtnDelete")->mapTo(s, QPoint()).x();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    ASSERT_EQ(mode(s), QStringLiteral("新規登録モード"));
    EXPECT_EQ(places(), fresh);
    QWidget* under =
        s->childAt(deleteX + 5, part<QPushButton>(s, "BitBtn6")->mapTo(s, QPoint()).y() + 5);
    EXPECT_TRUE(!under || under->objectName() != QLatin1String("BtnInsertLine"));
    s->close();
  });
  clickEntry(app::Entry::Input3, 1);
  expectFinished(script);
  expectMenuAnswers();
}

}  // namespace
