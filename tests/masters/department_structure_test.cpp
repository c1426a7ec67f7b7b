/*
 * Checks DepartmentStructure, which inserts, removes, exchanges and appends departments and moves
 * the data keyed by each department code along with the code. The fixture builds four departments
 * whose data sits in several places. In the data set: BUMON, Mkamoku, Mkamoku2, Mhojokamoku,
 * denpyou1 and a bumonN column of anbunwari. In the work tables: DMemH, DMem and tekiyou. Each
 * department also has a cyukiN.txt note file in the data folder. Helpers render each place as
 * short text pairing codes with the number in each name, so an expectation shows where each
 * department's data ended up. RenbanMode and NaitoriMode are set before the structure object is
 * built, and tests that change a mode build it again.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/session/TDM.h"
#include "masters/DepartmentStructure.h"
#include "platform/db/Db.h"
#include "support/QtPrint.h"
#include "support/ScriptedUi.h"
#include "support/TestDM.h"

namespace {

// Four departments, each with two accounts, a fund-flow line, a sub-account, a
// voucher (numbered per department: 10001, 20005, 30007, 40002) whose second line
// is an internal transaction naming department 1 (FlgW), a ratio column value, a
// template, a remembered description and a notes file.
class DepartmentStructureTest : public ::testing::Test {
 protected:
  // With RenbanMode 1, the tests expect a voucher number's ten-thousands to follow its department.
  // With NaitoriMode 1, they expect FlgW to be treated as a department code.
  void SetUp() override {
    t.dm().RenbanMode = 1;
    t.dm().NaitoriMode = 1;
    // Rebuilt so the structure object is made after the two modes are set.
    s = masters::DepartmentStructure(*t.dm().dataSet());
    // A row with code 0, which names() leaves out through code > 0.
    db::exec(db::AAA, "INSERT INTO BUMON (code, Bumonmei, F4) VALUES (0, '合　計', 0)");
    db::exec(db::AAA,
             "INSERT INTO anbunwari (code, 科目名, 合計) VALUES ('51100', '会議費', 1000)");
    // Voucher number per department, taken by index: department 2 gets 2 × 10000 + 5 = 20005.
    // Index 0 is never used.
    const int voucher[] = {0, 1, 5, 7, 2};
    for (int d = 1; d <= 4; ++d) {
      db::exec(db::AAA, "INSERT INTO BUMON (code, Bumonmei, F1, F4) VALUES (?, ?, 1, 2)",
               {d, QStringLiteral("部門%1").arg(d)});
      for (const char* code : {"10220", "51100"})
        db::exec(db::AAA, "INSERT INTO Mkamoku (B_ID, code, 科目名) VALUES (?, ?, ?)",
                 {d, QLatin1String(code), QStringLiteral("科目%1").arg(d)});
      db::exec(db::AAA, "INSERT INTO Mkamoku2 (B_ID, SNo, 科目名) VALUES (?, 1, ?)",
               {d, QStringLiteral("資金%1").arg(d)});
      db::exec(db::AAA,
               "INSERT INTO Mhojokamoku (B_ID, kamoku_CD, hojo_CD, 補助科目名) VALUES (?, '10220', "
               "'001', ?)",
               {d, QStringLiteral("補助%1").arg(d)});
      const int sno = d * 10000 + voucher[d];
      // Two lines per voucher. The first has no FlgW; the second has FlgW 1, naming department 1.
      db::exec(
          db::AAA,
          "INSERT INTO denpyou1 (SNo, Sub_No, FlgT, FlgW, tekiyou1) VALUES (?, 1, ?, NULL, ?), "
          "(?, 2, ?, 1, ?)",
          {sno, d, QStringLiteral("伝票%1").arg(d), sno, d, QStringLiteral("伝票%1").arg(d)});
      // One ratio column per department, bumon1 to bumon4, each holding d × 100 for the single
      // 51100 row.
      db::addColumn(db::AAA, "anbunwari", QStringLiteral("bumon%1").arg(d), "INTEGER");
      db::exec(db::AAA, QStringLiteral("UPDATE anbunwari SET bumon%1 = ?").arg(d), {d * 100});
      // Templates, template lines and descriptions in the work tables, keyed by GID, FlgT and
      // BMNFlg equal to the department.
      db::exec(db::WWW, "INSERT INTO DMemH (GID, ID, Name) VALUES (?, 1, ?)",
               {d, QStringLiteral("雛形%1").arg(d)});
      db::exec(db::WWW, "INSERT INTO DMem (GID, SNo, Sub_No, FlgT) VALUES (?, 1, 1, ?)", {d, d});
      db::exec(
          db::WWW,
          "INSERT INTO tekiyou (code1, code2, RenNo, 摘要名, BMNFlg) VALUES ('51100', '10220', "
          "?, ?, ?)",
          {d, QStringLiteral("摘要%1").arg(d), d});
      writeNote(d, QStringLiteral("注記%1").arg(d));
    }
  }

  QString notePath(int d) const {
    return QDir(t.folders().dataDir()).filePath(QStringLiteral("cyuki%1.txt").arg(d));
  }
  void writeNote(int d, const QString& text) const {
    QFile f(notePath(d));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
  }
  // Gives "-" when the file is missing, so a code whose note moved away shows "-".
  QString note(int d) const {
    QFile f(notePath(d));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("-");
  }

  // Joins the query's column x with spaces. No rows gives NULL, which reads as an empty string.
  static QString list(const QString& connection, const QString& sql) {
    return db::scalar(connection, "SELECT group_concat(x, ' ') FROM (" + sql + ")").toString();
  }
  // Department code → the number in the name of what it holds, per table.
  static QString names() {
    return list(db::AAA,
                "SELECT code || ':' || coalesce(Bumonmei, '') AS x FROM BUMON WHERE "
                "code > 0 ORDER BY code");
  }
  static QString accounts() {
    return list(db::AAA,
                "SELECT B_ID || ':' || 科目名 AS x FROM Mkamoku WHERE code = '51100' "
                "ORDER BY B_ID");
  }
  static QString vouchers() {
    return list(db::AAA,
                "SELECT SNo || '/' || FlgT || '/' || coalesce(FlgW, '') || ':' || tekiyou1 "
                "AS x FROM denpyou1 ORDER BY SNo, Sub_No");
  }
  // Each bumon column with its value, in the table's column order. Nothing after '=' means NULL.
  static QString ratios() {
    QStringList out;
    for (const db::ColumnInfo& c : db::tableLayout(db::AAA, u"anbunwari").columns)
      if (c.name.startsWith(QLatin1String("bumon")))
        out << c.name + '=' +
                   db::scalar(db::AAA, QStringLiteral("SELECT %1 FROM anbunwari").arg(c.name))
                       .toString();
    return out.join(' ');
  }
  // H rows are template heads, D rows template lines, T rows descriptions; all are sorted as text.
  static QString work() {
    return list(db::WWW,
                "SELECT 'H' || GID || ':' || Name AS x FROM DMemH UNION ALL "
                "SELECT 'D' || GID || '/' || FlgT AS x FROM DMem UNION ALL "
                "SELECT 'T' || BMNFlg || ':' || 摘要名 AS x FROM tekiyou ORDER BY 1");
  }
  // Everything the operations may touch, to compare states.
  QString everything() const {
    QString out =
        names() + '\n' + accounts() + '\n' + vouchers() + '\n' + ratios() + '\n' + work() + '\n';
    out += list(db::AAA, "SELECT B_ID AS x FROM Mkamoku2 ORDER BY B_ID") + '\n';
    out += list(db::AAA, "SELECT B_ID AS x FROM Mhojokamoku ORDER BY B_ID") + '\n';
    // Notes 1 to 5 are checked, one past the four departments, so a note written for a fifth code
    // would also show.
    for (int d = 1; d <= 5; ++d) out += note(d) + ' ';
    return out;
  }

  TestDM t;
  ScriptedUi ui;
  masters::DepartmentStructure s{*t.dm().dataSet()};
};

TEST_F(DepartmentStructureTest, InsertAtTwoMovesDepartmentsTwoToFourUp) {
  // Inserting at 2 moves codes 2, 3 and 4 to 3, 4 and 5, and leaves 2 as an unnamed department.
  ASSERT_EQ(s.insertAt(2), masters::DepartmentStructure::Result::Done);
  EXPECT_EQ(names(), "1:部門1 2: 3:部門2 4:部門3 5:部門4");
  EXPECT_EQ(accounts(), "1:科目1 3:科目2 4:科目3 5:科目4");
  // Vouchers take their department's new prefix: 20005 becomes 30005, and FlgT follows. FlgW 1
  // still names department 1, which did not move.
  EXPECT_EQ(vouchers(),
            "10001/1/:伝票1 10001/1/1:伝票1 30005/3/:伝票2 30005/3/1:伝票2 40007/4/:伝票3 "
            "40007/4/1:伝票3 50002/5/:伝票4 50002/5/1:伝票4");
  // The new bumon2 column is NULL, and each old value moves one column up.
  EXPECT_EQ(ratios(), "bumon1=100 bumon2= bumon3=200 bumon4=300 bumon5=400");
  EXPECT_EQ(work(),
            "D1/1 D3/3 D4/4 D5/5 H1:雛形1 H3:雛形2 H4:雛形3 H5:雛形4 T1:摘要1 T3:摘要2 T4:摘要3 "
            "T5:摘要4");
  // The new department gets no sub-account row and, below, no note; department 2's note is now
  // file 3.
  EXPECT_EQ(list(db::AAA, "SELECT B_ID AS x FROM Mhojokamoku ORDER BY B_ID"), "1 3 4 5");
  EXPECT_EQ(note(2), "-");
  EXPECT_EQ(note(3), "注記2");
  EXPECT_EQ(note(5), "注記4");
}

TEST_F(DepartmentStructureTest, DeleteTwoRemovesItsDataAndKeepsCodesContiguous) {
  // Department 4's second line now names department 2 instead of 1.
  db::exec(db::AAA, "UPDATE denpyou1 SET FlgW = 2 WHERE FlgT = 4 AND Sub_No = 2");
  ASSERT_EQ(s.remove(2), masters::DepartmentStructure::Result::Done);
  EXPECT_EQ(names(), "1:部門1 2:部門3 3:部門4");
  EXPECT_EQ(accounts(), "1:科目1 2:科目3 3:科目4");
  // Department 2's vouchers are gone. Departments 3 and 4 become 2 and 3, as 20007 and 30002. The
  // line marked FlgW 2 keeps the mark 2.
  EXPECT_EQ(vouchers(),
            "10001/1/:伝票1 10001/1/1:伝票1 20007/2/:伝票3 20007/2/1:伝票3 30002/3/:伝票4 "
            "30002/3/2:伝票4");
  EXPECT_EQ(ratios(), "bumon1=100 bumon2=300 bumon3=400");
  // Its templates go; its remembered descriptions follow the code, as the other
  // departments' do.
  EXPECT_EQ(work(),
            "D1/1 D2/2 D3/3 H1:雛形1 H2:雛形3 H3:雛形4 T1:摘要1 T2:摘要2 T2:摘要3 T3:摘要4");
  // Notes move down one code, which leaves no file for code 4.
  EXPECT_EQ(note(2), "注記3");
  EXPECT_EQ(note(3), "注記4");
  EXPECT_EQ(note(4), "-");
}

TEST_F(DepartmentStructureTest, ExchangeOneAndThreeSwapsEverything) {
  // Swapping 1 and 3 swaps names, accounts, ratios, templates, descriptions and notes, while 2 and
  // 4 stay. Voucher 10001 becomes 30001 and 30007 becomes 10007: the prefix swaps and the last
  // digits stay.
  ASSERT_EQ(s.exchange(1, 3), masters::DepartmentStructure::Result::Done);
  EXPECT_EQ(names(), "1:部門3 2:部門2 3:部門1 4:部門4");
  EXPECT_EQ(accounts(), "1:科目3 2:科目2 3:科目1 4:科目4");
  // The internal-transaction lines named department 1: now 3.
  EXPECT_EQ(vouchers(),
            "10007/1/:伝票3 10007/1/3:伝票3 20005/2/:伝票2 20005/2/3:伝票2 30001/3/:伝票1 "
            "30001/3/3:伝票1 40002/4/:伝票4 40002/4/3:伝票4");
  EXPECT_EQ(ratios(), "bumon1=300 bumon2=200 bumon3=100 bumon4=400");
  EXPECT_EQ(work(),
            "D1/1 D2/2 D3/3 D4/4 H1:雛形3 H2:雛形2 H3:雛形1 H4:雛形4 T1:摘要3 T2:摘要2 T3:摘要1 "
            "T4:摘要4");
  EXPECT_EQ(note(1), "注記3");
  EXPECT_EQ(note(3), "注記1");
}

// With internal transactions marked by FlgW = 1 the mark is not a department code.
TEST_F(DepartmentStructureTest, FlgWMarkStaysWhenInternalTransactionsAreNotPerDepartment) {
  // NaitoriMode 0: insertAt(1) moves every department up, yet FlgW stays 1, so the mark is not
  // renumbered as a code.
  t.dm().NaitoriMode = 0;
  s = masters::DepartmentStructure(*t.dm().dataSet());
  ASSERT_EQ(s.insertAt(1), masters::DepartmentStructure::Result::Done);
  ASSERT_EQ(s.exchange(2, 3), masters::DepartmentStructure::Result::Done);
  EXPECT_EQ(list(db::AAA, "SELECT DISTINCT FlgW AS x FROM denpyou1 WHERE FlgW IS NOT NULL"), "1");
}

// With one-series numbering the voucher numbers stay, and the exchange leaves the
// work folder as it is.
TEST_F(DepartmentStructureTest, OneSeriesNumberingKeepsVoucherNumbers) {
  // RenbanMode 0: exchanging 1 and 2 changes only FlgT, so 10001 now belongs to department 2 and
  // 20005 to department 1.
  t.dm().RenbanMode = 0;
  s = masters::DepartmentStructure(*t.dm().dataSet());
  ASSERT_EQ(s.exchange(1, 2), masters::DepartmentStructure::Result::Done);
  EXPECT_EQ(list(db::AAA,
                 "SELECT SNo || '/' || FlgT AS x FROM denpyou1 WHERE Sub_No = 1 ORDER BY "
                 "SNo"),
            "10001/2 20005/1 30007/3 40002/4");
  // Templates ordered by name still have GIDs 1 to 4, so no template moved.
  EXPECT_EQ(list(db::WWW, "SELECT GID AS x FROM DMemH ORDER BY Name"), "1 2 3 4");
}

// A failure in the middle (a trigger refusing a journal update) and the data lock
// both leave every table and file as it was.
TEST_F(DepartmentStructureTest, FailureOrLockLeavesEverythingAsItWas) {
  const QString before = everything();
  struct Case {
    const char* name;
    // Each operation is wrapped as a callable so the same checks run for all three.
    std::function<masters::DepartmentStructure::Result()> run;
  };
  const QList<Case> cases{{"insert", [&] { return s.insertAt(2); }},
                          {"delete", [&] { return s.remove(2); }},
                          {"exchange", [&] { return s.exchange(1, 3); }}};
  // Any change of a voucher number aborts, and under RenbanMode 1 all three operations are
  // expected to reach one.
  db::exec(db::AAA,
           "CREATE TRIGGER refuse BEFORE UPDATE OF SNo ON denpyou1 BEGIN SELECT RAISE(ABORT, "
           "'injected'); END");
  for (const Case& c : cases) {
    ui.clear();
    EXPECT_EQ(c.run(), masters::DepartmentStructure::Result::Failed) << c.name;
    // The shown message carries the trigger's own text.
    EXPECT_TRUE(ui.lastText().contains("injected")) << c.name;
    EXPECT_EQ(everything(), before) << c.name;
    EXPECT_FALSE(db::inTransaction(db::AAA)) << c.name;
  }
  db::exec(db::AAA, "DROP TRIGGER refuse");
  t.dm().DataLock = 1;
  // Rebuilt after DataLock is set to 1. Every operation must then return Locked, addDepartment
  // must refuse, and nothing may change.
  s = masters::DepartmentStructure(*t.dm().dataSet());
  for (const Case& c : cases)
    EXPECT_EQ(c.run(), masters::DepartmentStructure::Result::Locked) << c.name;
  EXPECT_FALSE(s.addDepartment());
  EXPECT_EQ(everything(), before);
}

// A failure in the work folder's part, once the data set's part is written:
// the data set and the work folder stay as they were together, so templates
// and descriptions never follow a move the data set did not make.
TEST_F(DepartmentStructureTest, AFailureInTheWorkFolderPartLeavesBothAsTheyWere) {
  const QString before = everything();
  // Only the work tables refuse, through a trigger on any update of tekiyou. The data set tables
  // have no trigger.
  db::exec(db::WWW,
           "CREATE TRIGGER refuse BEFORE UPDATE ON tekiyou BEGIN SELECT RAISE(ABORT, "
           "'injected'); END");
  const QList<std::pair<const char*, std::function<masters::DepartmentStructure::Result()>>> cases{
      {"insert", [&] { return s.insertAt(2); }},
      {"delete", [&] { return s.remove(2); }},
      {"exchange", [&] { return s.exchange(1, 3); }}};
  for (const auto& [name, run] : cases) {
    ui.clear();
    EXPECT_EQ(run(), masters::DepartmentStructure::Result::Failed) << name;
    EXPECT_TRUE(ui.lastText().contains("injected")) << name;
    EXPECT_EQ(everything(), before) << name;
    EXPECT_FALSE(db::inTransaction(db::AAA)) << name;
  }
  db::exec(db::WWW, "DROP TRIGGER refuse");
  // With the trigger dropped, the same exchange completes and descriptions 1 and 3 swap BMNFlg.
  ASSERT_EQ(s.exchange(1, 3), masters::DepartmentStructure::Result::Done);
  EXPECT_EQ(names(), "1:部門3 2:部門2 3:部門1 4:部門4");
  EXPECT_EQ(list(db::WWW, "SELECT BMNFlg || ':' || 摘要名 AS x FROM tekiyou ORDER BY BMNFlg"),
            "1:摘要3 2:摘要2 3:摘要1 4:摘要4");
}

TEST_F(DepartmentStructureTest, RefusalsWithTheirMessages) {
  // Department 4 loses its Mkamoku rows, and an exchange with it is then refused with a message.
  db::exec(db::AAA, "DELETE FROM Mkamoku WHERE B_ID = 4");
  EXPECT_EQ(s.exchange(1, 4), masters::DepartmentStructure::Result::Refused);
  EXPECT_EQ(ui.lastText(), "この部門間の移動は出来ません。");

  // Only code 0 and department 1 remain, so removing is refused and the name stays.
  db::exec(db::AAA, "DELETE FROM BUMON WHERE code > 1");
  EXPECT_EQ(s.remove(1), masters::DepartmentStructure::Result::Refused);
  EXPECT_EQ(ui.lastText(), "削除できる部門がありません。");
  EXPECT_EQ(names(), "1:部門1");

  // Codes are filled up to kMaxDepartments. After that, neither appending nor inserting is
  // allowed, and each refusal shows one text.
  for (int d = 2; d <= masters::DepartmentStructure::kMaxDepartments; ++d)
    db::exec(db::AAA, "INSERT INTO BUMON (code) VALUES (?)", {d});
  ui.clear();
  EXPECT_FALSE(s.addDepartment());
  EXPECT_EQ(s.insertAt(1), masters::DepartmentStructure::Result::Refused);
  EXPECT_EQ(ui.texts().size(), 2);
  EXPECT_EQ(s.departmentCount(), 100);
}

TEST_F(DepartmentStructureTest, AddingAppendsAColumnAndAnEmptyRow) {
  // The new department takes the next code, 5, with an unnamed BUMON row and a NULL bumon5 column.
  ASSERT_EQ(s.addDepartment(), 5);
  EXPECT_EQ(names(), "1:部門1 2:部門2 3:部門3 4:部門4 5:");
  EXPECT_EQ(ratios(), "bumon1=100 bumon2=200 bumon3=300 bumon4=400 bumon5=");
}

// The check on activation keeps the ratios of the columns that still fit.
TEST_F(DepartmentStructureTest, ActivationCheckKeepsRatiosByColumnName) {
  // With four departments and four ratio columns, the check changes nothing.
  s.checkAnbunwari();
  EXPECT_EQ(ratios(), "bumon1=100 bumon2=200 bumon3=300 bumon4=400");
  // A fifth BUMON row added directly: the next check adds an empty bumon5 and keeps the other
  // values and the 合計 of 1000.
  db::exec(db::AAA, "INSERT INTO BUMON (code, Bumonmei) VALUES (5, '部門5')");
  s.checkAnbunwari();
  EXPECT_EQ(ratios(), "bumon1=100 bumon2=200 bumon3=300 bumon4=400 bumon5=");
  EXPECT_EQ(db::scalar(db::AAA, "SELECT 合計 FROM anbunwari WHERE code = '51100'").toInt(), 1000);
}

TEST(BumonCodeText, ParsesDepartmentNumbersOnly) {
  // parseCode with a count of 4 accepts leading spaces and leading zeros. It gives no code for 0,
  // for 5, for empty text, for trailing characters, for a sign, for letters or for the full-width
  // digit.
  const struct {
    const char* text;
    std::optional<int> code;
  } cases[] = {{"1", 1},
               {" 4", 4},
               {"04", 4},
               {"5", std::nullopt},
               {"0", std::nullopt},
               {"", std::nullopt},
               {"1;", std::nullopt},
               {"-1", std::nullopt},
               {"a", std::nullopt},
               {"１", std::nullopt}};
  for (const auto& c : cases)
    EXPECT_EQ(masters::DepartmentStructure::parseCode(QString::fromUtf8(c.text), 4), c.code)
        << c.text;
}

}  // namespace
