/*
 * Tests the repair routine TReIndex against a normal data set that the fixture opens. Helpers
 * spoil it in separate ways: an index whose declared order no longer matches its entries, free
 * pages, a key and an index removed, and gaps in the recency numbers. Work() is then checked to
 * report per-table failures, make integrity checks pass, leave no free pages, restore the key and
 * the index, and drive and hide the progress display. One test overwrites a table's root page to
 * check that a damaged table is named while the others are still repaired.
 */
#include <QFile>

#include "core/OpeningFixture.h"
#include "core/storage/Repair.h"

namespace {

// Unlike the old-format test's helper, NULL prints as an empty string through QVariant::toString.
QString rows(const QString& connection, const QString& sql) {
  QStringList out;
  db::Query q(connection);
  q.execOrThrow(sql);
  while (q.next()) {
    QStringList cells;
    for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString();
    out << cells.join(u' ');
  }
  return out.join(QStringLiteral(" | "));
}

class RepairTest : public OpeningTest {
 protected:
  void SetUp() override {
    OpeningTest::SetUp();
    open();
  }
  // Rebinds a connection so that it reads the schema again.
  void rebind(const QString& connection) {
    const QString folder = db::folderOf(connection);
    ASSERT_TRUE(db::bindFolder(connection, folder));
  }
  // Declares the journal's date index descending while its entries stay
  // ascending: the index no longer matches its table.
  void spoilDateIndex(const QString& connection) {
    // The fifty rows have ascending dates, so once the index is declared descending its stored
    // order contradicts its declaration and integrityCheck stops returning ok.
    db::Transaction tx(connection);
    for (int i = 1; i <= 50; ++i)
      db::exec(connection, "INSERT INTO denpyou1 (SNo, Sub_No, hizuke) VALUES (?, 1, ?)",
               {i, QDate(2024, 4, 1).addDays(i)});
    tx.commit();
    // writable_schema lets the UPDATE edit sqlite_master directly; only the stored SQL changes,
    // not the index pages.
    db::exec(connection, "PRAGMA writable_schema=ON");
    // The work connection's work journal is in its journal file.
    db::exec(connection,
             QStringLiteral("UPDATE %1.sqlite_master SET sql = 'CREATE INDEX \"denpyou1_hizuke\" "
                            "ON \"denpyou1\" (\"hizuke\" DESC, \"SNo\", \"Sub_No\")' WHERE name = "
                            "'denpyou1_hizuke'")
                 .arg(connection == db::WWW ? QStringLiteral("journal") : QStringLiteral("main")));
    db::exec(connection, "PRAGMA writable_schema=OFF");
    rebind(connection);
  }
  // Leaves free pages behind in a file (enough rows for several pages of any size).
  void leaveFreePages(const QString& connection, const QString& table) {
    db::Transaction tx(connection);
    // 3000 rows, each with 20 wide characters, fill several pages; deleting them afterwards puts
    // those pages on the free list that freePages counts.
    for (int i = 0; i < 3000; ++i)
      db::exec(connection, QStringLiteral("INSERT INTO %1 (code, 科目名) VALUES (?, ?)").arg(table),
               {QString::number(10000 + i), QString(20, QChar(u'あ'))});
    tx.commit();
    db::exec(connection, QStringLiteral("DELETE FROM %1").arg(table));
  }
  int freePages(const QString& connection) {
    return db::scalar(connection, "PRAGMA freelist_count").toInt();
  }
};

}  // namespace

// Renumbering keeps the current order but numbers the rows from 1 with no gaps; for example, 9998,
// 9999, 20000 and 30000 become 1 to 4. Without the fixture, the work folder is bound and its
// tables are created by hand, and the connection is closed at the end.
TEST(RenumberTest, RecentListGetsGapFreeNumbersInItsOrder) {
  TestFolders folders;
  ASSERT_TRUE(db::bindFolder(db::WWW, folders.workDir()));
  db::runScript(db::WWW, TMakeTable::MakeTableW());
  for (const auto& [numbers, expected] :
       {std::pair{QList<int>{3, 7, 20}, QString("1 a | 2 b | 3 c")},
        std::pair{QList<int>{9998, 9999, 20000, 30000}, QString("1 a | 2 b | 3 c | 4 d")}}) {
    db::exec(db::WWW, "DELETE FROM WKTBL0");
    for (int i = 0; i < numbers.size(); ++i)
      db::exec(db::WWW, "INSERT INTO WKTBL0 (renNo, code1, F) VALUES (?, ?, 1)",
               {numbers[i], QString(QChar(u'a' + i))});
    TReIndex::renumberRecentList(db::WWW);
    EXPECT_EQ(rows(db::WWW, "SELECT renNo, code1 FROM WKTBL0 ORDER BY renNo"), expected);
  }
  db::closeConnection(db::WWW);
}

TEST_F(RepairTest, ReindexesAndOptimisesEveryTableAndRestoresKeys) {
  spoilDateIndex(db::AAA);
  spoilDateIndex(db::WWW);
  // These ASSERTs make sure the damage really exists, so the later ok results show a repair and
  // are not just a sign that nothing was wrong.
  ASSERT_NE(db::integrityCheck(db::AAA), QStringList{"ok"});
  ASSERT_NE(db::integrityCheck(db::WWW), QStringList{"ok"});
  leaveFreePages(db::AAA, "zaisan");
  leaveFreePages(db::WWW, "Mkamoku");
  ASSERT_GT(freePages(db::AAA), 0);
  ASSERT_GT(freePages(db::WWW), 0);
  // A department table without its key, and the chart index gone.
  sql("DROP TABLE BUMON");
  sql("CREATE TABLE BUMON (code INTEGER, Bumonmei VARCHAR(40), Path VARCHAR(200), F1 INTEGER, "
      "F2 INTEGER, F3 INTEGER, F4 INTEGER, F5 INTEGER, F6 INTEGER, F7 INTEGER, F8 INTEGER, "
      "F9 INTEGER, F10 INTEGER, F11 INTEGER, F12 INTEGER, F13 INTEGER, F14 INTEGER, F15 INTEGER, "
      "S1 VARCHAR(10), S2 VARCHAR(10), S3 VARCHAR(10), S4 VARCHAR(10), S5 VARCHAR(10))");
  sql("INSERT INTO BUMON (code, Bumonmei) VALUES (0, '合計'), (1, '本部')");
  sql("DROP INDEX Mkamoku_FlgCBcode");
  db::exec(db::WWW,
           "INSERT INTO WKTBL0 (renNo, code1, F) VALUES (3, 'a', 1), (7, 'b', 1), (20, 'c', 1)");

  const TReIndex::Result r = TReIndex(dm.DataPathName).Work();

  EXPECT_EQ(ui.texts(), QStringList{"データ修復及びインデックスの再構築が終わりました。"});
  EXPECT_TRUE(r.failedDataTables.isEmpty());
  EXPECT_TRUE(r.failedWorkTables.isEmpty());
  EXPECT_EQ(db::integrityCheck(db::AAA), QStringList{"ok"});
  EXPECT_EQ(db::integrityCheck(db::WWW), QStringList{"ok"});
  EXPECT_EQ(freePages(db::AAA), 0);
  EXPECT_EQ(freePages(db::WWW), 0);
  EXPECT_EQ(db::tableLayout(db::AAA, u"BUMON").primaryKey(), QStringList{"code"});
  EXPECT_EQ(rows(db::AAA, "SELECT code, Bumonmei FROM BUMON ORDER BY code"), "0 合計 | 1 本部");
  EXPECT_TRUE(db::indexExists(db::AAA, u"Mkamoku_FlgCBcode"));
  EXPECT_EQ(rows(db::WWW, "SELECT renNo, code1 FROM WKTBL0 ORDER BY renNo"), "1 a | 2 b | 3 c");
  // Every table of work.db and of the journal file (the work journal and the note
  // of a build left pending).
  EXPECT_EQ(db::journalTableNames(db::WWW).size(), 2);
  // One progress step for each work.db table, plus the two journal-file tables counted just above.
  EXPECT_EQ(ui.progressSteps(), db::tableNames(db::WWW).size() + 2);
  EXPECT_FALSE(ui.progressVisible());
}

TEST_F(RepairTest, ADamagedTableIsNamedAndTheOthersRepaired) {
  {
    db::Transaction tx(db::AAA);
    for (int i = 0; i < 400; ++i)
      sql("INSERT INTO zaisan (code, 注記) VALUES (?, ?)",
          {QString::number(10000 + i), QString(60, 'x')});
    tx.commit();
  }
  spoilDateIndex(db::AAA);
  // The data file is closed before it is written, so the connection cannot hold the page or write
  // over it later.
  const int root = value("SELECT rootpage FROM sqlite_master WHERE name = 'zaisan'").toInt();
  const int pageSize = value("PRAGMA page_size").toInt();
  db::closeConnection(db::AAA);
  {
    QFile file(dataFolder() + "data.db");
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Pages are numbered from 1, so the root page starts at (root − 1) × pageSize; for example,
    // root 5 with 4096-byte pages starts at byte 16384.
    ASSERT_TRUE(file.seek(qint64(root - 1) * pageSize));
    file.write(QByteArray(pageSize, char(0xA5)));
  }
  // Rebinding reopens the damaged file for the repair run.
  ASSERT_TRUE(db::bindFolder(db::AAA, dataFolder()));

  const TReIndex::Result r = TReIndex(dm.DataPathName).Work();

  // Only zaisan is reported, and the spoilt denpyou1 index in the same file still passes its own
  // check, so damage to one table does not stop the others being repaired.
  EXPECT_EQ(r.failedDataTables, QStringList{"zaisan"});
  EXPECT_TRUE(r.failedWorkTables.isEmpty());
  EXPECT_EQ(db::integrityCheck(db::AAA, "denpyou1"), QStringList{"ok"});
  // The damaged file cannot be optimised either.
  EXPECT_EQ(ui.texts().value(0), "エラーが発生しました。\n\rdata/");
  EXPECT_EQ(
      ui.lastText(),
      "データ修復及びインデックスの再構築が終わりましたが、次のテーブルは修復できませんでした。\n"
      "データフォルダ：zaisan");
}
