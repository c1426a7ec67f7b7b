/*
 * Checks how table scripts and table maintenance behave. splitScript cuts a script into
 * statements. runScript runs them as one unit, gives each index a name led by its table's name,
 * and keeps one row per created table in __table_format. Renaming moves a table's indexes and
 * format row to the new name. ReplacementTable builds a table under a passing name that only takes
 * the old one's place once put there, inside the caller's transaction. rebuildTable copies rows
 * into a new layout and, when it fails, leaves table, rows, indexes and format mark as they were.
 */
#include <QFileInfo>

#include "DbFixture.h"
#include "platform/db/Columns.h"
#include "platform/db/RecordWriter.h"
#include "platform/db/Schema.h"
#include "platform/db/Script.h"
#include "platform/db/TableFormat.h"
#include "platform/db/Transaction.h"

namespace {

// Semicolons sit inside a comment, a default string and a block comment, and both tables declare
// an index of the same name FlgCBcode; each table must still get an index of its own.
const QString kScript = QStringLiteral(R"(
-- accounts; a ';' in a comment
CREATE TABLE IF NOT EXISTS kamoku (code VARCHAR(5) PRIMARY KEY, "科目名" VARCHAR(40) DEFAULT 'a;b',
  FlgB SMALLINT, FlgC SMALLINT);
CREATE INDEX IF NOT EXISTS "FlgCBcode" ON "kamoku" ("FlgC", "FlgB", "code");
/* fund-flow lines; */
CREATE TABLE IF NOT EXISTS kamoku2 (SNo INTEGER PRIMARY KEY, code VARCHAR(5), FlgB SMALLINT, FlgC SMALLINT);
CREATE INDEX IF NOT EXISTS FlgCBcode ON kamoku2 (FlgC, FlgB, SNo);
)");

// Index names in the order db::indexes gives them, so a test can compare them with a QStringList.
QStringList indexNames(const QString& table) {
  QStringList out;
  for (const db::IndexInfo& i : db::indexes(db::AAA, table)) out << i.name;
  return out;
}

}  // namespace

TEST(ScriptSplit, RespectsQuotesAndComments) {
  // A semicolon inside a double-quoted name, a quoted string with a doubled quote, a line comment,
  // a block comment or a bracketed name does not split; the comment-only piece and the blank piece
  // before the last ';' yield no statement.
  const QStringList parts = db::splitScript(
      QStringLiteral("CREATE TABLE \"a;b\" (x VARCHAR(5) DEFAULT ';');\n-- only a comment;\n"
                     "/* c; */ INSERT INTO [x;y] VALUES ('it''s;');  ;"));
  ASSERT_EQ(parts.size(), 2);
  // The statement comes back without its closing semicolon and without the newline after it.
  EXPECT_EQ(parts[0], QStringLiteral("CREATE TABLE \"a;b\" (x VARCHAR(5) DEFAULT ';')"));
  // Only the end is checked, so the test holds whether or not the leading block comment stays in
  // the piece.
  EXPECT_TRUE(parts[1].endsWith(QStringLiteral("VALUES ('it''s;')")));
}

TEST_F(DbTest, ScriptRunnerPrefixesIndexesAndRecordsFormat) {
  const db::ScriptResult r = db::runScript(db::AAA, kScript);
  EXPECT_EQ(r.createdTables, (QStringList{"kamoku", "kamoku2"}));
  EXPECT_EQ(indexNames("kamoku"), QStringList{"kamoku_FlgCBcode"});
  EXPECT_EQ(indexNames("kamoku2"), QStringList{"kamoku2_FlgCBcode"});
  // The name is given as KAMOKU, so the lookup ignores case; a table the script created is marked
  // 4.00.
  EXPECT_EQ(db::tableFormatVersion(db::AAA, u"KAMOKU"), QStringLiteral("4.00"));
  EXPECT_EQ(value(QStringLiteral("SELECT locale || ',' || user_major FROM __table_format WHERE "
                                 "tbl = 'kamoku2'"))
                .toString(),
            QStringLiteral("0,1"));

  // Running it again creates nothing and keeps the rows and an old format mark.
  sql(QStringLiteral("INSERT INTO kamoku (code) VALUES ('1')"));
  db::setTableFormat(db::AAA, u"kamoku", db::kOldTableFormat);
  EXPECT_TRUE(db::runScript(db::AAA, kScript).createdTables.isEmpty());
  EXPECT_EQ(db::tableFormatVersion(db::AAA, u"kamoku"), QStringLiteral("3.00"));
  EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM kamoku")).toInt(), 1);
  // A table the scripts did not create reports the current format.
  sql(QStringLiteral("CREATE TABLE foreign_table (a INTEGER)"));
  // A table with no row in __table_format is reported as current, not as old.
  EXPECT_EQ(db::tableFormatVersion(db::AAA, u"foreign_table"), QStringLiteral("4.00"));

  // A failing script applies nothing.
  EXPECT_THROW(
      db::runScript(db::AAA, QStringLiteral("CREATE TABLE IF NOT EXISTS z (a INTEGER);"
                                            "CREATE INDEX IF NOT EXISTS i ON nosuch (a);")),
      db::DbError);
  // The first statement made z, yet z is gone after the second failed, so the statements of a
  // script are undone together.
  EXPECT_FALSE(db::tableExists(db::AAA, u"z"));
}

TEST_F(DbTest, TableNameWithQuoteIsQuotedSafely) {
  // The name holds a double quote, a semicolon and a comment start; quoteId must turn it into a
  // single identifier, or the CREATE would split at the ';'.
  const QString name = QStringLiteral("we\"ird; DROP TABLE x --");
  db::runScript(db::AAA, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (\"a\"\"b\" VARCHAR(10));")
                             .arg(db::quoteId(name)));
  ASSERT_TRUE(db::tableExists(db::AAA, name));
  // Column and table names are passed raw; addColumn quotes them itself.
  db::addColumn(db::AAA, name, QStringLiteral("c\"d"), QStringLiteral("MONEY"));
  db::RecordWriter(db::AAA, name).insert({{"a\"b", "x"}, {"c\"d", 3}});
  // Read back by plain SQL, the MONEY column holds 30000 for the 3 given to RecordWriter.
  EXPECT_EQ(value(QStringLiteral("SELECT \"c\"\"d\" FROM %1").arg(db::quoteId(name))).toLongLong(),
            30000);
  db::renameTable(db::AAA, name, name + QStringLiteral("2"));
  EXPECT_TRUE(db::tableExists(db::AAA, name + QStringLiteral("2")));
  db::emptyTable(db::AAA, name + QStringLiteral("2"));
  db::dropTable(db::AAA, name + QStringLiteral("2"));
  EXPECT_TRUE(db::tableNames(db::AAA).isEmpty());
  // addColumn throws DbError for a type text that carries a closing parenthesis and a second
  // statement.
  EXPECT_THROW(db::addColumn(db::AAA, QStringLiteral("t"), QStringLiteral("c"),
                             QStringLiteral("INTEGER); DROP TABLE t; --")),
               db::DbError);
}

TEST_F(DbTest, RenameMovesIndexesAndFormat) {
  db::runScript(db::AAA, kScript);
  // The prefixed index and the format row follow the new name, which frees the name
  // kamoku_FlgCBcode.
  db::renameTable(db::AAA, QStringLiteral("kamoku"), QStringLiteral("kamoku_old"));
  EXPECT_EQ(indexNames("kamoku_old"), QStringList{"kamoku_old_FlgCBcode"});
  EXPECT_FALSE(db::indexExists(db::AAA, u"kamoku_FlgCBcode"));
  EXPECT_EQ(
      value(QStringLiteral("SELECT COUNT(*) FROM __table_format WHERE tbl='kamoku_old'")).toInt(),
      1);
  // The original name can be created again with its own index.
  db::runScript(db::AAA, kScript);
  // Recreating kamoku works only because the rename freed its index name.
  EXPECT_EQ(indexNames("kamoku"), QStringList{"kamoku_FlgCBcode"});
}

TEST_F(DbTest, AReplacementTableTakesTheOldOnesPlaceOnlyWhenPutThere) {
  const QString script =
      QStringLiteral("CREATE TABLE IF NOT EXISTS \"led\" (n INTEGER, t VARCHAR(40));");
  db::runScript(db::AAA, script);
  sql(QStringLiteral("INSERT INTO led VALUES (1, 'old')"));
  // Joins column t in rowid order, showing which table now sits under the name led.
  const auto rows = [this] {
    return value(QStringLiteral("SELECT group_concat(t) FROM (SELECT t FROM led ORDER BY rowid)"))
        .toString();
  };
  const auto has = [](const QString& table) { return db::tableExists(db::AAA, table); };

  // A rollback leaves the old table; the passing name is gone with it.
  {
    db::Transaction t(db::AAA);
    // The replacement is made from the script under led_new while led keeps its rows.
    db::ReplacementTable r(db::AAA, QStringLiteral("led"), script);
    EXPECT_EQ(r.name(), QStringLiteral("led_new"));
    sql(QStringLiteral("INSERT INTO led_new VALUES (2, 'new')"));
    EXPECT_EQ(rows(), QStringLiteral("old"));
    // After the swap, inside the open transaction, the name led shows the new rows.
    r.putInPlace();
    EXPECT_EQ(rows(), QStringLiteral("new"));
  }
  // The transaction ended without commit, so the swap and led_new are both undone.
  EXPECT_EQ(rows(), QStringLiteral("old"));
  EXPECT_FALSE(has(QStringLiteral("led_new")));

  // A leftover of the passing name is dropped; the new table keeps the
  // script's layout and format row under the old name.
  sql(QStringLiteral("CREATE TABLE led_new (x)"));
  {
    db::Transaction t(db::AAA);
    // A leftover led_new with another layout is dropped and made again from the script, so the
    // two-column insert after it fits.
    db::ReplacementTable r(db::AAA, QStringLiteral("led"), script);
    sql(QStringLiteral("INSERT INTO led_new VALUES (2, 'new')"));
    r.putInPlace();
    t.commit();
  }
  EXPECT_EQ(rows(), QStringLiteral("new"));
  EXPECT_FALSE(has(QStringLiteral("led_new")));
  // The column keeps the script's declared type, not the leftover's.
  EXPECT_EQ(value(QStringLiteral("SELECT type FROM pragma_table_info('led') WHERE name = 't'"))
                .toString(),
            QStringLiteral("VARCHAR(40)"));
  // The swap leaves a single format row for led, not one for each name it passed through.
  EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM __table_format WHERE tbl = 'led'")).toInt(),
            1);

  // A script that does not create the table under its quoted name, or that
  // indexes it, is refused.
  for (const char* refused :
       {"CREATE TABLE IF NOT EXISTS led (n)",
        "CREATE TABLE IF NOT EXISTS \"led\" (n); CREATE INDEX byN ON \"led\" (n);"})
    EXPECT_THROW(db::ReplacementTable(db::AAA, QStringLiteral("led"), QString::fromUtf8(refused)),
                 db::DbError)
        << refused;
  // A refused construction leaves no led_new behind.
  EXPECT_FALSE(has(QStringLiteral("led_new")));

  // Replaced again and again, the file reuses the pages the tables before
  // left: it holds two tables' worth, not one more at every replacement.
  const auto replace = [&] {
    db::Transaction t(db::AAA);
    db::ReplacementTable r(db::AAA, QStringLiteral("led"), script);
    sql(QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c "
                       "WHERE i < 5000) INSERT INTO led_new SELECT i, printf('%040d', i) FROM c"));
    r.putInPlace();
    t.commit();
  };
  // Two replacements first, so the file holds one live table plus the pages freed by the one
  // before.
  replace();
  replace();
  const qint64 pages = value(QStringLiteral("PRAGMA page_count")).toLongLong();
  for (int i = 0; i < 5; ++i) replace();
  // Five more replacements may add at most 2 pages, so the freed pages are reused rather than new
  // ones added each time.
  EXPECT_LE(value(QStringLiteral("PRAGMA page_count")).toLongLong(), pages + 2);
  EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM led")).toInt(), 5000);
}

TEST_F(DbTest, RebuildWidensAndKeepsRowsAndIndexes) {
  db::runScript(db::AAA, kScript);
  sql(QStringLiteral("INSERT INTO kamoku VALUES ('100', '現金', 1, 2), ('200', NULL, NULL, 0)"));
  sql(QStringLiteral("CREATE TABLE XXXX (leftover INTEGER)"));  // a leftover of an earlier rebuild
  // The new layout widens 科目名 from 40 to 100 and adds SNo to kamoku.
  const QString newScript =
      QString(kScript)
          .replace(QStringLiteral("VARCHAR(40)"), QStringLiteral("VARCHAR(100)"))
          .replace(QStringLiteral("FlgC SMALLINT);"),
                   QStringLiteral("FlgC SMALLINT, SNo INTEGER);"));
  const db::RebuildResult r = db::rebuildTable(db::AAA, QStringLiteral("kamoku"), newScript);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(r.rowsCopied, 2);
  EXPECT_EQ(db::columnWidth(db::AAA, u"kamoku", u"科目名"), 100);
  EXPECT_TRUE(db::hasColumn(db::AAA, u"kamoku", u"SNo"));
  // The NULL name stays NULL and FlgC is carried over: '現金2|∅0'.
  EXPECT_EQ(value(QStringLiteral("SELECT group_concat(coalesce(科目名,'∅') || FlgC, '|') FROM "
                                 "(SELECT * FROM kamoku ORDER BY code)"))
                .toString(),
            QStringLiteral("現金2|∅0"));
  EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM kamoku WHERE FlgB IS NULL")).toInt(), 1);
  EXPECT_EQ(indexNames("kamoku"), QStringList{"kamoku_FlgCBcode"});
  EXPECT_FALSE(db::tableExists(db::AAA, u"XXXX"));
  // integrityCheck gives the single line "ok" for a sound file.
  EXPECT_EQ(db::integrityCheck(db::AAA), QStringList{"ok"});
}

TEST_F(DbTest, RebuildNarrowsTextAndReportsRefusedValues) {
  sql(QStringLiteral("CREATE TABLE head (法人名 VARCHAR(100), PM1 VARCHAR(10))"));
  sql(QStringLiteral("INSERT INTO head VALUES (?, ?)"),
      {QString(19, QLatin1Char('a')) + QStringLiteral("労働組合"), QStringLiteral("abc")});
  const db::RebuildResult r = db::rebuildTable(
      db::AAA, QStringLiteral("head"),
      QStringLiteral("CREATE TABLE IF NOT EXISTS head (法人名 VARCHAR(20), PM1 INTEGER);"));
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(r.refusedColumns, QStringList{"PM1"});
  // Cut to the 19 'a's rather than 20 characters: the width of 20 is not counted in characters,
  // and a multi-byte character that would cross it is dropped whole.
  EXPECT_EQ(value(QStringLiteral("SELECT 法人名 FROM head")).toString(),
            QString(19, QLatin1Char('a')));
  EXPECT_TRUE(value(QStringLiteral("SELECT PM1 FROM head")).isNull());
}

TEST_F(DbTest, FailedRebuildLeavesTableRowsAndIndexesAsTheyWere) {
  db::runScript(db::AAA, kScript);
  sql(QStringLiteral("INSERT INTO kamoku VALUES ('100', 'a', 1, 1), ('200', 'b', 1, 1)"));
  db::setTableFormat(db::AAA, u"kamoku", db::kOldTableFormat);
  // The new layout makes FlgB unique: the copy of the second row fails half-way.
  const QString bad = QString(kScript).replace(
      QStringLiteral("FlgB SMALLINT, FlgC SMALLINT);\nCREATE INDEX"),
      QStringLiteral("FlgB SMALLINT UNIQUE, FlgC SMALLINT);\nCREATE INDEX"));
  // Guards that the replace matched; otherwise the rebuild would succeed and test nothing.
  ASSERT_NE(bad, kScript);
  // Both rows have FlgB 1, so copying the second breaks UNIQUE after the first is in.
  const db::RebuildResult r = db::rebuildTable(db::AAA, QStringLiteral("kamoku"), bad);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.error.contains(QStringLiteral("UNIQUE"))) << r.error.toStdString();
  EXPECT_EQ(value(QStringLiteral("SELECT group_concat(code) FROM kamoku")).toString(),
            QStringLiteral("100,200"));
  EXPECT_EQ(indexNames("kamoku"), QStringList{"kamoku_FlgCBcode"});
  EXPECT_EQ(db::tableFormatVersion(db::AAA, u"kamoku"), QStringLiteral("3.00"));
  EXPECT_FALSE(db::tableExists(db::AAA, u"XXXX"));
  // The failure leaves no transaction open on the connection.
  EXPECT_FALSE(db::inTransaction(db::AAA));

  // A script that does not create the table fails the same way.
  const db::RebuildResult r2 =
      db::rebuildTable(db::AAA, QStringLiteral("kamoku"), QStringLiteral("SELECT 1;"));
  // With no CREATE TABLE in the script, the rebuild fails and both rows stay.
  EXPECT_FALSE(r2.ok);
  EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM kamoku")).toInt(), 2);
}

TEST_F(DbTest, MaintenanceHelpers) {
  db::runScript(db::AAA, kScript);
  sql(QStringLiteral("INSERT INTO kamoku (code) VALUES ('1')"));
  EXPECT_EQ(db::integrityCheck(db::AAA, QStringLiteral("kamoku")), QStringList{"ok"});
  db::reindex(db::AAA, QStringLiteral("kamoku"));
  db::reindex(db::AAA);
  db::vacuum(db::AAA);
  const QString copy = dir.filePath(QStringLiteral("copy.db"));
  // Writes a compacted copy of the whole database to a new file, checked by opening it read-only
  // under its own connection name.
  db::vacuumInto(db::AAA, copy);
  ASSERT_TRUE(QFileInfo::exists(copy));
  auto c = db::FolderConnection::open(dir.path(), db::FolderConnection::ReadOnly, nullptr,
                                      QStringLiteral("copy.db"));
  ASSERT_TRUE(c.isOpen());
  EXPECT_EQ(db::scalar(c.name(), QStringLiteral("SELECT code FROM kamoku")).toString(),
            QStringLiteral("1"));
  EXPECT_EQ(db::integrityCheck(c.name()), QStringList{"ok"});
  db::dropIndexIfExists(db::AAA, QStringLiteral("kamoku_FlgCBcode"));
  // A second call on an index already gone does not throw.
  db::dropIndexIfExists(db::AAA, QStringLiteral("kamoku_FlgCBcode"));
  EXPECT_TRUE(indexNames("kamoku").isEmpty());
}
