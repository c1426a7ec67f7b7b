/*
 * Checks how ChartPropagation copies the chart's accounts, fund-flow lines and sub-accounts from
 * kamoku, kamoku2 and hojokamoku into the per-department tables Mkamoku, Mkamoku2 and Mhojokamoku.
 * The fixture fills BUMON with departments 0 to 3 and gives helpers that add chart rows and read
 * back the per-department copies. Each test calls run with whether DataLock is 1, then checks the
 * Result and the tables. The flag given to the constructor decides whether a department's own
 * sub-account names survive a run. The lock and failure cases compare a text dump of the six
 * tables taken before and after.
 */
#include <gtest/gtest.h>

#include "core/session/TDM.h"
#include "masters/ChartPropagation.h"
#include "platform/db/Db.h"
#include "support/QtPrint.h"
#include "support/ScriptedUi.h"
#include "support/TestDM.h"

namespace {

class ChartPropagationTest : public ::testing::Test {
 protected:
  // Departments 0 to 3, each with F1 = 1. The expected lists also hold B_IDs 999 and 1000, which
  // this fixture does not insert.
  void SetUp() override {
    for (int code = 0; code <= 3; ++code)
      db::exec(db::AAA, "INSERT INTO BUMON (code, Bumonmei, F1) VALUES (?, ?, 1)",
               {code, QStringLiteral("部門%1").arg(code)});
  }
  // Adds a chart account with FlgA 0 and FlgG 5. FlgD stays NULL unless given. The sub-account
  // tests pass 1 here, and the third test shows that clearing FlgD makes the sub-accounts leave.
  static void account(const QString& code, const QString& name, QVariant FlgD = {}) {
    db::exec(db::AAA, "INSERT INTO kamoku (code, 科目名, FlgA, FlgD, FlgG) VALUES (?, ?, 0, ?, 5)",
             {code, name, FlgD});
  }
  static void subAccount(const QString& account, const QString& code, const QString& name) {
    db::exec(db::AAA, "INSERT INTO hojokamoku (kamoku_CD, hojo_CD, 補助科目名) VALUES (?, ?, ?)",
             {account, code, name});
  }
  // B_IDs that hold the account, ascending and joined by commas, e.g. "0,1,2". The ordered
  // subquery fixes the group_concat order. With no rows group_concat gives NULL, which reads back
  // as an empty string.
  static QString departmentsOf(const QString& code) {
    return db::scalar(db::AAA,
                      "SELECT group_concat(B_ID) FROM (SELECT B_ID FROM Mkamoku WHERE code = ? "
                      "ORDER BY B_ID)",
                      {code})
        .toString();
  }
  // Name of one sub-account of account 10220 in one department; 10220 is the only account the
  // sub-account tests use.
  static QString subName(int department, const QString& code) {
    return db::scalar(db::AAA,
                      "SELECT 補助科目名 FROM Mhojokamoku WHERE B_ID = ? AND kamoku_CD = '10220' "
                      "AND hojo_CD = ?",
                      {department, code})
        .toString();
  }
  // The table name is pasted into the SQL text rather than bound, because SQLite binds values and
  // not table names.
  static int count(const char* table) {
    return db::scalar(db::AAA, QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)))
        .toInt();
  }
  // Every row of the department and chart tables as text, to compare states.
  static QString dump() {
    QString out;
    for (const char* t :
         {"kamoku", "kamoku2", "hojokamoku", "Mkamoku", "Mkamoku2", "Mhojokamoku"}) {
      db::Query q(db::AAA);
      // Rows are sorted on their first three columns, so two dumps of the same contents compare
      // equal whatever order SQLite returns the rows in.
      q.execOrThrow(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3").arg(QLatin1String(t)));
      while (q.next()) {
        // Each value ends in '|' and each row ends in a newline, so values and rows cannot run
        // together.
        for (int c = 0; c < q.record().count(); ++c) out += q.value(c).toString() + '|';
        out += '\n';
      }
    }
    return out;
  }

  TestDM t;
  ScriptedUi ui;
};

TEST_F(ChartPropagationTest, AccountsReachEveryDepartmentAndKeepTheirAmounts) {
  account("51100", "会議費");
  account("51150", "通信費");
  // A row without a code must not stop the removal of accounts that are gone.
  db::exec(db::AAA, "INSERT INTO kamoku (科目名) VALUES ('コードなし')");
  // Rows that already exist: department 2 holds 51100 with its own name and amounts, and B_ID 7 is
  // not in BUMON. Account 59999 is no longer in kamoku but still sits in department 1 and B_ID
  // 999.
  db::exec(db::AAA,
           "INSERT INTO Mkamoku (B_ID, code, 科目名, 期首繰越, 予算) VALUES (2, '51100', '旧名', "
           "5000000, 7000000), (7, '51100', '別表', 10000, NULL), (1, '59999', '廃止', 10000, "
           "10000), (999, '59999', '廃止', 10000, 10000)");
  // A fund-flow line with SNo 3. Mkamoku2 already holds it for department 1 with a budget of
  // 10000. It also holds SNo 9, which kamoku2 lacks.
  db::exec(db::AAA, "INSERT INTO kamoku2 (SNo, code, 科目名, FlgA) VALUES (3, '51100', '資金', 1)");
  db::exec(db::AAA,
           "INSERT INTO Mkamoku2 (B_ID, SNo, 科目名, 予算) VALUES (1, 3, '旧', 10000), "
           "(1, 9, '廃止', 10000)");

  // The argument says whether the data is locked. DataLock is not 1 here, so the run goes ahead
  // and must return Done.
  EXPECT_EQ(masters::ChartPropagation(false).run(t.dm().DataLock == 1),
            masters::ChartPropagation::Result::Done);

  // 51150 is new, so it must reach all six B_IDs.
  EXPECT_EQ(departmentsOf("51150"), "0,1,2,3,999,1000");
  // New rows carry no opening balance and no budget, and they take FlgG 5 from the chart.
  EXPECT_EQ(db::scalar(db::AAA,
                       "SELECT count(*) FROM Mkamoku WHERE code = '51150' AND (期首繰越 "
                       "IS NOT NULL OR 予算 IS NOT NULL OR FlgG <> 5)")
                .toInt(),
            0);
  // For the row that existed, the name follows the chart. 期首繰越 keeps 5000000, 予算 keeps 7000000,
  // and FlgA comes out 0 as in the chart.
  db::Query q(db::AAA);
  q.execOrThrow(
      "SELECT 科目名, 期首繰越, 予算, FlgA FROM Mkamoku WHERE B_ID = 2 AND code = '51100'");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), "会議費");
  EXPECT_EQ(q.value(1).toLongLong(), 5000000);
  EXPECT_EQ(q.value(2).toLongLong(), 7000000);
  EXPECT_EQ(q.value(3).toInt(), 0);
  // A B_ID that is no department is left as it was; an account gone leaves everywhere.
  EXPECT_EQ(db::scalar(db::AAA, "SELECT 科目名 FROM Mkamoku WHERE B_ID = 7").toString(), "別表");
  EXPECT_EQ(departmentsOf("59999"), "");
  // Fund-flow lines the same way, by SNo.
  EXPECT_EQ(db::scalar(db::AAA,
                       "SELECT group_concat(B_ID || ':' || 科目名 || ':' || "
                       "IFNULL(予算, '-')) FROM (SELECT * FROM Mkamoku2 ORDER BY B_ID)")
                .toString(),
            "0:資金:-,1:資金:10000,2:資金:-,3:資金:-,999:資金:-,1000:資金:-");
  // The work accounts hold department 1's rows.
  EXPECT_EQ(db::scalar(db::WWW,
                       "SELECT group_concat(code) FROM (SELECT code FROM kamoku ORDER BY "
                       "code)")
                .toString(),
            "51100,51150");
  // A successful run leaves no progress shown and no message. If this check fails, the join prints
  // any text that did appear.
  EXPECT_FALSE(ui.progressVisible());
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join("\n").toStdString();
}

TEST_F(ChartPropagationTest, DepartmentNamesOfSubAccountsFollowTheOption) {
  account("10220", "普通預金", 1);
  subAccount("10220", "120", "普通口座");
  subAccount("10220", "901", "その他");
  // The first run keeps department names and fills Mhojokamoku with 2 sub-accounts × 6 B_IDs = 12
  // rows.
  ASSERT_EQ(masters::ChartPropagation(true).run(t.dm().DataLock == 1),
            masters::ChartPropagation::Result::Done);
  ASSERT_EQ(count("Mhojokamoku"), 12);
  // Gives one department its own name for a sub-account. Only hojo_CD is matched, since 10220 is
  // the only account with sub-accounts here.
  const auto rename = [](int department, const char* code, const QString& name) {
    db::exec(db::AAA, "UPDATE Mhojokamoku SET 補助科目名 = ? WHERE B_ID = ? AND hojo_CD = ?",
             {name, department, QString::fromUtf8(code)});
  };
  // Reapplied before every case, because each run may overwrite the names the previous run left.
  const auto renameAll = [&] {
    rename(1, "120", "特別");
    rename(1, "901", "特別");
    rename(2, "120", " ");  // one space is a name of its own
    rename(3, "120", "");   // empty is no name
    rename(999, "120", "特別");
    rename(1000, "120", "特別");
  };
  struct Case {
    bool departmentNames;
    int department;
    const char* code;
    QString expected;
  };
  // With the option on: department 1 keeps 特別 for 120, but 901 returns to その他. Department 2 keeps
  // its single space. Department 3's empty name takes the chart's name, and so do B_IDs 999 and
  // 1000 despite their renames. With the option off, every department gets the chart's name.
  const Case cases[] = {
      {true, 1, "120", "特別"},       {true, 1, "901", "その他"},
      {true, 2, "120", " "},          {true, 3, "120", "普通口座"},
      {true, 999, "120", "普通口座"}, {true, 1000, "120", "普通口座"},
      {false, 1, "120", "普通口座"},  {false, 1, "901", "その他"},
      {false, 2, "120", "普通口座"},
  };
  for (const Case& c : cases) {
    renameAll();
    ASSERT_EQ(masters::ChartPropagation(c.departmentNames).run(t.dm().DataLock == 1),
              masters::ChartPropagation::Result::Done);
    EXPECT_EQ(subName(c.department, QString::fromUtf8(c.code)), c.expected)
        << c.departmentNames << " " << c.department << " " << c.code;
  }
}

TEST_F(ChartPropagationTest, SubAccountsOfAnAccountWithoutFlgDGoAtTheSecondClose) {
  account("20120", "預り金", 1);
  for (const char* code : {"001", "002", "003"}) {
    db::exec(db::AAA,
             "INSERT INTO hojokamoku (kamoku_CD, hojo_CD, 補助科目名) VALUES ('20120', ?, 'x')",
             {QString::fromUtf8(code)});
  }
  // With FlgD 1, the three sub-accounts reach all six B_IDs: 3 × 6 = 18 rows.
  ASSERT_EQ(masters::ChartPropagation(false).run(t.dm().DataLock == 1),
            masters::ChartPropagation::Result::Done);
  EXPECT_EQ(count("Mhojokamoku"), 3 * 6);

  // After FlgD is cleared, the next run empties hojokamoku for the account but keeps the 18
  // department rows. Only the run after that removes them.
  db::exec(db::AAA, "UPDATE kamoku SET FlgD = NULL");
  ASSERT_EQ(masters::ChartPropagation(false).run(t.dm().DataLock == 1),
            masters::ChartPropagation::Result::Done);
  EXPECT_EQ(count("hojokamoku"), 0);
  EXPECT_EQ(count("Mhojokamoku"), 3 * 6);
  ASSERT_EQ(masters::ChartPropagation(false).run(t.dm().DataLock == 1),
            masters::ChartPropagation::Result::Done);
  EXPECT_EQ(count("Mhojokamoku"), 0);
}

TEST_F(ChartPropagationTest, LockedOrFailingPropagationLeavesEveryTableAsItWas) {
  account("10220", "普通預金", 1);
  subAccount("10220", "001", "労働金庫");
  // A department row for an account the chart lacks. A run that completed would remove it and
  // change the dump.
  db::exec(db::AAA,
           "INSERT INTO Mkamoku (B_ID, code, 科目名, 期首繰越) VALUES (1, '99999', '旧', 1)");
  const QString before = dump();
  // The work-side kamoku as "count:codes", compared again after the failed run.
  const QString workBefore =
      db::scalar(db::WWW, "SELECT count(*) || ':' || IFNULL(group_concat(code), '') FROM kamoku")
          .toString();

  // With DataLock 1, run returns Locked and the six tables must match the dump.
  t.dm().DataLock = 1;
  EXPECT_EQ(masters::ChartPropagation(false).run(t.dm().DataLock == 1),
            masters::ChartPropagation::Result::Locked);
  EXPECT_EQ(dump(), before);
  // -1 is not 1, so the next run is not locked.
  t.dm().DataLock = -1;

  // A failure late in the run, after accounts and fund-flow lines were written.
  db::exec(db::AAA,
           "CREATE TRIGGER fail_sub BEFORE INSERT ON Mhojokamoku BEGIN SELECT "
           "RAISE(ABORT, 'disk full'); END");
  // The trigger aborts the first insert into Mhojokamoku. Accounts and fund-flow lines are already
  // written by then, yet the result is Failed and the dump matches the one taken before.
  EXPECT_EQ(masters::ChartPropagation(false).run(t.dm().DataLock == 1),
            masters::ChartPropagation::Result::Failed);
  EXPECT_EQ(dump(), before);
  // Both the wrapper and SQLite itself must be out of any transaction. BEGIN succeeds only when
  // none is open, and the ROLLBACK ends that probe again.
  EXPECT_FALSE(db::inTransaction(db::AAA));
  EXPECT_TRUE(db::tryExec(db::AAA, "BEGIN"));  // SQLite itself is outside any transaction
  db::exec(db::AAA, "ROLLBACK");
  EXPECT_EQ(
      db::scalar(db::WWW, "SELECT count(*) || ':' || IFNULL(group_concat(code), '') FROM kamoku")
          .toString(),
      workBefore);
  // Exactly one message, an error, whose text starts with the fixed sentence.
  ASSERT_EQ(ui.messages().size(), 1);
  EXPECT_EQ(ui.messages()[0].kind, ShownMessage::Error);
  EXPECT_TRUE(ui.lastText().startsWith(
      QStringLiteral("勘定科目を各部門へ反映できませんでしたので、元に戻しました。")))
      << ui.lastText().toStdString();
  // The engine's own text is not the treasurer's.
  EXPECT_FALSE(ui.lastText().contains("disk full"));
  EXPECT_FALSE(ui.progressVisible());
}

}  // namespace
