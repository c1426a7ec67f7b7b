/*
 * Drives the account lists TWKTBL0 (debit) and TWKTBL1 (credit) and the description list Ttekiyou
 * through their widgets, finding the grid, buttons and search box by object name and pressing keys
 * on them. Each test fills WKTBL0, WKTBL1 or tekiyou on the WWW connection, opens a screen, acts
 * on it and checks the choice it returns and the rows left behind. Descriptions are read back
 * through pairTexts for the single pair 52000/11100, as rank, text and department. Where a screen
 * runs modally, a zero-delay timer queued before the call presses the keys once the modal loop is
 * running.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/session/TDM.h"
#include "pickers/PickerTable.h"
#include "pickers/U_WKTBL0.h"
#include "pickers/U_WKTBL1.h"
#include "pickers/U_kamoku_SEL.h"
#include "pickers/U_tekiyou.h"
#include "platform/db/Db.h"
#include "support/ScriptedUi.h"
#include "support/TestDM.h"

namespace {

class RecentScreensTest : public ::testing::Test {
 protected:
  // Clears the static TypedCode so that no typed code carries over from another test, gives both
  // connections the same four accounts, and makes department 1 current.
  void SetUp() override {
    Tkamoku_SEL::TypedCode.clear();
    for (const char* row : {"11100,現金", "11300,普通預金", "51100,消耗品費", "52000,通信費"}) {
      const QStringList v = QString::fromUtf8(row).split(u',');
      db::exec(db::WWW, "INSERT INTO kamoku (code, 科目名) VALUES (?, ?)", {v[0], v[1]});
      db::exec(db::AAA, "INSERT INTO kamoku (code, 科目名, FlgA) VALUES (?, ?, 0)", {v[0], v[1]});
    }
    t.dm().CurBumonCode = 1;
    t.dm().CurBumonStr = "1";
  }
  static void enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }
  // One pair's descriptions as RenNo:text@BMNFlg in rank order, with NULLs shown empty, e.g.
  // "1:電話代@1,2:切手代@2".
  static QString pairTexts() {
    return db::scalar(db::WWW,
                      "SELECT group_concat(RenNo || ':' || ifnull(摘要名, '') || '@' || "
                      "ifnull(BMNFlg, ''), ',') FROM (SELECT * FROM tekiyou WHERE code1 = '52000' "
                      "AND code2 = '11100' ORDER BY RenNo)")
        .toString();
  }
  void addDescription(int rank, const char* text, int bumon) {
    db::exec(db::WWW,
             "INSERT INTO tekiyou (code1, code2, RenNo, 摘要名, BMNFlg) VALUES "
             "('52000', '11100', ?, ?, ?)",
             {rank, QString::fromUtf8(text), bumon});
  }
  static void openPair(Ttekiyou& d) { d.setPair("52000", "11100"); }

  TestDM t;
  ScriptedUi ui;
};

TEST_F(RecentScreensTest, DebitListReturnsTheRowOrThePickersRow) {
  // renNo is the row count plus one, so the rows are ranked 1, 2, 3 in the order listed, and one
  // Down on the grid lands on 52000.
  for (const char* c : {"11300", "52000", "11100"})
    db::exec(db::WWW,
             "INSERT INTO WKTBL0 (renNo, code1) VALUES ((SELECT count(*) + 1 FROM WKTBL0), ?)",
             {QString(c)});
  TWKTBL0 list;
  list.show();
  auto* grid = list.findChild<QTableView*>("DBGrid1");
  ASSERT_TRUE(grid && list.findChild<QPushButton*>("Button1") &&
              list.findChild<QPushButton*>("Button2") && list.findChild<QPushButton*>("Button3"));
  EXPECT_EQ(list.windowTitle(), "借方科目の自動学習テーブル");
  EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "科目ｺｰﾄﾞ");
  EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "借方科目名");
  QTest::keyClick(grid, Qt::Key_Down);
  enter(grid);
  EXPECT_FALSE(list.isVisible());
  EXPECT_EQ(list.choice(), (pickers::AccountChoice{"52000", "通信費"}));

  // A typed code opens the account picker on the first code not below it.
  Tkamoku_SEL picker;
  list.setAccountPicker(&picker);
  list.show();
  QString pickerStart;
  // Queued before the typing, this runs once the picker is open and modal: it records the code the
  // picker started on and chooses the row after it, 52000.
  QTimer::singleShot(0, [&] {
    auto* p = qobject_cast<Tkamoku_SEL*>(QApplication::activeModalWidget());
    ASSERT_NE(p, nullptr);
    pickerStart = p->Table1->field("code").toString();
    QTest::keyClick(p->findChild<QTableView*>("DBGrid1"), Qt::Key_Down);
    enter(p->findChild<QTableView*>("DBGrid1"));
  });
  QTest::keyClicks(grid, "5");
  enter(grid);
  // 11100 and 11300 sort below "5", so the picker starts at 51100.
  EXPECT_EQ(pickerStart, "51100");
  EXPECT_FALSE(list.isVisible());
  EXPECT_EQ(list.choice(), (pickers::AccountChoice{"52000", "通信費"}));

  // Esc empties the result.
  list.show();
  QTest::keyClick(grid, Qt::Key_Escape);
  EXPECT_FALSE(list.isVisible());
  EXPECT_FALSE(list.choice());
}

TEST_F(RecentScreensTest, CreditListDeletesAndRenumbersItsRange) {
  for (const char* c : {"11100", "11300", "52000"})
    db::exec(db::WWW,
             "INSERT INTO WKTBL1 (code1, renNo, code2) VALUES ('51100', "
             "(SELECT count(*) + 1 FROM WKTBL1 WHERE code1 = '51100'), ?)",
             {QString(c)});
  db::exec(db::WWW, "INSERT INTO WKTBL1 (code1, renNo, code2) VALUES ('52000', 1, '11100')");
  TWKTBL1 list;
  list.Table1->setRange("code1", "51100");
  list.Table1->open();
  list.show();
  auto* grid = list.findChild<QTableView*>("DBGrid1");
  EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "貸方科目名");
  QTest::keyClick(grid, Qt::Key_Down);
  // Down and Button1 delete the second row, 11300; the remaining 51100 rows are renumbered 1 and
  // 2, and the 52000 range is not touched.
  QTest::mouseClick(list.findChild<QPushButton*>("Button1"), Qt::LeftButton);
  EXPECT_EQ(db::scalar(db::WWW,
                       "SELECT group_concat(renNo || code2) FROM (SELECT * FROM WKTBL1 "
                       "WHERE code1 = '51100' ORDER BY renNo)")
                .toString(),
            "111100,252000");
  EXPECT_EQ(list.Table1->rowCountNow(), 2);
  EXPECT_EQ(db::scalar(db::WWW, "SELECT count(*) FROM WKTBL1 WHERE code1 = '52000'").toInt(), 1);
  // Enter returns the row that is current after the delete, 52000.
  enter(grid);
  EXPECT_EQ(list.choice(), (pickers::AccountChoice{"52000", "通信費"}));
}

TEST_F(RecentScreensTest, TypedDescriptionReturnsWholeAndIsRememberedCut) {
  addDescription(1, "電話代", 1);
  Ttekiyou d;
  openPair(d);
  d.show();
  QApplication::setActiveWindow(&d);
  auto* grid = d.findChild<QTableView*>("DBGrid1");
  ASSERT_TRUE(grid && d.findChild<QLineEdit*>("Edit1"));
  EXPECT_EQ(grid->model()->rowCount(), 2);  // the row and the blank row
  // Down moves to the blank row, whose editor takes new text.
  QTest::keyClick(grid, Qt::Key_Down);
  grid->edit(grid->currentIndex());
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  editor->setText("水道代／６月分");
  QTest::keyClick(editor, Qt::Key_Return);
  QTest::qWait(20);  // the editor hands its text over after the key
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.choice(), "水道代／６月分");
  // The whole text is returned, but the shorter "水道代／" is stored at rank 1, which pushes 電話代 to
  // rank 2.
  EXPECT_EQ(pairTexts(), "1:水道代／@1,2:電話代@1");
}

TEST_F(RecentScreensTest, OtherDepartmentsAreHiddenButRanked) {
  // PM15 is set to 1 in HeadM, and a row is inserted when there is none; with it the grid lists
  // only the current department's rows.
  db::exec(db::HM, "UPDATE HeadM SET PM15 = 1");
  if (db::scalar(db::HM, "SELECT count(*) FROM HeadM").toInt() == 0)
    db::exec(db::HM, "INSERT INTO HeadM (PM15) VALUES (1)");
  addDescription(1, "会費", 2);
  addDescription(2, "電話代", 1);
  addDescription(3, "切手代", 1);
  Ttekiyou d;
  openPair(d);
  d.show();
  auto* grid = d.findChild<QTableView*>("DBGrid1");
  // 会費 belongs to department 2 and is hidden, so the grid holds 電話代, 切手代 and the blank row.
  EXPECT_EQ(grid->model()->index(0, 0).data().toString(), "電話代");
  EXPECT_EQ(grid->model()->rowCount(), 3);
  QTest::keyClick(grid, Qt::Key_Down);
  enter(grid);
  EXPECT_EQ(d.choice(), "切手代");
  // Choosing 切手代 ranks it 1 and shifts the others down by one, the hidden 会費 included.
  EXPECT_EQ(pairTexts(), "1:切手代@1,2:会費@2,3:電話代@1");

  // A search sees the department's rows only; choosing a result ranks it first.
  openPair(d);
  d.show();
  auto* edit = d.findChild<QLineEdit*>("Edit1");
  edit->setText("代");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_TRUE(d.searching());
  // Two matches are listed and no blank row is added while searching.
  EXPECT_EQ(grid->model()->rowCount(), 2);
  QTest::keyClick(grid, Qt::Key_Down);
  enter(grid);
  EXPECT_EQ(d.choice(), "電話代");
  EXPECT_EQ(pairTexts(), "1:電話代@1,2:切手代@1,3:会費@2");
  edit->setText("会");
  QTest::keyClick(edit, Qt::Key_Return);
  // "会" matches only 会費, which belongs to department 2, so nothing is listed.
  EXPECT_EQ(grid->model()->rowCount(), 0);
}

TEST_F(RecentScreensTest, InsertDeleteEscapeAndTheBlankRow) {
  addDescription(1, "電話代", 1);
  addDescription(2, "切手代", 2);
  Ttekiyou d;
  openPair(d);
  d.show();
  QApplication::setActiveWindow(&d);
  auto* grid = d.findChild<QTableView*>("DBGrid1");

  // "挿　　入" stores an empty first row and opens it for typing.
  QTest::mouseClick(d.findChild<QPushButton*>("Button2"), Qt::LeftButton);
  // The empty row takes rank 1 with department 1, the current one, and the other rows shift down.
  EXPECT_EQ(pairTexts(), "1:@1,2:電話代@1,3:切手代@2");
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  editor->setText("郵便代");
  QTest::keyClick(editor, Qt::Key_Return);
  QTest::qWait(20);  // the editor hands its text over after the key
  EXPECT_EQ(d.choice(), "郵便代");
  EXPECT_EQ(pairTexts(), "1:郵便代@1,2:電話代@1,3:切手代@2");

  // "不要な摘要名の削除" renumbers the pair 1 … n.
  openPair(d);
  d.show();
  // Down selects 電話代, the second row; the dialog stays open after the delete.
  QTest::keyClick(grid, Qt::Key_Down);
  QTest::mouseClick(d.findChild<QPushButton*>("Button1"), Qt::LeftButton);
  EXPECT_EQ(pairTexts(), "1:郵便代@1,2:切手代@2");
  EXPECT_TRUE(d.isVisible());

  // Text typed into the blank row must be chosen with Enter.
  grid->setFocus();
  grid->setCurrentIndex(grid->model()->index(2, 0));
  grid->model()->setData(grid->model()->index(2, 0), "会議費");
  // Leaving the blank row with typed text in it shows the message, puts the cursor back on row 2
  // and stores nothing.
  grid->setCurrentIndex(grid->model()->index(0, 0));
  QTest::qWait(20);
  EXPECT_EQ(ui.texts(), QStringList{"エンターキーを押してください。"});
  EXPECT_EQ(grid->currentIndex().row(), 2);
  EXPECT_EQ(pairTexts(), "1:郵便代@1,2:切手代@2");

  // Up on the first row goes to the search box, Down comes back.
  grid->setCurrentIndex(grid->model()->index(0, 0));
  QTest::keyClick(grid, Qt::Key_Up);
  auto* edit = d.findChild<QLineEdit*>("Edit1");
  EXPECT_TRUE(edit->hasFocus());
  QTest::keyClick(edit, Qt::Key_Down);
  EXPECT_TRUE(grid->hasFocus());

  QTest::keyClick(grid, Qt::Key_Escape);
  EXPECT_FALSE(d.isVisible());
  EXPECT_FALSE(d.choice());
  EXPECT_EQ(pairTexts(), "1:郵便代@1,2:切手代@2");
}

TEST_F(RecentScreensTest, EnterOnAnEmptyListStoresAnEmptyDescription) {
  Ttekiyou d;
  openPair(d);
  d.show();
  enter(d.findChild<QTableView*>("DBGrid1"));
  EXPECT_FALSE(d.isVisible());
  // The choice is an empty string rather than an absent one, and an empty description is stored at
  // rank 1 for department 1.
  EXPECT_EQ(d.choice(), QString());
  EXPECT_EQ(pairTexts(), "1:@1");
}

// Each list opened by its caller returns the row chosen; shown again and
// cancelled, it returns nothing rather than the earlier choice.
TEST_F(RecentScreensTest, AListReturnsItsChoiceAndNothingOnceCancelled) {
  db::exec(db::WWW, "INSERT INTO WKTBL0 (renNo, code1) VALUES (1, '52000')");
  db::exec(db::WWW, "INSERT INTO WKTBL1 (code1, renNo, code2) VALUES ('11100', 1, '52000')");
  addDescription(1, "電話代", 1);
  TWKTBL0 debits;
  TWKTBL1 credits;
  credits.Table1->setRange("code1", "11100");
  Ttekiyou descriptions;
  // Maps an absent choice to "(none)" so that all three lists compare as strings.
  const auto code = [](const std::optional<pickers::AccountChoice>& c) {
    return c ? c->code : QStringLiteral("(none)");
  };
  const struct {
    const char* name;
    std::function<QString()> pick;
    QString chosen;
  } cases[] = {
      {"WKTBL0", [&] { return code(debits.pick()); }, "52000"},
      {"WKTBL1", [&] { return code(credits.pick()); }, "52000"},
      {"tekiyou",
       [&] { return descriptions.pick("52000", "11100").value_or(QStringLiteral("(none)")); },
       "電話代"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
      // Queued before pick() and run inside its modal loop, this presses the key on the open
      // list's grid; Escape in the second round must give "(none)" even though Return chose a row
      // just before.
      QTimer::singleShot(0, [key] {
        QWidget* list = QApplication::activeModalWidget();
        ASSERT_NE(list, nullptr);
        QTest::keyClick(list->findChild<QTableView*>("DBGrid1"), key);
      });
      EXPECT_EQ(c.pick(), key == Qt::Key_Return ? c.chosen : QStringLiteral("(none)"));
    }
  }
}

}  // namespace
