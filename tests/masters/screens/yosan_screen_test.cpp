// The budget screen: summary department, refused department change, notes,
// the data lock, the copy to next year and the print head's period.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "core/services/ScreenRegistry.h"
#include "core/session/DepartmentCheck.h"
#include "core/session/TDM.h"
#include "masters/screens/U_yosan.h"
#include "platform/db/Db.h"
#include "support/ScriptedUi.h"
#include "support/TestDM.h"
#include "widgets/RadioGroup.h"

using namespace masters::budget;

namespace {

class YosanScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Department 0 is the one that departmentChange(0) sums into. The AAA head turns on all four
    // switches, and the WWW head holds the shown facility and its period.
    t.addDepartment(0, false, false);
    t.addDepartment(1, true, true);
    t.addDepartment(2, true, true);
    db::exec(db::AAA,
             "INSERT INTO head (法人名, chk1, chk2, chk3, chk4) VALUES ('組合', 1, 1, 1, 1)");
    db::exec(db::WWW,
             "INSERT INTO head (施設名, 自期日, 至期日) VALUES ('部門1', '2026-04-01', "
             "'2027-03-31')");
    // Each department gets two header accounts (FlgA 3) with no budget and two posting accounts:
    // 41100 with 100 × (b + 1) and 51100 with 10 × (b + 1). Department 1 therefore has 200 and 20,
    // and department 2 has 300 and 30.
    for (int b : {0, 1, 2}) {
      account(b, "41000", "3", 1, {});
      account(b, "41100", "0", 1, 100 * (b + 1));
      account(b, "51000", "3", 0, {});
      account(b, "51100", "0", 0, 10 * (b + 1));
    }
    // Every row carries the same note, so a test can see whether summing kept department 0's
    // notes.
    db::exec(db::AAA, "UPDATE Mkamoku SET 注記 = '部門の注記'");
    t.dm().CurBumonCode = 1;
    t.dm().CurBumonStr = "1";
    t.dm().CurBumonName = "部門1";
    t.dm().BumonMode = 1;
    // Theigou is registered as a lambda returning mergeAnswer, so a test picks the dialog's result
    // by setting that field. TearDown removes it because the lambda captures this fixture.
    core::screens().add(QStringLiteral("Theigou"), [this](QWidget*) { return mergeAnswer; });
  }
  void TearDown() override { core::screens().remove(QStringLiteral("Theigou")); }

  static void account(int bId, const QString& code, const QString& flgA, int flgC,
                      std::optional<qint64> tousho) {
    // 科目名 is the code itself, FlgB is 2, and an empty budget stores NULL.
    db::exec(db::AAA,
             "INSERT INTO Mkamoku (B_ID, code, 科目名, FlgA, FlgB, FlgC, 当初予算) "
             "VALUES (?, ?, ?, ?, 2, ?, ?)",
             {bId, code, code, flgA.toInt(), flgC,
              tousho ? db::moneyToSql(Amount::fromYen(*tousho)) : QVariant()});
  }
  static qint64 yen(int bId, const QString& code, const char* column) {
    // The column name is quoted with quoteId because it is put into the SQL text; B_ID and code
    // are bound.
    return db::moneyFromSql(db::scalar(db::AAA,
                                       QStringLiteral("SELECT %1 FROM Mkamoku WHERE B_ID = ? "
                                                      "AND code = ?")
                                           .arg(db::quoteId(QString::fromUtf8(column))),
                                       {bId, code}))
        .yen();
  }
  static QString snapshot() {
    // Builds one string for the whole state: for every row its B_ID, code, 当初予算, 予算, 次年度予算 and 注記,
    // with NULL shown as "-", followed by the head's four switches.
    return db::scalar(db::AAA,
                      "SELECT group_concat(B_ID || code || ':' || ifnull(当初予算, '-') || ',' || "
                      "ifnull(予算, '-') || ',' || ifnull(次年度予算, '-') || ',' || "
                      "ifnull(注記, '-'), ';') FROM (SELECT * FROM Mkamoku ORDER BY B_ID, code)")
               .toString() +
           db::scalar(db::AAA, "SELECT chk1 || chk2 || chk3 || chk4 FROM head").toString();
  }
  template <class W>
  static W* child(const Tyosan& s, const char* name) {
    auto* w = s.findChild<W*>(QLatin1String(name));
    EXPECT_TRUE(w) << name;
    return w;
  }
  static int rowOf(const Tyosan& s, const QString& code) {
    // Returns the account's index in the screen's rows, or -1 when it is not shown.
    for (std::size_t i = 0; i < s.rows().size(); ++i)
      if (s.rows()[i].code == code) return int(i);
    return -1;
  }
  static bool editable(const Tyosan& s, int grid, int row, int column) {
    // Grid 1 is DBGrid1; any other value means DBGrid2.
    const QAbstractItemModel* m = child<QTableView>(s, grid == 1 ? "DBGrid1" : "DBGrid2")->model();
    return m->flags(m->index(row, column)) & Qt::ItemIsEditable;
  }

  TestDM t;
  ScriptedUi ui;
  int mergeAnswer = 0;
};

}  // namespace

TEST_F(YosanScreenTest, SummaryDepartmentTakesTheSumsButKeepsItsNotesAndShowsEveryAccount) {
  Tyosan s;
  // 41000's 予算 already equals its posting account 41100 (200) right after opening, before any
  // input.
  EXPECT_EQ(yen(1, "41000", "予算"), 200);  // opening recalculated the department
  // RadioGroup4 at 1 narrows the rows to two of the four.
  child<widgets::RadioGroup>(s, "RadioGroup4")->setItemIndex(1);
  EXPECT_EQ(s.rows().size(), 2u);
  EXPECT_TRUE(child<QLabel>(s, "Label2")->isHidden());

  // Moving to department 0 resets RadioGroup4, shows all four rows and sums departments 1 and 2
  // into it. For 41100, 200 + 300 replaces department 0's own 100, and 51000's 予算 becomes 20 + 30.
  s.departmentChange(0);
  EXPECT_EQ(t.dm().CurBumonStr, "0");
  EXPECT_EQ(child<widgets::RadioGroup>(s, "RadioGroup4")->itemIndex(), 0);
  EXPECT_EQ(s.rows().size(), 4u);
  EXPECT_EQ(yen(0, "41100", "当初予算"), 200 + 300);
  EXPECT_EQ(yen(0, "41000", "予算"), 500);
  EXPECT_EQ(yen(0, "51000", "予算"), 50);
  EXPECT_EQ(
      db::scalar(db::AAA, "SELECT 注記 FROM Mkamoku WHERE B_ID = 0 AND code = '41100'").toString(),
      "部門の注記");
  // In the summary department Label2 is shown and 当初予算 (column 2) is locked, while 科目注記 (column
  // 10) and DBGrid2's column 6 stay editable.
  EXPECT_FALSE(child<QLabel>(s, "Label2")->isHidden());
  const int posting = rowOf(s, "41100");
  EXPECT_FALSE(editable(s, 1, posting, 2));  // 当初予算
  EXPECT_TRUE(editable(s, 1, posting, 10));  // 科目注記
  EXPECT_TRUE(editable(s, 2, rowOf(s, "41000"), 6));
}

TEST_F(YosanScreenTest, CancelledMergeDialogKeepsTheDepartmentShown) {
  Tyosan s;
  const QString facility = db::scalar(db::WWW, "SELECT 施設名 FROM head").toString();
  // A merge answer of 1 cancels the change. A message is shown, and the department, combo entry,
  // mode, facility name, rows and budgets all stay as before.
  mergeAnswer = 1;
  auto* list = child<QComboBox>(s, "DBLookupComboBox1");
  list->setCurrentIndex(list->findData(0));
  s.departmentChange(0);
  EXPECT_EQ(ui.lastText(), "計算は中止されました。");
  EXPECT_EQ(t.dm().CurBumonStr, "1");
  EXPECT_EQ(t.dm().CurBumonCode, 1);
  EXPECT_EQ(t.dm().BumonMode, 1);
  EXPECT_EQ(list->currentData().toInt(), 1);
  EXPECT_EQ(db::scalar(db::WWW, "SELECT 施設名 FROM head").toString(), facility);
  EXPECT_EQ(s.rows().size(), 4u);
  EXPECT_EQ(yen(1, "41100", "当初予算"), 200);
}

TEST_F(YosanScreenTest, LockedDataSetCanNeitherBeEditedNorWritten) {
  // chk2 is NULL and 補正額１ is 7 on every 41100 row, so the screen has something it could write.
  db::exec(db::AAA, "UPDATE head SET chk2 = NULL");
  db::exec(db::AAA, "UPDATE Mkamoku SET 補正額１ = ? WHERE code = '41100'",
           {db::moneyToSql(Amount::fromYen(7))});
  t.dm().DataLock = 1;
  const QString before = snapshot();
  {
    Tyosan s;
    for (const char* box : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4"})
      EXPECT_FALSE(child<QCheckBox>(s, box)->isEnabled()) << box;
    EXPECT_FALSE(child<QPushButton>(s, "Button2")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(s, "Button3")->isEnabled());
    // DBGrid1 has 11 columns and DBGrid2 has 7; every cell of the four rows must be read-only.
    for (int grid : {1, 2})
      for (int row = 0; row < 4; ++row)
        for (int column = 0; column < (grid == 1 ? 11 : 7); ++column)
          EXPECT_FALSE(editable(s, grid, row, column)) << grid << ":" << row << ":" << column;
    // Shown as computed: 200 + 7.
    EXPECT_EQ(s.rows()[rowOf(s, "41000")].v[Yosan].yen(), 207);
    s.reject();
  }
  // Nothing was written: every budget, note and switch matches the string taken before opening.
  EXPECT_EQ(snapshot(), before);
}

TEST_F(YosanScreenTest, CopyToNextYearOfIncomeAndThePrintPeriodAtClose) {
  {
    Tyosan s;
    // The period is changed while the screen is open, and after accept both dates are back to the
    // values from setup.
    db::exec(db::WWW, "UPDATE head SET 自期日 = '2026-10-01', 至期日 = '2026-12-31'");
    child<widgets::RadioGroup>(s, "RadioGroup4")->setItemIndex(1);
    // The warning question is answered Yes.
    ui.answer(core::Answer::Yes);
    s.copyClick();
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_EQ(ui.messages().last().text, "今年度の予算を次年度に複写しますか？");
    EXPECT_EQ(ui.messages().last().icon, core::QuestionIcon::Warning);
    // Only department 1's 41100 gets its 200 as next year's budget; 51100 and department 2 stay at
    // 0.
    EXPECT_EQ(yen(1, "41100", "次年度予算"), 200);
    EXPECT_EQ(yen(1, "51100", "次年度予算"), 0);
    EXPECT_EQ(yen(2, "41100", "次年度予算"), 0);
    s.accept();
  }
  EXPECT_EQ(db::scalar(db::WWW, "SELECT 自期日 FROM head").toString(), "2026-04-01");
  EXPECT_EQ(db::scalar(db::WWW, "SELECT 至期日 FROM head").toString(), "2027-03-31");
}

TEST_F(YosanScreenTest, EnterGivesTheRowItsBudgetWithTheSwitchesOn) {
  Tyosan s;
  // Unchecking CheckBox2 writes chk2 = 0 to the head at once.
  child<QCheckBox>(s, "CheckBox2")->setChecked(false);
  EXPECT_EQ(db::scalar(db::AAA, "SELECT chk2 FROM head").toInt(), 0);
  auto* grid = child<QTableView>(s, "DBGrid1");
  const int row = rowOf(s, "41100");
  // Thousands separators are accepted, so "1,000" is read as 1000.
  ASSERT_TRUE(grid->model()->setData(grid->model()->index(row, 3), "1,000"));  // 補正額１
  ASSERT_TRUE(grid->model()->setData(grid->model()->index(row, 4), "50"));     // 補正額２ (off)
  grid->setCurrentIndex(grid->model()->index(row, 3));
  // Enter recalculates the row and moves down one row. 200 + 1000 gives 1200, without the 50 in
  // 補正額２, because chk2 is off.
  s.enter();
  EXPECT_EQ(yen(1, "41100", "予算"), 1200);
  EXPECT_EQ(grid->currentIndex().row(), row + 1);
  // The header row 41000 refuses input in 当初予算.
  EXPECT_FALSE(grid->model()->setData(grid->model()->index(rowOf(s, "41000"), 2), "5"));
}

TEST_F(YosanScreenTest, FigureTypedIntoTheCellIsTheRowsBudgetAfterEnter) {
  Tyosan s;
  s.show();
  // The window must be exposed before a key can open an editor.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
  auto* grid = child<QTableView>(s, "DBGrid1");
  const int row = rowOf(s, "41100");
  grid->setFocus();
  grid->setCurrentIndex(grid->model()->index(row, 2));  // 当初予算
  // The first key opens the cell's editor with "3" and moves focus into it; the five zeros that
  // follow make 300000.
  QTest::keyClick(grid, Qt::Key_3);
  QWidget* editor = QApplication::focusWidget();
  ASSERT_TRUE(editor && editor != grid);
  QTest::keyClicks(editor, "00000");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();  // the editor hands its text over after the key
  EXPECT_EQ(yen(1, "41100", "当初予算"), 300000);
  // With no adjustment on the row, 予算 equals the new 当初予算.
  EXPECT_EQ(yen(1, "41100", "予算"), 300000);
  EXPECT_EQ(grid->currentIndex().row(), row + 1);
}
