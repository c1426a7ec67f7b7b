/*
 * Tests the apportion table kept by ApportionRatios and shown by the Tanbunsette screen: building
 * it from the departments and the chart, the rule that each posting row adds up to 1000 on
 * leaving, copying ratios down, the data lock, the selection CSV, and how the work journal splits
 * a line by the stored ratios. Every test starts from the fixture's four departments and six
 * accounts, and most call recreate() before anything else. ScriptedUi collects every message and
 * supplies the scripted answers, so tests compare whole message lists. AnbunScreenTest adds
 * helpers that find the screen's widgets and rows.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "core/journal/WorkJournal.h"
#include "core/session/TDM.h"
#include "masters/ApportionRatios.h"
#include "masters/screens/U_BumonM.h"
#include "masters/screens/U_anbunsette.h"
#include "platform/db/Cp932.h"
#include "platform/db/Db.h"
#include "support/CellTyping.h"
#include "support/ScriptedUi.h"
#include "support/TestDM.h"

namespace {

// Several tests compare the whole message list against this text, so it must match the refusal for
// 51100 exactly.
const QString kRefused =
    QStringLiteral("51100は按分合計が1000になっていませんので、再設定してください。");

// Departments 1 and 2 take input, 3 sums them. The chart: a balance-sheet
// account (class 1, no row), a posting account whose code has a leading zero,
// a heading and three posting accounts.
class AnbunTest : public ::testing::Test {
 protected:
  // Department 0 is the total row. F1 = 1 marks departments 1 and 2 as taking input, while
  // department 3 (F1 = 0) is a summary department; the test at 512 turns it into an input
  // department.
  void SetUp() override {
    db::exec(db::AAA, "INSERT INTO BUMON (code, Bumonmei, F4) VALUES (0, '合　計', 0)");
    // The full-width spaces, one inside the name and one at the end, let the test at 353 see the
    // title with the trailing one dropped and the inner one shown as an ASCII space.
    db::exec(db::AAA,
             "INSERT INTO BUMON (code, Bumonmei, F1, F4) VALUES (1, '一般　会計　', 1, 2)");
    db::exec(db::AAA, "INSERT INTO BUMON (code, Bumonmei, F1, F4) VALUES (2, '救援会計', 1, 2)");
    db::exec(db::AAA, "INSERT INTO BUMON (code, Bumonmei, F1, F4) VALUES (3, '組合活動', 0, 1)");
    // 11100 (FlgB 1) is the balance-sheet account the table leaves out, and 50000 (FlgA 9) is the
    // heading. Codes are text, so "05100" keeps its zero and sorts first.
    for (const auto& [code, name, flgA, flgB] :
         {std::tuple{"11100", "現金", 0, 1}, std::tuple{"05100", "会費収入", 0, 2},
          std::tuple{"50000", "支出の部", 9, 3}, std::tuple{"51100", "会議費", 0, 3},
          std::tuple{"51200", "旅費交通費", 0, 3}, std::tuple{"51300", "通信費", 0, 4}})
      db::exec(db::AAA, "INSERT INTO kamoku (code, 科目名, FlgA, FlgB) VALUES (?, ?, ?, ?)",
               {QString::fromUtf8(code), QString::fromUtf8(name), flgA, flgB});
  }
  // "code:合計:bumon1/bumon2/bumon3" of every row, in code order.
  static QString table() {
    // NULLs become empty strings. For example, 05100 with 400, 600, NULL and a total of 1000 reads
    // "05100:1000:400/600/", and an untouched row reads "05100:://".
    return db::scalar(db::AAA,
                      "SELECT group_concat(x, ' ') FROM (SELECT code || ':' || coalesce(合計, '') "
                      "|| ':' || coalesce(bumon1, '') || '/' || coalesce(bumon2, '') || '/' || "
                      "coalesce(bumon3, '') AS x FROM anbunwari ORDER BY code)")
        .toString();
  }
  // All four columns are written together, so any value left out becomes NULL; a call with only
  // three ratios also clears 合計.
  static void ratios(const char* code, const QVariant& b1, const QVariant& b2, const QVariant& b3,
                     const QVariant& total = {}) {
    db::exec(db::AAA,
             "UPDATE anbunwari SET bumon1 = ?, bumon2 = ?, bumon3 = ?, 合計 = ? WHERE code = ?",
             {b1, b2, b3, total, QString::fromUtf8(code)});
  }

  TestDM t;
  ScriptedUi ui;
  // Built from t's write-locked handle; the lock test at 418 builds a new one after setting
  // DataLock instead of reusing this one.
  masters::ApportionRatios r{t.dm().writeLocked()};
};

TEST_F(AnbunTest, NewTableHasOneColumnPerDepartmentAndTheChartsRowsWithTheirCodesAsWritten) {
  ASSERT_TRUE(r.recreate());
  // There is one bumon column for each department 1–3; department 0 gets none.
  QStringList columns = db::tableLayout(db::AAA, u"anbunwari").names();
  EXPECT_EQ(columns, (QStringList{"code", "科目名", "FlgA", "FlgB", "FlgC", "合計", "bumon1",
                                  "bumon2", "bumon3"}));
  // The class-1 account 11100 has no row, the heading 50000 has one, and every ratio starts empty.
  EXPECT_EQ(table(), "05100::// 50000::// 51100::// 51200::// 51300:://");
  EXPECT_EQ(db::scalar(db::AAA, "SELECT 科目名 || FlgA FROM anbunwari WHERE code = '50000'"),
            "支出の部9");
  // Only departments 1–3 are listed; department 0, the total row, is not.
  const QList<masters::ApportionRatios::Department> d = r.departments();
  ASSERT_EQ(d.size(), 3);
  EXPECT_EQ(d[0].title, "一般 会計");
  EXPECT_TRUE(d[1].input);
  EXPECT_FALSE(d[2].input);

  // The fill keeps ratios, follows the chart's names and keeps rows of accounts
  // that left the chart.
  ratios("05100", 400, 600, {}, 1000);
  db::exec(db::AAA, "UPDATE kamoku SET 科目名 = '組合費収入' WHERE code = '05100'");
  db::exec(db::AAA, "DELETE FROM kamoku WHERE code = '51300'");
  db::exec(db::AAA, "INSERT INTO kamoku (code, 科目名, FlgA, FlgB) VALUES ('51400', '雑費', 0, 3)");
  // 05100 keeps 400/600/1000 and takes the new name, 51300 stays though it left the chart, and
  // 51400 arrives empty.
  ASSERT_TRUE(r.fillFromChart());
  EXPECT_EQ(table(), "05100:1000:400/600/ 50000::// 51100::// 51200::// 51300::// 51400:://");
  EXPECT_EQ(db::scalar(db::AAA, "SELECT 科目名 FROM anbunwari WHERE code = '05100'"), "組合費収入");
}

// The total on leaving counts the input departments only; a value left in a
// summary department's read-only column neither blocks nor counts.
TEST_F(AnbunTest, LeavingNeedsEveryPostingTotalToBe1000OrEmpty) {
  // Traced cases: 600+300 gives 900 and is refused at 51100; all empty gives 0 and passes;
  // 500+500+250 stores 1000 because the summary column is not counted; 1000 in department 3 alone
  // stores 0 and passes.
  ASSERT_TRUE(r.recreate());
  struct Case {
    QVariant b1, b2, b3;
    QString refusedAt;
    QString total;
  };
  const QList<Case> cases{{600, 300, {}, "51100", "900"}, {{}, {}, {}, {}, "0"},
                          {500, 500, {}, {}, "1000"},     {500, 500, 250, {}, "1000"},
                          {1000, {}, {}, {}, "1000"},     {{}, {}, 1000, {}, "0"}};
  for (const Case& c : cases) {
    // Cleared for each case, so texts() holds only that case's messages.
    ui.clear();
    ratios("51100", c.b1, c.b2, c.b3);
    // leave() stores each row's total and returns the code of the row it refuses, or nothing when
    // every row passes.
    const std::optional<QString> bad = r.leave();
    EXPECT_EQ(bad.value_or(QString()), c.refusedAt) << c.total.toStdString();
    EXPECT_EQ(ui.texts(), c.refusedAt.isEmpty() ? QStringList() : QStringList{kRefused});
    EXPECT_EQ(db::scalar(db::AAA, "SELECT 合計 FROM anbunwari WHERE code = '51100'").toString(),
              c.total);
  }
  // A heading row's total is never tested.
  db::exec(db::AAA, "UPDATE anbunwari SET 合計 = 7 WHERE code = '50000'");
  // With 51100 back at 1000 from the last case, the heading's stray 7 must not cause a refusal.
  EXPECT_FALSE(r.leave());
}

// Copying from 51100 gives 51200 and 51300 its input columns, 500 and empty, with the total
// recalculated to 500. The summary column keeps each row's own value (7 and empty), and the
// heading above is untouched.
TEST_F(AnbunTest, CopyDownFillsInputColumnsOfThePostingRowsBelowOnly) {
  ASSERT_TRUE(r.recreate());
  ratios("05100", 300, 700, 11, 1000);
  ratios("50000", 1, 2, 3);
  ratios("51100", 500, {}, 5, 500);
  ratios("51200", 100, 900, 7, 1000);
  ratios("51300", {}, {}, {});
  ASSERT_TRUE(r.copyDown("51100"));
  EXPECT_EQ(table(),
            "05100:1000:300/700/11 50000::1/2/3 51100:500:500//5 51200:500:500//7 "
            "51300:500:500//");
  // From the row above: 51100 now follows it.
  ratios("51100", 500, {}, 5, 500);
  // From 05100 the heading 50000 is passed over with 1/2/3 and no total, while 51100 takes 300/700
  // and keeps its own department-3 value of 5.
  ASSERT_TRUE(r.copyDown("05100"));
  EXPECT_EQ(table(),
            "05100:1000:300/700/11 50000::1/2/3 51100:1000:300/700/5 51200:1000:300/700/7 "
            "51300:1000:300/700/");
}

TEST_F(AnbunTest, ALockedDataSetIsNeverWritten) {
  ASSERT_TRUE(r.recreate());
  ratios("51100", 600, 300, {}, 900);
  const QString before = table();
  t.dm().DataLock = 1;
  // Rebuilt after setting DataLock; every writer below must then return false.
  r = masters::ApportionRatios(t.dm().writeLocked());
  EXPECT_FALSE(r.recreate());
  EXPECT_FALSE(r.copyDown("05100"));
  EXPECT_FALSE(r.recalc());
  EXPECT_FALSE(r.fillFromChart());
  EXPECT_FALSE(r.setRatio("51100", 1, 1000));
  EXPECT_FALSE(r.leave());  // nothing can be corrected, so nothing is checked
  const QString file = t.folders().folder("csv") + "sel.CSV";
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The file's row would give 51100 a new A00 and the name "x", so 432 also checks that the chart
  // was not written.
  f.write("\"code\",\"科目名\",\"A00\"\r\n\"51100\",\"x\",1\r\n");
  f.close();
  EXPECT_FALSE(r.importSelection(file).done);
  EXPECT_EQ(table(), before);
  EXPECT_EQ(db::scalar(db::AAA, "SELECT 科目名 FROM kamoku WHERE code = '51100'"), "会議費");
  // Seven calls are refused, but exactly three lock messages are expected, so showing the message
  // on one call more or one fewer breaks this count.
  EXPECT_EQ(ui.texts().count(QStringLiteral("データがロックされていますので、変更できません。")),
            3);
}

TEST_F(AnbunTest, SelectionCsvUpdatesTheChartsOwnCodesAndNamesTheOthers) {
  // The other A columns stay NULL, and the export writes them as empty fields.
  db::exec(db::AAA, "UPDATE kamoku SET A00 = 1, A20 = 2 WHERE code = '51100'");
  const QString file = t.folders().folder("csv") + "科目選択設定.CSV";
  r.exportSelection(file);
  const QByteArray written = [&] {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  // The export is written in CP932, so it is decoded before the text is compared.
  const QString text = cp932::decode(written);
  EXPECT_TRUE(text.startsWith("\"code\",\"科目名\",\"A00\",\"A01\"")) << text.toStdString();
  // A00 1, A01…A19 empty, A20 2.
  EXPECT_TRUE(text.contains("\"51100\",\"会議費\",1" + QString(20, u',') + "2\r\n"))
      << text.toStdString();

  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The import carries only A00. 51100 takes A00 = 5 and keeps A20 = 2, which the check at 462
  // reads as "51100=5,2". 59999 is not in the chart, so it is skipped and named.
  f.write(
      cp932::encode(QStringLiteral("\"code\",\"科目名\",\"A00\"\r\n"
                                   "\"51100\",\"会議費\",5\r\n"
                                   "\"59999\",\"見出し\",1\r\n"
                                   "\"05100\",\"会費収入\",3\r\n")));
  f.close();
  const masters::ApportionRatios::Import done = r.importSelection(file);
  EXPECT_TRUE(done.done);
  EXPECT_EQ(done.skipped, QStringList{"59999"});
  EXPECT_EQ(db::scalar(db::AAA,
                       "SELECT group_concat(code || '=' || A00 || ',' || "
                       "coalesce(A20, ''), ' ') FROM (SELECT * FROM kamoku WHERE A00 "
                       "IS NOT NULL ORDER BY code)"),
            "05100=3, 51100=5,2");
  // Skipped codes are not added to the chart.
  EXPECT_EQ(db::scalar(db::AAA, "SELECT count(*) FROM kamoku WHERE code = '59999'").toInt(), 0);
  EXPECT_EQ(ui.lastText(),
            "科目選択設定を読み込みました。\n勘定科目にない次のコードは読み込み"
            "ませんでした。\n59999");
}

// ---- the ratios as the work journal applies them ----

// The work journal's amounts of each department for a department-0 line of
// 1,000 yen on 51100, as "department=yen".
QStringList sharesOfALine() {
  // Emptied first so that the single 51100 line below is the only one split.
  db::exec(db::AAA, "DELETE FROM denpyou1");
  // Amounts are stored ×10000: 10000000 is the 1,000 yen that the division at 486 brings back.
  db::exec(db::AAA,
           "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, Lkingaku, Rkingaku, FlgT) "
           "VALUES (1, 1, '2024-05-01', '51100', '11100', 10000000, 10000000, 0)");
  QStringList out;
  for (int d : {1, 2, 3}) {
    // The work journal is rebuilt for each department, and its amounts on WWW are summed as that
    // department's share.
    core::WorkJournal::make(d, 1, false);
    out << QStringLiteral("%1=%2").arg(d).arg(
        db::scalar(db::WWW, "SELECT coalesce(sum(Lkingaku), 0) FROM denpyou1").toLongLong() /
        10000);
  }
  return out;
}

// A ratio left in a summary department's column counts neither in the screen's
// total nor in the shares: the input departments share the whole line.
TEST_F(AnbunTest, SharesGoToTheInputDepartmentsOfTheScreensTotal) {
  ASSERT_TRUE(r.recreate());
  // The stored total 1000 includes 300 in the summary column, which the screen's check must
  // ignore.
  ratios("51100", 500, 500, 300, 1000);
  {
    Tanbunsette s;
    s.show();
    // reject() runs the leaving check; 500 + 500 passes, so the dialog closes.
    s.reject();
    EXPECT_FALSE(s.isVisible());  // 500 + 500: the screen lets it pass
  }
  EXPECT_TRUE(ui.texts().isEmpty());
  EXPECT_EQ(table().section(' ', 2, 2), "51100:1000:500/500/300");
  EXPECT_EQ(sharesOfALine(), (QStringList{"1=500", "2=500", "3=0"}));
}

// A department that the register turns into a summary department loses its
// ratios with the same change; the ratio screen then asks for the remaining
// shares to add up to 1000, and the line is shared by the input departments.
TEST_F(AnbunTest, ADepartmentTurnedIntoASummaryDepartmentLosesItsRatios) {
  // Department 3 is made an input department first, so the 300 at 516 is a real share.
  db::exec(db::AAA, "UPDATE BUMON SET F1 = 1 WHERE code = 3");
  ASSERT_TRUE(r.recreate());
  ratios("51100", 400, 300, 300, 1000);
  ratios("51200", 500, 500, {}, 1000);
  EXPECT_EQ(sharesOfALine(), (QStringList{"1=400", "2=300", "3=300"}));
  {
    TBumonM s;
    auto* grid = s.findChild<QTableView*>("DBGrid1");
    ASSERT_TRUE(grid);
    QAbstractItemModel* m = grid->model();
    int column = -1;
    for (int c = 0; c < m->columnCount(); ++c)
      if (m->headerData(c, Qt::Horizontal).toString() == "入力区分=1") column = c;
    ASSERT_GE(column, 0);
    // Row 2 is department 3. Clearing its input flag and pressing BitBtn1 saves the register,
    // which stores F1 as NULL (checked at 533).
    ASSERT_TRUE(m->setData(m->index(2, column), QString()));  // department 3
    QTest::mouseClick(s.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
  }
  EXPECT_EQ(ui.texts(),
            QStringList{"3 組合活動 は入力部門ではありませんので、按分比を消去しました。\n"
                        "「自動按分比設定」で按分比の合計が1000になるように設定し直して"
                        "ください。"});
  EXPECT_TRUE(db::scalar(db::AAA, "SELECT F1 FROM BUMON WHERE code = 3").isNull());
  // Only the ratio of the department that lost its input flag is cleared: 51100 drops its 300 and
  // its total falls to 700, while 51200 stays as it was.
  EXPECT_EQ(table().section(' ', 2, 3), "51100:700:400/300/ 51200:1000:500/500/");
  // Already split lines add up to the line all the same.
  EXPECT_EQ(sharesOfALine(), (QStringList{"1=700", "2=300", "3=0"}));

  {
    Tanbunsette s;
    s.show();
    s.reject();
    // 400 + 300 = 700, so the first close is refused and the screen stays open.
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(ui.lastText(), kRefused);
    // The row is corrected in the table itself; the second close then passes, so leaving checks
    // the stored ratios.
    ratios("51100", 500, 500, {});
    s.reject();
    EXPECT_FALSE(s.isVisible());
  }
  EXPECT_EQ(sharesOfALine(), (QStringList{"1=500", "2=500", "3=0"}));

  // Renaming a department clears nothing more and says nothing.
  {
    TBumonM s;
    QAbstractItemModel* m = s.findChild<QTableView*>("DBGrid1")->model();
    ASSERT_TRUE(m->setData(m->index(0, 1), QStringLiteral("一般会計")));
    QTest::mouseClick(s.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
  }
  // The clearing notice and the refusal from 543 are still the only two messages; the rename added
  // none.
  EXPECT_EQ(ui.texts().size(), 2);
  EXPECT_EQ(table().section(' ', 2, 3), "51100:1000:500/500/ 51200:1000:500/500/");
}

// ---- the screen ----

class AnbunScreenTest : public AnbunTest {
 protected:
  // A missing widget is reported by name as a failure, and the helper then returns null.
  template <class W = QPushButton>
  static W* child(const Tanbunsette& s, const char* name) {
    auto* w = s.findChild<W*>(QLatin1String(name));
    EXPECT_TRUE(w) << name;
    return w;
  }
  // The position in s.rows(), which follows the screen's current sort; -1 when the code is absent.
  static int rowOf(const Tanbunsette& s, const QString& code) {
    for (int r = 0; r < s.rows().size(); ++r)
      if (s.rows()[r].code == code) return r;
    return -1;
  }
};

TEST_F(AnbunScreenTest, AnEmptyTableAsksFirstAndNoStillFillsTheRows) {
  // The question is asked while the screen is being built; "No" keeps the old table but still
  // lists its rows.
  ui.answer(core::Answer::No);
  Tanbunsette s;
  ASSERT_EQ(ui.messages().size(), 1);
  EXPECT_EQ(ui.messages()[0].text, "現在の按分比率を削除してテーブルを新規作成します。");
  EXPECT_EQ(ui.messages()[0].icon, core::QuestionIcon::Warning);
  EXPECT_EQ(ui.messages()[0].buttons, core::Buttons::YesNoCancel);
  EXPECT_EQ(ui.messages()[0].defaultButton, core::Answer::No);
  // The table as the data set had it: no department columns yet.
  EXPECT_EQ(s.rows().size(), 5);
  EXPECT_EQ(s.rows()[0].code, "05100");
  auto* grid = child<QTableView>(s, "DBGrid2");
  EXPECT_EQ(grid->model()->columnCount(), 3);
  EXPECT_EQ(s.windowTitle(), "按分比（1000分率）の設定　データパス名【data/】");
}

TEST_F(AnbunScreenTest, GridShowsTheDepartmentsAndEnterStoresTheTotal) {
  ASSERT_TRUE(r.recreate());
  ratios("51100", {}, {}, 40);
  Tanbunsette s;
  EXPECT_TRUE(ui.messages().isEmpty());
  auto* grid = child<QTableView>(s, "DBGrid2");
  QAbstractItemModel* m = grid->model();
  // Code, name, total and the three department titles.
  ASSERT_EQ(m->columnCount(), 6);
  QStringList titles;
  for (int c = 0; c < m->columnCount(); ++c) titles << m->headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(titles,
            (QStringList{"科目コード", "科目名", "合計", "一般 会計", "救援会計", "組合活動"}));
  const int row = rowOf(s, "51100");
  const int heading = rowOf(s, "50000");
  // Only input-department cells of posting rows can be edited. The summary column (5), the total
  // (2) and the heading row cannot.
  EXPECT_TRUE(m->flags(m->index(row, 3)) & Qt::ItemIsEditable);
  EXPECT_FALSE(m->flags(m->index(row, 5)) & Qt::ItemIsEditable);  // summary department
  EXPECT_FALSE(m->flags(m->index(row, 2)) & Qt::ItemIsEditable);
  EXPECT_FALSE(m->flags(m->index(heading, 3)) & Qt::ItemIsEditable);
  EXPECT_NE(m->data(m->index(row, 5), Qt::BackgroundRole),
            m->data(m->index(row, 4), Qt::BackgroundRole));
  EXPECT_EQ(m->data(m->index(heading, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
  EXPECT_FALSE(m->setData(m->index(row, 3), "abc"));

  ASSERT_TRUE(m->setData(m->index(row, 3), "700"));
  ASSERT_TRUE(m->setData(m->index(row, 4), "300"));
  grid->setFocus();
  grid->setCurrentIndex(m->index(row, 4));
  // Enter totals the row, 700 + 300 = 1000 with the summary column's 40 left out, and moves one
  // column right.
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(m->data(m->index(row, 2)).toString(), "1000");
  EXPECT_EQ(grid->currentIndex().column(), 5);
  QTest::keyClick(grid, Qt::Key_Return);  // not past the last column
  EXPECT_EQ(grid->currentIndex().column(), 5);
  EXPECT_EQ(table().section(' ', 2, 2), "51100:1000:700/300/40");
}

// A figure typed into a cell editor is stored before Enter totals the row and
// moves on, one column only.
TEST_F(AnbunScreenTest, FigureTypedIntoTheCellCountsInTheTotalAfterEnter) {
  ASSERT_TRUE(r.recreate());
  ratios("51100", {}, {}, 40);
  Tanbunsette s;
  s.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
  auto* grid = child<QTableView>(s, "DBGrid2");
  QAbstractItemModel* m = grid->model();
  const int row = rowOf(s, "51100");
  ASSERT_TRUE(m->setData(m->index(row, 4), "300"));
  // The editor's 700 has to be stored before Enter totals the row, otherwise the total would read
  // 300.
  typeIntoCell(grid, m->index(row, 3), "700");
  EXPECT_EQ(m->data(m->index(row, 3)).toString(), "700");
  EXPECT_EQ(m->data(m->index(row, 2)).toString(), "1000");
  EXPECT_EQ(grid->currentIndex().column(), 4);
}

// A title click sorts the rows; the cursor stays on its account.
TEST_F(AnbunScreenTest, TitlesSortTheRows) {
  ASSERT_TRUE(r.recreate());
  ratios("05100", 300, {}, {});
  ratios("51200", 900, {}, {});
  ratios("51300", 100, {}, {});
  Tanbunsette s;
  auto* grid = child<QTableView>(s, "DBGrid2");
  grid->setCurrentIndex(grid->model()->index(rowOf(s, "51300"), 3));
  // Descending by department 1 gives 900, 300, 100, then the two rows with no value.
  grid->sortByColumn(3, Qt::DescendingOrder);
  QStringList codes;
  for (const masters::ApportionRatios::Row& row : s.rows()) codes << row.code;
  EXPECT_EQ(codes, (QStringList{"51200", "05100", "51300", "50000", "51100"}));
  EXPECT_EQ(s.rows()[grid->currentIndex().row()].code, "51300");
  // The model shows the sorted order too, not only rows().
  EXPECT_EQ(grid->model()->index(0, 3).data().toString(), "900");
}

TEST_F(AnbunScreenTest, TheScreenStaysOpenOnAnUnbalancedRow) {
  ASSERT_TRUE(r.recreate());
  ratios("51100", 600, 300, {});
  Tanbunsette s;
  s.show();
  // The refusal also puts the cursor on the row that was refused (checked at 673).
  QTest::mouseClick(child(s, "BitBtn1"), Qt::LeftButton);
  EXPECT_TRUE(s.isVisible());
  EXPECT_EQ(ui.texts(), QStringList{kRefused});
  auto* grid = child<QTableView>(s, "DBGrid2");
  EXPECT_EQ(s.rows()[grid->currentIndex().row()].code, "51100");

  ratios("51100", 600, 400, {});
  s.reject();  // any close
  EXPECT_FALSE(s.isVisible());
  EXPECT_EQ(table().section(' ', 2, 2), "51100:1000:600/400/");
}

TEST_F(AnbunScreenTest, CopyDownAsksAndRecalculates) {
  ASSERT_TRUE(r.recreate());
  ratios("51100", 500, 500, 9);
  Tanbunsette s;
  auto* grid = child<QTableView>(s, "DBGrid2");
  grid->setCurrentIndex(grid->model()->index(rowOf(s, "51100"), 3));
  ui.answer(core::Answer::No);
  QTest::mouseClick(child(s, "Button2"), Qt::LeftButton);
  // With "No" the rows below stay empty.
  EXPECT_EQ(table().section(' ', 3), "51200::// 51300:://");
  EXPECT_EQ(ui.messages().last().defaultButton, core::Answer::No);
  ui.answer(core::Answer::Yes);
  QTest::mouseClick(child(s, "Button2"), Qt::LeftButton);
  // "Yes" copies the input columns and recalculates the totals; 51100's summary value 9 is not
  // copied.
  EXPECT_EQ(table().section(' ', 2),
            "51100:1000:500/500/9 51200:1000:500/500/ 51300:1000:500/500/");
  EXPECT_EQ(s.rows()[grid->currentIndex().row()].code, "51100");
}

TEST_F(AnbunScreenTest, ALockedScreenOffersNothingThatWrites) {
  ASSERT_TRUE(r.recreate());
  t.dm().DataLock = 1;
  ratios("51100", 600, 300, {});
  Tanbunsette s;
  for (const char* name : {"Button1", "Button2", "Button3", "Button5"})
    EXPECT_FALSE(child(s, name)->isEnabled()) << name;
  EXPECT_TRUE(child(s, "Button4")->isEnabled());
  QAbstractItemModel* m = child<QTableView>(s, "DBGrid2")->model();
  EXPECT_FALSE(m->flags(m->index(rowOf(s, "51100"), 3)) & Qt::ItemIsEditable);
  s.show();
  // 51100 adds up to only 900, yet closing asks nothing, because a locked data set is not checked
  // on leaving.
  s.reject();
  EXPECT_FALSE(s.isVisible());
  EXPECT_TRUE(ui.messages().isEmpty());
}

}  // namespace
