/*
 * Exercises the department-merge dialog Theigou over a six-row BUMON table. Each test opens the
 * dialog with department 1 current and reads back, through chosen(), which codes carry F11 = 1.
 * The first test covers activation and the cancel button. The second covers marking rows by typing
 * into F12 and the run button. The last drives the dialog through BumonChk by way of the screen
 * registry and answers it from a queued timer.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "core/services/ScreenRegistry.h"
#include "core/session/DepartmentCheck.h"
#include "core/session/TDM.h"
#include "masters/screens/U_heigou.h"
#include "platform/db/Db.h"
#include "support/QtPrint.h"
#include "support/ScriptedUi.h"
#include "support/TestDM.h"

namespace {

class HeigouTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto add = [](int code, const char* name, QVariant F1, QVariant F4, QVariant F12) {
      db::exec(db::AAA, "INSERT INTO BUMON (code, Bumonmei, F1, F4, F12) VALUES (?, ?, ?, ?, ?)",
               {code, QString::fromUtf8(name), F1, F4, F12});
    };
    // Rows 1 and 4 carry F4 = 1 and head the F4 = 2 rows after them. Of those rows only 2 and 5
    // have F12 = 1, so opening on department 1 marks "1,2" and leaves 3 out.
    add(0, "合　計", {}, {}, {});
    add(1, "本部合計", {}, 1, {});
    add(2, "本部", 1, 2, 1);
    add(3, "青年部", 1, 2, {});
    add(4, "支部合計", {}, 1, {});
    add(5, "支部", 1, 2, 1);
    // Every row starts marked, so a result such as "1,2" shows that the dialog cleared the other
    // marks rather than only adding to them.
    db::exec(db::AAA, "UPDATE BUMON SET F11 = 1");
    // The dialog opens on the current department; its name fills Edit1.
    t.dm().CurBumonCode = 1;
    t.dm().CurBumonStr = "1";
  }
  // Returns the comma-joined codes that carry the F11 mark the dialog writes.
  static QString chosen() {
    return db::scalar(db::AAA, "SELECT group_concat(code) FROM BUMON WHERE F11 = 1").toString();
  }

  TestDM t;
  ScriptedUi ui;
};

TEST_F(HeigouTest, ActivationMarksTheSubtreeAndCancelStillRenames) {
  Theigou d;
  d.show();
  auto* edit = d.findChild<QLineEdit*>("Edit1");
  auto* grid = d.findChild<QTableView*>("FixDBGrid1");
  ASSERT_TRUE(edit && grid && d.findChild<QPushButton*>("LibBtBtn1"));
  EXPECT_EQ(d.windowTitle(), "heigou");
  EXPECT_EQ(edit->text(), "本部合計");
  EXPECT_EQ(chosen(), "1,2");
  // Chosen input departments are painted; chosen summary rows are not.
  const auto red = [grid](int row) {
    return grid->model()->index(row, 0).data(Qt::BackgroundRole).value<QColor>() ==
           QColor(255, 128, 128);
  };
  EXPECT_FALSE(red(1));
  EXPECT_TRUE(red(2));
  EXPECT_FALSE(red(3));
  EXPECT_EQ(grid->model()->headerData(4, Qt::Horizontal).toString(), "集計対象=1");

  // The name is stored exactly as typed in BUMON and CurBumonName. The head table's 施設名 gets it
  // trimmed, with the inner full-width blank turned into one plain space.
  edit->setText("　本部　総計 ");
  QTest::mouseClick(d.findChild<QPushButton*>("LibBtBtn1"), Qt::LeftButton);
  // LibBtBtn1 sets HeigouC to 1 and rejects the dialog, yet the rename has still been written.
  EXPECT_EQ(d.HeigouC, 1);
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_EQ(db::scalar(db::AAA, "SELECT Bumonmei FROM BUMON WHERE code = 1").toString(),
            "　本部　総計 ");
  EXPECT_EQ(t.dm().CurBumonName, "　本部　総計 ");
  EXPECT_EQ(db::scalar(db::WWW, "SELECT 施設名 FROM head").toString(), "本部 総計");
}

TEST_F(HeigouTest, TypingInF12MarksTheRowAndRunRecomputes) {
  Theigou d;
  d.show();
  QApplication::setActiveWindow(&d);
  auto* grid = d.findChild<QTableView*>("FixDBGrid1");
  grid->setFocus();
  grid->setCurrentIndex(grid->model()->index(3, 4));  // 青年部, 集計対象
  // A digit typed on the grid opens a cell editor, so focus leaves the grid.
  QTest::keyClick(grid, Qt::Key_1);
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, grid);
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();  // the editor hands its text over after the key
  QApplication::processEvents();
  // Once F12 = 1 is stored, the row joins the chosen set at once, without pressing the run button.
  EXPECT_EQ(db::scalar(db::AAA, "SELECT F12 FROM BUMON WHERE code = 3").toInt(), 1);
  EXPECT_EQ(chosen(), "1,2,3");
  EXPECT_EQ(grid->currentIndex().row(), 4);  // Enter moved on

  // A row outside the range is marked by a key press too.
  grid->setCurrentIndex(grid->model()->index(5, 1));
  // Return marks row 5 even though it sits under summary 4, not under current department 1.
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(chosen(), "1,2,3,5");

  // "実　　行" computes the tree again from the current department.
  QTest::mouseClick(d.findChild<QPushButton*>("Button1"), Qt::LeftButton);
  // Button1 sets HeigouC to 0, accepts, and recomputes from department 1. Row 5 drops out because
  // it is outside that subtree; row 3 stays because its F12 is now 1.
  EXPECT_EQ(d.HeigouC, 0);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(chosen(), "1,2,3");
  EXPECT_EQ(t.dm().CurBumonName, "本部合計");
}

TEST_F(HeigouTest, DepartmentCheckStopsWhenTheDialogIsCancelled) {
  // BumonChk opens the dialog by this registered name; the name is removed at the end so later
  // tests do not find it.
  core::screens().add(QStringLiteral("Theigou"), &Theigou::open);
  // The zero-delay timer fires inside the modal event loop that BumonChk starts, so the click
  // reaches the open dialog.
  const auto answer = [](const char* button) {
    QTimer::singleShot(0, [button] {
      auto* d = qobject_cast<Theigou*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      if (QString(button) == "close")
        d->close();  // the window's own close box counts as "実　　行"
      else
        QTest::mouseClick(d->findChild<QPushButton*>(button), Qt::LeftButton);
    });
  };
  answer("LibBtBtn1");
  // Cancelling makes BumonChk return false, but department 4's subtree "4,5" is already marked.
  EXPECT_FALSE(t.dm().BumonChk(false, 4));
  EXPECT_EQ(chosen(), "4,5");
  answer("close");
  EXPECT_TRUE(t.dm().BumonChk(false, 4));
  answer("Button1");
  // Opening on department 0 marks 0 and the F12 = 1 rows 2 and 5. It leaves summary rows 1 and 4
  // and the unmarked row 3.
  EXPECT_TRUE(t.dm().BumonChk(false, 0));
  EXPECT_EQ(chosen(), "0,2,5");
  core::screens().remove(QStringLiteral("Theigou"));
}

}  // namespace
