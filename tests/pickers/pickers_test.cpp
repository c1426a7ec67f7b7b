/*
 * Exercises the selection dialogs for accounts, departments and sub-accounts. A pure rule on
 * account records decides which rows may be chosen. Each fixture seeds the tables, opens the
 * dialog's table, shows it and drives its grid with keys and mouse through QTest. Enter or a
 * double-click on an acceptable row closes the dialog accepted. On a refused row, the account
 * pickers step the cursor down and the department picker shows a message. Typed digits collect in
 * static TypedCode buffers that outlive each dialog, and pick() runs a dialog modally, so its
 * closing is scripted from a zero-delay timer.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlField>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "pickers/PickerTable.h"
#include "pickers/U_Bumon_SEL.h"
#include "pickers/U_hojo_SEL.h"
#include "pickers/U_hojo_SEL2.h"
#include "pickers/U_kamoku_SEL.h"
#include "platform/db/Db.h"
#include "support/ScriptedUi.h"
#include "support/TestDM.h"

namespace {

// Builds a record from name/value pairs so the selection rule can be checked without a table; each
// field takes its type from its value, and a default QVariant stands for a column left NULL.
QSqlRecord recordOf(std::initializer_list<std::pair<const char*, QVariant>> values) {
  QSqlRecord r;
  for (const auto& [name, value] : values) {
    QSqlField f(QString::fromLatin1(name), value.metaType());
    f.setValue(value);
    r.append(f);
  }
  return r;
}

// FlgA must be exactly 0, so 1 and an empty FlgA are refused. The listed FlgG values and FlgH 130
// are refused. The 901–919 codes are refused with FlgB 1, yet 905 passes with FlgB 2 and 920
// passes with FlgB 1. Empty FlgG and FlgH are accepted.
TEST(PickerRules, AccountPickerAcceptsPostingAccountsOnly) {
  const QVariant none;
  struct Case {
    QVariant FlgA, FlgB, FlgG, FlgH;
    bool accepted;
  } cases[] = {{0, 2, 0, 0, true},      {1, 2, 0, 0, false},
               {none, 2, 0, 0, false},  // empty FlgA is not 0
               {0, 2, 110, 0, false},   {0, 2, 112, 0, false},
               {0, 2, 119, 0, false},   {0, 2, 120, 0, false},
               {0, 2, 31, 0, false},    {0, 2, 41, 0, false},
               {0, 2, 0, 130, false},   {0, 1, 905, 0, false},
               {0, 1, 901, 0, false},   {0, 1, 919, 0, false},
               {0, 1, 920, 0, true},    {0, 2, 905, 0, true},
               {0, 1, none, none, true}};
  for (const Case& c : cases) {
    // The trace prints the four flags, since the loop alone would report every failing case at the
    // same expectation.
    SCOPED_TRACE(testing::Message()
                 << c.FlgA.toString().toStdString() << "/" << c.FlgB.toInt() << "/"
                 << c.FlgG.toString().toStdString() << "/" << c.FlgH.toString().toStdString());
    EXPECT_EQ(pickers::kamokuSelectable(recordOf(
                  {{"FlgA", c.FlgA}, {"FlgB", c.FlgB}, {"FlgG", c.FlgG}, {"FlgH", c.FlgH}})),
              c.accepted);
  }
}

class PickersTest : public ::testing::Test {
 protected:
  // Both TypedCode buffers are static and persist across dialogs, so a code left by an earlier
  // test would make the first Enter jump instead of choose. The ten accounts are inserted in code
  // order, and the tests address them by row: 0 is a heading (FlgA 1), 1 has FlgD 1, 2 is FlgG 905
  // with FlgB 1 (refused), 3 is FlgG 920 (accepted), 51000 has no FlgA, and 51200 and 51300 carry
  // % and ' in their names for the filter.
  void SetUp() override {
    Tkamoku_SEL::TypedCode.clear();
    Thojo_SEL2::TypedCode.clear();
    const auto account = [](const char* code, const char* name, QVariant FlgA, QVariant FlgB,
                            QVariant FlgG, QVariant FlgD = {}) {
      db::exec(
          db::AAA,
          "INSERT INTO kamoku (code, 科目名, FlgA, FlgB, FlgG, FlgD) VALUES (?, ?, ?, ?, ?, ?)",
          {QString(code), QString::fromUtf8(name), FlgA, FlgB, FlgG, FlgD});
    };
    account("11000", "現金預金", 1, 1, {});
    account("11100", "現金", 0, 1, {}, 1);
    account("11200", "普通預金", 0, 1, 905);
    account("11300", "定期預金", 0, 1, 920);
    account("50000", "事業費", 1, 2, {});
    account("51000", "会議費", {}, 2, {});
    account("51100", "消耗品費", 0, 2, {});
    account("51200", "100%還元", 0, 2, {});
    account("51300", "O'Brien費", 0, 2, {});
    account("52000", "通信費", 0, 2, {});
  }
  static void enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }
  // Reads the code at the table's current row, which is what the grid's cursor moves.
  static QString cursorCode(const Tkamoku_SEL& p) { return p.Table1->field("code").toString(); }

  TestDM t;
  ScriptedUi ui;
};

// Typing "51" only collects digits. The next Enter jumps to the nearest code at or above it, 51000
// at row 5 after the four 11xxx rows and 50000, and clears the buffer without choosing. The Enter
// after that is refused for the missing FlgA, and the third closes on 51100.
TEST_F(PickersTest, AccountPickerJumpsOnTypedCodeAndClosesOnPostingAccount) {
  Tkamoku_SEL p;
  p.Table1->open();
  // "00000" sorts before every code, so the cursor starts on the first row.
  p.Table1->findNearest("code", "00000");
  p.show();
  auto* grid = p.findChild<QTableView*>("DBGrid1");
  ASSERT_TRUE(grid && p.findChild<QLineEdit*>("Edit1") && p.findChild<QPushButton*>("Button1"));
  EXPECT_EQ(p.windowTitle(), "科目選択");
  EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "科目名");

  QTest::keyClicks(grid, "51");
  EXPECT_EQ(Tkamoku_SEL::TypedCode, "51");
  enter(grid);
  EXPECT_EQ(cursorCode(p), "51000");
  EXPECT_EQ(grid->currentIndex().row(), 5);
  EXPECT_TRUE(p.isVisible());
  EXPECT_TRUE(Tkamoku_SEL::TypedCode.isEmpty());
  // 会議費 has no FlgA at all: refused, the cursor steps down.
  enter(grid);
  EXPECT_EQ(cursorCode(p), "51100");
  EXPECT_TRUE(p.isVisible());
  enter(grid);
  EXPECT_FALSE(p.isVisible());
  EXPECT_EQ(p.result(), QDialog::Accepted);
  EXPECT_EQ(p.Table1->field("科目名").toString(), "消耗品費");

  // A typed code outlives the form; a code above every account lands on the last.
  Tkamoku_SEL::TypedCode = "9";
  // A fresh dialog still sees the static "9". With no code that high, the jump lands on 52000, and
  // because Enter with a pending code only jumps, the dialog stays open even on an acceptable row.
  Tkamoku_SEL again;
  again.Table1->open();
  again.show();
  enter(again.findChild<QTableView*>("DBGrid1"));
  EXPECT_EQ(cursorCode(again), "52000");
  EXPECT_TRUE(again.isVisible());
}

TEST_F(PickersTest, AccountPickerRefusesHeadingAndSystemRows) {
  Tkamoku_SEL p;
  p.Table1->open();
  p.show();
  auto* grid = p.findChild<QTableView*>("DBGrid1");
  // Each refusal moves the cursor one row down, so three keys walk rows 0 to 3.
  enter(grid);  // heading 現金預金 → down to 現金
  EXPECT_EQ(cursorCode(p), "11100");
  QTest::keyClick(grid, Qt::Key_A);  // any other character steps down too
  EXPECT_EQ(cursorCode(p), "11200");
  enter(grid);  // balance-sheet system row (FlgG 905)
  EXPECT_EQ(cursorCode(p), "11300");
  EXPECT_TRUE(p.isVisible());
  // Double-click does nothing on a refused row, closes on an accepted one.
  const auto doubleClick = [grid](int row) {
    const QRect r = grid->visualRect(grid->model()->index(row, 1));
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, r.center());
  };
  doubleClick(2);
  EXPECT_TRUE(p.isVisible());
  doubleClick(3);  // FlgG 920
  EXPECT_FALSE(p.isVisible());
  EXPECT_EQ(cursorCode(p), "11300");

  // Colours: refused rows blue, accounts with sub-accounts red.
  const auto colour = [&p](int row) {
    // Reads the foreground colour from column 0 of the table's model: rows refused by the rule are
    // blue, row 1 (the FlgD 1 account) is red, and an acceptable row has no colour at all, so the
    // QColor is invalid.
    return p.Table1->index(row, 0).data(Qt::ForegroundRole).value<QColor>();
  };
  EXPECT_EQ(colour(0), QColor(Qt::blue));
  EXPECT_EQ(colour(1), QColor(Qt::red));
  EXPECT_EQ(colour(2), QColor(Qt::blue));
  EXPECT_FALSE(colour(3).isValid());
}

TEST_F(PickersTest, AccountNameFilterMatchesLiterallyAndCanBeCleared) {
  Tkamoku_SEL p;
  p.Table1->open();
  p.show();
  auto* edit = p.findChild<QLineEdit*>("Edit1");
  const auto codes = [&p] {
    QStringList out;
    for (int i = 0; i < p.Table1->rowCountNow(); ++i) out << p.Table1->text(i, "code");
    return out.join(u',');
  };
  // The filter matches the typed text literally: "%" finds only 100%還元, "_" finds nothing although
  // a LIKE wildcard would match every name, and "'" finds O'Brien費 without breaking the statement.
  const std::pair<const char*, const char*> cases[] = {{"%", "51200"},
                                                       {"'", "51300"},
                                                       {"_", ""},
                                                       {"預金", "11000,11200,11300"},
                                                       {"費", "50000,51000,51100,51300,52000"}};
  for (const auto& [typed, expected] : cases) {
    edit->setText(QString::fromUtf8(typed));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(codes(), expected) << typed;
  }
  EXPECT_TRUE(p.isVisible());
  Tkamoku_SEL::TypedCode = "5";
  // Button1 clears the filter, bringing back all ten rows, and also empties the edit and the
  // typed-code buffer without any message.
  QTest::mouseClick(p.findChild<QPushButton*>("Button1"), Qt::LeftButton);
  EXPECT_EQ(p.Table1->rowCountNow(), 10);
  EXPECT_TRUE(edit->text().isEmpty());
  EXPECT_TRUE(Tkamoku_SEL::TypedCode.isEmpty());
  EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(PickersTest, DepartmentPickerAcceptsInputDepartmentsAndAutomaticApportionment) {
  const auto add = [](int code, const char* name, QVariant F1) {
    db::exec(db::AAA, "INSERT INTO BUMON (code, Bumonmei, F1) VALUES (?, ?, ?)",
             {code, QString::fromUtf8(name), F1});
  };
  // Department 0 has no F1 yet is accepted and shown as 自動按分, while department 1, also without F1,
  // is refused with a message.
  add(0, "合　計", {});
  add(1, "本部合計", {});
  add(2, "本部", 1);
  add(3, "青年部", 1);
  TBumon_SEL p;
  p.BumonTB->open();
  ASSERT_TRUE(p.BumonTB->locate("code", 1));
  p.show();
  auto* grid = p.findChild<QTableView*>("DBGrid1");
  EXPECT_EQ(grid->model()->index(0, 1).data().toString(), "自動按分");
  EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), "入力区分");
  enter(grid);
  EXPECT_EQ(ui.texts(), QStringList{"入力部門ではないために選択できません。"});
  EXPECT_TRUE(p.isVisible());
  // The grid ignores other keys, so the cursor stays on department 1 instead of stepping down as
  // the account picker does.
  QTest::keyClick(grid, Qt::Key_X);  // other keys do nothing
  EXPECT_EQ(p.BumonTB->field("code").toInt(), 1);
  p.BumonTB->setCursor(0);
  enter(grid);
  EXPECT_FALSE(p.isVisible());
  EXPECT_EQ(p.BumonTB->field("code").toInt(), 0);

  // A counterpart department: the filter hides department 0.
  p.BumonTB->setFiltered(true);
  p.BumonTB->refresh();
  EXPECT_EQ(p.BumonTB->rowCountNow(), 3);
  EXPECT_EQ(p.BumonTB->text(0, "code"), "1");
  p.BumonTB->locate("code", 3);
  p.show();
  enter(grid);
  EXPECT_FALSE(p.isVisible());
  EXPECT_EQ(p.BumonTB->field("Bumonmei").toString(), "青年部");
}

TEST_F(PickersTest, SubAccountPickers) {
  // The ledger picker reads FlgC and the account name from these kamoku rows, which is why FlgC 5
  // and 消耗品費 come back with the chosen sub-account.
  db::exec(db::WWW, "INSERT INTO kamoku (code, 科目名, FlgC) VALUES ('11300', '普通預金', 2)");
  db::exec(db::WWW, "INSERT INTO kamoku (code, 科目名, FlgC) VALUES ('51100', '消耗品費', 5)");
  for (const char* row :
       {"11300,001,みずほ", "11300,002,ゆうちょ", "51100,001,文具", "51100,002,トナー"}) {
    const QStringList v = QString::fromUtf8(row).split(u',');
    db::exec(db::WWW, "INSERT INTO hojokamoku (kamoku_CD, hojo_CD, 補助科目名) VALUES (?, ?, ?)",
             {v[0], v[1], v[2]});
  }
  // The entry screen's picker: ranged on the line's account; Enter closes.
  Thojo_SEL s;
  // Ranged on one account, the entry picker shows only its two sub-accounts, and Enter chooses
  // without any typed-code step.
  s.Table1->setRange("kamoku_CD", "51100");
  s.Table1->open();
  s.show();
  EXPECT_EQ(s.Table1->rowCountNow(), 2);
  EXPECT_EQ(s.findChild<QTableView*>("DBGrid1")->model()->headerData(0, Qt::Horizontal).toString(),
            "コード");
  QTest::keyClick(s.findChild<QTableView*>("DBGrid1"), Qt::Key_Down);
  enter(s.findChild<QTableView*>("DBGrid1"));
  EXPECT_FALSE(s.isVisible());
  EXPECT_EQ(s.Table1->field("補助科目名").toString(), "トナー");

  // The ledger's picker: every sub-account with its account; typed-code jump.
  Thojo_SEL2 l;
  l.Table1->open();
  l.Table1->findNearest("kamoku_CD", "00000");
  l.show();
  auto* grid = l.findChild<QTableView*>("DBGrid1");
  EXPECT_EQ(grid->model()->index(0, 1).data().toString(), "普通預金");
  // The typed "5" makes Enter jump to the first sub-account of 51100 and stay open; any non-digit
  // then steps down, and a plain Enter chooses 002.
  QTest::keyClicks(grid, "5");
  enter(grid);
  EXPECT_TRUE(l.isVisible());
  EXPECT_EQ(l.Table1->field("補助科目名").toString(), "文具");
  QTest::keyClick(grid, Qt::Key_Space);  // a non-digit steps down
  enter(grid);
  EXPECT_FALSE(l.isVisible());
  EXPECT_EQ(l.Table1->field("hojo_CD").toString(), "002");
  EXPECT_EQ(l.Table1->field("FlgC").toInt(), 5);
  EXPECT_EQ(l.Table1->field("kamokumei").toString(), "消耗品費");
}

// A picker opened with pick() returns the row it closed on and whether it was
// chosen: Enter chooses, a cancel leaves the row unchosen, and a table without
// rows gives none.
TEST_F(PickersTest, PickReturnsTheRowItClosedOn) {
  db::exec(db::WWW,
           "INSERT INTO hojokamoku (kamoku_CD, hojo_CD, 補助科目名) VALUES "
           "('51100', '001', '文具')");
  Tkamoku_SEL accounts;
  accounts.Table1->open();
  Thojo_SEL subAccounts;
  subAccounts.Table1->setRange("kamoku_CD", "51100");
  Thojo_SEL noSubAccounts;
  noSubAccounts.Table1->setRange("kamoku_CD", "52000");
  const struct {
    const char* name;
    pickers::PickerDialog* picker;
    const char* column;
    bool enter;
    QString value;  // empty: no row
  } cases[] = {
      {"account, Enter", &accounts, "code", true, "52000"},
      {"account, cancelled", &accounts, "code", false, "52000"},
      {"sub-account, Enter", &subAccounts, "hojo_CD", true, "001"},
      {"sub-account, cancelled", &subAccounts, "hojo_CD", false, "001"},
      {"no sub-account, cancelled", &noSubAccounts, "hojo_CD", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The account table is repositioned each round, so a cancelled pick expects the same 52000 row
    // as an Enter.
    accounts.Table1->findNearest("code", "52000");
    // pick() blocks in the dialog's modal loop, so the Enter or cancel is queued to run once the
    // dialog is the active modal widget.
    QTimer::singleShot(0, [&c] {
      auto* picker = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(picker, nullptr);
      if (c.enter)
        enter(picker->findChild<QTableView*>("DBGrid1"));
      else
        picker->reject();
    });
    // chosen follows Enter against cancel, while row is present whenever the table had a current
    // row, even on a cancel; the table ranged on 52000 has none, so its value is empty.
    const pickers::PickedRow picked = c.picker->pick();
    EXPECT_EQ(picked.chosen, c.enter);
    EXPECT_EQ(picked.row.has_value(), !c.value.isEmpty());
    EXPECT_EQ(picked.value(QString::fromLatin1(c.column)).toString(), c.value);
  }
}

}  // namespace
