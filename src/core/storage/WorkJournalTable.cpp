#include "core/storage/WorkJournalTable.h"

#include "core/storage/TableMaker.h"
#include "core/tables/Journal_denpyou1.h"
#include "platform/db/Db.h"
#include "platform/db/Script.h"

namespace core::workjournaltable {

namespace wj = core::tables::journal::denpyou1;

QStringList creationScript() {
  const QStringList create = db::splitScript(TMakeTable::MakeTableJ());
  // A script with any other count throws before any statement has run.
  if (create.size() != 3) throw db::DbError(QStringLiteral("no work journal script"));
  return create;
}

const QString& pendingTableSql() {
  static const QString sql = QStringLiteral(
      "CREATE TABLE IF NOT EXISTS \"journal\".\"wj_pending\" (\"departments\" TEXT, "
      "\"accumulate\" INTEGER, \"dataset\" TEXT)");
  return sql;
}

void dropOldLayout() {
  if (db::schemaOf(db::WWW, wj::kTable.name()) == u"main")
    db::dropTable(db::WWW, wj::kTable.name());  // the bare name finds work.db's own table first
}

void ensure() {
  dropOldLayout();
  for (const QString& statement : creationScript()) db::exec(db::WWW, statement);
  db::exec(db::WWW, pendingTableSql());
}

}  // namespace core::workjournaltable
