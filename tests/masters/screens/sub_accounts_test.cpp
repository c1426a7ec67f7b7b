/*
 * Tests the sub-account masters: the three-digit code rule, the generator that replaces an
 * account's sub-accounts with numbered blank ones, the copying of chart names into each
 * department's rows, and the two editing dialogs. The fixture seeds account 10220 with five
 * sub-accounts whose codes leave gaps, and 51100 with one. The helpers read the tables back as
 * ordered strings, so each step's effect is checked with one comparison. ScriptedUi records the
 * messages a step shows, which the tests use to tell a refusal from a write.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "core/session/TDM.h"
#include "masters/ChartEditor.h"
#include "masters/SubAccounts.h"
#include "masters/screens/U_Hojokamoku.h"
#include "masters/screens/U_kamoku_hojo.h"
#include "platform/db/Db.h"
#include "support/QtWarnings.h"
#include "support/ScriptedUi.h"
#include "support/TestDM.h"

namespace {

class SubAccountsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 10220 has FlgH NULL and 51100 has FlgH 210; the editor shows its legend only for 10220.
    db::exec(db::AAA,
             "INSERT INTO kamoku (code, 科目名, FlgA, FlgD, FlgH) VALUES ('10220', '普通預金', 0, "
             "1, NULL), ('51100', '会議費', 0, 1, 210)");
    // Columns are positional here: account code, sub-account code, name.
    db::exec(db::AAA,
             "INSERT INTO hojokamoku VALUES ('10220', '001', '労金'), ('10220', '002', '郵便'), "
             "('10220', '003', 'みずほ'), ('10220', '005', '信金'), ('10220', '009', '農協'), "
             "('51100', '001', '本部')");
  }
  // Returns the "code:name" pairs of one account, joined by commas in code order, with a NULL name
  // shown as "-"; for example "001:-,002:-" after generating two.
  static QString codes(const QString& account) {
    return db::scalar(db::AAA,
                      "SELECT group_concat(hojo_CD || ':' || ifnull(補助科目名, '-')) FROM "
                      "(SELECT * FROM hojokamoku WHERE kamoku_CD = ? ORDER BY hojo_CD)",
                      {account})
        .toString();
  }
  // Joins B_ID, account and sub-account code without a separator, so "110220002:-" is department
  // 1, account 10220, code 002 with a NULL name. Rows are space-separated and ordered.
  static QString departmentRows() {
    return db::scalar(db::AAA,
                      "SELECT group_concat(B_ID || kamoku_CD || hojo_CD || ':' || "
                      "ifnull(補助科目名, '-'), ' ') FROM (SELECT * FROM Mhojokamoku ORDER BY "
                      "B_ID, kamoku_CD, hojo_CD)")
        .toString();
  }
  // DataLock is checked when this is called, so a test sets the lock before asking for the editor.
  masters::ChartEditor chart() {
    return masters::ChartEditor(db::AAA, t.dm().DataPathName, false, t.dm().DataLock == 1);
  }

  TestDM t;
  ScriptedUi ui;
};

TEST_F(SubAccountsTest, CodeRule) {
  struct Case {
    const char* typed;
    const char* kept;
  };
  // A code is kept only if it is exactly three digits other than 000. Two or four digits, letters,
  // spaces and empty input all come back empty.
  const Case cases[] = {{"01", ""},     {"0001", ""}, {"000", ""}, {"010", "010"}, {"001", "001"},
                        {"999", "999"}, {"0a1", ""},  {"", ""},    {"1 2", ""}};
  for (const Case& c : cases)
    EXPECT_EQ(masters::SubAccounts::checkedCode(QString::fromUtf8(c.typed)),
              QString::fromUtf8(c.kept))
        << c.typed;
}

TEST_F(SubAccountsTest, GeneratorReadsTheCountBeforeItDeletes) {
  const masters::SubAccounts s(db::AAA, t.dm().DataLock == 1);
  // Each refused count returns the same message and leaves all five sub-accounts, so the count is
  // checked before anything is deleted.
  for (const char* bad : {"abc", "", "0", "1000", "-3", "3.5"}) {
    EXPECT_EQ(s.generate("10220", QString::fromUtf8(bad)),
              QStringLiteral("作成する数は1から999までの数字で入力してください。"))
        << bad;
    EXPECT_EQ(codes("10220"), "001:労金,002:郵便,003:みずほ,005:信金,009:農協") << bad;
  }
  // A valid count replaces every sub-account of 10220 with codes from 001 up to the count, all
  // with NULL names; 51100 is left alone.
  EXPECT_EQ(s.generate("10220", "3"), "");
  EXPECT_EQ(codes("10220"), "001:-,002:-,003:-");
  EXPECT_EQ(codes("51100"), "001:本部");
  // The top count, 999, produces codes up to 999, the three-digit limit.
  EXPECT_EQ(s.generate("51100", "999"), "");
  EXPECT_EQ(db::scalar(db::AAA, "SELECT max(hojo_CD) FROM hojokamoku WHERE kamoku_CD = '51100'")
                .toString(),
            "999");

  t.dm().DataLock = 1;
  // The lock is passed in when SubAccounts is built, so a new object is made after DataLock is
  // set. Its generate, post and remove all refuse with the lock message, and the rows stay as they
  // were.
  const masters::SubAccounts locked(db::AAA, t.dm().DataLock == 1);
  EXPECT_EQ(locked.generate("10220", "5"),
            QStringLiteral("データがロックされていますので、変更できません。"));
  EXPECT_EQ(locked.post("10220", "", {"004", "x"}),
            QStringLiteral("データがロックされていますので、変更できません。"));
  EXPECT_EQ(locked.remove("10220", "001"),
            QStringLiteral("データがロックされていますので、変更できません。"));
  EXPECT_EQ(codes("10220"), "001:-,002:-,003:-");
}

TEST_F(SubAccountsTest, DepartmentNamesAreFilledForNamedDepartmentsOnly) {
  // Department 0 and 1 are named, while 2 has a NULL name and 3 an empty one.
  db::exec(db::AAA,
           "INSERT INTO BUMON (code, Bumonmei) VALUES (0, '合計'), (1, '本部'), (2, NULL), "
           "(3, '')");
  // Leaves 10220 with only 001 and 002, which keeps the expected strings short.
  db::exec(db::AAA, "DELETE FROM hojokamoku WHERE kamoku_CD = '10220' AND hojo_CD > '002'");
  db::exec(db::AAA,
           "INSERT INTO Mhojokamoku (B_ID, kamoku_CD, hojo_CD, 補助科目名, 期首繰越) VALUES "
           "(1, '10220', '001', '本部の口座', 5), (1, '10220', '002', NULL, 6), "
           "(1, '51100', '001', ' ', NULL)");
  // No department check yet: department 0 only.
  EXPECT_EQ(masters::SubAccounts::fillDepartmentNames(0, false), "");
  // With count 0, department 0 receives the chart's rows and names, and department 1's rows are
  // untouched.
  EXPECT_EQ(departmentRows(),
            "010220001:労金 010220002:郵便 051100001:本部 110220001:本部の口座 110220002:- "
            "151100001: ");
  // With count 3, department 1's NULL name for 002 takes the chart's 郵便. Its own name and the
  // single space on 51100 stay, and no rows appear for the unnamed departments 2 and 3.
  EXPECT_EQ(masters::SubAccounts::fillDepartmentNames(3, false), "");
  EXPECT_EQ(departmentRows(),
            "010220001:労金 010220002:郵便 051100001:本部 110220001:本部の口座 110220002:郵便 "
            "151100001: ");
  // Filling in a name keeps the row's opening balance of 6.
  EXPECT_EQ(db::scalar(db::AAA,
                       "SELECT 期首繰越 FROM Mhojokamoku WHERE B_ID = 1 AND hojo_CD = "
                       "'002'")
                .toInt(),
            6);
}

TEST_F(SubAccountsTest, EditorScreen) {
  const masters::ChartEditor c = chart();
  {
    THojokamoku d(nullptr, c, "51100");
    EXPECT_EQ(d.windowTitle(), "Hojokamoku");
    EXPECT_TRUE(d.findChild<QLabel*>("LabelLegend")->isHidden());  // FlgH 210
  }
  THojokamoku d(nullptr, c, "10220");
  d.show();
  EXPECT_FALSE(d.findChild<QLabel*>("LabelLegend")->isHidden());
  auto* grid = d.findChild<QTableView*>("DBGrid1");
  auto* m = grid->model();
  // One grid row per sub-account, in code order.
  ASSERT_EQ(m->rowCount(), 5);
  EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "コード");
  EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "補助科目名");

  // Down on the last row adds a row; a bad code is cleared and nothing is written.
  grid->setFocus();
  grid->setCurrentIndex(m->index(4, 1));
  // Down on the last row appends an empty row and moves the cursor into it.
  QTest::keyClick(grid, Qt::Key_Down);
  ASSERT_EQ(m->rowCount(), 6);
  EXPECT_EQ(grid->currentIndex().row(), 5);
  // setData accepts the edit, but the code rule empties "01". With no code, the name 信組 is held in
  // the grid and not written.
  ASSERT_TRUE(m->setData(m->index(5, 0), "01"));
  EXPECT_EQ(m->index(5, 0).data().toString(), "");
  EXPECT_TRUE(m->setData(m->index(5, 1), "信組"));
  EXPECT_EQ(codes("10220"), "001:労金,002:郵便,003:みずほ,005:信金,009:農協");
  // Once a valid code arrives, the held name is written with it.
  ASSERT_TRUE(m->setData(m->index(5, 0), "010"));
  EXPECT_EQ(codes("10220"), "001:労金,002:郵便,003:みずほ,005:信金,009:農協,010:信組");
  // Changing a stored code rewrites that row; a duplicate is refused by the table.
  ASSERT_TRUE(m->setData(m->index(3, 0), "004"));
  EXPECT_EQ(codes("10220"), "001:労金,002:郵便,003:みずほ,004:信金,009:農協,010:信組");
  // 001 already exists, so a message is shown and the table keeps 004.
  m->setData(m->index(3, 0), "001");
  EXPECT_FALSE(ui.messages().isEmpty());
  EXPECT_EQ(codes("10220"), "001:労金,002:郵便,003:みずほ,004:信金,009:農協,010:信組");
  // Row 3 ends as 006, which the check after the delete shows.
  m->setData(m->index(3, 0), "006");
  // Enter: code → name, name → next row's code.
  grid->setCurrentIndex(m->index(0, 0));
  // Enter on a code moves to the same row's name; Enter on a name moves to the next row's code.
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(grid->currentIndex(), m->index(0, 1));
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(grid->currentIndex(), m->index(1, 0));
  // "削    除" deletes at once.
  d.findChild<QPushButton*>("BtnDelete")->click();
  EXPECT_EQ(codes("10220"), "001:労金,003:みずほ,006:信金,009:農協,010:信組");

  // The hidden generator.
  auto* edit = d.findChild<QLineEdit*>("EditGenerate");
  EXPECT_TRUE(edit->isHidden());
  // A double-click on the label reveals the count field. A double-click in the field runs the
  // generator with its text, replacing all rows and reloading the grid.
  QTest::mouseDClick(d.findChild<QLabel*>("LabelGenerate"), Qt::LeftButton);
  EXPECT_FALSE(edit->isHidden());
  edit->setText("2");
  QTest::mouseDClick(edit, Qt::LeftButton);
  EXPECT_EQ(codes("10220"), "001:-,002:-");
  EXPECT_EQ(m->rowCount(), 2);

  // A new row without a code keeps the dialog open; an untouched one is dropped.
  grid->setCurrentIndex(m->index(1, 0));
  // Down on the last row adds row 2, which then gets a name but no code.
  QTest::keyClick(grid, Qt::Key_Down);
  m->setData(m->index(2, 1), "名だけ");
  ui.clear();
  // Closing while a row has a name but no code shows a message and keeps the dialog open.
  d.reject();
  EXPECT_TRUE(d.isVisible());
  EXPECT_FALSE(ui.messages().isEmpty());
  grid->setCurrentIndex(m->index(2, 0));
  // After that row is deleted, Down adds another untouched row, which closing drops.
  d.findChild<QPushButton*>("BtnDelete")->click();
  QTest::keyClick(grid, Qt::Key_Down);
  // Closing posts a name still in its editor.
  grid->setCurrentIndex(m->index(0, 1));
  grid->edit(m->index(0, 1));
  auto* editor = grid->viewport()->findChild<QLineEdit*>();
  ASSERT_TRUE(editor);
  editor->setText("労金");
  // reject first posts the open editor's text, then closes.
  d.reject();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(codes("10220"), "001:労金,002:-");
}

// Types into the grid's current cell as the treasurer does: F2 opens the
// cell's editor, the text comes as keys (or from the input method, for
// Japanese), Enter ends it.
void typeHere(QTableView* grid, const QString& text) {
  // F2 opens the current cell's editor, which is looked up through indexWidget and must exist.
  QTest::keyClick(grid, Qt::Key_F2);
  auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
  ASSERT_TRUE(editor) << text.toStdString();
  // Selecting all makes the typed text replace what the cell held.
  editor->selectAll();
  // Latin-1 and UTF-8 bytes agree only for ASCII text, which is sent as key clicks. Kana and kanji
  // go as one committed input-method string.
  if (text.toLatin1() == text.toUtf8()) {
    QTest::keyClicks(editor, text);
  } else {
    QInputMethodEvent composed;
    composed.setCommitString(text);
    QApplication::sendEvent(editor, &composed);
  }
  // Confirms the editor holds exactly the text before Enter ends the edit.
  ASSERT_EQ(editor->text(), text);
  QTest::keyClick(editor, Qt::Key_Return);
  // The editor hands its text over after the key; the move follows.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

TEST_F(SubAccountsTest, EnterInAnOpenEditorStoresTheCellAndMovesOnWithoutWarnings) {
  const masters::ChartEditor c = chart();
  THojokamoku d(nullptr, c, "10220");
  d.show();
  // Made active so that the key clicks reach the dialog's widgets.
  QApplication::setActiveWindow(&d);
  auto* grid = d.findChild<QTableView*>("DBGrid1");
  auto* m = grid->model();
  // QtWarnings collects Qt's warnings from here on, and the test requires none.
  QtWarnings warnings;
  grid->setFocus();
  // A stored row: a new name, then a new code.
  grid->setCurrentIndex(m->index(1, 1));
  // Enter after a name stores it and moves to the next row's code cell (2,0).
  typeHere(grid, QStringLiteral("ゆうちょ"));
  EXPECT_EQ(grid->currentIndex(), m->index(2, 0));
  EXPECT_EQ(codes("10220"), "001:労金,002:ゆうちょ,003:みずほ,005:信金,009:農協");
  grid->setCurrentIndex(m->index(3, 0));
  // A new code on row 3 rewrites 005 as 004, and Enter moves to its name cell.
  typeHere(grid, QStringLiteral("004"));
  EXPECT_EQ(grid->currentIndex(), m->index(3, 1));
  EXPECT_EQ(codes("10220"), "001:労金,002:ゆうちょ,003:みずほ,004:信金,009:農協");
  // Two new rows typed through: code, Enter, name, Enter.
  grid->setCurrentIndex(m->index(4, 1));
  for (const auto& [code, name] : {std::pair{"010", "信組"}, std::pair{"011", "農林"}}) {
    // Down on the last row adds a row and puts the cursor on its code cell; the code and then the
    // name are typed, each ending with Enter.
    QTest::keyClick(grid, Qt::Key_Down);
    ASSERT_EQ(grid->currentIndex(), m->index(m->rowCount() - 1, 0));
    typeHere(grid, QString::fromUtf8(code));
    EXPECT_EQ(grid->currentIndex(), m->index(m->rowCount() - 1, 1));
    typeHere(grid, QString::fromUtf8(name));
  }
  EXPECT_EQ(codes("10220"), "001:労金,002:ゆうちょ,003:みずほ,004:信金,009:農協,010:信組,011:農林");
  // None of these steps showed a message.
  EXPECT_TRUE(ui.messages().isEmpty());
  EXPECT_TRUE(warnings.texts().isEmpty()) << warnings.texts().join(u'|').toStdString();
  d.accept();
  EXPECT_FALSE(d.isVisible());
}

TEST_F(SubAccountsTest, LockedEditorWritesNothing) {
  // Set before chart() so that the editor is built locked.
  t.dm().DataLock = 1;
  const masters::ChartEditor c = chart();
  THojokamoku d(nullptr, c, "10220");
  auto* m = d.findChild<QTableView*>("DBGrid1")->model();
  // In the locked editor cells are not editable, setData is refused, delete is disabled and the
  // double-click leaves the generator hidden. The table ends exactly as seeded.
  EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_FALSE(m->setData(m->index(0, 1), "x"));
  EXPECT_FALSE(d.findChild<QPushButton*>("BtnDelete")->isEnabled());
  QTest::mouseDClick(d.findChild<QLabel*>("LabelGenerate"), Qt::LeftButton);
  EXPECT_TRUE(d.findChild<QLineEdit*>("EditGenerate")->isHidden());
  EXPECT_EQ(codes("10220"), "001:労金,002:郵便,003:みずほ,005:信金,009:農協");
}

TEST_F(SubAccountsTest, DepartmentNameEditorFollowsTheChosenDepartment) {
  t.addDepartment(0, false, false);
  t.addDepartment(1, true, false);
  t.addDepartment(2, true, false);
  t.dm().countBumon();
  // Departments 0, 1 and 2 get rows copied from the chart before the dialog opens.
  ASSERT_EQ(masters::SubAccounts::fillDepartmentNames(t.dm().BumonCount, false), "");
  // With no current department, the dialog chooses one itself. It lands on index 1, department 1,
  // and writes that back into TDM.
  t.dm().CurBumonCode = -1;
  t.dm().CurBumonStr.clear();

  Tkamoku_hojo d(nullptr, "10220");
  d.show();
  EXPECT_EQ(d.windowTitle(), "kamoku_hojo");
  auto* list = d.findChild<QComboBox*>("ComboBumon");
  EXPECT_EQ(list->count(), 3);
  EXPECT_EQ(list->currentIndex(), 1);
  EXPECT_EQ(t.dm().CurBumonCode, 1);
  EXPECT_EQ(t.dm().CurBumonStr, "1");
  auto* m = d.findChild<QTableView*>("DBGrid1")->model();
  ASSERT_EQ(m->rowCount(), 5);
  EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "補助科目コード");
  // Codes are read-only in this dialog and rows cannot be added; only the names of each department
  // change.
  EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_FALSE(m->setData(m->index(0, 0), "007"));
  EXPECT_EQ(m->rowCount(), 5);  // no row can be added
  // A name still in its editor is written before the department changes.
  auto* grid = d.findChild<QTableView*>("DBGrid1");
  grid->setCurrentIndex(m->index(0, 1));
  grid->edit(m->index(0, 1));
  auto* editor = grid->viewport()->findChild<QLineEdit*>();
  ASSERT_TRUE(editor);
  editor->setText("本部の労金");

  // Choosing department 2 first posts the open editor's 本部の労金 into department 1, then updates TDM
  // and reloads the grid with department 2's names.
  d.chooseDepartment(2);
  EXPECT_EQ(t.dm().CurBumonCode, 2);
  EXPECT_EQ(t.dm().CurBumonStr, "2");
  EXPECT_EQ(t.dm().CurBumonName, "部門2");
  EXPECT_EQ(m->index(0, 1).data().toString(), "労金");
  // An empty name is stored as NULL and shows as "-" below.
  ASSERT_TRUE(m->setData(m->index(1, 1), ""));  // empty: the chart's name at the next close
  // filter keeps the 10220 entries. Department 0 stays as filled, department 1 holds the posted
  // name, and department 2 holds NULL for 002.
  EXPECT_EQ(departmentRows().split(' ').filter("10220").join(' '),
            "010220001:労金 010220002:郵便 010220003:みずほ 010220005:信金 010220009:農協 "
            "110220001:本部の労金 110220002:郵便 110220003:みずほ 110220005:信金 110220009:農協 "
            "210220001:労金 210220002:- 210220003:みずほ 210220005:信金 210220009:農協");

  // The lock is set after the dialog is built, and the model honours it at once: no cell is
  // editable and setData is refused.
  t.dm().DataLock = 1;
  EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_FALSE(m->setData(m->index(0, 1), "x"));
}

}  // namespace
