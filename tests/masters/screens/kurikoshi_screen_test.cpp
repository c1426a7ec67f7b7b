// The opening-balance screen offscreen: every input department recalculated,
// "0円表示", a summary department, a cancelled merge dialog, Enter, the
// sub-account dialog and the data lock.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "core/services/PasswordHash.h"
#include "core/services/ScreenRegistry.h"
#include "core/session/DepartmentCheck.h"
#include "core/session/TDM.h"
#include "masters/screens/U_kurikoshi.h"
#include "masters/screens/U_kurikoshi2.h"
#include "masters/screens/U_kurikoshiPForm.h"
#include "platform/db/Db.h"
#include "platform/report/Report.h"
#include "support/CellTyping.h"
#include "support/ScriptedUi.h"
#include "support/TestDM.h"
#include "widgets/LibEdit.h"
#include "widgets/RadioGroup.h"

using namespace masters::opening;

namespace {

// Holds summary department 0 and input departments 1 and 2, each with the same eight accounts. The
// registered Theigou opener returns mergeAnswer, so each test chooses whether the merge dialog
// accepts (0) or cancels (1).
class KurikoshiScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.addDepartment(0, false, false);
    t.addDepartment(1, true, true);
    t.addDepartment(2, true, true);
    // These entries mark departments 1 and 2 as input departments.
    t.dm().BumonF1Tbl[1] = t.dm().BumonF1Tbl[2] = 1;
    db::exec(db::WWW, "INSERT INTO head (施設名) VALUES ('部門1')");
    for (int b : {0, 1, 2}) {
      // Accounts with FlgA 3 or 5 are headings or totals, and the 999 placed in them is
      // overwritten by recalculation. FlgC 0 puts an account on the debit side, 1 on the credit
      // side. 12000 has FlgD = 1 and two sub-accounts worth b yen each. 13000 has no balance.
      account(b, "10000", 3, 0, {}, 999);
      account(b, "11000", 0, 0, {}, 100 * b);
      account(b, "12000", 0, 0, 1, 0);
      account(b, "13000", 0, 0, {}, {});
      account(b, "19000", 5, 0, {}, 999);
      account(b, "20000", 3, 1, {}, 999);
      account(b, "21000", 0, 1, {}, 10 * b);
      account(b, "29000", 5, 1, {}, 999);
      for (const char* hojo : {"001", "002"})
        db::exec(db::AAA,
                 "INSERT INTO Mhojokamoku (B_ID, kamoku_CD, hojo_CD, 補助科目名, 期首繰越) VALUES "
                 "(?, '12000', ?, ?, ?)",
                 {b, hojo, QStringLiteral("補助") + hojo, db::moneyToSql(Amount::fromYen(b))});
    }
    t.dm().CurBumonCode = 1;
    t.dm().CurBumonStr = "1";
    t.dm().CurBumonName = "部門1";
    t.dm().BumonMode = 1;
    // The lambda captures this fixture, so setting mergeAnswer inside a test changes the answer of
    // later department switches.
    core::screens().add(QStringLiteral("Theigou"), [this](QWidget*) { return mergeAnswer; });
  }
  // Drops the opener registered in SetUp so it does not outlive the fixture.
  void TearDown() override { core::screens().remove(QStringLiteral("Theigou")); }

  // flgD and yen are optional so that a NULL can be stored; 12000's FlgD and 13000's balance use
  // this.
  static void account(int bId, const QString& code, int flgA, int flgC, std::optional<int> flgD,
                      std::optional<qint64> yen) {
    db::exec(
        db::AAA,
        "INSERT INTO Mkamoku (B_ID, code, 科目名, FlgA, FlgB, FlgC, FlgD, 期首繰越) "
        "VALUES (?, ?, ?, ?, 1, ?, ?, ?)",
        {bId, code, QStringLiteral("科目") + code, flgA, flgC, flgD ? QVariant(*flgD) : QVariant(),
         yen ? db::moneyToSql(Amount::fromYen(*yen)) : QVariant()});
  }
  // Returns nullopt for a NULL balance, which tells "never set" apart from zero.
  static std::optional<qint64> yen(int bId, const QString& code) {
    const QVariant v = db::scalar(
        db::AAA, "SELECT 期首繰越 FROM Mkamoku WHERE B_ID = ? AND code = ?", {bId, code});
    return v.isNull() ? std::nullopt : std::optional<qint64>(db::moneyFromSql(v).yen());
  }
  // Joins every account and sub-account balance of one department into a single string; comparing
  // two snapshots shows whether anything was written.
  static QString snapshot(int bId) {
    return db::scalar(
               db::AAA,
               "SELECT group_concat(code || ':' || ifnull(期首繰越, '-'), ';') FROM (SELECT * "
               "FROM Mkamoku WHERE B_ID = ? ORDER BY code)",
               {bId})
               .toString() +
           db::scalar(db::AAA,
                      "SELECT group_concat(hojo_CD || ':' || ifnull(期首繰越, '-'), ';') FROM "
                      "Mhojokamoku WHERE B_ID = ?",
                      {bId})
               .toString();
  }
  template <class W>
  static W* child(const QWidget& s, const char* name) {
    auto* w = s.findChild<W*>(QLatin1String(name));
    EXPECT_TRUE(w) << name;
    return w;
  }
  // Commas are stripped, so "1,234" compares as "1234".
  static QString footer(const Tkurikoshi& s, const char* box) {
    return child<TLibEdit>(s, box)->text().remove(',');
  }
  // Returns the grid row that shows the code, or -1 when the code is hidden by the "しない" option.
  static int shownRowOf(const Tkurikoshi& s, const QString& code) {
    for (std::size_t i = 0; i < s.shown().size(); ++i)
      if (s.rows()[std::size_t(s.shown()[i])].code == code) return int(i);
    return -1;
  }
  // Column 2 is the balance column.
  static bool editable(const Tkurikoshi& s, const QString& code) {
    const QAbstractItemModel* m = child<QTableView>(s, "FixDBGrid1")->model();
    return m->flags(m->index(shownRowOf(s, code), 2)) & Qt::ItemIsEditable;
  }

  TestDM t;
  ScriptedUi ui;
  // 0 lets the merge dialog accept; 1 makes it cancel.
  int mergeAnswer = 0;
};

}  // namespace

TEST_F(KurikoshiScreenTest, AnInputDepartmentRecalculatesEveryInputDepartment) {
  Tkurikoshi s;
  for (int b : {1, 2}) {
    // 10000 is 11000's 100*b plus 12000's stored 0. The sub-account balances are not summed into
    // 12000 until the sub-account dialog stores them.
    EXPECT_EQ(yen(b, "10000"), 100 * b + 0) << b;
    EXPECT_EQ(yen(b, "19000"), 100 * b) << b;
    // The credit heading takes only 21000's 10*b.
    EXPECT_EQ(yen(b, "20000"), 10 * b) << b;
    // The NULL balance of 13000 comes back as 0 after recalculation.
    EXPECT_EQ(yen(b, "13000"), 0) << b;
  }
  EXPECT_EQ(yen(0, "10000"), 999);  // the summary department is left alone
  // The footers show department 1: debit total 100, credit total 10.
  EXPECT_EQ(footer(s, "LibEdit1"), "100");
  EXPECT_EQ(footer(s, "LibEdit2"), "10");
  // Label1 stays hidden on an input department; it only warns on a summary one.
  EXPECT_TRUE(child<QLabel>(s, "Label1")->isHidden());
  EXPECT_TRUE(editable(s, "11000"));
  EXPECT_FALSE(editable(s, "12000"));  // the sum of its sub-accounts
  EXPECT_FALSE(editable(s, "10000"));
  // The combo box opens on the current department.
  EXPECT_EQ(child<QComboBox>(s, "ComboBox1")->currentData().toInt(), 1);

  // "しない" hides the rows without a balance; the footers still count every row.
  const std::size_t all = s.shown().size();
  child<widgets::RadioGroup>(s, "RadioGroup1")->setItemIndex(1);
  EXPECT_EQ(s.shown().size(), all - 2);  // 12000 and 13000
  EXPECT_EQ(shownRowOf(s, "13000"), -1);
  // enter() refreshes the footers, which still read 100 because the hidden rows count.
  s.enter();
  EXPECT_EQ(footer(s, "LibEdit1"), "100");
  child<widgets::RadioGroup>(s, "RadioGroup1")->setItemIndex(0);
  EXPECT_EQ(s.shown().size(), all);
}

TEST_F(KurikoshiScreenTest, EnterRefreshesTheFootersAndTheTotalsWaitForRecalculation) {
  Tkurikoshi s;
  auto* grid = child<QTableView>(s, "FixDBGrid1");
  const int row = shownRowOf(s, "11000");
  // The balance cell accepts thousands separators and writes straight through to Mkamoku.
  ASSERT_TRUE(grid->model()->setData(grid->model()->index(row, 2), "1,234"));
  EXPECT_EQ(yen(1, "11000"), 1234);
  // Text that is not a number is refused.
  EXPECT_FALSE(grid->model()->setData(grid->model()->index(row, 2), "abc"));
  grid->setCurrentIndex(grid->model()->index(row, 2));
  s.enter();
  EXPECT_EQ(footer(s, "LibEdit1"), "1234");
  EXPECT_EQ(yen(1, "10000"), 100);  // stale until "再計算"
  EXPECT_EQ(grid->currentIndex().row(), row + 1);
  // Button1 is "再計算", which carries 11000's 1234 into heading 10000.
  child<QPushButton>(s, "Button1")->click();
  EXPECT_EQ(yen(1, "10000"), 1234);
}

TEST_F(KurikoshiScreenTest, SummaryDepartmentShowsTheSumsReadOnly) {
  Tkurikoshi s;
  // mergeAnswer is 0, so the switch to the summary department goes ahead.
  s.comboBox1Change(0);
  EXPECT_EQ(t.dm().CurBumonCode, 0);
  EXPECT_FALSE(child<QLabel>(s, "Label1")->isHidden());
  EXPECT_EQ(child<QLabel>(s, "Label1")->text(), "計の部門なので、データ入力は出来ません。");
  // The summary department takes the sum of departments 1 and 2: 100 + 200 on 11000.
  EXPECT_EQ(yen(0, "11000"), 100 + 200);
  EXPECT_EQ(yen(0, "10000"), 300);
  EXPECT_EQ(yen(0, "20000"), 30);
  // Sub-account balances are consolidated too: 1 yen from each input department.
  EXPECT_EQ(db::moneyFromSql(db::scalar(db::AAA,
                                        "SELECT 期首繰越 FROM Mhojokamoku WHERE B_ID = 0 "
                                        "AND hojo_CD = '002'"))
                .yen(),
            1 + 2);
  EXPECT_EQ(footer(s, "LibEdit1"), "300");
  for (std::size_t i = 0; i < s.shown().size(); ++i)
    EXPECT_FALSE(editable(s, s.rows()[std::size_t(s.shown()[i])].code));
  // The summary's debit total of 300 and credit total of 30 differ, yet no "一致していません" message is
  // raised.
  EXPECT_TRUE(ui.texts().filter("一致していません").isEmpty());
}

TEST_F(KurikoshiScreenTest, CancelledMergeDialogLeavesTheSummaryDepartmentAsItWas) {
  const QString before = snapshot(0);
  {
    Tkurikoshi s;
    // With the answer set to 1, the merge dialog cancels.
    mergeAnswer = 1;
    auto* list = child<QComboBox>(s, "ComboBox1");
    // The combo box is moved first so the test can check that the screen puts it back.
    list->setCurrentIndex(list->findData(0));
    s.comboBox1Change(0);
    // After the cancel, department 1 stays current in every place: code, string, mode, combo box
    // and head name.
    EXPECT_EQ(t.dm().CurBumonCode, 1);
    EXPECT_EQ(t.dm().CurBumonStr, "1");
    EXPECT_EQ(t.dm().BumonMode, 1);
    EXPECT_EQ(list->currentData().toInt(), 1);
    EXPECT_EQ(db::scalar(db::WWW, "SELECT 施設名 FROM head").toString(), "部門1");
    // The screen still holds department 1's eight rows.
    EXPECT_EQ(s.rows().size(), 8u);
    EXPECT_EQ(s.rows()[1].balance.yen(), 100);  // department 1's rows
    s.accept();
  }
  EXPECT_EQ(snapshot(0), before);

  // Opened on the summary department and cancelled there: not recalculated at close either.
  t.dm().CurBumonCode = 0;
  t.dm().CurBumonStr = "0";
  t.dm().BumonMode = 0;
  {
    Tkurikoshi s;
    EXPECT_FALSE(child<QLabel>(s, "Label1")->isHidden());
    s.accept();
  }
  // Closing did not recalculate the summary department either.
  EXPECT_EQ(snapshot(0), before);
}

TEST_F(KurikoshiScreenTest, SubAccountDialogStoresTheSumIntoTheAccount) {
  Tkurikoshi s;
  auto* grid = child<QTableView>(s, "FixDBGrid1");
  auto* button = child<QPushButton>(s, "Button3");
  grid->setCurrentIndex(grid->model()->index(shownRowOf(s, "11000"), 2));
  // Button3 is shown only on an account that has sub-accounts.
  EXPECT_TRUE(button->isHidden());
  grid->setCurrentIndex(grid->model()->index(shownRowOf(s, "12000"), 2));
  EXPECT_FALSE(button->isHidden());
  bool seen = false;
  // The timer runs inside the modal loop that the click starts; seen confirms that it ran.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<Tkurikoshi2*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialog);
    seen = true;
    EXPECT_EQ(dialog->windowTitle(), "補助科目の繰越金設定");
    auto* sub = child<QTableView>(*dialog, "DBGrid1");
    EXPECT_EQ(sub->model()->headerData(0, Qt::Horizontal).toString(), "コード番号");
    EXPECT_EQ(sub->currentIndex().column(), 2);
    // Row 1 is sub-account 002. Sub-account 001 keeps its 1 yen, so the total becomes 251.
    EXPECT_TRUE(sub->model()->setData(sub->model()->index(1, 2), "250"));
    if (const QString keep = qEnvironmentVariable("KAIKEI_KEEP_PRINTS"); !keep.isEmpty())
      dialog->grab().save(QDir(keep).filePath("kurikoshi2.png"));
    dialog->accept();
  });
  button->click();
  EXPECT_TRUE(seen);
  // Closing the dialog stores the sub-account sum in the database and in the screen's own row.
  EXPECT_EQ(yen(1, "12000"), 1 + 250);
  EXPECT_EQ(s.rows()[std::size_t(s.shown()[std::size_t(shownRowOf(s, "12000"))])].balance.yen(),
            251);
  s.accept();
  EXPECT_EQ(yen(1, "10000"), 100 + 251);  // the close recalculates

  // Setting KAIKEI_KEEP_PRINTS also saves a screenshot of a fresh screen.
  if (const QString keep = qEnvironmentVariable("KAIKEI_KEEP_PRINTS"); !keep.isEmpty()) {
    Tkurikoshi shot;
    shot.resize(720, 420);
    shot.show();
    shot.grab().save(QDir(keep).filePath("kurikoshi_screen.png"));
    shot.reject();
  }
}

TEST_F(KurikoshiScreenTest, SubAccountDialogTypingAndEnterStoreTheCellAndMoveDown) {
  Tkurikoshi s;
  auto* grid = child<QTableView>(s, "FixDBGrid1");
  grid->setCurrentIndex(grid->model()->index(shownRowOf(s, "12000"), 2));
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<Tkurikoshi2*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialog);
    seen = true;
    auto* sub = child<QTableView>(*dialog, "DBGrid1");
    // typeIntoCell stores 300 into 001 and moves down one row, staying in the same column.
    typeIntoCell(sub, sub->model()->index(0, 2), "300");
    EXPECT_EQ(dialog->rows()[0].balance.yen(), 300);
    EXPECT_EQ(sub->currentIndex().row(), 1);
    EXPECT_EQ(sub->currentIndex().column(), 2);
    dialog->accept();
  });
  s.subAccountClick();
  EXPECT_TRUE(seen);
  // 300 typed for 001 plus 002's unchanged 1 yen.
  EXPECT_EQ(yen(1, "12000"), 300 + 1);
  s.reject();
}

TEST_F(KurikoshiScreenTest, LockedNothingIsEditableOrWritten) {
  // With DataLock set, nothing may be edited or written.
  t.dm().DataLock = 1;
  QString before;
  for (int b : {0, 1, 2}) before += snapshot(b);
  {
    Tkurikoshi s;
    for (std::size_t i = 0; i < s.shown().size(); ++i)
      EXPECT_FALSE(editable(s, s.rows()[std::size_t(s.shown()[i])].code));
    // Row 0 is heading 10000. It shows the computed 100, while the stored 999 stays unchanged.
    EXPECT_EQ(s.rows()[0].balance.yen(), 100);  // shown as computed
    auto* grid = child<QTableView>(s, "FixDBGrid1");
    grid->setCurrentIndex(grid->model()->index(shownRowOf(s, "12000"), 2));
    bool readOnly = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<Tkurikoshi2*>(QApplication::activeModalWidget());
      ASSERT_TRUE(dialog);
      // The sub-account dialog opens read-only and refuses edits.
      readOnly = dialog->readOnly();
      auto* sub = child<QTableView>(*dialog, "DBGrid1");
      EXPECT_FALSE(sub->model()->setData(sub->model()->index(0, 2), "5"));
      dialog->accept();
    });
    s.subAccountClick();
    EXPECT_TRUE(readOnly);
    // Neither enter() nor accept() writes while the data is locked.
    s.enter();
    s.accept();
  }
  QString after;
  for (int b : {0, 1, 2}) after += snapshot(b);
  EXPECT_EQ(after, before);
}

TEST_F(KurikoshiScreenTest, ARefusedInputDepartmentIsSkippedAndTheOthersStillRecalculated) {
  // Department 2 gets a password, and BumonPassF = 1 turns password checks on.
  core::prepareDepartmentPasswords();
  db::exec(db::AAA, "UPDATE BUMON SET F2 = 1, F2Hash = ? WHERE code = 2",
           {core::PasswordHash::make("x")});
  t.dm().BumonPassF = 1;
  const QString before = snapshot(2);
  Tkurikoshi s;
  // Recalculating every input department runs into department 2. It shows the refusal once and
  // skips that department.
  EXPECT_EQ(ui.texts(), QStringList{"権限がないので、選択できません。"});
  EXPECT_EQ(snapshot(2), before);
  // Department 1 is still recalculated from 999 to 100, and it is left current afterwards.
  EXPECT_EQ(yen(1, "10000"), 100);
  EXPECT_EQ(t.dm().CurBumonCode, 1);
  EXPECT_EQ(db::scalar(db::WWW, "SELECT 施設名 FROM head").toString(), "部門1");
}

TEST_F(KurikoshiScreenTest, TypingAndEnterPostTheCellAndRefreshTheFooters) {
  Tkurikoshi s;
  s.show();
  auto* grid = child<QTableView>(s, "FixDBGrid1");
  grid->setFocus();
  grid->setCurrentIndex(grid->model()->index(shownRowOf(s, "11000"), 2));
  QApplication::setActiveWindow(&s);
  // Typing a digit opens the cell editor.
  QTest::keyClicks(grid, "7");
  auto* editor = grid->findChild<QLineEdit*>();
  ASSERT_TRUE(editor);
  // Select all before typing, so the cell reads 777 rather than 7777.
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, "777");
  QTest::keyClick(editor, Qt::Key_Return);
  // The post and the move are queued behind the key.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_EQ(yen(1, "11000"), 777);
  EXPECT_EQ(footer(s, "LibEdit1"), "777");
  // Return posts the value, refreshes the footer and moves down one row.
  EXPECT_EQ(grid->currentIndex().row(), shownRowOf(s, "11000") + 1);
  s.reject();
}

TEST_F(KurikoshiScreenTest, PrintRecalculatesFirstAndPrintsTheDepartment) {
  Tkurikoshi s;
  // The stored heading is made stale after the screen opens; printing must recalculate it back to
  // 100.
  db::exec(db::AAA, "UPDATE Mkamoku SET 期首繰越 = 5 WHERE B_ID = 1 AND code = '10000'");
  QString dump;
  // The previewer captures the report's dump instead of showing it, and it is reset at 920.
  report::setPreviewer([&](report::Report& r, QWidget*) {
    ASSERT_TRUE(r.prepare());
    dump = r.dump();
  });
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<TkurikoshiPForm*>(QApplication::activeModalWidget());
    ASSERT_TRUE(form);
    form->RadioGroup2->setItemIndex(3);  // 大科目以上
    // Button1 on the form starts the print before the form is closed.
    form->Button1->click();
    if (const QString keep = qEnvironmentVariable("KAIKEI_KEEP_PRINTS"); !keep.isEmpty())
      form->grab().save(QDir(keep).filePath("kurikoshi_form.png"));
    form->accept();
  });
  child<QPushButton>(s, "Button2")->click();
  report::setPreviewer({});
  EXPECT_EQ(yen(1, "10000"), 100);
  // At the "大科目以上" level the heading prints with 100, and detail account 11000 is left out.
  EXPECT_TRUE(dump.contains(QStringLiteral("\"科目10000\"")));
  EXPECT_TRUE(dump.contains(QStringLiteral("\"100\"")));
  EXPECT_FALSE(dump.contains(QStringLiteral("\"科目11000\"")));
}
