/*
 * Tests the property inventory kept in the zaisan table: how its rows are refreshed from the work
 * accounts and the chart, how typed codes, names and notes are checked, how the Tzaisan screen and
 * its navigator edit the rows, how lock and view-only modes stop writes, and how the rows are
 * printed. The helpers store, chart, table and snapshot seed and read the AAA database directly,
 * so each test can compare results as plain text lines. Before each test the fixture resets the DM
 * settings, the period and the head names, and empties kamoku and zaisan. smallBalanceSheet gives
 * six inventory rows whose closing net assets come to 1500.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "books/PropertyInventory.h"
#include "books/ReportItems.h"
#include "books/WorkTables.h"
#include "books/print/PropertyInventoryPrint.h"
#include "books/screens/U_kessansyo1.h"
#include "books/screens/U_zaisan.h"
#include "core/services/SilentAbort.h"
#include "platform/report/Report.h"
#include "printcommon/PrintParts.h"
#include "support/ModuleScope.h"
#include "support/QtPrint.h"
#include "support/ScriptedUi.h"
#include "widgets/LibGrid.h"
#include "widgets/RadioGroup.h"

using namespace reportitems;
using namespace worktables;

namespace {

// A stored row of zaisan: code, name, balance in yen (empty: none), note.
struct Stored {
  QString code;
  QString name;
  // std::nullopt is stored as NULL, which table() prints as "-".
  std::optional<qint64> balance;
  QString note;
};

// An empty note is written as NULL rather than as an empty string. Only code 11100 gets a kin0
// value, so a later test can check that refresh keeps a column it does not compute.
void store(const Stored& s) {
  db::exec(db::AAA,
           QStringLiteral("INSERT INTO \"zaisan\" (\"code\", \"科目名\", \"残高\", \"注記\", "
                          "\"kin0\") VALUES (?,?,?,?,?)"),
           {s.code, s.name, yen(s.balance), s.note.isEmpty() ? QVariant() : QVariant(s.note),
            s.code == QLatin1String("11100") ? QVariant(70000) : QVariant()});
}

// The chart of the data folder: the codes only matter here.
void chart(const QStringList& codes) {
  // Replaces the whole chart, so codes from an earlier case in a loop do not linger.
  db::exec(db::AAA, QStringLiteral("DELETE FROM \"kamoku\""));
  for (const QString& c : codes)
    db::exec(db::AAA, QStringLiteral("INSERT INTO \"kamoku\" (\"code\") VALUES (?)"), {c});
}

// zaisan as lines "code|科目名|残高 in yen|注記" in code order.
QStringList table() {
  QStringList out;
  db::Query q(db::AAA);
  // Integer division by 10000 turns the stored balance back into the yen figure the expected lines
  // use. A NULL note prints as nothing, so such a line ends in "|".
  q.execOrThrow(QStringLiteral(
      "SELECT \"code\", \"科目名\", \"残高\", \"注記\" FROM \"zaisan\" ORDER BY \"code\""));
  while (q.next())
    out << QStringLiteral("%1|%2|%3|%4")
               .arg(q.value(0).toString(), q.value(1).toString(),
                    q.value(2).isNull() ? QStringLiteral("-")
                                        : QString::number(q.value(2).toLongLong() / 10000),
                    q.value(3).toString());
  return out;
}

// Everything of zaisan, every column, for "unchanged" checks.
QString snapshot() {
  if (!db::tableExists(db::AAA, QStringLiteral("zaisan"))) return QStringLiteral("<none>");
  QStringList out;
  db::Query q(db::AAA);
  q.execOrThrow(QStringLiteral("SELECT * FROM \"zaisan\" ORDER BY \"code\""));
  while (q.next()) {
    QStringList cells;
    // Every column is included (kin0 and the flags as well), so a write to any of them changes the
    // snapshot.
    for (int c = 0; c < q.record().count(); ++c) cells << q.value(c).toString();
    out << cells.join(u'|');
  }
  return out.join(u'\n');
}

class PropertyInventoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DM().HomeDir = QDir(dm.folders().programDir()).absolutePath();
    DM().CurBumonStr = QStringLiteral("3");
    DM().CurBumonName = QStringLiteral("本部");
    // DataLock -1 with ViewOnly 0 is the writable state. LockedOrViewOnlyWritesNothing changes
    // these two values to make the screen read-only.
    DM().DataLock = -1;
    DM().ViewOnly = 0;
    // The print expects the date of the third argument, the end of the year, under its title.
    setPeriod(QDate(2024, 4, 1), QDate(2024, 4, 1), QDate(2025, 3, 31));
    // The print test checks that the organisation and department memos are filled, and they are
    // filled from these head columns.
    db::exec(db::WWW, QStringLiteral("UPDATE \"head\" SET \"法人名\" = '中央労働組合', "
                                     "\"施設名\" = '本部'"));
    db::exec(db::WWW, QStringLiteral("DELETE FROM \"kamoku\""));
    db::exec(db::AAA, QStringLiteral("DELETE FROM \"zaisan\""));
  }
  // A previewer installed by a test captures that test's locals, so it is cleared before those
  // locals go out of scope.
  void TearDown() override { report::setPreviewer({}); }

  // The work accounts of a small balance sheet, and the same codes in the chart.
  void smallBalanceSheet() {
    // The level-4 totals give assets 2500 and liabilities 1000, so refresh closes with 正味財産 1500
    // at code 29001. The five balance-sheet codes plus that closing row make the six rows the
    // later tests count.
    addAccount({"11100", "現金", 0, 1, 0, {}, {}, {}, {}, {}, {}, 2500, {}});
    // A zero balance shows as an empty cell on the screen and is left off the print.
    addAccount({"11200", "普通預金", 0, 1, 0, {}, {}, {}, {}, {}, {}, 0, {}});
    addAccount({"19000", "資産の部合計", 4, 1, 0, {}, {}, {}, {}, {}, {}, 2500, {}});
    // A negative balance is shown and printed as △400.
    addAccount({"21100", "未払金", 0, 1, 1, {}, {}, {}, {}, {}, {}, -400, {}});
    addAccount({"29000", "負債の部合計", 4, 1, 1, {}, {}, {}, {}, {}, {}, 1000, {}});
    // The cases expect this income row to stay out of the inventory and the print.
    addAccount({"51000", "組合費収入", 0, 2, 1, {}, {}, {}, {}, {}, {}, 9000, {}});
    chart({"11100", "11200", "19000", "21100", "29000", "51000"});
  }

  TestDM dm;
  ScriptedUi ui;
};

// ---- the refresh ----

TEST_F(PropertyInventoryTest, RefreshKeepsNotesAndClosesWithTheNetAssets) {
  struct Case {
    const char* what;
    QList<Stored> stored;
    QList<Row> accounts;
    QStringList chartCodes;
    QStringList expected;
  };
  // Each case lists the stored zaisan rows, the work accounts, the chart codes and the expected
  // table() lines. The closing row takes the highest numeric kept code plus one, for example 11100
  // gives 11101 and 11300 gives 11301.
  const QList<Case> cases = {
      {"a note on an account row survives a change of balance",
       {{"11100", "現金", 1000, "金庫"}},
       {{"11100", "現金", 0, 1, 0, {}, {}, {}, {}, {}, {}, 2500, {}}},
       {"11100"},
       {"11100|現金|2500|金庫", "11101|正味財産|0|"}},
      {"a removed account keeps its row only with a note",
       {{"11300", "仮払金", 300, "精算待ち"}, {"11400", "立替金", 50, ""}},
       {{"11100", "現金", 0, 1, 0, {}, {}, {}, {}, {}, {}, 2500, {}}},
       {"11100"},
       {"11100|現金|2500|", "11300|仮払金|300|精算待ち", "11301|正味財産|0|"}},
      {"assets 10,000,000 and liabilities 3,000,000",
       {},
       {{"11100", "現金", 0, 1, 0, {}, {}, {}, {}, {}, {}, 10000000, {}},
        {"19000", "資産の部合計", 4, 1, 0, {}, {}, {}, {}, {}, {}, 10000000, {}},
        {"21100", "借入金", 0, 1, 1, {}, {}, {}, {}, {}, {}, 3000000, {}},
        {"29000", "負債の部合計", 4, 1, 1, {}, {}, {}, {}, {}, {}, 3000000, {}}},
       {"11100", "19000", "21100", "29000"},
       {"11100|現金|10000000|", "19000|資産の部合計|10000000|", "21100|借入金|3000000|",
        "29000|負債の部合計|3000000|", "29001|正味財産|7000000|"}},
      {"the last of several level-4 rows counts, an empty one as 0",
       {},
       {{"18000", "旧合計", 4, 1, 0, {}, {}, {}, {}, {}, {}, 900, {}},
        {"19000", "資産の部合計", 4, 1, 0, {}, {}, {}, {}, {}, {}, 500, {}},
        {"29000", "負債の部合計", 4, 1, 1, {}, {}, {}, {}, {}, {}, {}, {}}},
       {"18000", "19000", "29000"},
       {"18000|旧合計|900|", "19000|資産の部合計|500|", "29000|負債の部合計|-|",
        "29001|正味財産|500|"}},
      {"no level-4 rows give 0; codes from 30000 and income rows stay out",
       {{"30000", "正味財産", 5, ""}, {"30001", "旧行", 7, "注記あり"}},
       {{"11100", "現金", 0, 1, 0, {}, {}, {}, {}, {}, {}, 2500, {}},
        {"31000", "基金", 0, 1, 0, {}, {}, {}, {}, {}, {}, 1, {}},
        {"51000", "組合費収入", 0, 2, 1, {}, {}, {}, {}, {}, {}, 9000, {}}},
       {"11100", "31000", "51000"},
       {"11100|現金|2500|", "11101|正味財産|0|"}},
      {"the earlier closing row goes without a note, stays with one",
       {{"11101", "正味財産", 2000, ""}, {"11102", "正味財産", 1500, "前期末"}},
       {{"11100", "現金", 0, 1, 0, {}, {}, {}, {}, {}, {}, 2500, {}}},
       {"11100"},
       {"11100|現金|2500|", "11102|正味財産|1500|前期末", "11103|正味財産|0|"}},
      {"an inserted row stays with a note, a stored code not a number stays and is no maximum",
       {{"20500", "寄贈品", {}, "絵画一点"},
        {"20600", "メモ", {}, ""},
        {"A01", "旧コード", 9, "残す"}},
       {{"11100", "現金", 0, 1, 0, {}, {}, {}, {}, {}, {}, 2500, {}}},
       {"11100"},
       {"11100|現金|2500|", "20500|寄贈品|-|絵画一点", "20501|正味財産|0|", "A01|旧コード|9|残す"}},
  };
  // Both tables are emptied per case, because SetUp runs only once for the whole loop.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db::exec(db::AAA, QStringLiteral("DELETE FROM \"zaisan\""));
    db::exec(db::WWW, QStringLiteral("DELETE FROM \"kamoku\""));
    for (const Stored& s : c.stored) store(s);
    for (const Row& a : c.accounts) addAccount(a);
    chart(c.chartCodes);
    const QList<books::Row> rows = books::refresh(true);
    EXPECT_EQ(table(), c.expected);
    // The returned rows must match the stored table in count, order and code.
    ASSERT_EQ(rows.size(), c.expected.size());
    for (int i = 0; i < rows.size(); ++i) EXPECT_TRUE(c.expected[i].startsWith(rows[i].code + '|'));
  }
}

TEST_F(PropertyInventoryTest, RefreshKeepsTheOtherColumnsOfAnAccountRow) {
  smallBalanceSheet();
  // 70000 is the stored value of 7 yen, which table() would read back as 7.
  store({"11100", "現金", 1000, "金庫"});  // kin0 7 yen
  books::refresh(true);
  EXPECT_EQ(db::scalar(db::AAA, QStringLiteral("SELECT \"kin0\" FROM \"zaisan\" WHERE "
                                               "\"code\" = '11100'"))
                .toLongLong(),
            70000);
  // The flags of the total row 29000 come from its account's level and side fields, 4, 1 and 1.
  EXPECT_EQ(db::scalar(db::AAA, QStringLiteral("SELECT \"FlgA\" || '/' || \"FlgB\" || '/' || "
                                               "\"FlgC\" FROM \"zaisan\" WHERE \"code\" = '29000'"))
                .toString(),
            QStringLiteral("4/1/1"));
}

TEST_F(PropertyInventoryTest, FirstOpeningCreatesTheTable) {
  smallBalanceSheet();
  // Dropping the table checks that refresh creates it, with code as its primary key, before it
  // fills it.
  db::exec(db::AAA, QStringLiteral("DROP TABLE \"zaisan\""));
  books::refresh(true);
  EXPECT_TRUE(db::tableExists(db::AAA, QStringLiteral("zaisan")));
  EXPECT_EQ(table().size(), 6);
  EXPECT_EQ(table().last(), QStringLiteral("29001|正味財産|1500|"));
  EXPECT_EQ(db::tableLayout(db::AAA, QStringLiteral("zaisan")).primaryKey(),
            QStringList{QStringLiteral("code")});
}

TEST_F(PropertyInventoryTest, AFailureMidRefreshLeavesTheTableAsItWas) {
  smallBalanceSheet();
  store({"11100", "現金", 1000, "金庫"});
  store({"30000", "正味財産", 5, ""});
  // The trigger below refuses only rows named 正味財産. So refresh fails on its last write, after the
  // other rows are already written.
  const QString before = snapshot();
  // The closing row, written last, is refused.
  db::exec(db::AAA, QStringLiteral("CREATE TRIGGER \"zaisan_refuse\" BEFORE INSERT ON "
                                   "\"zaisan\" WHEN NEW.\"科目名\" = '正味財産' BEGIN "
                                   "SELECT RAISE(ABORT, 'refused'); END"));
  EXPECT_THROW(books::refresh(true), db::DbError);
  // The unchanged snapshot and the closed transaction show that all writes of the failed refresh
  // are undone together.
  EXPECT_EQ(snapshot(), before);
  EXPECT_FALSE(db::inTransaction(db::AAA));

  // The screen reports it and shows the refreshed rows without writing.
  Tzaisan screen(printedScope());
  screen.show();
  EXPECT_EQ(ui.messages().size(), 1);
  EXPECT_TRUE(screen.readOnly());
  EXPECT_EQ(screen.rows().size(), 6);
  EXPECT_EQ(snapshot(), before);
}

// ---- typed values ----

TEST_F(PropertyInventoryTest, CodesNamesAndNotesAreCheckedAsTyped) {
  // The cases bound a note at 60 characters and at 100 bytes, with a full-width character counting
  // as two bytes. A name is bound at 20 full-width characters, and a code is one to five
  // half-width digits.
  const QString wide50(50, QChar(u'あ')), wide51(51, QChar(u'あ'));
  const struct {
    const char* what;
    QString code, name, note;
    bool accepted;
  } cases[] = {
      {"plain", "12345", "寄贈品", "絵画", true},
      {"one digit", "7", "", "", true},
      {"letters stop the numeric read", "A01", "", "", false},
      {"six digits", "123456", "", "", false},
      {"empty code", "", "", "", false},
      {"full-width digits", "１２", "", "", false},
      {"60 half-width characters", "1", "", QString(60, u'a'), true},
      {"61 characters", "1", "", QString(61, u'a'), false},
      {"50 full-width characters (100 bytes)", "1", "", wide50, true},
      {"51 full-width characters (102 bytes)", "1", "", wide51, false},
      {"name of 20 full-width characters", "1", QString(20, u'財'), "", true},
      {"name of 21 full-width characters", "1", QString(21, u'財'), "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A case is accepted only if all three checks return an empty refusal. Empty names and notes
    // pass, so each case varies only one field.
    const bool ok = books::refusalOfCode(c.code).isEmpty() &&
                    books::refusalOfName(c.name).isEmpty() &&
                    books::refusalOfNote(c.note).isEmpty();
    EXPECT_EQ(ok, c.accepted);
  }
  // A code that is not all digits has no numeric value, so it can never become the maximum the
  // closing code is derived from.
  EXPECT_EQ(books::numericCode(QStringLiteral("A01")), std::nullopt);
  EXPECT_EQ(books::numericCode(QStringLiteral("30000")), 30000);

  // Through the grid: "A01" is refused with a message and nothing changes.
  smallBalanceSheet();
  Tzaisan screen(printedScope());
  screen.show();
  QAbstractItemModel* m = screen.DBGrid1->model();
  // A refused cell returns false from setData and shows the same text that refusalOfCode returns.
  EXPECT_FALSE(m->setData(m->index(0, Tzaisan::CodeColumn), QStringLiteral("A01")));
  EXPECT_EQ(ui.lastText(), books::refusalOfCode(QStringLiteral("A01")));
  EXPECT_FALSE(m->setData(m->index(0, Tzaisan::NoteColumn), wide51));
  EXPECT_EQ(m->index(0, Tzaisan::CodeColumn).data().toString(), QStringLiteral("11100"));
  // Nothing is pending after the refusals, so post succeeds and the stored row stays as refresh
  // left it.
  EXPECT_TRUE(screen.post());
  EXPECT_EQ(table().first(), QStringLiteral("11100|現金|2500|"));
}

// ---- the screen ----

// Types a cell as the user does: opens its editor, sets the text, presses Enter.
void typeInto(TLibGrid* grid, int row, int column, const QString& text) {
  const QModelIndex index = grid->model()->index(row, column);
  grid->setCurrentIndex(index);
  // If an editor is already open on the cell, it is reused rather than opening a second one.
  if (!grid->indexWidget(index)) grid->edit(index);  // a new row opens its code itself
  auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(index));
  ASSERT_NE(editor, nullptr);
  editor->setText(text);
  // Return commits the editor's text to the model. processEvents then lets the grid handle the
  // queued commit and cursor move.
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
}

// Returns -1 when no row has the code.
int rowOf(QAbstractItemModel* m, const QString& code) {
  for (int r = 0; r < m->rowCount(); ++r)
    if (m->index(r, Tzaisan::CodeColumn).data().toString() == code) return r;
  return -1;
}

TEST_F(PropertyInventoryTest, ScreenEditsThroughTheNavigator) {
  smallBalanceSheet();
  Tzaisan screen(printedScope());
  screen.show();
  EXPECT_EQ(screen.windowTitle(), QStringLiteral("財産目録"));
  EXPECT_EQ(screen.Label2->text(), QStringLiteral("[+]を押して、行挿入をしてください。"));
  TLibGrid* grid = screen.DBGrid1;
  QAbstractItemModel* m = grid->model();
  // The cursor starts on the note column of the first row, since the balance column is read-only.
  EXPECT_EQ(grid->currentIndex().row(), 0);
  EXPECT_EQ(grid->currentIndex().column(), int(Tzaisan::NoteColumn));
  EXPECT_EQ(m->headerData(Tzaisan::BalanceColumn, Qt::Horizontal).toString(),
            QStringLiteral("年度末"));
  EXPECT_EQ(m->index(3, Tzaisan::BalanceColumn).data().toString(), QStringLiteral("△400"));
  EXPECT_EQ(m->index(1, Tzaisan::BalanceColumn).data().toString(), QString());  // zero
  EXPECT_FALSE(m->flags(m->index(0, Tzaisan::BalanceColumn)) & Qt::ItemIsEditable);

  // A note typed; Enter moves on to the next column and wraps to the first.
  typeInto(grid, 0, Tzaisan::NoteColumn, QStringLiteral("金庫"));
  EXPECT_EQ(grid->currentIndex().column(), int(Tzaisan::BalanceColumn));
  // Return on the balance column, the last one, wraps to the code column.
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(grid->currentIndex().column(), int(Tzaisan::CodeColumn));
  EXPECT_EQ(table().first(), QStringLiteral("11100|現金|2500|"));  // held until posted
  screen.findChild<QPushButton*>(QStringLiteral("NavPost"))->click();
  EXPECT_EQ(table().first(), QStringLiteral("11100|現金|2500|金庫"));

  // A row inserted and cancelled; one left untouched goes silently.
  auto* insert = screen.findChild<QPushButton*>(QStringLiteral("NavInsert"));
  insert->click();
  EXPECT_EQ(m->rowCount(), 7);
  screen.findChild<QPushButton*>(QStringLiteral("NavCancel"))->click();
  EXPECT_EQ(m->rowCount(), 6);
  // An inserted row that is left untouched is dropped when the cursor moves away, without any
  // message.
  insert->click();
  screen.findChild<QPushButton*>(QStringLiteral("NavLast"))->click();
  QApplication::processEvents();
  EXPECT_EQ(m->rowCount(), 6);
  EXPECT_TRUE(ui.messages().isEmpty());

  // One typed is written when the cursor leaves it.
  insert->click();
  const int row = grid->currentIndex().row();
  typeInto(grid, row, Tzaisan::CodeColumn, QStringLiteral("20500"));
  typeInto(grid, row, Tzaisan::NameColumn, QStringLiteral("寄贈品"));
  typeInto(grid, row, Tzaisan::NoteColumn, QStringLiteral("絵画一点"));
  screen.findChild<QPushButton*>(QStringLiteral("NavLast"))->click();
  QApplication::processEvents();
  EXPECT_TRUE(table().contains(QStringLiteral("20500|寄贈品|-|絵画一点")));

  // A code already used is refused and the row stays pending.
  insert->click();
  typeInto(grid, grid->currentIndex().row(), Tzaisan::CodeColumn, QStringLiteral("20500"));
  EXPECT_FALSE(screen.post());
  EXPECT_EQ(ui.lastText(), QStringLiteral("コード 20500 は既にあります。"));
  // cancelEdits drops the pending duplicate, leaving the six rows plus 20500.
  screen.cancelEdits();
  EXPECT_EQ(m->rowCount(), 7);

  // Deleted after the question.
  grid->setCurrentIndex(m->index(rowOf(m, QStringLiteral("20500")), Tzaisan::NoteColumn));
  // The scripted answer Yes confirms the delete question, whose default button must be No.
  ui.answer(core::Answer::Yes);
  screen.findChild<QPushButton*>(QStringLiteral("NavDelete"))->click();
  EXPECT_FALSE(table().contains(QStringLiteral("20500|寄贈品|-|絵画一点")));
  EXPECT_EQ(ui.messages().last().defaultButton, core::Answer::No);

  // An edit pending at closing is written; the note survives the next opening.
  typeInto(grid, 0, Tzaisan::NoteColumn, QStringLiteral("手提げ金庫"));
  // accept posts the pending note. The next screen's refresh keeps it because it is a note on an
  // account row.
  screen.accept();
  Tzaisan next(printedScope());
  next.show();
  EXPECT_EQ(next.rows().first().note, QStringLiteral("手提げ金庫"));
}

// Text still in an open cell editor counts as typed when the row is posted,
// from the navigator or before printing or closing.
TEST_F(PropertyInventoryTest, TextStillInItsEditorIsPosted) {
  smallBalanceSheet();
  Tzaisan screen(printedScope());
  screen.show();
  TLibGrid* grid = screen.DBGrid1;
  QAbstractItemModel* m = grid->model();
  // Opens a cell editor like typeInto but never presses Enter, so the text stays uncommitted in
  // the editor.
  const auto openEditor = [grid](const QModelIndex& index) {
    grid->setCurrentIndex(index);
    if (!grid->indexWidget(index)) grid->edit(index);
    return qobject_cast<QLineEdit*>(grid->indexWidget(index));
  };

  // A note on a stored row, posted through the navigator.
  QLineEdit* editor = openEditor(m->index(0, Tzaisan::NoteColumn));
  ASSERT_NE(editor, nullptr);
  editor->setText(QStringLiteral("金庫"));
  screen.findChild<QPushButton*>(QStringLiteral("NavPost"))->click();
  QApplication::processEvents();
  EXPECT_EQ(table().first(), QStringLiteral("11100|現金|2500|金庫"));

  // The figures of a new row's code typed key by key, posted as they stand.
  screen.findChild<QPushButton*>(QStringLiteral("NavInsert"))->click();
  QApplication::processEvents();
  const int row = grid->currentIndex().row();
  editor = openEditor(m->index(row, Tzaisan::CodeColumn));
  ASSERT_NE(editor, nullptr);
  // The code typed key by key is posted as it stands. The row has no name, no note and no balance,
  // so it reads "20500||-|".
  QTest::keyClicks(editor, QStringLiteral("20500"));
  EXPECT_TRUE(screen.post());
  QApplication::processEvents();
  EXPECT_TRUE(table().contains(QStringLiteral("20500||-|")));

  // A name left in its editor is written when the screen closes.
  const int stored = rowOf(m, QStringLiteral("20500"));
  ASSERT_GE(stored, 0);
  editor = openEditor(m->index(stored, Tzaisan::NameColumn));
  ASSERT_NE(editor, nullptr);
  editor->setText(QStringLiteral("寄贈品"));
  // Closing the screen commits the name still open in the editor and writes it without a question.
  screen.accept();
  EXPECT_TRUE(table().contains(QStringLiteral("20500|寄贈品|-|")));
  EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(PropertyInventoryTest, LockedOrViewOnlyWritesNothing) {
  for (const bool locked : {true, false}) {
    SCOPED_TRACE(locked ? "locked" : "view-only");
    // Both tables are reset per mode, since SetUp ran only once for the whole loop.
    db::exec(db::AAA, QStringLiteral("DELETE FROM \"zaisan\""));
    db::exec(db::WWW, QStringLiteral("DELETE FROM \"kamoku\""));
    smallBalanceSheet();
    store({"11100", "現金", 1000, "金庫"});
    store({"30000", "正味財産", 5, ""});
    DM().DataLock = locked ? 1 : -1;
    DM().ViewOnly = locked ? 0 : 1;
    const QString before = snapshot();

    Tzaisan screen(printedScope());
    screen.show();
    EXPECT_TRUE(screen.readOnly());
    // The refreshed rows are shown.
    EXPECT_EQ(screen.rows().size(), 6);
    EXPECT_EQ(screen.rows().first().balance, Amount::fromYen(2500));
    EXPECT_EQ(screen.rows().first().note, QStringLiteral("金庫"));
    QAbstractItemModel* m = screen.DBGrid1->model();
    EXPECT_FALSE(m->flags(m->index(0, Tzaisan::NoteColumn)) & Qt::ItemIsEditable);
    QTest::keyClicks(screen.DBGrid1, QStringLiteral("abc"));
    EXPECT_FALSE(m->setData(m->index(0, Tzaisan::NoteColumn), QStringLiteral("x")));
    // Every navigator button, the row insert and delete, post and accept each leave the data as it
    // was. post still reports success.
    for (QPushButton* b : screen.DBNavigator1->findChildren<QPushButton*>()) b->click();
    screen.insertRow();
    screen.deleteRow();
    EXPECT_TRUE(screen.post());
    screen.accept();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(screen.rows().first().note, QStringLiteral("金庫"));
    // The logic refuses too.
    books::Row row;
    row.code = QStringLiteral("20000");
    // runHandler returns false when the handler refuses. The message it shows tells the locked
    // case from the view-only case.
    EXPECT_FALSE(core::runHandler([&] { books::insertRow(row, *DM().dataSet()); }));
    EXPECT_EQ(ui.lastText(),
              locked ? QStringLiteral("データがロックされていますので、変更できません。")
                     : QStringLiteral("閲覧のみのため、変更できません。"));
    EXPECT_EQ(snapshot(), before);

    // Without the table, nothing is created.
    db::exec(db::AAA, QStringLiteral("ALTER TABLE \"zaisan\" RENAME TO \"zaisan_kept\""));
    Tzaisan bare(printedScope());
    bare.show();
    EXPECT_FALSE(db::tableExists(db::AAA, QStringLiteral("zaisan")));
    EXPECT_EQ(bare.rows().size(), 6);
    db::exec(db::AAA, QStringLiteral("ALTER TABLE \"zaisan_kept\" RENAME TO \"zaisan\""));
    EXPECT_EQ(ui.unansweredQuestions(), 0);
  }
}

TEST_F(PropertyInventoryTest, StatementsScreenOpensTheInventory) {
  smallBalanceSheet();
  Tkessansyo1 statements(printedScope());
  statements.show();
  EXPECT_TRUE(statements.Button3->isEnabled());
  int rows = -1;
  // Button3 opens the screen modally, so this timer runs inside the modal loop. It records the row
  // count and rejects the screen so that click returns.
  QTimer::singleShot(0, [&] {
    auto* screen = qobject_cast<Tzaisan*>(QApplication::activeModalWidget());
    ASSERT_NE(screen, nullptr);
    rows = int(screen->rows().size());
    screen->reject();
  });
  statements.Button3->click();
  EXPECT_EQ(rows, 6);
  // Opening the screen from the statements screen has also refreshed and stored the six rows.
  EXPECT_EQ(table().size(), 6);
}

// ---- the print ----

TEST_F(PropertyInventoryTest, PrintListsTheRowsWithABalance) {
  smallBalanceSheet();
  // A row with a note but no balance appears on the screen and stays off the print.
  store({"20500", "寄贈品", {}, "絵画一点"});
  Tzaisan screen(printedScope());
  screen.show();
  report::Report* shown = nullptr;
  int previews = 0;
  QStringList names, amounts, pages, title, head;
  bool houjin = false, shisetu = false;
  // The previewer stands in for the preview window: it prepares the report and records the printed
  // texts of the named memos.
  report::setPreviewer([&](report::Report& r, QWidget*) {
    ++previews;
    shown = &r;
    EXPECT_TRUE(r.prepare()) << r.errorString().toStdString();
    names = printed(r, "memoName");
    amounts = printed(r, "memoKin");
    pages = printed(r, "memoPage");
    title = printed(r, "memoTitle") + printed(r, "memoDate");
    head = printed(r, "h1") + printed(r, "h2");
    houjin = !printed(r, "memoHoujin").isEmpty();
    shisetu = !printed(r, "memoShisetu").isEmpty();
  });

  screen.Button1->click();
  ASSERT_EQ(previews, 1);
  EXPECT_EQ(names, (QStringList{"現金", "資産の部合計", "未払金", "負債の部合計", "正味財産"}));
  // Amounts print with thousands separators, and a negative amount prints with △.
  EXPECT_EQ(amounts, (QStringList{"2,500", "2,500", "△400", "1,000", "1,500"}));
  EXPECT_EQ(title,
            (QStringList{QStringLiteral(" 財　産　目　録"), DM().dspDate(QDate(2025, 3, 31), 0)}));
  EXPECT_EQ(head, (QStringList{QStringLiteral("資産・負債の内訳"), QStringLiteral("金額")}));
  EXPECT_TRUE(pages.isEmpty());  // page numbers off by default
  EXPECT_TRUE(houjin);
  EXPECT_TRUE(shisetu);

  const struct {
    int pageNumbers;
    QString start;
    int organisation, department;
    QStringList pages;
  } cases[] = {{0, "1", 0, 1, {"- 1 -"}}, {0, "5", 1, 0, {"- 5 -"}}};
  for (const auto& c : cases) {
    screen.RadioGroup1->setItemIndex(c.pageNumbers);
    EXPECT_TRUE(screen.Edit1->isVisibleTo(&screen));
    screen.Edit1->setText(c.start);
    screen.RadioGroup2->setItemIndex(c.organisation);
    screen.RadioGroup3->setItemIndex(c.department);
    screen.Button1->click();
    EXPECT_EQ(pages, c.pages);
    EXPECT_EQ(houjin, c.organisation == 0);
    EXPECT_EQ(shisetu, c.department == 0);
  }
  screen.RadioGroup1->setItemIndex(1);
  // Page-number option 1 hides the start-page field.
  EXPECT_FALSE(screen.Edit1->isVisibleTo(&screen));

  // Rows 18 units high at 5 mm; a spacing that is no whole number prints nothing.
  ASSERT_NE(shown, nullptr);
  const int before = previews;
  ui.clear();
  // A spacing that is not an integer shows the message and skips the preview, so the preview count
  // stays the same.
  screen.Edit2->setText(QStringLiteral("a"));
  screen.Button1->click();
  EXPECT_EQ(previews, before);
  EXPECT_EQ(ui.lastText(), QStringLiteral("'a' は有効な整数ではありません。"));
}

TEST_F(PropertyInventoryTest, PrintRowHeightFollowsTheSpacing) {
  smallBalanceSheet();
  const QList<books::Row> rows = books::refresh(true);
  for (const int mm : {5, 8}) {
    books::PrintOptions o;
    o.spacing = QString::number(mm);
    o.dataSet = *DM().dataSet();
    o.scope = printedScope();
    report::Report r;
    books::setUp(r, rows, o);
    ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
    const report::PreparedItem* name = firstItem(r, "memoName");
    ASSERT_NE(name, nullptr);
    // The height of a printed name row must equal rowHeightMm of the spacing, within 0.01, for
    // both 5 and 8 mm.
    EXPECT_NEAR(name->rect.height(), printcommon::rowHeightMm(mm), 0.01);
  }
}

TEST_F(PropertyInventoryTest, PrintExportsToPdf) {
  smallBalanceSheet();
  // Seventy more accounts, 12000 to 12069 with balances of 1000 to 70000 yen, are expected to fill
  // two pages together with the long note below.
  for (int i = 0; i < 70; ++i)
    addAccount({QStringLiteral("12%1").arg(i, 3, 10, QChar('0')),
                QStringLiteral("備品%1").arg(i),
                0,
                1,
                0,
                {},
                {},
                {},
                {},
                {},
                {},
                1000 * (i + 1),
                {}});
  store({"12000", "備品000", 5,
         "事務所のコピー機　リース契約は令和七年三月まで、月額一万二千円、保守料込み、途中解約不可"
         "の契約"});
  // These codes go into the chart so that the refresh keeps the seventy accounts.
  for (int i = 0; i < 70; ++i)
    db::exec(db::AAA, QStringLiteral("INSERT INTO \"kamoku\" (\"code\") VALUES (?)"),
             {QStringLiteral("12%1").arg(i, 3, 10, QChar('0'))});
  const QList<books::Row> rows = books::refresh(true);
  books::PrintOptions o;
  // Page-number option 0 with start page 3 numbers the two pages "- 3 -" and "- 4 -".
  o.pageNumbers = 0;
  o.startPage = QStringLiteral("3");
  o.dataSet = *DM().dataSet();
  o.scope = printedScope();
  // When KAIKEI_KEEP_PRINTS is set, the PDF and a screen image are saved in that folder. Otherwise
  // the PDF goes to the test's data folder.
  QString dir = qEnvironmentVariable("KAIKEI_KEEP_PRINTS");
  if (dir.isEmpty()) dir = dm.folders().dataDir();
  report::Report r;
  books::setUp(r, rows, o);
  const QString path = QDir(dir).filePath(QStringLiteral("zaisan.pdf"));
  ASSERT_TRUE(r.exportPdf(path));
  EXPECT_GT(QFileInfo(path).size(), 1000);
  EXPECT_EQ(printed(r, "memoPage"), (QStringList{"- 3 -", "- 4 -"}));
  if (const QString keep = qEnvironmentVariable("KAIKEI_KEEP_PRINTS"); !keep.isEmpty()) {
    Tzaisan screen(printedScope());
    screen.show();
    screen.grab().save(QDir(keep).filePath("zaisan.png"));
  }
}

}  // namespace
