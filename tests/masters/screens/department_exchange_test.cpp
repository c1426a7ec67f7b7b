/*
 * Tests exporting the marked departments' rows into a data set in another folder and importing
 * them back. It covers the refusals: the open data folder under any spelling, a blank path,
 * colliding voucher numbers, amounts past the limit and a locked data set. It also tests the
 * department screen that drives both. The fixture gives each of three departments a password,
 * per-department account rows and one voucher numbered in its own range. `journal`, `accounts` and
 * `bumon` render tables as short strings for comparison. ScriptedUi hands out queued answers in
 * order. `otherDataSet` exports all departments to a scratch folder that serves as the import
 * source.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "core/session/TDM.h"
#include "masters/DepartmentExchange.h"
#include "masters/screens/U_BumonInOut.h"
#include "platform/db/Db.h"
#include "support/ScriptedUi.h"
#include "support/TestDM.h"

namespace {

using Result = masters::DepartmentExchange::Result;

const QString kWrongFolder =
    QStringLiteral("データパス名の設定が間違っていますので、この処理は中止します。");
const QString kExportQuestion =
    QStringLiteral("マークを付けた部門のデータを　指定したデータフォルダに出力します。");
const QString kImportQuestion =
    QStringLiteral("マークを付けた部門のデータを 指定したデータフォルダから入力します。");
// Tables the export must create in a new folder.
const QStringList kNineTables{"hojokamoku", "kamoku",   "kamoku2",     "BUMON",   "head",
                              "Mkamoku",    "Mkamoku2", "Mhojokamoku", "denpyou1"};

// Three input departments with passwords, each with its account rows and one
// voucher numbered in its own range.
class ExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.dm().RenbanMode = 1;
    t.dm().writeMHead({{QStringLiteral("法人名"), QStringLiteral("○○労働組合")}});
    db::exec(db::AAA, "INSERT INTO BUMON (code, Bumonmei, F4) VALUES (0, '合　計', 0)");
    db::exec(db::AAA,
             "INSERT INTO kamoku (code, 科目名, FlgA, FlgB) VALUES ('11100', '現金', 0, 1)");
    db::exec(db::AAA,
             "INSERT INTO kamoku (code, 科目名, FlgA, FlgB) VALUES ('51100', '会議費', 0, 3)");
    db::exec(db::AAA, "INSERT INTO kamoku2 (SNo, 科目名) VALUES (1, '会議費支出')");
    db::exec(db::AAA,
             "INSERT INTO hojokamoku (kamoku_CD, hojo_CD, 補助科目名) VALUES ('51100', '001', "
             "'会場費')");
    // For d = 1..3: a BUMON row with F2 4321, which the export test expects to come out empty. Two
    // Mkamoku rows with budget d*10000, Mkamoku2 and Mhojokamoku rows, and voucher d*10000+1
    // (10001, 20001, 30001) of d*100 yen.
    for (int d = 1; d <= 3; ++d) {
      db::exec(db::AAA, "INSERT INTO BUMON (code, Bumonmei, F1, F2, F4) VALUES (?, ?, 1, 4321, 2)",
               {d, QStringLiteral("部門%1").arg(d)});
      for (const char* code : {"11100", "51100"})
        db::exec(db::AAA, "INSERT INTO Mkamoku (B_ID, code, 科目名, 予算) VALUES (?, ?, 'x', ?)",
                 {d, QString::fromLatin1(code), d * 10000});
      db::exec(db::AAA, "INSERT INTO Mkamoku2 (B_ID, SNo, 科目名) VALUES (?, 1, 'x')", {d});
      db::exec(db::AAA,
               "INSERT INTO Mhojokamoku (B_ID, kamoku_CD, hojo_CD, 予算) VALUES (?, '51100', "
               "'001', ?)",
               {d, d});
      line(db::AAA, d * 10000 + 1, 1, d, d * 100);
    }
  }
  // Stores yen*10000 in both amount columns and the department in FlgT; `journal` divides by 10000
  // again. For example, yen 100 is stored as 1000000.
  static void line(const QString& c, int sno, int sub, int department, int yen,
                   const char* lcode = "51100") {
    db::exec(c,
             "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, Lkingaku, Rkingaku, FlgT) "
             "VALUES (?, ?, '2024-05-01', ?, '11100', ?, ?, ?)",
             {sno, sub, QString::fromLatin1(lcode), qint64(yen) * 10000, qint64(yen) * 10000,
              department});
  }
  // "SNo-Sub_No:FlgT:yen" of every line, in key order.
  static QString journal(const QString& c) {
    // Example after SetUp: "10001-1:1:100 20001-1:2:200 30001-1:3:300".
    return db::scalar(c,
                      "SELECT group_concat(x, ' ') FROM (SELECT SNo || '-' || Sub_No || ':' || "
                      "FlgT || ':' || (Lkingaku / 10000) AS x FROM denpyou1 ORDER BY SNo, Sub_No)")
        .toString();
  }
  // "B_ID/code/予算" of Mkamoku.
  static QString accounts(const QString& c) {
    // The budget is shown divided by 10000, and NULL as empty. Department 2's account 51100 reads
    // "2/51100/2".
    return db::scalar(c,
                      "SELECT group_concat(x, ' ') FROM (SELECT B_ID || '/' || code || '/' || "
                      "coalesce(予算 / 10000, '') AS x FROM Mkamoku ORDER BY B_ID, code)")
        .toString();
  }
  static QString bumon(const QString& c) {
    // Renders "code:name:F1:F2:F15" per department, with NULL shown as empty.
    return db::scalar(c,
                      "SELECT group_concat(x, ' ') FROM (SELECT code || ':' || coalesce(Bumonmei, "
                      "'') || ':' || coalesce(F1, '') || ':' || coalesce(F2, '') || ':' || "
                      "coalesce(F15, '') AS x FROM BUMON ORDER BY code)")
        .toString();
  }
  // Fingerprint of the open data set, compared before and after each refused or locked run.
  static QString everything() { return journal(db::AAA) + '|' + accounts(db::AAA); }

  // A data set in another folder holding every department, as an export makes it.
  QString otherDataSet() {
    // The queued Yes answers the export question. Clearing afterwards leaves callers only their
    // own messages.
    const QString folder = t.folders().folder("other");
    ui.answer(core::Answer::Yes);
    EXPECT_EQ(ex.exportDepartments(folder, {1, 2, 3}), Result::Done);
    ui.clear();
    return folder;
  }

  TestDM t;
  ScriptedUi ui;
  // Built from the fixture's data set; the locked test rebuilds it after setting DataLock.
  masters::DepartmentExchange ex{*t.dm().dataSet()};
};

TEST_F(ExchangeTest, ExportIntoANewFolderCreatesTheTablesWithTheMarkedDepartments) {
  const QString folder = t.folders().root() + "/会計データ/2005nen";
  ui.answer(core::Answer::Yes);
  // Export to a missing folder asks twice: the export question, then whether to create the folder.
  ui.answer(core::Answer::Yes);  // 指定したデータフォルダが無いので作成します。
  ASSERT_EQ(ex.exportDepartments(folder, {1, 3}), Result::Done);
  EXPECT_EQ(ui.texts(),
            (QStringList{kExportQuestion, "指定したデータフォルダが無いので作成します。"}));
  EXPECT_EQ(ui.messages()[0].defaultButton, core::Answer::No);
  EXPECT_EQ(ui.messages()[0].icon, core::QuestionIcon::Warning);

  auto out = db::FolderConnection::open(folder, db::FolderConnection::ReadOnly);
  ASSERT_TRUE(out.isOpen());
  const QString c = out.name();
  for (const QString& table : kNineTables)
    EXPECT_TRUE(db::tableExists(c, table)) << table.toStdString();
  // Unmarked departments keep their code only; no password leaves the data set.
  EXPECT_EQ(bumon(c), "0:合　計:::1 1:部門1:1::1 2:::: 3:部門3:1::1");
  EXPECT_EQ(journal(c), "10001-1:1:100 30001-1:3:300");
  EXPECT_EQ(accounts(c), "1/11100/1 1/51100/1 3/11100/3 3/51100/3");
  EXPECT_EQ(db::scalar(c, "SELECT group_concat(B_ID) FROM Mhojokamoku").toString(), "1,3");
  EXPECT_EQ(db::scalar(c, "SELECT group_concat(B_ID) FROM Mkamoku2").toString(), "1,3");
  EXPECT_EQ(db::scalar(c, "SELECT 補助科目名 FROM hojokamoku"), "会場費");
  EXPECT_EQ(db::scalar(c, "SELECT count(*) FROM kamoku").toInt(), 2);
  EXPECT_EQ(db::scalar(c, "SELECT 科目名 FROM kamoku2"), "会議費支出");
  EXPECT_EQ(db::scalar(c, "SELECT 法人名 FROM head"), "○○労働組合");
  out.close();

  // Again, after department 1's journal changed: its lines there are replaced.
  db::exec(db::AAA, "DELETE FROM denpyou1 WHERE SNo = 10001");
  line(db::AAA, 10002, 1, 1, 150);
  line(db::AAA, 10002, 2, 1, 250);
  ui.clear();
  ui.answer(core::Answer::Yes);
  ASSERT_EQ(ex.exportDepartments(folder, {1}), Result::Done);
  out = db::FolderConnection::open(folder, db::FolderConnection::ReadOnly);
  EXPECT_EQ(journal(out.name()), "10002-1:1:150 10002-2:1:250 30001-1:3:300");
  EXPECT_EQ(bumon(out.name()), "0:合　計:::1 1:部門1:1::1 2:::: 3::::");
}

// Every path names the open data or program folder. The list covers the stored name, a trailing
// slash or none, relative forms, dot segments, a symlinked folder, a folder whose data.db is a
// symlink, and the program and work folders. Export and import both must refuse without changes.
TEST_F(ExchangeTest, TheOpenFoldersAreRefusedUnderAnySpelling) {
  const QString data = t.folders().dataDir();  // <root>/program/data/
  const QString program = t.folders().programDir();
  ASSERT_TRUE(QFile::link(QDir(data).absolutePath(), t.folders().root() + "/alias"));
  QDir(t.folders().root()).mkpath("real");
  ASSERT_TRUE(QFile::link(data + "data.db", t.folders().root() + "/real/data.db"));
  const QStringList spellings{
      t.dm().DataPathName,
      data,
      data.chopped(1),
      "data",
      "./data/",
      program + "data/./",
      program + "WKData/../data",
      t.folders().root() + "/alias/",
      t.folders().root() + "/real",
      program,
      program.chopped(1),
      t.folders().workDir(),
  };
  const QString before = everything();
  for (const QString& folder : spellings) {
    for (bool exporting : {true, false}) {
      ui.clear();
      ui.answer(core::Answer::Yes);
      const Result r = exporting ? ex.exportDepartments(folder, {1, 2, 3})
                                 : ex.importDepartments(folder, {1, 2, 3});
      EXPECT_EQ(r, Result::Refused) << folder.toStdString() << exporting;
      EXPECT_EQ(ui.lastText(), kWrongFolder) << folder.toStdString() << exporting;
      EXPECT_EQ(everything(), before);
    }
  }
  ui.clear();
  ui.answer(core::Answer::Yes);
  // A blank path is refused with its own message.
  EXPECT_EQ(ex.importDepartments("  ", {1}), Result::Refused);
  EXPECT_EQ(ui.lastText(), "パス名が不正であるので、実行できません。");
}

// In the source, department 1 gets vouchers 10005 and 10006, the second on 59999, which the open
// chart lacks. It also gets new budgets and a 59999 Mkamoku row, while department 2 is altered but
// not marked.
TEST_F(ExchangeTest, ImportReplacesTheMarkedDepartmentsLinesAndOverwritesTheirExistingRows) {
  const QString folder = otherDataSet();
  {
    auto src = db::FolderConnection::open(folder, db::FolderConnection::ReadWrite);
    const QString c = src.name();
    db::exec(c, "DELETE FROM denpyou1 WHERE FlgT = 1");
    line(c, 10005, 1, 1, 500);
    line(c, 10006, 1, 1, 600, "59999");
    db::exec(c, "UPDATE Mkamoku SET 予算 = 7770000 WHERE B_ID = 1 AND code = '51100'");
    db::exec(c, "INSERT INTO Mkamoku (B_ID, code, 科目名) VALUES (1, '59999', '雑費')");
    db::exec(c, "UPDATE Mhojokamoku SET 予算 = 90000 WHERE B_ID = 1");
    // Department 2 is not marked: nothing of it comes over.
    db::exec(c, "UPDATE denpyou1 SET Lkingaku = 9990000 WHERE FlgT = 2");
    db::exec(c, "UPDATE Mkamoku SET 予算 = 9990000 WHERE B_ID = 2");
  }
  ui.answer(core::Answer::Yes);
  ASSERT_EQ(ex.importDepartments(folder, {1}), Result::Done);
  // Only department 1's lines are replaced. Its 51100 budget becomes 777 and its sub-account
  // budget 9, while no 1/59999 row appears.
  EXPECT_EQ(journal(db::AAA), "10005-1:1:500 10006-1:1:600 20001-1:2:200 30001-1:3:300");
  EXPECT_EQ(accounts(db::AAA), "1/11100/1 1/51100/777 2/11100/2 2/51100/2 3/11100/3 3/51100/3");
  EXPECT_EQ(db::scalar(db::AAA, "SELECT 予算 / 10000 FROM Mhojokamoku WHERE B_ID = 1").toInt(), 9);
  // The account the open chart lacks is named.
  EXPECT_EQ(ui.texts().size(), 2);
  EXPECT_TRUE(ui.lastText().endsWith("\n59999")) << ui.lastText().toStdString();
}

// The source gives department 1 voucher 20001, which here belongs to department 2. Importing only
// 1 is refused naming 20001, with no change and no open transaction.
TEST_F(ExchangeTest, AnImportWhoseVoucherNumbersCollideChangesNothing) {
  const QString folder = otherDataSet();
  {
    auto src = db::FolderConnection::open(folder, db::FolderConnection::ReadWrite);
    // A voucher of department 1 numbered as one of department 2 here.
    db::exec(src.name(), "DELETE FROM denpyou1 WHERE FlgT = 2");
    line(src.name(), 20001, 1, 1, 1);
    db::exec(src.name(), "UPDATE Mkamoku SET 予算 = 5550000 WHERE B_ID = 1");
  }
  const QString before = everything();
  ui.answer(core::Answer::Yes);
  EXPECT_EQ(ex.importDepartments(folder, {1}), Result::Refused);
  EXPECT_EQ(everything(), before);
  EXPECT_TRUE(ui.lastText().contains("20001")) << ui.lastText().toStdString();
  EXPECT_FALSE(db::inTransaction(db::AAA));

  // Marking department 2 as well, its lines are replaced too: no collision.
  ui.clear();
  ui.answer(core::Answer::Yes);
  // With department 2 marked as well, its 20001 line here is replaced too. The source has no
  // department 2 lines, so 20001 ends up as department 1's voucher.
  EXPECT_EQ(ex.importDepartments(folder, {1, 2}), Result::Done);
  EXPECT_EQ(journal(db::AAA), "10001-1:1:100 20001-1:1:1 30001-1:3:300");
}

TEST_F(ExchangeTest, AnImportHoldingAnAmountBeyondTheLimitChangesNothing) {
  const QString folder = otherDataSet();
  // Amounts are compared as stored. The limit itself is accepted, and one above it, or its
  // negative, is refused.
  const QString limit = QString::number(Amount::kLimitRaw);
  const QString beyond = QString::number(Amount::kLimitRaw + 1);
  struct Case {
    const char* what;
    QString sql;  // on the other data set, department 2
    bool refused;
  };
  const Case cases[] = {
      {"the largest amount", "UPDATE denpyou1 SET Lkingaku = " + limit + " WHERE FlgT = 2", false},
      {"a line", "UPDATE denpyou1 SET Rkingaku = -" + beyond + " WHERE FlgT = 2", true},
      {"an account's budget", "UPDATE Mkamoku SET 予算 = " + beyond + " WHERE B_ID = 2", true},
      {"a fund-flow line", "UPDATE Mkamoku2 SET 予算 = " + beyond + " WHERE B_ID = 2", true},
      {"a sub-account's opening", "UPDATE Mhojokamoku SET 期首繰越 = " + beyond + " WHERE B_ID = 2",
       true},
  };
  // Each case's update persists in the source. The accepted first case is not reset and leaves
  // Lkingaku at the limit. After each refused case, all four columns are zeroed so the next case
  // is checked on its own column.
  for (const Case& c : cases) {
    {
      auto src = db::FolderConnection::open(folder, db::FolderConnection::ReadWrite);
      db::exec(src.name(), c.sql);
    }
    ui.clear();
    // Taken per case, because the accepted first case imports and changes the open data set.
    const QString before = everything();
    ui.answer(core::Answer::Yes);
    const Result result = ex.importDepartments(folder, {2});
    if (!c.refused) {
      EXPECT_EQ(result, Result::Done) << c.what;
      continue;
    }
    EXPECT_EQ(result, Result::Refused) << c.what;
    EXPECT_EQ(everything(), before) << c.what;
    EXPECT_TRUE(ui.lastText().startsWith(
        QStringLiteral("入力元のデータの部門 2 に、99,999,999,999 円を超える金額があります")))
        << ui.lastText().toStdString();
    auto src = db::FolderConnection::open(folder, db::FolderConnection::ReadWrite);
    db::exec(src.name(), "UPDATE denpyou1 SET Rkingaku = 0 WHERE FlgT = 2");
    db::exec(src.name(), "UPDATE Mkamoku SET 予算 = 0 WHERE B_ID = 2");
    db::exec(src.name(), "UPDATE Mkamoku2 SET 予算 = 0 WHERE B_ID = 2");
    db::exec(src.name(), "UPDATE Mhojokamoku SET 期首繰越 = 0 WHERE B_ID = 2");
  }
}

// The exchange is rebuilt after the lock is set. The import then answers Locked with the lock
// message.
TEST_F(ExchangeTest, ALockedDataSetImportsNothing) {
  const QString folder = otherDataSet();
  t.dm().DataLock = 1;
  ex = masters::DepartmentExchange(*t.dm().dataSet());
  const QString before = everything();
  ui.answer(core::Answer::Yes);
  EXPECT_EQ(ex.importDepartments(folder, {1}), Result::Locked);
  EXPECT_EQ(ui.lastText(), "データがロックされていますので、変更できません。");
  EXPECT_EQ(everything(), before);
  // Answered No, nothing is asked further.
  ui.clear();
  // The export still asks its question; answered No, it returns Cancelled and shows nothing more.
  ui.answer(core::Answer::No);
  EXPECT_EQ(ex.exportDepartments(t.folders().folder("x"), {1}), Result::Cancelled);
  EXPECT_EQ(ui.texts().size(), 1);
}

// PathName3 in HeadM prefills Edit1. Opening the screen writes F15 1 on the total row (code 0).
// The grid holds three rows, and row 1 is department 2.
TEST_F(ExchangeTest, ScreenMarksTheTotalRowKeepsTheMarksAndTheFolder) {
  t.dm().writeHeadM({{QStringLiteral("PathName3"), QStringLiteral("/tmp/前回/")}});
  TBumonInOut s;
  EXPECT_EQ(db::scalar(db::AAA, "SELECT F15 FROM BUMON WHERE code = 0").toInt(), 1);
  auto* edit = s.findChild<QLineEdit*>("Edit1");
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->text(), "/tmp/前回/");
  auto* grid = s.findChild<QTableView*>("DBGrid1");
  ASSERT_TRUE(grid);
  QAbstractItemModel* m = grid->model();
  EXPECT_EQ(m->rowCount(), 3);
  int name = -1, mark = -1;
  for (int c = 0; c < m->columnCount(); ++c) {
    if (grid->isColumnHidden(c)) continue;
    const QString title = m->headerData(c, Qt::Horizontal).toString();
    if (title == "部門名") name = c;
    if (title == "マーク") mark = c;
  }
  ASSERT_GE(name, 0);
  ASSERT_GE(mark, 0);
  EXPECT_FALSE(m->flags(m->index(0, name)) & Qt::ItemIsEditable);
  grid->setCurrentIndex(m->index(0, mark));
  // Return moves the current cell down one row rather than starting an edit.
  QTest::keyClick(grid, Qt::Key_Return);  // Enter moves to the next row
  EXPECT_EQ(grid->currentIndex().row(), 1);
  // A mark set in the grid is stored at once in that department's F15.
  ASSERT_TRUE(m->setData(m->index(1, mark), "1"));
  EXPECT_EQ(s.markedDepartments(), QList<int>{2});
  EXPECT_EQ(db::scalar(db::AAA, "SELECT F15 FROM BUMON WHERE code = 2").toInt(), 1);

  const QString folder = t.folders().root() + "/out";
  // The chooser is replaced so no dialog opens. Edit1 then shows the folder as `db::folderPath`
  // normalizes it.
  s.chooseFolder = [&] { return folder; };
  QTest::mouseClick(s.findChild<QPushButton*>("Button1"), Qt::LeftButton);
  EXPECT_EQ(edit->text(), db::folderPath(folder));
  // Two Yes answers: the export question and creating the missing folder. The export then closes
  // the screen with result 1, stores the folder as PathName3 and writes only department 2's
  // voucher.
  ui.answer(core::Answer::Yes);
  ui.answer(core::Answer::Yes);
  s.show();
  QTest::mouseClick(s.findChild<QPushButton*>("Button2"), Qt::LeftButton);
  EXPECT_FALSE(s.isVisible());
  EXPECT_EQ(s.result(), 1);
  EXPECT_EQ(t.dm().HeadM().value("PathName3").toString(), db::folderPath(folder));
  auto out = db::FolderConnection::open(folder, db::FolderConnection::ReadOnly);
  EXPECT_EQ(journal(out.name()), "20001-1:2:200");
}

// Locked: the import button is disabled and export stays enabled. The total row's F15 is never
// written, and marks can be set and read back, but rejecting stores none.
TEST_F(ExchangeTest, ALockedScreenDisablesTheImportAndStoresNoMark) {
  t.dm().DataLock = 1;
  TBumonInOut s;
  EXPECT_FALSE(s.findChild<QPushButton*>("Button3")->isEnabled());
  EXPECT_TRUE(s.findChild<QPushButton*>("Button2")->isEnabled());
  EXPECT_TRUE(db::scalar(db::AAA, "SELECT F15 FROM BUMON WHERE code = 0").isNull());
  auto* grid = s.findChild<QTableView*>("DBGrid1");
  QAbstractItemModel* m = grid->model();
  for (int c = 0; c < m->columnCount(); ++c) {
    if (!grid->isColumnHidden(c) && m->headerData(c, Qt::Horizontal).toString() == "マーク") {
      ASSERT_TRUE(m->setData(m->index(0, c), "1"));
    }
  }
  EXPECT_EQ(s.markedDepartments(), QList<int>{1});
  s.reject();
  EXPECT_EQ(db::scalar(db::AAA, "SELECT count(*) FROM BUMON WHERE F15 = 1").toInt(), 0);
}

}  // namespace
