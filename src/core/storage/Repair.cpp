/*
 * TReIndex::Work repairs a data set in four steps. It restores the declared keys of BUMON and
 * Mkamoku, reindexes and integrity-checks every table on the data and work connections, renumbers
 * renNo of WKTBL0, and then shows one message summing up the outcome. Single tables that fail are
 * collected by name, while any other database error sets outsideError.
 */
#include "core/storage/Repair.h"

#include "core/services/Ui.h"
#include "core/storage/TableMaker.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_Mkamoku.h"
#include "core/tables/WWW_WKTBL0.h"
#include "platform/db/Db.h"

using namespace core;

namespace {

namespace bumon = core::tables::aaa::BUMON;
namespace mk = core::tables::aaa::Mkamoku;
namespace wk0 = core::tables::www::WKTBL0;

// A table counts as repaired only when the check after reindexing returns exactly one line, ok. A
// database error counts as not repaired instead of ending the run.
bool repairOne(const QString& connection, const QString& table) {
  try {
    db::reindex(connection, table);
    return db::integrityCheck(connection, table) == QStringList{QStringLiteral("ok")};
  } catch (const db::DbError&) {
    return false;
  }
}

}  // namespace

// The keys of `BUMON` and `Mkamoku` as their scripts declare them: a table that
// lost its key is rebuilt; the chart index of `Mkamoku` is created when missing.
void TReIndex::rebuildKeys() {
  const QString& c = db::AAA;
  const struct {
    QString table;
    QStringList key;
  } keys[] = {{bumon::kTable.name(), {bumon::code.name()}},
              {mk::kTable.name(), {mk::B_ID.name(), mk::code.name()}}};
  for (const auto& k : keys) {
    if (!db::tableExists(c, k.table)) continue;
    // The ordered key column lists are compared, so a key with the same columns in another order
    // also triggers a rebuild.
    if (db::tableLayout(c, k.table).primaryKey() != k.key)
      TMakeTable::rebuild(c, k.table, TMakeTable::MakeTableA());
  }
  if (db::tableExists(c, mk::kTable.name()))
    db::exec(c,
             QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3, %4, %5, %6)")
                 .arg(db::quoteId(db::indexName(mk::kTable.name(), u"FlgCBcode")), mk::kTable.sql(),
                      mk::B_ID.sql(), mk::FlgC.sql(), mk::FlgB.sql(), mk::code.sql()));
}

QStringList TReIndex::repairTables(const QString& connection, bool progress, bool* outsideError) {
  QStringList failed;
  try {
    // On the work connection also the tables of its journal and scratch files.
    const QStringList tables = db::tableNames(connection) + db::journalTableNames(connection) +
                               db::scratchTableNames(connection);
    // The maximum is size - 1 because each step reports its zero-based index: 5 tables give a
    // maximum of 4 and steps 0 to 4.
    if (progress) ui().progressStart(QStringLiteral("破損ファイルの修復"), int(tables.size()) - 1);
    for (qsizetype i = 0; i < tables.size(); ++i) {
      if (!repairOne(connection, tables[i])) failed << tables[i];
      if (progress) ui().progressStep(int(i));
    }
    if (progress) ui().progressEnd();
    // An error from the vacuum, or from listing the tables, sets outsideError, and the names
    // already collected are still returned.
    db::vacuum(connection);
  } catch (const db::DbError&) {
    if (progress) ui().progressEnd();
    *outsideError = true;
  }
  return failed;
}

void TReIndex::renumberRecentList(const QString& connection) {
  const QString table = wk0::kTable.name();
  if (!db::tableExists(connection, table)) return;
  QStringList others;
  for (const QString& c : db::tableLayout(connection, table).names())
    if (c.compare(wk0::renNo.name(), Qt::CaseInsensitive) != 0) others << db::quoteId(c);
  const QString rest = others.isEmpty() ? QString() : QStringLiteral(", ") + others.join(u", ");
  // The copy lives in the temp schema and is dropped first, so a copy left behind does not block
  // the CREATE.
  const QString copy = QStringLiteral("temp.\"renumber_WKTBL0\"");
  db::Transaction tx(connection);
  db::exec(connection, QStringLiteral("DROP TABLE IF EXISTS %1").arg(copy));
  db::exec(connection,
           QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2").arg(copy, db::quoteId(table)));
  db::emptyTable(connection, table);
  // ROW_NUMBER over the old renNo order renumbers from 1 and keeps the relative order, so old
  // numbers 4, 9, 12 become 1, 2, 3; the other columns are copied unchanged.
  db::exec(connection,
           QStringLiteral("INSERT INTO %1 (%4%2) SELECT ROW_NUMBER() OVER (ORDER BY %4)%2 FROM %3")
               .arg(wk0::kTable.sql(), rest, copy, wk0::renNo.sql()));
  db::exec(connection, QStringLiteral("DROP TABLE %1").arg(copy));
  tx.commit();
}

TReIndex::Result TReIndex::Work() {
  Result r;
  try {
    rebuildKeys();
  } catch (const db::DbError&) {
    r.outsideError = true;
  }
  // Both repairs run even after rebuildKeys failed, and they share one outsideError flag.
  r.failedDataTables = repairTables(db::AAA, false, &r.outsideError);
  r.failedWorkTables = repairTables(db::WWW, true, &r.outsideError);
  if (r.outsideError)
    ui().error(QStringLiteral("エラーが発生しました。") + QStringLiteral("\n\r") + dataFolder_);

  try {
    renumberRecentList(db::WWW);
  } catch (const db::DbError&) {
    r.renumberFailed = true;
  }

  // A renumbering error takes precedence and hides the list of unrepaired tables.
  if (r.renumberFailed) {
    ui().error(QStringLiteral("エラーが発生しました。ホルネ工房までご連絡ください。"));
  } else if (r.failedDataTables.isEmpty() && r.failedWorkTables.isEmpty()) {
    ui().information(QStringLiteral("データ修復及びインデックスの再構築が終わりました。"));
  } else {
    QStringList lines{
        QStringLiteral("データ修復及びインデックスの再構築が終わりましたが、"
                       "次のテーブルは修復できませんでした。")};
    for (const QString& t : r.failedDataTables) lines << QStringLiteral("データフォルダ：") + t;
    for (const QString& t : r.failedWorkTables) lines << QStringLiteral("作業フォルダ：") + t;
    ui().warning(lines.join(QLatin1Char('\n')));
  }
  return r;
}
