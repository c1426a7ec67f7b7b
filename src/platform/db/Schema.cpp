/*
 * Runs schema changes and maintenance statements on a named connection. runScript, renameTable,
 * dropTable, putInPlace and rebuildTable each open a Transaction and commit only at the end. Index
 * names are kept prefixed with their table's name. Format rows in kTableFormatTable follow tables
 * as they are created, renamed and dropped. rebuildTable renames a table to kRebuildTempTable,
 * reruns its script, copies the rows back by column name and drops the old copy.
 */
#include "platform/db/Schema.h"

#include <QRegularExpression>

#include "platform/db/Columns.h"
#include "platform/db/Convert.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Script.h"
#include "platform/db/TableFormat.h"
#include "platform/db/Transaction.h"

namespace db {
namespace {

// The underscore is part of the prefix: "kamoku_FlgCBcode" has the prefix of kamoku, while
// "kamoku2_FlgCBcode" does not.
bool hasTablePrefix(const QString& index, const QString& table) {
  return index.startsWith(table + QLatin1Char('_'), Qt::CaseInsensitive);
}

// Whether the file of an attached schema holds the table.
bool tableInSchema(const QString& connection, const QString& schema, const QString& table) {
  return scalar(connection,
                QStringLiteral("SELECT 1 FROM pragma_table_list WHERE schema = ? AND type = "
                               "'table' AND name = ? COLLATE NOCASE"),
                {schema, table})
      .isValid();
}

// storedTableName gives the name as the database spells it, or an empty string when there is no
// such table.
QString requireTable(const QString& connection, const QString& table) {
  const QString stored = storedTableName(connection, table);
  if (stored.isEmpty()) throw DbError(QStringLiteral("no such table: %1").arg(table));
  return stored;
}

// Copies the rows of `from` into `to`, column by column by name.
int copyByName(const QString& connection, const QString& from, const QString& to,
               QStringList* refused) {
  // Columns are paired by dst.find, so only names present in both layouts are copied. With no such
  // column, no row is copied.
  const TableLayout src = tableLayout(connection, from);
  const TableLayout dst = tableLayout(connection, to);
  QList<QPair<ColumnInfo, ColumnInfo>> common;
  for (const ColumnInfo& s : src.columns)
    if (const ColumnInfo* d = dst.find(s.name)) common << qMakePair(s, *d);
  if (common.isEmpty()) return 0;
  QStringList srcCols, dstCols, marks;
  for (const auto& [s, d] : common) {
    srcCols << quoteId(s.name);
    dstCols << quoteId(d.name);
    marks << QStringLiteral("?");
  }
  // The SELECT and the INSERT list the common columns in the same order, so value(i) binds
  // straight to position i.
  Query read(connection);
  read.prepareOrThrow(QStringLiteral("SELECT %1 FROM %2")
                          .arg(srcCols.join(QStringLiteral(", ")), quoteId(from)))
      .execOrThrow();
  Query write(connection);
  write.prepareOrThrow(
      QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
          .arg(quoteId(to), dstCols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
  int rows = 0;
  while (read.next()) {
    for (int i = 0; i < common.size(); ++i) {
      const auto& [s, d] = common[i];
      const QVariant stored = read.value(i);
      QVariant out = stored;
      // A value is copied as stored when both kinds are the same non-text kind, or when text goes
      // into an unbounded column or one at least as wide. For example, VARCHAR(20) into
      // VARCHAR(40) copies as stored. VARCHAR(40) into VARCHAR(20) goes through storageToText and
      // toStorage.
      const bool sameKind = s.kind == d.kind && d.kind != ColumnKind::Text;
      const bool textFits = s.kind == ColumnKind::Text && d.kind == ColumnKind::Text &&
                            (d.width == 0 || (s.width != 0 && s.width <= d.width));
      if (!stored.isNull() && !sameKind && !textFits) {
        const auto v = toStorage(d, storageToText(s, stored));
        if (v) {
          out = *v;
        } else {
          // A refused value is written as NULL, and its column is reported once however many rows
          // fail.
          out = QVariant();
          if (!refused->contains(d.name)) *refused << d.name;
        }
      }
      write.bind(i, out);
    }
    write.execOrThrow();
    ++rows;
  }
  return rows;
}

void recreateIndexesFor(const QString& connection, const QList<IndexInfo>& list,
                        const QString& oldTable, const QString& newTable) {
  for (const IndexInfo& ix : list) {
    // Only statements that analyze as CREATE INDEX are re-created; any other index entry is
    // skipped.
    const StatementInfo info = analyzeStatement(ix.sql);
    if (info.kind != StatementInfo::CreateIndex) continue;
    QString base = ix.name;
    // "old_x" gives the base "x", which becomes indexName(newTable, "x"). A name without the old
    // prefix keeps all of it as its base.
    if (hasTablePrefix(base, oldTable)) base = base.mid(oldTable.size() + 1);
    exec(connection, rewriteCreateIndex(ix.sql, info, indexName(newTable, base), newTable));
  }
}

void dropIndexes(const QString& connection, const QList<IndexInfo>& list) {
  for (const IndexInfo& ix : list) dropIndexIfExists(connection, ix.name);
}

}  // namespace

ScriptResult runScript(const QString& connection, const QString& script, const QString& schema) {
  ScriptResult result;
  Transaction tx(connection);
  const auto exists = [&](const QString& table) {
    return schema.isEmpty() ? tableExists(connection, table)
                            : tableInSchema(connection, schema, table);
  };
  for (const QString& statement : splitScript(script)) {
    const StatementInfo info = analyzeStatement(statement);
    QString sql = statement;
    bool created = false;
    if (info.kind == StatementInfo::CreateTable) {
      // Recorded before the statement runs, so a table that already existed is not reported as
      // created.
      created = !exists(info.table);
      // The table name in the statement text is replaced with the schema-qualified name.
      if (!schema.isEmpty())
        sql.replace(info.tableStart, info.tableEnd - info.tableStart,
                    quoteId(schema) + u'.' + quoteId(info.table));
    } else if (info.kind == StatementInfo::CreateIndex && !schema.isEmpty()) {
      throw DbError(QStringLiteral("no index is created in %1").arg(schema));
    } else if (info.kind == StatementInfo::CreateIndex && !hasTablePrefix(info.index, info.table)) {
      // An index named without its table's prefix is renamed, because index names are shared by
      // the whole file.
      sql = rewriteCreateIndex(statement, info, indexName(info.table, info.index), info.table);
    }
    exec(connection, sql);
    result.statements << sql;
    // Re-checked after exec, so the table is reported and given a format row only if the statement
    // really made it. No format row is written in an attached schema.
    if (created && exists(info.table)) {
      if (schema.isEmpty()) setTableFormat(connection, info.table, kCurrentTableFormat, 0, 1);
      result.createdTables << info.table;
    }
  }
  tx.commit();
  return result;
}

void addColumn(const QString& connection, const QString& table, const QString& column,
               const QString& declaredType) {
  // The declared type is spliced into the SQL unquoted. It may only be a name with an optional
  // size, such as "VARCHAR(40)" or "NUMERIC(10, 2)"; characters such as ';' or quotes fail to
  // match.
  static const QRegularExpression typeRe(
      QStringLiteral(R"(^\s*[A-Za-z][A-Za-z0-9_ ]*(\(\s*\d+\s*(,\s*\d+\s*)?\))?\s*$)"));
  if (!typeRe.match(declaredType).hasMatch())
    throw DbError(QStringLiteral("invalid column type: %1").arg(declaredType));
  exec(connection, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                       .arg(quoteId(table), quoteId(column), declaredType.trimmed()));
}

void renameTable(const QString& connection, const QString& from, const QString& to) {
  Transaction tx(connection);
  const QString stored = requireTable(connection, from);
  const QList<IndexInfo> list = indexes(connection, stored);
  // Read before the rename, because the format row is keyed by the old stored name.
  const QString format = tableFormatVersion(connection, stored);
  const bool hadRow =
      tableExists(connection, kTableFormatTable) &&
      !scalar(connection,
              QStringLiteral("SELECT 1 FROM %1 WHERE tbl = ?").arg(quoteId(kTableFormatTable)),
              {stored})
           .isNull();
  // The indexes are dropped and re-created rather than left in place, so that they take names with
  // the new table's prefix.
  dropIndexes(connection, list);
  exec(connection, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteId(stored), quoteId(to)));
  recreateIndexesFor(connection, list, stored, to);
  // The row moves only if one existed, so a table that had no format row gets none.
  if (hadRow) {
    removeTableFormat(connection, stored);
    setTableFormat(connection, to, format);
  }
  tx.commit();
}

void dropTable(const QString& connection, const QString& table) {
  Transaction tx(connection);
  exec(connection, QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoteId(table)));
  // The format row is removed even when no table of that name existed.
  removeTableFormat(connection, table);
  tx.commit();
}

ReplacementTable::ReplacementTable(const QString& connection, const QString& table,
                                   const QString& script, const QString& schema)
    : connection_(connection), table_(table), name_(table + QStringLiteral("_new")) {
  QString renamed = script;
  // Replaces every occurrence of the quoted name. If nothing changes, the script never names the
  // table, and the constructor throws before running anything.
  renamed.replace(quoteId(table), quoteId(name_));
  if (renamed == script)
    throw DbError(QStringLiteral("the script does not create table %1").arg(table));
  for (const QString& statement : splitScript(renamed))
    if (analyzeStatement(statement).kind == StatementInfo::CreateIndex)
      throw DbError(QStringLiteral("table %1 is not replaced with its indexes").arg(table));
  // Any leftover table of the passing name is dropped, so runScript creates it anew and reports it
  // in createdTables.
  dropTable(connection, name_);
  if (!runScript(connection, renamed, schema).createdTables.contains(name_))
    throw DbError(QStringLiteral("the script does not create table %1").arg(table));
}

void ReplacementTable::putInPlace() {
  Transaction tx(connection_);
  // The old table is dropped first so that the rename finds its name free.
  dropTable(connection_, table_);
  renameTable(connection_, name_, table_);
  tx.commit();
}

void dropIndexIfExists(const QString& connection, const QString& index) {
  exec(connection, QStringLiteral("DROP INDEX IF EXISTS %1").arg(quoteId(index)));
}

void emptyTable(const QString& connection, const QString& table) {
  exec(connection, QStringLiteral("DELETE FROM %1").arg(quoteId(table)));
}

RebuildResult rebuildTable(const QString& connection, const QString& table, const QString& script) {
  RebuildResult result;
  try {
    Transaction tx(connection);
    const QString stored = requireTable(connection, table);
    // The temporary table itself is refused, since the rebuild drops that table before renaming
    // into it.
    if (stored.compare(kRebuildTempTable, Qt::CaseInsensitive) == 0)
      throw DbError(QStringLiteral("cannot rebuild %1").arg(stored));
    dropTable(connection, kRebuildTempTable);
    // Without this, the renamed old table would keep the index names, and the script's CREATE
    // INDEX IF NOT EXISTS would skip creating them.
    dropIndexes(connection, indexes(connection, stored));
    exec(connection, QStringLiteral("ALTER TABLE %1 RENAME TO %2")
                         .arg(quoteId(stored), quoteId(kRebuildTempTable)));
    runScript(connection, script);
    // The script has to re-create the table under its stored name, or there is nothing to copy
    // into.
    if (!tableExists(connection, stored))
      throw DbError(QStringLiteral("the script does not create table %1").arg(stored));
    result.rowsCopied = copyByName(connection, kRebuildTempTable, stored, &result.refusedColumns);
    dropTable(connection, kRebuildTempTable);
    tx.commit();
    result.ok = true;
  } catch (const DbError& e) {
    // The result is reset so that a failed rebuild reports no copied rows or refused columns, only
    // the error text.
    result = RebuildResult();
    result.error = e.message();
  }
  return result;
}

QStringList integrityCheck(const QString& connection, const QString& table) {
  Query q(connection);
  const QString schema = table.isEmpty() ? QString() : schemaOf(connection, table);
  q.execOrThrow(
      table.isEmpty() ? QStringLiteral("PRAGMA integrity_check")
      : schema.isEmpty()
          ? QStringLiteral("PRAGMA integrity_check(%1)").arg(quoteId(table))
          : QStringLiteral("PRAGMA %1.integrity_check(%2)").arg(quoteId(schema), quoteId(table)));
  QStringList out;
  while (q.next()) out << q.value(0).toString();
  return out;
}

void reindex(const QString& connection, const QString& table) {
  const QString schema = table.isEmpty() ? QString() : schemaOf(connection, table);
  exec(connection, table.isEmpty() ? QStringLiteral("REINDEX")
                   : schema.isEmpty()
                       ? QStringLiteral("REINDEX %1").arg(quoteId(table))
                       : QStringLiteral("REINDEX %1.%2").arg(quoteId(schema), quoteId(table)));
}

void vacuum(const QString& connection) { exec(connection, QStringLiteral("VACUUM")); }

void vacuumInto(const QString& connection, const QString& filePath) {
  // The target path is bound as a parameter rather than spliced into the SQL text.
  exec(connection, QStringLiteral("VACUUM INTO ?"), {filePath});
}

}  // namespace db
