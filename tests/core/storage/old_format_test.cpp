/*
 * Tests opening a data folder that holds a data set in the older format. SetUp writes departments
 * and chart accounts with OldDataSet and leaves an old work folder. Each test then answers the
 * single upgrade question itself and calls open. Answering Yes is checked to convert every table
 * to format "4.00" and to reshape the chart, departments, ratio table and work journal. Answering
 * No, or an upgrade that fails partway, is checked to leave the data at "3.00" and end the
 * program.
 */
#include "core/OpeningFixture.h"
#include "support/OldDataSet.h"

namespace {

// Joins each row's cells with spaces and joins rows with " | ", printing NULL as "-" so that the
// expected strings can tell a null cell from an empty one. For example, rows (0, NULL) and (1, 2)
// give "0 - | 1 2". A failing statement throws through execOrThrow instead of returning an empty
// string.
QString rows(const QString& connection, const QString& sql) {
  QStringList out;
  db::Query q(connection);
  q.execOrThrow(sql);
  while (q.next()) {
    QStringList cells;
    for (int i = 0; i < q.record().count(); ++i)
      cells << (q.value(i).isNull() ? QStringLiteral("-") : q.value(i).toString());
    out << cells.join(u' ');
  }
  return out.join(QStringLiteral(" | "));
}

class OldFormatTest : public OpeningTest {
 protected:
  // The old data is written before any open, so each test picks its own answer with ui.answer
  // before it calls open.
  void SetUp() override {
    OpeningTest::SetUp();
    setPathName1("data/");
    OldDataSet old(dataFolder());
    // Codes 0..8; code 4 has no name. The others read 0, 2, 1, 1, 3, 1, 2, 1 in F1.
    old.department(0, "合計", 0);
    old.department(1, "本部", 2);
    old.department(2, "第一支部", 1);
    old.department(3, "第二支部", 1);
    old.department(4, "", 1);
    old.department(5, "地区", 3);
    old.department(6, "第三支部", 1);
    old.department(7, "第二本部", 2);  // a summary marked 2 after one marked 3
    old.department(8, "第四支部", 1);
    old.account("11100", "現金", 0, 1);
    // The list feeds the ratio row that the first test expects: 1000 lands in 合計, and 10, 20, 30,
    // 50, 60 land in bumon1, 2, 3, 5 and 6. The 40 has no column, because department 4 is dropped.
    old.account("41100", "組合費収入", 0, 2, std::nullopt, {1000, 10, 20, 30, 40, 50, 60});
    old.account("51100", "当年度収支差額", 0, 2);
    old.account("52000", "繰越金", 0, 2, 120);
    old.account("61000", "当年度収入合計", 7, 2);
    old.account("62000", "前年度繰越金", 0, 2);
    // The converted chart in the first test has no 95000 row, while the failed-upgrade test still
    // finds it.
    old.account("95000", "旧科目", 0, 2);
    // The recency rows that the first test expects (3 11100, 7 11200) come from this old work
    // folder, not from the accounts above.
    OldDataSet::oldWorkFolder(folders.workDir());
  }

  QString format(const QString& connection, const QString& table) {
    return db::tableFormatVersion(connection, table);
  }
};

}  // namespace

TEST_F(OldFormatTest, YesUpgradesLayoutsAndConvertsTheOldData) {
  ui.answer(core::Answer::Yes);
  open();
  // Exactly one question is shown, and the conversion follows only because the answer was Yes.
  ASSERT_EQ(ui.texts(), QStringList{"新しいバージョンへデータ変更してもよいでしょうか。"});
  for (const QString& t : db::tableNames(db::AAA))
    EXPECT_EQ(format(db::AAA, t), "4.00") << t.toStdString();
  for (const QString& t : db::tableNames(db::WWW))
    EXPECT_EQ(format(db::WWW, t), "4.00") << t.toStdString();

  // Layouts of today, the old values kept (an old data set is not new).
  EXPECT_TRUE(db::hasColumn(db::AAA, u"head", u"image1"));
  EXPECT_EQ(db::columnWidth(db::AAA, u"head", u"法人名"), 100);
  EXPECT_EQ(rows(db::AAA, "SELECT 法人名, 会計期首, PassWord FROM head"),
            "旧労働組合 2015-04-01 zebQ3P7");
  EXPECT_TRUE(db::hasColumn(db::AAA, u"BUMON", u"S5"));

  // Chart of this edition.
  EXPECT_EQ(rows(db::AAA, "SELECT code, 科目名, FlgA, FlgB, FlgC, FlgG FROM kamoku ORDER BY code"),
            "11100 現金 0 1 1 - | 41100 組合費収入 0 2 1 - | 51100 当年度収支差額 7 2 1 - | "
            "52000 繰越金 8 2 1 111 | 61000 当年度収入合計 7 2 1 - | 61100 収入合計(A) 7 2 1 - | "
            "62000 前年度繰越金 0 2 1 -");

  // Departments: the nameless one is gone and has no ratio column; levels
  // from the old codes.
  EXPECT_EQ(rows(db::AAA, "SELECT code, F1, F4 FROM BUMON ORDER BY code"),
            "0 - 0 | 1 - 1 | 2 1 2 | 3 1 2 | 5 - 2 | 6 1 3 | 7 - 1 | 8 1 2");
  QStringList ratioColumns;
  for (const auto& c : db::tableLayout(db::AAA, u"anbunwari").columns) ratioColumns << c.name;
  // The first six columns are skipped, so only the per-department columns are compared; bumon4 is
  // absent because the nameless department 4 is removed.
  EXPECT_EQ(ratioColumns.mid(6),
            (QStringList{"bumon1", "bumon2", "bumon3", "bumon5", "bumon6", "bumon7", "bumon8"}));

  // Ratios from the chart, each department from its own chart column.
  EXPECT_EQ(rows(db::AAA,
                 "SELECT code, FlgA, FlgB, 合計, bumon1, bumon2, bumon3, bumon5, bumon6 "
                 "FROM anbunwari ORDER BY code"),
            "41100 0 2 1000 10 20 30 50 60 | 51100 7 2 - - - - - - | 52000 8 2 - - - - - - | "
            "61000 7 2 - - - - - - | 61100 7 2 - - - - - - | 62000 0 2 - - - - - -");

  // The old work journal is gone (recreated empty), the recency list kept.
  EXPECT_FALSE(db::hasColumn(db::WWW, u"denpyou1", u"old"));
  // The journal is checked both for the old column being gone and for holding no rows.
  EXPECT_EQ(rows(db::WWW, "SELECT COUNT(*) FROM denpyou1"), "0");
  EXPECT_EQ(rows(db::WWW, "SELECT renNo, code1 FROM WKTBL0 ORDER BY renNo"), "3 11100 | 7 11200");

  // Opened again: nothing is asked or converted a second time.
  ui.clear();
  // The second open shows no question, and anbunwari still holds the same six rows, so the
  // conversion did not run twice and did not duplicate rows.
  open();
  EXPECT_TRUE(ui.texts().isEmpty());
  EXPECT_EQ(rows(db::AAA, "SELECT COUNT(*) FROM anbunwari"), "6");
}

TEST_F(OldFormatTest, NoClearsTheDataFolderAndEndsTheProgram) {
  ui.answer(core::Answer::No);
  openEnds(QStringLiteral(
      "データのバージョンが異なるので、このソフトでは実行できませんので、終了します。"));
  // Answering No empties the path name, and the data stays at format "3.00" with no ratio table.
  EXPECT_TRUE(pathName1().isEmpty());
  EXPECT_EQ(format(db::AAA, "kamoku"), "3.00");
  EXPECT_FALSE(db::tableExists(db::AAA, u"anbunwari"));
}

// A ratio table is created before opening, so the upgrade's inserts into it fail partway through.
// The checks below show that none of the earlier steps stuck: the format, the head layout, the old
// F1 values (code 1 still reads 2) and account 95000 are all unchanged.
TEST_F(OldFormatTest, AFailedUpgradeLeavesTheDataSetOld) {
  {
    // The inner scope closes this direct connection before open runs.
    auto data = db::FolderConnection::open(dataFolder(), db::FolderConnection::ReadWrite);
    db::exec(data.name(),
             "CREATE TABLE anbunwari (code VARCHAR(5), 科目名 VARCHAR(40), "
             "FlgA INTEGER, FlgB INTEGER, FlgC INTEGER, 合計 INTEGER, "
             // No row can be added: working out this column fails.
             "stop INTEGER GENERATED ALWAYS AS (abs(-9223372036854775807 - 1)) STORED, "
             "PRIMARY KEY (code))");
  }
  ui.answer(core::Answer::Yes);
  openEnds(QStringLiteral(
      "予期しないエラーが発生しましたので、終了します。\nもう一度起動してください。"));
  EXPECT_EQ(format(db::AAA, "kamoku"), "3.00");
  EXPECT_FALSE(db::hasColumn(db::AAA, u"head", u"image1"));
  EXPECT_FALSE(db::hasColumn(db::AAA, u"anbunwari", u"bumon1"));
  EXPECT_EQ(rows(db::AAA, "SELECT code, F1 FROM BUMON WHERE code <= 1 ORDER BY code"), "0 0 | 1 2");
  EXPECT_EQ(rows(db::AAA, "SELECT COUNT(*) FROM kamoku WHERE code = '95000'"), "1");
}
