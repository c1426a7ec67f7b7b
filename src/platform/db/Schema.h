// Table helpers: the create-if-missing script runner, adding columns, renaming,
// dropping and emptying tables, the transactional rebuild of a table to the layout
// of its script, and the maintenance operations (integrity check, reindex, vacuum,
// VACUUM INTO copies). All names are quoted; nothing is built from values.
#pragma once

#include <QString>
#include <QStringList>

namespace db {

struct ScriptResult {
  QStringList createdTables;  // tables the script created (they were missing)
  QStringList statements;     // the statements executed, after index renaming
};

// Runs a script of CREATE TABLE IF NOT EXISTS / CREATE INDEX IF NOT EXISTS
// statements (others run as written), all in one transaction. Index names are
// global in a database file, so an index named without its table's prefix is
// created as "<table>_<index>": two tables that both declare index FlgCBcode get
// "kamoku_FlgCBcode" and "kamoku2_FlgCBcode". A table the script creates gets the
// format row ("4.00", 0, 1) in __table_format. Throws DbError (nothing is applied).
// Given the schema of an attached file (db::kScratchSchema), the script's tables
// are created in that file, with no format row: such a file holds only tables
// of the current format. Its scripts create no index.
ScriptResult runScript(const QString& connection, const QString& script,
                       const QString& schema = QString());

// ALTER TABLE t ADD COLUMN c <type>; one column a statement. type is a declared
// type such as "INTEGER" or "VARCHAR(40)". Throws DbError.
void addColumn(const QString& connection, const QString& table, const QString& column,
               const QString& declaredType);

// Renames a table; its indexes are re-created under the new table's names
// ("old_x" becomes "new_x") and its format row moves with it. One transaction.
void renameTable(const QString& connection, const QString& from, const QString& to);

// DROP TABLE IF EXISTS (with its format row).
void dropTable(const QString& connection, const QString& table);
// DROP INDEX IF EXISTS (the full index name).
void dropIndexIfExists(const QString& connection, const QString& index);
// DELETE of every row.
void emptyTable(const QString& connection, const QString& table);

// A table written afresh in the caller's transaction and put in place of the
// table of its name once filled. Rows written into the pages of the old table,
// freed in the same transaction, make SQLite read each of those pages and copy
// it to the rollback journal first (a rollback has to give them back); pages
// an earlier transaction freed are reused without either. So the new table is
// created beside the old one under a passing name ("<table>_new") and takes the
// old one's place after it is filled: the old one is dropped then, and its
// pages serve the next replacement. The file holds both tables until then; a
// rollback of the caller's transaction leaves the old table as it was. For
// tables without indexes (rebuilt after the rename, they would cost what the
// replacement saves, and their names would not come out as the script's).
class ReplacementTable {
 public:
  // Drops a leftover of the passing name and runs the script with the table's
  // quoted name replaced by the passing one (its format row as runScript makes
  // it, in the file of the schema as runScript puts it). Throws DbError when
  // the script does not create the table under its quoted name or creates an
  // index.
  ReplacementTable(const QString& connection, const QString& table, const QString& script,
                   const QString& schema = QString());

  // The table the rows are written into.
  const QString& name() const { return name_; }
  // Drops the table of the name and renames the new one to it (renameTable).
  void putInPlace();

 private:
  QString connection_;
  QString table_;
  QString name_;
};

struct RebuildResult {
  bool ok = false;
  QString error;               // why it failed (the table is then as it was)
  QStringList refusedColumns;  // columns where an old value did not fit the new type
  int rowsCopied = 0;
};

// Brings a table to the layout of the script, in one transaction: a leftover
// "XXXX" table is dropped; the table's indexes are dropped and it is renamed to
// "XXXX"; the script runs (creating the table anew, with its indexes); every row
// is copied back, each column that both layouts have taken by name and converted
// by the new declared type (a value the new column refuses is left empty and its
// column reported); "XXXX" is dropped. All or nothing: on failure the table, its
// rows and its indexes are as they were, and the error text is returned.
RebuildResult rebuildTable(const QString& connection, const QString& table, const QString& script);

// Name of the temporary table of rebuilds.
inline const QString kRebuildTempTable = QStringLiteral("XXXX");

// PRAGMA integrity_check, of the whole file or one table; {"ok"} when sound.
QStringList integrityCheck(const QString& connection, const QString& table = QString());
// REINDEX of every index, or of one table's.
void reindex(const QString& connection, const QString& table = QString());
// VACUUM (not inside a transaction).
void vacuum(const QString& connection);
// VACUUM INTO a new file (a consistent copy of an open database; the file must not exist).
void vacuumInto(const QString& connection, const QString& filePath);

}  // namespace db
