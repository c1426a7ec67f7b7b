/*
 * Tests for core::WorkAccounts, which copies one department's chart (B_ID) between the data set
 * connection AAA (Mkamoku, Mkamoku2, Mhojokamoku) and the work connection WWW (kamoku, kamoku2,
 * hojokamoku and the monthly tables). SetUp fills two departments with every column set to a value
 * that marks its department, and leaves stale 99999 rows in the work tables. This way, a row taken
 * from the wrong department, a dropped column or a leftover row all show up. The tests cover
 * copyToWork, copySubAccountNames, copyBack, copyMonthlyBase, and rollback when a write fails.
 */
#include <gtest/gtest.h>

#include "core/journal/WorkAccounts.h"
#include "platform/db/Db.h"
#include "support/BoundDataSet.h"

namespace {

// Work-chart columns that copyToWork must leave NULL whatever the source holds; every other column
// is checked against the source.
const QStringList kComputed = {"前残高", "借方", "貸方", "残高", "残高合計", "差異", "比"};

class WorkAccountsTest : public BoundDataSetTest {
 protected:
  void SetUp() override {
    BoundDataSetTest::SetUp();
    for (int b : {1, 2}) {
      for (const char* code : {"11101", "41101"}) {
        QVariantMap row{{"B_ID", b}, {"code", code}, {"科目名", QString("科目%1").arg(b)}};
        // Every column gets a value: flags, amounts and notes.
        for (const db::ColumnInfo& c : db::tableLayout(db::AAA, u"Mkamoku").columns) {
          // Columns set above stay; each other column gets "注1"/"注2" if text, else 11 or 21.
          if (row.contains(c.name)) continue;
          if (c.kind == db::ColumnKind::Text)
            row.insert(c.name, QString("注%1").arg(b));
          else
            row.insert(c.name, 10 * b + 1);
        }
        db::RecordWriter(db::AAA, "Mkamoku").insert(row);
      }
      db::RecordWriter(db::AAA, "Mkamoku2")
          .insert({{"B_ID", b},
                   {"SNo", 5},
                   {"科目名", "収入"},
                   {"FlgA", b},
                   {"残高", 9},
                   {"期首繰越", 100 * b},
                   {"code", "41101"}});
      db::RecordWriter(db::AAA, "Mhojokamoku")
          .insert({{"B_ID", b},
                   {"kamoku_CD", "11101"},
                   {"hojo_CD", "001"},
                   {"補助科目名", QString("補助%1").arg(b)},
                   {"前残高", 7},
                   {"期首繰越", 50 * b}});
    }
    // Leftovers of an earlier build.
    sql(db::WWW, "INSERT INTO kamoku (code, 科目名) VALUES ('99999', '古い')");
    sql(db::WWW, "INSERT INTO hojokamoku (kamoku_CD, hojo_CD) VALUES ('99999', '001')");
  }
};

TEST_F(WorkAccountsTest, CopyToWorkTakesTheDepartmentsRowsWithComputedColumnsEmpty) {
  // Department 1 only: the stale 99999 row goes and department 2's rows are not taken.
  core::WorkAccounts::copyToWork(1);
  EXPECT_EQ(value(db::WWW, "SELECT group_concat(code) FROM (SELECT code FROM kamoku ORDER BY code)")
                .toString(),
            "11101,41101");
  for (const db::ColumnInfo& c : db::tableLayout(db::WWW, u"kamoku").columns) {
    const QVariant v = value(
        db::WWW, QString("SELECT %1 FROM kamoku WHERE code = '41101'").arg(db::quoteId(c.name)));
    if (kComputed.contains(c.name)) {
      EXPECT_TRUE(v.isNull()) << c.name.toStdString();
    } else {
      EXPECT_EQ(v,
                value(db::AAA, QString("SELECT %1 FROM Mkamoku WHERE B_ID = 1 AND code = '41101'")
                                   .arg(db::quoteId(c.name))))
          << c.name.toStdString();
    }
  }
  // 残高 written as 9 arrives NULL; 期首繰越 written as 100 reads 1000000, since amounts written through
  // RecordWriter read back 10000 times larger, as the 110000 for a written 11 below shows.
  EXPECT_EQ(value(db::WWW,
                  "SELECT COUNT(*) FROM kamoku2 WHERE SNo = 5 AND FlgA = 1 AND 残高 IS "
                  "NULL AND 期首繰越 = 1000000 AND code = '41101'")
                .toInt(),
            1);
  // Sub-accounts are copied whole.
  EXPECT_EQ(value(db::WWW, "SELECT 補助科目名 || '/' || 前残高 || '/' || 期首繰越 FROM hojokamoku")
                .toString(),
            "補助1/70000/500000");
  EXPECT_EQ(value(db::WWW, "SELECT COUNT(*) FROM hojokamoku").toInt(), 1);
}

TEST_F(WorkAccountsTest, SubAccountNamesAndCopyBackMatchByKey) {
  core::WorkAccounts::copyToWork(2);
  // The master name changes after the copy, so only copySubAccountNames can bring it over.
  sql(db::AAA, "UPDATE Mhojokamoku SET 補助科目名 = '新名' WHERE B_ID = 2");
  sql(db::WWW,
      "INSERT INTO hojokamoku (kamoku_CD, hojo_CD, 補助科目名) VALUES ('41101', '002', 'x')");
  // Names match on kamoku_CD and hojo_CD: 11101/001 takes 新名, while 41101/002 has no master row
  // and keeps x.
  core::WorkAccounts::copySubAccountNames(2);
  EXPECT_EQ(value(db::WWW,
                  "SELECT group_concat(補助科目名) FROM (SELECT 補助科目名 FROM "
                  "hojokamoku ORDER BY kamoku_CD)")
                .toString(),
            "新名,x");

  // Work edits plus a work-only code 50000 that must not reach the master.
  sql(db::WWW, "UPDATE kamoku SET 残高合計 = 123, 科目名 = '変更' WHERE code = '11101'");
  sql(db::WWW, "INSERT INTO kamoku (code, 科目名) VALUES ('50000', '余分')");
  sql(db::WWW, "UPDATE kamoku2 SET 予算 = 77");
  sql(db::WWW, "UPDATE hojokamoku SET 借方 = 5");
  core::WorkAccounts::copyBack(2);
  EXPECT_EQ(
      value(db::AAA, "SELECT 残高合計 || 科目名 FROM Mkamoku WHERE B_ID = 2 AND code = '11101'")
          .toString(),
      "123変更");
  // The computed columns were copied back too (empty after copyToWork).
  EXPECT_TRUE(
      value(db::AAA, "SELECT 借方 FROM Mkamoku WHERE B_ID = 2 AND code = '41101'").isNull());
  // Department 1 is untouched: its written 11 still reads 110000.
  EXPECT_EQ(
      value(db::AAA, "SELECT 残高合計 FROM Mkamoku WHERE B_ID = 1 AND code = '11101'").toInt(),
      110000);
  // Still four rows: the work-only 50000 was not inserted.
  EXPECT_EQ(value(db::AAA, "SELECT COUNT(*) FROM Mkamoku").toInt(), 4);
  EXPECT_EQ(value(db::AAA, "SELECT 予算 FROM Mkamoku2 WHERE B_ID = 2").toInt(), 77);
  EXPECT_TRUE(value(db::AAA, "SELECT 予算 FROM Mkamoku2 WHERE B_ID = 1").isNull());
  EXPECT_EQ(value(db::AAA, "SELECT 借方 FROM Mhojokamoku WHERE B_ID = 2").toInt(), 5);
  // The work-only sub-account 41101/002 was not inserted either.
  EXPECT_EQ(value(db::AAA, "SELECT COUNT(*) FROM Mhojokamoku").toInt(), 2);
}

TEST_F(WorkAccountsTest, MonthlyBaseRowsCarryOnlyCodesNamesAndFlags) {
  const QString flags =
      "FlgA SMALLINT, FlgB SMALLINT, FlgC SMALLINT, FlgD SMALLINT, FlgE "
      "SMALLINT, FlgF SMALLINT, FlgG SMALLINT, FlgH SMALLINT, FlgI SMALLINT, "
      "FlgJ SMALLINT, FlgK SMALLINT, FlgL SMALLINT, FlgAN SMALLINT, kubun INTEGER";
  // The monthly tables get code, name, flag and amount columns; the 00000 row is stale content the
  // copy must clear.
  sql(db::WWW, QString("CREATE TABLE Mtukibetu (code VARCHAR(5) PRIMARY KEY, 科目名 VARCHAR(40), "
                       "%1, dumy INTEGER, 前残高 MONEY, \"　4月\" MONEY, 計 MONEY)")
                   .arg(flags));
  sql(db::WWW, QString("CREATE TABLE Mtukibetu2 (SNo INTEGER PRIMARY KEY, 科目名 VARCHAR(40), %1, "
                       "Code VARCHAR(5), 前残高 MONEY, \"　4月\" MONEY, 計 MONEY)")
                   .arg(flags));
  sql(db::WWW, "INSERT INTO Mtukibetu (code) VALUES ('00000')");
  core::WorkAccounts::copyMonthlyBase(1);
  // Department 1's codes, with 科目名 "科目1" and FlgA and FlgL both 11 as stored.
  EXPECT_EQ(value(db::WWW, "SELECT group_concat(code || 科目名 || FlgA || FlgL) FROM Mtukibetu")
                .toString(),
            "11101科目11111,41101科目11111");
  // Only code, name and FlgA to FlgL are filled; FlgAN, kubun and the amounts stay NULL.
  EXPECT_EQ(value(db::WWW,
                  "SELECT COUNT(*) FROM Mtukibetu WHERE FlgAN IS NULL AND kubun IS NULL "
                  "AND 前残高 IS NULL AND 計 IS NULL")
                .toInt(),
            2);
  EXPECT_EQ(value(db::WWW, "SELECT SNo || 科目名 || FlgA || Code FROM Mtukibetu2").toString(),
            "5収入141101");
}

TEST_F(WorkAccountsTest, AnErrorLeavesTheWorkAccountsAsTheyWere) {
  // Every insert into work hojokamoku now aborts, so the copy fails part-way.
  sql(db::WWW,
      "CREATE TRIGGER fail BEFORE INSERT ON hojokamoku BEGIN SELECT RAISE(ABORT, 'full'); END");
  EXPECT_THROW(core::WorkAccounts::copyToWork(1), db::DbError);
  EXPECT_FALSE(db::inTransaction(db::WWW));
  // Everything the failed copy wrote is undone: kamoku holds only the stale 99999 and hojokamoku
  // its one row.
  EXPECT_EQ(value(db::WWW, "SELECT group_concat(code) FROM kamoku").toString(), "99999");
  EXPECT_EQ(value(db::WWW, "SELECT COUNT(*) FROM hojokamoku").toInt(), 1);
}

}  // namespace
