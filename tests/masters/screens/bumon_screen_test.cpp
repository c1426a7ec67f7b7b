/*
 * Exercises the department master screen TBumonM through its buttons, grid and ScriptedUi answers,
 * then checks what landed in AAA's BUMON and kamoku tables. bumon() and chart() flatten each table
 * into one ordered string, so a whole-table state is compared in one assertion, and
 * existingDataSet builds the total row plus numbered departments as an existing data set. Cases
 * cover a new set taking its chart from template 1, the run refusing a department without a level,
 * the insert, swap and delete buttons that confirm first, an open cell editor committed before the
 * run, a locked set and the hidden template controls.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "core/session/TDM.h"
#include "core/storage/TemplateCharts.h"
#include "masters/screens/U_BumonM.h"
#include "platform/db/Db.h"
#include "support/CellTyping.h"
#include "support/QtPrint.h"
#include "support/ScriptedUi.h"
#include "support/TestDM.h"
#include "widgets/RadioGroup.h"

namespace {

class BumonScreenTest : public ::testing::Test {
 protected:
  // Records a failure naming the child when it is missing but still returns the pointer.
  template <class W = QPushButton>
  static W* child(const TBumonM& s, const char* name) {
    auto* w = s.findChild<W*>(QLatin1String(name));
    EXPECT_TRUE(w) << name;
    return w;
  }
  // Types a value into the grid cell of the department's row.
  static void setCell(const TBumonM& s, int row, const char* field, const QVariant& value) {
    auto* grid = child<QTableView>(s, "DBGrid1");
    QAbstractItemModel* m = grid->model();
    for (int c = 0; c < m->columnCount(); ++c)
      if (m->headerData(c, Qt::Horizontal).toString() == QString::fromUtf8(field)) {
        ASSERT_TRUE(m->setData(m->index(row, c), value)) << field;
        return;
      }
    FAIL() << field;
  }
  static QString bumon() {
    return db::scalar(db::AAA,
                      "SELECT group_concat(x, ' ') FROM (SELECT code || ':' || coalesce(Bumonmei, "
                      "'') || ':' || coalesce(F4, '') || ':' || coalesce(F12, '') AS x FROM BUMON "
                      "ORDER BY code)")
        .toString();
  }
  // code, 科目名, FlgA…FlgH of every account, in code order.
  static QString chart(const QString& connection) {
    // FlgA to FlgH are joined with no separator and NULL as empty, so an account with only FlgA 0
    // reads "51100,会議費,0".
    return db::scalar(connection,
                      "SELECT group_concat(x, '|') FROM (SELECT code || ',' || 科目名 || ',' || "
                      "coalesce(FlgA,'') || coalesce(FlgB,'') || coalesce(FlgC,'') || "
                      "coalesce(FlgD,'') || coalesce(FlgE,'') || coalesce(FlgF,'') || "
                      "coalesce(FlgG,'') || coalesce(FlgH,'') AS x FROM kamoku ORDER BY code)")
        .toString();
  }
  // Total row code 0 with F4 0, then departments 1..n with F1 1, F4 2, F12 0, each with a Mkamoku
  // 51100 row.
  static void existingDataSet(int departments) {
    db::exec(db::AAA, "INSERT INTO kamoku (code, 科目名, FlgA) VALUES ('51100', '会議費', 0)");
    db::exec(db::AAA, "INSERT INTO BUMON (code, Bumonmei, F4) VALUES (0, '合　計', 0)");
    for (int d = 1; d <= departments; ++d) {
      db::exec(db::AAA, "INSERT INTO BUMON (code, Bumonmei, F1, F4, F12) VALUES (?, ?, 1, 2, 0)",
               {d, QStringLiteral("部門%1").arg(d)});
      db::exec(db::AAA, "INSERT INTO Mkamoku (B_ID, code, 科目名) VALUES (?, '51100', '会議費')",
               {d});
    }
  }

  TestDM t;
  ScriptedUi ui;
};

TEST_F(BumonScreenTest, NewDataSetIsSetUpFromTheFirstTemplate) {
  ASSERT_TRUE(core::TemplateCharts::ensure(t.dm().HomeDir));
  TBumonM s;
  // A fresh set holds the total row and one blank department 1.
  EXPECT_EQ(bumon(), "0:合　計:0: 1:::");
  EXPECT_FALSE(child<QWidget>(s, "PanelStructure")->isVisibleTo(&s));
  EXPECT_TRUE(child<widgets::RadioGroup>(s, "RadioGroup1")->isVisibleTo(&s));
  EXPECT_EQ(child<widgets::RadioGroup>(s, "RadioGroup1")->itemIndex(), 0);
  setCell(s, 0, "部門の名称", QStringLiteral("一般会計"));
  setCell(s, 0, "部門区分", 1);
  setCell(s, 0, "入力区分=1", 1);
  // A department added and left empty is dropped by "実　行".
  QTest::mouseClick(child(s, "Button7"), Qt::LeftButton);
  EXPECT_FALSE(child(s, "BitBtn1")->isEnabled());
  EXPECT_EQ(child<QTableView>(s, "DBGrid1")->model()->rowCount(), 2);

  // The run asks this warning question before copying the template and tells the user the account
  // settings come next.
  ui.answer(core::Answer::Yes);  // 雛形科目の選択は間違いないですか。
  QTest::mouseClick(child(s, "Button2"), Qt::LeftButton);
  EXPECT_TRUE(s.flg);
  EXPECT_EQ(s.result(), 1);
  EXPECT_EQ(ui.messages().first().icon, core::QuestionIcon::Warning);
  EXPECT_EQ(ui.texts(), (QStringList{"雛形科目の選択は間違いないですか。",
                                     "次に”勘定科目設定”の画面に入りますが、科目変更をしない場合"
                                     "はそのまま閉じてください。"}));
  // Departments get F12 1 and kamoku receives template 1's chart, which has more than 50
  // separators, so over 51 accounts.
  EXPECT_EQ(bumon(), "0:合　計:0:1 1:一般会計:1:1");
  EXPECT_TRUE(t.dm().TemplateDir.isEmpty());
  auto tmpl = db::FolderConnection::open(core::TemplateCharts::folder(t.dm().HomeDir, 1),
                                         db::FolderConnection::ReadOnly);
  ASSERT_TRUE(tmpl.isOpen());
  const QString expected = chart(tmpl.name());
  EXPECT_GT(expected.count('|'), 50);
  EXPECT_EQ(chart(db::AAA), expected);
  // Columns beyond FlgH stay empty.
  EXPECT_EQ(db::scalar(db::AAA,
                       "SELECT count(*) FROM kamoku WHERE FlgI IS NOT NULL OR SNo IS "
                       "NOT NULL")
                .toInt(),
            0);
}

// Department 3 without F4 stops the run with a message naming it; nothing is written, F12 stays 0.
TEST_F(BumonScreenTest, RunStopsAtADepartmentWithoutLevelAndOtherwiseKeepsTheChart) {
  existingDataSet(3);
  db::exec(db::AAA, "UPDATE BUMON SET F4 = NULL, F3 = 1 WHERE code = 3");
  TBumonM s;
  EXPECT_TRUE(child<QWidget>(s, "PanelStructure")->isVisibleTo(&s));
  EXPECT_FALSE(child<widgets::RadioGroup>(s, "RadioGroup1")->isVisibleTo(&s));
  QTest::mouseClick(child(s, "Button2"), Qt::LeftButton);
  EXPECT_EQ(ui.lastText(), "3 に部門区分がありません。");
  EXPECT_FALSE(s.flg);
  EXPECT_EQ(bumon(), "0:合　計:0: 1:部門1:2:0 2:部門2:2:0 3:部門3::0");

  setCell(s, 2, "部門区分", 2);
  ui.clear();
  QTest::mouseClick(child(s, "Button2"), Qt::LeftButton);
  EXPECT_TRUE(s.flg);
  // With an existing chart there is no template question; the chart is kept, F12 becomes 1
  // everywhere and F3 is cleared.
  EXPECT_EQ(ui.texts().size(), 1);  // no template question
  EXPECT_EQ(chart(db::AAA), "51100,会議費,0");
  EXPECT_EQ(bumon(), "0:合　計:0:1 1:部門1:2:1 2:部門2:2:1 3:部門3:2:1");
  EXPECT_EQ(db::scalar(db::AAA, "SELECT count(*) FROM BUMON WHERE F3 IS NOT NULL").toInt(), 0);
}

TEST_F(BumonScreenTest, StructureButtonsAskFirstAndMoveTheDepartments) {
  existingDataSet(3);
  TBumonM s;
  auto* grid = child<QTableView>(s, "DBGrid1");
  // Row 1 is department 2; Button6 inserts an empty department 2 there, moving 2 and 3 up to 3 and
  // 4, but only after a Yes.
  grid->setCurrentIndex(grid->model()->index(1, 1));
  ui.answer(core::Answer::No);
  QTest::mouseClick(child(s, "Button6"), Qt::LeftButton);
  EXPECT_EQ(bumon(), "0:合　計:0: 1:部門1:2:0 2:部門2:2:0 3:部門3:2:0");
  const ShownMessage& asked = ui.messages().last();
  EXPECT_EQ(asked.icon, core::QuestionIcon::Information);
  EXPECT_EQ(asked.defaultButton, core::Answer::No);
  EXPECT_TRUE(
      asked.text.endsWith("\n\nこの処理を実行する前に必ずデータのバックアップコピーをして"
                          "データを保全してください。"));
  ui.answer(core::Answer::Yes);
  QTest::mouseClick(child(s, "Button6"), Qt::LeftButton);
  EXPECT_EQ(bumon(), "0:合　計:0: 1:部門1:2:0 2::: 3:部門2:2:0 4:部門3:2:0");
  EXPECT_FALSE(child(s, "BitBtn1")->isEnabled());

  child<QLineEdit>(s, "Bum1")->setText("1");
  child<QLineEdit>(s, "Bum2")->setText("9");
  // Code 9 does not exist, so swapping 1 with 9 only warns; 1 and 4 then swap.
  QTest::mouseClick(child(s, "Button3"), Qt::LeftButton);
  EXPECT_EQ(ui.messages().last().kind, ShownMessage::Warning);
  child<QLineEdit>(s, "Bum2")->setText("4");
  ui.answer(core::Answer::Yes);
  QTest::mouseClick(child(s, "Button3"), Qt::LeftButton);
  EXPECT_EQ(bumon(), "0:合　計:0: 1:部門3:2:0 2::: 3:部門2:2:0 4:部門1:2:0");

  grid->setCurrentIndex(grid->model()->index(1, 1));
  ui.answer(core::Answer::Yes);
  // Button5 deletes the current (empty) row 2 and renumbers the rest down.
  QTest::mouseClick(child(s, "Button5"), Qt::LeftButton);
  EXPECT_EQ(bumon(), "0:合　計:0: 1:部門3:2:0 2:部門2:2:0 3:部門1:2:0");
  EXPECT_EQ(ui.unansweredQuestions(), 0);
}

// A name still in its cell editor is saved before "実　行" works.
TEST_F(BumonScreenTest, OpenCellEditorIsSavedFirst) {
  existingDataSet(1);
  TBumonM s;
  s.show();
  auto* grid = child<QTableView>(s, "DBGrid1");
  grid->setCurrentIndex(grid->model()->index(0, 1));
  grid->edit(grid->currentIndex());
  auto* editor = grid->viewport()->findChild<QLineEdit*>();
  ASSERT_TRUE(editor);
  editor->setText(QStringLiteral("一般会計"));
  QTest::mouseClick(child(s, "Button2"), Qt::LeftButton);
  EXPECT_TRUE(s.flg);
  EXPECT_EQ(bumon(), "0:合　計:0:1 1:一般会計:2:1");
}

// With DataLock 1 the structure buttons are off, cells are not editable and the run leaves BUMON
// unchanged.
TEST_F(BumonScreenTest, LockedDataSetCannotBeChanged) {
  existingDataSet(2);
  t.dm().DataLock = 1;
  TBumonM s;
  for (const char* b : {"Button7", "Button6", "Button5", "Button3"})
    EXPECT_FALSE(child(s, b)->isEnabled()) << b;
  auto* grid = child<QTableView>(s, "DBGrid1");
  EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 1)) & Qt::ItemIsEditable);
  const QString before = bumon();
  QTest::mouseClick(child(s, "Button2"), Qt::LeftButton);
  EXPECT_EQ(bumon(), before);
}

// Double-clicking PanelSecret shows Button1 and the template choice and hides Button7.
TEST_F(BumonScreenTest, DoubleClickOnTheHeaderStripRevealsTemplateEditing) {
  existingDataSet(1);
  TBumonM s;
  s.show();
  EXPECT_FALSE(child(s, "Button1")->isVisible());
  QTest::mouseDClick(child<QWidget>(s, "PanelSecret"), Qt::LeftButton);
  EXPECT_TRUE(child(s, "Button1")->isVisible());
  EXPECT_TRUE(child<widgets::RadioGroup>(s, "RadioGroup1")->isVisible());
  EXPECT_FALSE(child(s, "Button7")->isVisible());
}

}  // namespace

// A name typed into a cell editor is kept and Enter moves down from it, as from
// a cell that is not being edited.
TEST_F(BumonScreenTest, NameTypedIntoTheCellIsKeptAndEnterMovesDown) {
  // After typing, the current row has moved from 0 to 1, and Enter moves it on to 2 the same way.
  existingDataSet(3);
  TBumonM s;
  s.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
  auto* grid = child<QTableView>(s, "DBGrid1");
  QAbstractItemModel* m = grid->model();
  typeIntoCell(grid, m->index(0, 1), "Kaikei");
  EXPECT_EQ(m->index(0, 1).data().toString(), "Kaikei");
  EXPECT_EQ(grid->currentIndex().row(), 1);
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(grid->currentIndex().row(), 2);
  QTest::mouseClick(child(s, "Button2"), Qt::LeftButton);
  EXPECT_TRUE(bumon().contains("1:Kaikei:")) << bumon().toStdString();
}
