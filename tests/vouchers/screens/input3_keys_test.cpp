// The entry tab worked from the keyboard: keys sent to the real screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "core/journal/RecentLists.h"
#include "core/services/ScreenRequests.h"
#include "vouchers/VoucherFixture.h"
#include "vouchers/screens/EntryKeyFlow.h"
#include "vouchers/screens/EntryPickers.h"
#include "vouchers/screens/U_Input3.h"
#include "vouchers/screens/VoucherLinePanel.h"

namespace {

class Input3KeysTest : public VoucherFixture {
 protected:
  void SetUp() override {
    VoucherFixture::SetUp();
    // The work chart decides: 51100 has sub-accounts and default class 1,
    // 53000 default class 1 only, 52000 and 11100 neither.
    db::exec(db::WWW, "UPDATE kamoku SET FlgD = 1, FlgF = 1 WHERE code = '51100'");
    for (const char* row : {"53000,会議費,1", "41000,組合費収入,"}) {
      const QStringList v = QString::fromUtf8(row).split(u',');
      const QVariant flgF = v[2].isEmpty() ? QVariant() : QVariant(v[2].toInt());
      for (const QString& c : {db::AAA, db::WWW})
        db::exec(c,
                 R"(INSERT INTO kamoku (code, "科目名", FlgA, FlgD, FlgF) VALUES (?, ?, 0, 0, ?))",
                 {v[0], v[1], flgF});
    }
    db::exec(db::WWW, R"(INSERT INTO kamoku (code, "科目名", FlgA, FlgB, FlgH) VALUES
                         ('42000', '繰入', 0, 2, 79), ('42100', '戻入', 0, 2, 80))");
    // Every department's copy of the chart is this work chart (the screen
    // copies the current department's into the work folder).
    for (int d = 0; d <= 3; ++d) {
      db::Query k(db::WWW);
      k.prepareOrThrow(R"(SELECT code, "科目名", FlgA, FlgB, FlgD, FlgF, FlgG, FlgH FROM kamoku)")
          .execOrThrow();
      while (k.next())
        db::exec(db::AAA,
                 R"(INSERT INTO Mkamoku (B_ID, code, "科目名", FlgA, FlgB, FlgD, FlgF, FlgG, FlgH)
                    VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?))",
                 {d, k.value(0), k.value(1), k.value(2), k.value(3), k.value(4), k.value(5),
                  k.value(6), k.value(7)});
      db::exec(db::AAA,
               R"(INSERT INTO Mhojokamoku (B_ID, kamoku_CD, hojo_CD, "補助科目名")
                  VALUES (?, '51100', '001', '文具'))",
               {d});
    }
  }

  std::unique_ptr<TInput3> open() {
    auto s = std::make_unique<TInput3>(core::VoucherRequest::newEntry(t.dm().CurBumonCode));
    EXPECT_TRUE(s->setUp());
    s->show();
    s->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(s.get()));
    qApp->installEventFilter(s.get());
    return s;
  }
  static QLineEdit* field(TInput3& s, int line, const char* name) {
    return s.linePanel(line)->field(QString::fromLatin1(name));
  }
  // Focus to a field and type into it, replacing what it holds.
  static void type(TInput3& s, int line, const char* name, const char* text) {
    QLineEdit* e = field(s, line, name);
    e->setFocus();
    e->selectAll();
    if (*text == 0) {
      e->clear();
      e->setModified(true);
    }
    QTest::keyClicks(e, QString::fromUtf8(text));
  }
  static void enter() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
  }
  static void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), k, m);
    QApplication::processEvents();
  }
  // The focused field as "name@line" (line 0: a box of the head).
  static QString focus() {
    QWidget* w = QApplication::focusWidget();
    if (!w) return QString();
    const auto* p = qobject_cast<vouchers::VoucherLinePanel*>(w->parentWidget());
    return QStringLiteral("%1@%2").arg(w->objectName()).arg(p ? p->lineNo() : 0);
  }
  static QString at(const char* name, int line) {
    return QStringLiteral("%1@%2").arg(QString::fromLatin1(name)).arg(line);
  }
  // Acts on the next modal list once it is shown (Enter on its grid by default).
  static void onList(std::function<void(QWidget*)> act = {}) {
    QTimer::singleShot(0, [act] {
      QWidget* w = QApplication::activeModalWidget();
      ASSERT_NE(w, nullptr);
      if (act) act(w);
      QTest::keyClick(w->findChild<QTableView*>("DBGrid1"), Qt::Key_Return);
    });
  }
};

TEST_F(Input3KeysTest, AWholeVoucherTypedFromTheKeyboardIsSaved) {
  db::exec(db::WWW,
           R"(INSERT INTO tekiyou (code1, code2, RenNo, "摘要名", BMNFlg) VALUES
              ('52000', '11100', 1, '切手代', 1))");
  auto s = open();
  QLineEdit* year = find<QLineEdit>(*s, "EditYear");
  year->setFocus();
  year->selectAll();
  QTest::keyClicks(year, "2026");
  enter();
  EXPECT_EQ(focus(), at("EditMonth", 0));
  QTest::keyClicks(QApplication::focusWidget(), "5");
  enter();
  QTest::keyClicks(QApplication::focusWidget(), "20");
  enter();
  ASSERT_EQ(focus(), at("Lcode", 1));

  // Line 1: a code by number, "/" in the amount, the credit code by the picker.
  QTest::keyClicks(QApplication::focusWidget(), "52000");
  enter();
  ASSERT_EQ(focus(), at("LKingaku", 1));
  QTest::keyClicks(QApplication::focusWidget(), "3/");
  enter();
  EXPECT_EQ(focus(), at("Rcode", 1));
  QString pickerStart;
  onList([&](QWidget* w) { pickerStart = w->objectName(); });
  QTest::keyClicks(QApplication::focusWidget(), "111");
  enter();
  EXPECT_EQ(pickerStart, "kamoku_SEL");
  EXPECT_EQ(field(*s, 1, "Rcode")->text(), "11100");
  ASSERT_EQ(focus(), at("RKingaku", 1));
  enter();  // empty credit amount: the debit amount
  EXPECT_EQ(field(*s, 1, "RKingaku")->text(), "3,000");
  ASSERT_EQ(focus(), at("tekiyou1", 1));
  // Japanese text arrives from the input method as one committed string.
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("会議資料送料"));
  QApplication::sendEvent(QApplication::focusWidget(), &commit);
  enter();
  enter();  // description 2 left empty: the department field (one series)
  ASSERT_EQ(focus(), at("flgT", 1));
  EXPECT_EQ(field(*s, 1, "flgT")->text(), "1");  // taken from the screen with the debit code
  enter();
  ASSERT_EQ(focus(), at("Lcode", 2));

  // Line 2: the debit and credit codes from the recently-used lists, the
  // description from the description list, "." in the amount.
  onList();
  enter();
  EXPECT_EQ(field(*s, 2, "Lcode")->text(), "52000");
  ASSERT_EQ(focus(), at("LKingaku", 2));
  QTest::keyClicks(QApplication::focusWidget(), "84.0");
  enter();
  onList();
  enter();
  EXPECT_EQ(field(*s, 2, "Rcode")->text(), "11100");
  enter();  // RKingaku: 840
  onList();
  enter();  // tekiyou1 empty, with codes: the description list
  EXPECT_EQ(field(*s, 2, "tekiyou1")->text(), "切手代");
  ASSERT_EQ(focus(), at("tekiyou2", 2));

  // KAIKEI_SCREENSHOT=<file>: the typed voucher as the user sees it before writing.
  if (const QString shot = qEnvironmentVariable("KAIKEI_SCREENSHOT"); !shot.isEmpty())
    s->grab().save(shot);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
  qApp->removeEventFilter(s.get());
  EXPECT_TRUE(ui.messages().isEmpty()) << ui.lastText().toStdString();
  EXPECT_EQ(linesOf(1), 2);
  QStringList stored;
  db::Query q(db::AAA);
  q.prepareOrThrow(
       "SELECT Lcode, Rcode, Lkingaku, Rkingaku, tekiyou1, FlgT, hizuke FROM denpyou1 "
       "WHERE SNo = 1 ORDER BY Sub_No")
      .execOrThrow();
  while (q.next())
    stored << QStringList{q.value(0).toString(),
                          q.value(1).toString(),
                          QString::number(db::moneyFromSql(q.value(2)).yen()),
                          QString::number(db::moneyFromSql(q.value(3)).yen()),
                          q.value(4).toString(),
                          q.value(5).toString(),
                          db::dateFromSql(q.value(6)).toString(Qt::ISODate)}
                  .join(u'/');
  EXPECT_EQ(stored, QStringList({"52000/11100/3000/3000/会議資料送料/1/2026-05-20",
                                 "52000/11100/840/840/切手代/1/2026-05-20"}));
}

TEST_F(Input3KeysTest, AmountKeysAndCreditFill) {
  auto s = open();
  struct Case {
    const char* keys;
    const char* shown;
  };
  for (const Case& c : {Case{"12/", "12,000"}, Case{"12.5", "125"}, Case{"1/5", "10,005"}}) {
    type(*s, 1, "LKingaku", c.keys);
    field(*s, 1, "tekiyou1")->setFocus();
    EXPECT_EQ(field(*s, 1, "LKingaku")->text(), QString::fromLatin1(c.shown)) << c.keys;
  }
  // Without a debit code the credit amount stays empty.
  type(*s, 1, "RKingaku", "");
  enter();
  EXPECT_EQ(field(*s, 1, "RKingaku")->text(), "");
  type(*s, 2, "Lcode", "52000");
  enter();
  QTest::keyClicks(QApplication::focusWidget(), "5000");
  enter();
  type(*s, 2, "RKingaku", "");
  enter();
  EXPECT_EQ(field(*s, 2, "RKingaku")->text(), "5,000");
  // A typed credit amount is kept.
  type(*s, 2, "RKingaku", "400");
  enter();
  EXPECT_EQ(field(*s, 2, "RKingaku")->text(), "400");
  qApp->removeEventFilter(s.get());
}

TEST_F(Input3KeysTest, DateBoxChecks) {
  auto s = open();
  struct Case {
    const char* box;
    const char* text;
    const char* message;  // nullptr: none
  };
  const Case cases[] = {
      {"EditYear", "3001", "このシステムでは入力できませんのでバージョンアップして下さい。"},
      {"EditYear", "3000", nullptr},
      {"EditMonth", "13", "もう一度,入れ直してください。"},
      {"EditMonth", "0", "もう一度,入れ直してください。"},
      {"EditMonth", "12", nullptr},
  };
  for (const Case& c : cases) {
    ui.clear();
    QLineEdit* box = find<QLineEdit>(*s, c.box);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, c.text);
    enter();
    QApplication::processEvents();
    if (c.message) {
      EXPECT_EQ(ui.lastText(), QString::fromUtf8(c.message)) << c.text;
      EXPECT_EQ(box->text(), "") << c.text;
      EXPECT_EQ(focus(), at(c.box, 0)) << c.text;
    } else {
      EXPECT_TRUE(ui.messages().isEmpty()) << c.text;
      EXPECT_EQ(box->text(), QString::fromLatin1(c.text));
    }
  }
  // A refused year with an empty month: the month box the focus passed through
  // is not checked on the way back.
  ui.clear();
  find<QLineEdit>(*s, "EditMonth")->clear();
  QLineEdit* box = find<QLineEdit>(*s, "EditYear");
  box->setFocus();
  box->selectAll();
  QTest::keyClicks(box, "4000");
  enter();
  QApplication::processEvents();
  EXPECT_EQ(ui.texts(),
            QStringList{"このシステムでは入力できませんのでバージョンアップして下さい。"});
  EXPECT_EQ(focus(), at("EditYear", 0));
  // An empty year does not move on.
  QLineEdit* year = find<QLineEdit>(*s, "EditYear");
  year->setFocus();
  year->clear();
  enter();
  EXPECT_EQ(focus(), at("EditYear", 0));
  qApp->removeEventFilter(s.get());
}

TEST_F(Input3KeysTest, RefusedAndMissingAccounts) {
  auto s = open();
  struct Case {
    const char* code;
    const char* kept;     // the code field afterwards
    const char* focused;  // the field the focus goes to
  };
  const Case cases[] = {
      {"42000", "", "LKingaku"},       // FlgB 2, FlgH 79: refused, focus moves on
      {"42100", "42100", "LKingaku"},  // FlgH 80: accepted
      {"51100", "51100", "LHcode"},    // has sub-accounts
      {"99999", "", "Lcode"},          // not found: the focus stays
  };
  for (const Case& c : cases) {
    type(*s, 1, "Lcode", c.code);
    enter();
    EXPECT_EQ(field(*s, 1, "Lcode")->text(), QString::fromLatin1(c.kept)) << c.code;
    EXPECT_EQ(focus(), at(c.focused, 1)) << c.code;
  }
  EXPECT_TRUE(ui.messages().isEmpty()) << ui.lastText().toStdString();
  // Sub-accounts: a known one gets its name, an unknown 3-digit code none.
  type(*s, 1, "Lcode", "51100");
  enter();
  QTest::keyClicks(QApplication::focusWidget(), "001");
  enter();
  EXPECT_EQ(s->entry().workRows().first().LHkamoku, "文具");
  EXPECT_EQ(focus(), at("LKingaku", 1));
  type(*s, 1, "LHcode", "002");
  enter();
  EXPECT_EQ(s->entry().workRows().first().LHCode, "002");
  EXPECT_EQ(s->entry().workRows().first().LHkamoku, "");
  qApp->removeEventFilter(s.get());
}

TEST_F(Input3KeysTest, TaxClassDefault) {
  auto s = open();
  // A new line: the account's default class, and the class field next.
  type(*s, 1, "Lcode", "53000");
  enter();
  QTest::keyClicks(QApplication::focusWidget(), "100");
  enter();
  EXPECT_EQ(field(*s, 1, "LflgS")->text(), "1");
  EXPECT_EQ(focus(), at("LflgS", 1));
  // The class cleared and the same code taken again: it stays empty.
  type(*s, 1, "LflgS", "");
  type(*s, 1, "Lcode", "53000");
  enter();
  enter();
  EXPECT_EQ(field(*s, 1, "LflgS")->text(), "");
  EXPECT_EQ(focus(), at("LflgS", 1));
  // An account without a default class: cleared, the class field skipped.
  type(*s, 1, "LflgS", "3");
  type(*s, 1, "Lcode", "52000");
  enter();
  enter();
  EXPECT_EQ(field(*s, 1, "LflgS")->text(), "");
  EXPECT_EQ(focus(), at("Rcode", 1));
  qApp->removeEventFilter(s.get());
}

TEST_F(Input3KeysTest, LeavingTheCodesUpdatesTheRecentLists) {
  core::RecentLists::useDebit("11100");
  core::RecentLists::useDebit("41000");
  auto s = open();
  type(*s, 1, "Lcode", "52000");
  enter();  // leaves the debit code
  const auto debit = core::RecentLists::debitRows();
  ASSERT_EQ(debit.size(), 3);
  EXPECT_EQ(debit[0].code, "52000");
  EXPECT_EQ(debit[1].code, "41000");
  // The credit code typed but not taken by Enter: no credit list update.
  type(*s, 1, "Rcode", "11100");
  field(*s, 1, "tekiyou1")->setFocus();
  EXPECT_TRUE(core::RecentLists::creditRows("52000").isEmpty());
  type(*s, 1, "Rcode", "11100");
  enter();
  ASSERT_EQ(core::RecentLists::creditRows("52000").size(), 1);
  // Leaving the debit code empty clears its side.
  type(*s, 2, "LKingaku", "50");
  type(*s, 2, "LflgS", "1");
  type(*s, 2, "Lcode", "");
  field(*s, 2, "tekiyou1")->setFocus();
  EXPECT_EQ(field(*s, 2, "LKingaku")->text(), "");
  EXPECT_EQ(field(*s, 2, "LflgS")->text(), "");
  qApp->removeEventFilter(s.get());
}

// The description list hands back what it closed on: chosen on one line, then
// cancelled on the next, the next line takes no description.
TEST_F(Input3KeysTest, ACancelledDescriptionListTakesNoDescription) {
  db::exec(db::WWW,
           R"(INSERT INTO tekiyou (code1, code2, RenNo, "摘要名", BMNFlg) VALUES
              ('52000', '11100', 1, '切手代', 1))");
  auto s = open();
  for (const int line : {1, 2}) {
    SCOPED_TRACE(line);
    const bool choose = line == 1;
    type(*s, line, "Lcode", "52000");
    type(*s, line, "Rcode", "11100");
    field(*s, line, "tekiyou1")->setFocus();
    QString shown;
    QTimer::singleShot(0, [&] {
      QWidget* w = QApplication::activeModalWidget();
      ASSERT_NE(w, nullptr);
      shown = w->objectName();
      QTest::keyClick(w->findChild<QTableView*>("DBGrid1"),
                      choose ? Qt::Key_Return : Qt::Key_Escape);
    });
    enter();
    EXPECT_EQ(shown, "tekiyou");
    EXPECT_EQ(field(*s, line, "tekiyou1")->text(), choose ? "切手代" : "");
  }
  qApp->removeEventFilter(s.get());
}

// The account taken by Enter carries over to the next entry screen of the
// run: Enter on an empty credit code ranges the credit list on the debit the
// screen before took. A screen that shares nothing starts with none.
TEST_F(Input3KeysTest, TheAccountsLastTakenCarryOverToTheNextEntryScreen) {
  struct Recording : vouchers::EntryPickers {
    using EntryPickers::EntryPickers;
    QStringList* ranged;
    std::optional<QString> creditList(const QString& debit) override {
      *ranged << debit;
      return QString();
    }
    QString account(const QString&) override { return QString(); }
  };
  auto taken = std::make_shared<vouchers::EntryKeyFlow::TakenAccounts>();
  QStringList ranged;
  const auto opened = [&](bool shared) {
    auto s = open();
    if (shared) s->keyFlow().shareTakenAccounts(taken);
    auto pickers = std::make_unique<Recording>(s.get());
    pickers->ranged = &ranged;
    s->keyFlow().setPickers(std::move(pickers));
    return s;
  };
  {
    auto first = opened(true);
    type(*first, 1, "Lcode", "52000");
    enter();
    qApp->removeEventFilter(first.get());
  }
  for (const bool shared : {true, false}) {
    auto next = opened(shared);
    type(*next, 1, "Rcode", "");
    enter();
    qApp->removeEventFilter(next.get());
  }
  EXPECT_EQ(ranged, (QStringList{"52000", ""}));
}

TEST_F(Input3KeysTest, StarCopiesTheLineAbove) {
  auto s = open();
  type(*s, 1, "Lcode", "*");
  EXPECT_EQ(field(*s, 1, "Lcode")->text(), "");
  TDenpyou3 l = TDenpyou3::empty(s->entry().voucherNo(), 3);
  l.LCode = "51100";
  l.Lkamoku = "消耗品費";
  l.LHCode = "001";
  l.LHkamoku = "文具";
  l.Lkingaku = Amount::fromYen(700);
  l.LflgS = "1";
  l.RCode = "11100";
  l.Rkamoku = "現金";
  l.Rkingaku = Amount::fromYen(700);
  l.tekiyou1 = "コピー用紙";
  l.tekiyou2 = "A4";
  l.flgT = "2";
  l.Bumonmei = "部門2";
  s->entry().putWorkRow(l);
  s->linePanel(3)->display(l, t.dm().dataSet()->zeiKubunMei);
  type(*s, 4, "Lcode", "*");
  TDenpyou3 expected = l;
  expected.SuB_No = 4;
  EXPECT_EQ(s->entry().workRows()[3].LCode, "51100");
  EXPECT_EQ(s->linePanel(4)->line(), expected);
  EXPECT_EQ(field(*s, 4, "Lkamoku")->text(), "消耗品費 / 文具");
  EXPECT_EQ(focus(), at("tekiyou1", 4));
  EXPECT_EQ(find<QLabel>(*s, "DebitTotal")->text().trimmed(), "1,400");
  qApp->removeEventFilter(s.get());
}

TEST_F(Input3KeysTest, DepartmentsUnderOneSeries) {
  auto s = open();
  type(*s, 1, "Lcode", "52000");
  enter();
  EXPECT_EQ(field(*s, 1, "flgT")->text(), "1");
  EXPECT_EQ(field(*s, 1, "Bumonmei")->text(), "部門1");
  for (const char* bad : {"7", "9"}) {
    ui.clear();
    type(*s, 1, "flgT", bad);
    enter();
    EXPECT_EQ(ui.messages().size(), 1) << bad;
    EXPECT_EQ(field(*s, 1, "flgT")->text(), "") << bad;
    EXPECT_EQ(focus(), at("flgT", 1)) << bad;
  }
  type(*s, 1, "flgT", "3");
  enter();
  EXPECT_EQ(field(*s, 1, "Bumonmei")->text(), "部門3");
  EXPECT_EQ(focus(), at("Lcode", 2));
  QTest::keyClicks(QApplication::focusWidget(), "52000");
  enter();
  EXPECT_EQ(field(*s, 2, "flgT")->text(), "3");
  qApp->removeEventFilter(s.get());
}

TEST_F(Input3KeysTest, CompoundLineOfDepartmentZeroIsWarned) {
  t.dm().CurBumonCode = 0;
  t.dm().CurBumonStr = "0";
  auto s = open();
  ASSERT_EQ(s->entry().department(), 0);
  type(*s, 1, "LKingaku", "100");
  type(*s, 1, "RKingaku", "50");
  field(*s, 1, "tekiyou1")->setFocus();
  EXPECT_EQ(ui.lastText(), "自動按分仕訳では複合仕訳は出来ません。単一仕訳にしてください。");
  ui.clear();
  type(*s, 1, "RKingaku", "100");
  field(*s, 1, "tekiyou1")->setFocus();
  EXPECT_TRUE(ui.messages().isEmpty());
  qApp->removeEventFilter(s.get());
}

TEST_F(Input3KeysTest, ArrowKeys) {
  auto s = open();
  type(*s, 2, "Lcode", "51100");
  type(*s, 2, "LHcode", "001");
  struct Case {
    const char* from;
    int line;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char* to;
    int toLine;  // 0: a head box
  };
  const int last = s->lineCount();
  const Case cases[] = {
      {"Lcode", 1, Qt::Key_Up, Qt::NoModifier, "EditDay", 0},
      {"Lcode", 3, Qt::Key_Up, Qt::NoModifier, "Lcode", 2},
      {"Lcode", 1, Qt::Key_Down, Qt::NoModifier, "Lcode", 2},   // no sub-account held
      {"Lcode", 2, Qt::Key_Down, Qt::NoModifier, "LHcode", 2},  // one held
      {"Lcode", last, Qt::Key_Down, Qt::NoModifier, "Lcode", last},
      {"LKingaku", 1, Qt::Key_Right, Qt::NoModifier, "Rcode", 1},
      {"RflgS", 2, Qt::Key_Down, Qt::NoModifier, "RKingaku", 3},
      {"tekiyou1", 1, Qt::Key_Left, Qt::NoModifier, "RKingaku", 1},
      {"tekiyou1", 1, Qt::Key_Left, Qt::ControlModifier, "tekiyou1", 1},
      {"tekiyou1", 1, Qt::Key_Right, Qt::ControlModifier, "flgT", 1},
      {"tekiyou2", 1, Qt::Key_Down, Qt::NoModifier, "tekiyou1", 2},
      {"flgT", 2, Qt::Key_Up, Qt::NoModifier, "flgT", 1},
  };
  for (const Case& c : cases) {
    field(*s, c.line, c.from)->setFocus();
    key(c.key, c.mods);
    EXPECT_EQ(focus(), at(c.to, c.toLine)) << c.from << " line " << c.line;
  }
  find<QLineEdit>(*s, "EditYear")->setFocus();
  key(Qt::Key_Up);
  EXPECT_EQ(focus(), at("EditYear", 0));
  field(*s, 3, "Lcode")->setFocus();
  find<QLineEdit>(*s, "EditDay")->setFocus();
  key(Qt::Key_Down);
  EXPECT_EQ(focus(), at("Lcode", 3));
  // A click on a tax label passes the focus on to the amount.
  QTest::mouseClick(field(*s, 2, "RkubunS"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(focus(), at("RKingaku", 2));
  qApp->removeEventFilter(s.get());
}

// Esc closes a list, which then gives its current row as ever; in a field of
// the screen it closes the screen, after the save question for the typed
// voucher (Cancel stays, No drops it).
TEST_F(Input3KeysTest, EscClosesAListOnlyAndAsksBeforeTheScreenCloses) {
  auto s = open();
  type(*s, 1, "Lcode", "51100");
  enter();
  ASSERT_EQ(focus(), at("LHcode", 1));
  QString escaped;
  QTimer::singleShot(0, [&] {
    QWidget* w = QApplication::activeModalWidget();
    ASSERT_NE(w, nullptr);
    escaped = w->objectName();
    QTest::keyClick(w->findChild<QTableView*>("DBGrid1"), Qt::Key_Escape);
  });
  enter();  // an empty sub-account: the sub-account list
  EXPECT_EQ(escaped, "hojo_SEL");
  EXPECT_TRUE(s->isVisible());
  EXPECT_EQ(field(*s, 1, "LHcode")->text(), "001");
  ASSERT_EQ(focus(), at("LKingaku", 1));
  QTest::keyClicks(QApplication::focusWidget(), "500");
  EXPECT_TRUE(ui.messages().isEmpty());

  ui.answer(core::Answer::Cancel);
  key(Qt::Key_Escape);
  EXPECT_EQ(ui.texts(), QStringList{"入力されたデータはまだ保存されていませんので、保存します。"});
  EXPECT_TRUE(s->isVisible());
  EXPECT_EQ(field(*s, 1, "LKingaku")->text(), "500");
  ui.answer(core::Answer::No);
  key(Qt::Key_Escape);
  EXPECT_FALSE(s->isVisible());
  EXPECT_EQ(linesOf(1), 0);
  qApp->removeEventFilter(s.get());
}

// Letters in an amount are refused with a message, however they come; the
// amount typed so far stays and typing goes on.
TEST_F(Input3KeysTest, LettersInAnAmountAreRefusedAndTheAmountStays) {
  auto s = open();
  QLineEdit* amount = field(*s, 1, "LKingaku");
  amount->setFocus();
  QTest::keyClicks(amount, "5000");
  QTest::keyClicks(amount, "x");
  EXPECT_EQ(amount->text(), "5000");
  EXPECT_EQ(ui.texts(), QStringList{"金額は数字で入力してください。"});
  QInputMethodEvent commit;  // from the input method
  commit.setCommitString(QStringLiteral("五千"));
  QApplication::sendEvent(amount, &commit);
  EXPECT_EQ(amount->text(), "5000");
  EXPECT_EQ(ui.texts().size(), 2);
  QTest::keyClicks(amount, "0");
  enter();
  EXPECT_EQ(amount->text(), "50,000");
  EXPECT_EQ(s->entry().workRows().value(0).Lkingaku.yen(), 50000);
  qApp->removeEventFilter(s.get());
}

}  // namespace

TEST_F(Input3KeysTest, AnAmountBeyondTheLimitKeepsTheFocusWithAMessage) {
  auto s = open();
  // The widest amounts accepted show whole in both amount boxes of a line.
  for (const char* name : {"LKingaku", "RKingaku"}) {
    QLineEdit* e = field(*s, 1, name);
    QStyleOptionFrame frame;
    frame.initFrom(e);
    frame.lineWidth = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, e);
    const int room = e->style()
                         ->subElementRect(QStyle::SE_LineEditContents, &frame, e)
                         .marginsRemoved(e->textMargins())
                         .width() -
                     2 * 2 - 1;  // the box's own side margins and the cursor
    for (const Amount& a :
         {Amount::fromRaw(Amount::kLimitRaw), Amount::fromRaw(-Amount::kLimitRaw)})
      EXPECT_LE(QFontMetrics(e->font()).horizontalAdvance(a.display()), room) << name;
  }
  type(*s, 1, "Lcode", "52000");
  enter();
  ASSERT_EQ(focus(), at("LKingaku", 1));
  QTest::keyClicks(QApplication::focusWidget(), "100000000000");
  enter();
  EXPECT_EQ(ui.texts(),
            QStringList{QStringLiteral("金額は 99,999,999,999 円以内で入力してください。")});
  EXPECT_EQ(focus(), at("LKingaku", 1));
  // The largest amount is taken and shown whole; the flow moves on.
  ui.clear();
  type(*s, 1, "LKingaku", "99999999999");
  enter();
  EXPECT_TRUE(ui.messages().isEmpty()) << ui.lastText().toStdString();
  EXPECT_NE(focus(), at("LKingaku", 1));
  EXPECT_EQ(field(*s, 1, "LKingaku")->text(), QStringLiteral("99,999,999,999"));
  qApp->removeEventFilter(s.get());
}
