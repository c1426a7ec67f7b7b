#include "platform/db/Columns.h"

#include <QRegularExpression>

#include "platform/db/Database.h"
#include "platform/db/DirectSqlite.h"
#include "platform/db/Query.h"
#include "platform/db/TableFormat.h"

namespace db {

ColumnType parseColumnType(QStringView declaredType) {
  // The base name may hold inner spaces and is matched lazily, so trailing spaces and an optional
  // size in parentheses (one number, or two with a comma, the second ignored) stay outside it:
  // "varchar ( 40 )" gives base varchar and size 40, "NUMERIC(10,2)" gives NUMERIC and size 10.
  static const QRegularExpression re(QStringLiteral(
      R"(^\s*([A-Za-z_][A-Za-z_0-9 ]*?)\s*(?:\(\s*(\d+)\s*(?:,\s*\d+\s*)?\))?\s*$)"));
  const auto m = re.match(declaredType.toString());
  // A type that does not fit the pattern, an empty one included, is Other with width 0.
  if (!m.hasMatch()) return {};
  // simplified folds runs of inner spaces, so "double   precision" still matches DOUBLE PRECISION.
  const QString base = m.captured(1).toUpper().simplified();
  // No size captured gives 0, which for text means unlimited.
  const int size = m.captured(2).toInt();
  auto is = [&](std::initializer_list<const char*> names) {
    for (const char* n : names)
      if (base == QLatin1String(n)) return true;
    return false;
  };
  // Only the text kinds keep the size; the size of any other type, such as DECIMAL(10,2), is
  // dropped.
  if (is({"VARCHAR", "CHAR", "CHARACTER", "NVARCHAR", "NCHAR", "TEXT", "MEMO", "CLOB",
          "CHARACTER VARYING"}))
    return {ColumnKind::Text, size};
  if (is({"INTEGER", "INT", "SMALLINT", "WORD", "LARGEINT", "BIGINT", "AUTOINC", "TINYINT"}))
    return {ColumnKind::Integer, 0};
  if (is({"MONEY", "CURRENCY"})) return {ColumnKind::Money, 0};
  if (is({"FLOAT", "DOUBLE", "DOUBLE PRECISION", "REAL", "NUMERIC", "DECIMAL", "BCD"}))
    return {ColumnKind::Float, 0};
  if (is({"DATE"})) return {ColumnKind::Date, 0};
  if (is({"TIME"})) return {ColumnKind::Time, 0};
  if (is({"TIMESTAMP", "DATETIME"})) return {ColumnKind::DateTime, 0};
  if (is({"BOOLEAN", "BOOL", "LOGICAL"})) return {ColumnKind::Boolean, 0};
  if (is({"BLOB", "GRAPHIC", "BYTES", "VARBYTES"})) return {ColumnKind::Blob, 0};
  // Names not listed, such as UNSIGNED BIG INT, fall to Other.
  return {};
}

QString kindName(ColumnKind kind) {
  switch (kind) {
    case ColumnKind::Text:
      return QStringLiteral("Text");
    case ColumnKind::Integer:
      return QStringLiteral("Integer");
    case ColumnKind::Money:
      return QStringLiteral("Money");
    case ColumnKind::Float:
      return QStringLiteral("Float");
    case ColumnKind::Date:
      return QStringLiteral("Date");
    case ColumnKind::Time:
      return QStringLiteral("Time");
    case ColumnKind::DateTime:
      return QStringLiteral("DateTime");
    case ColumnKind::Boolean:
      return QStringLiteral("Boolean");
    case ColumnKind::Blob:
      return QStringLiteral("Blob");
    case ColumnKind::Other:
      break;
  }
  return QStringLiteral("Other");
}

const ColumnInfo* TableLayout::find(QStringView name) const {
  // The first column whose name matches regardless of case, by a linear scan.
  for (const ColumnInfo& c : columns)
    if (c.name.compare(name, Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

int TableLayout::textWidth(QStringView name) const {
  const ColumnInfo* c = find(name);
  // 0 both for a missing column and for a non-text one, so this value cannot tell them apart.
  return c && c->kind == ColumnKind::Text ? c->width : 0;
}

QStringList TableLayout::names() const {
  QStringList out;
  for (const ColumnInfo& c : columns) out << c.name;
  return out;
}

QStringList TableLayout::primaryKey() const {
  QList<const ColumnInfo*> key;
  for (const ColumnInfo& c : columns)
    if (c.isPrimaryKey()) key << &c;
  // Key columns come in key order, not table order: a table whose third column has pk 1 and whose
  // first has pk 2 yields the third column first.
  std::sort(key.begin(), key.end(),
            [](auto a, auto b) { return a->primaryKeyOrder < b->primaryKeyOrder; });
  QStringList out;
  for (auto c : key) out << c->name;
  return out;
}

namespace {

struct StoredTable {
  QString schema;
  QString name;
};

// Whether the connection has a file attached as `schema`.
bool hasSchema(const QString& connection, const QString& schema) {
  // A non-negative answer from the direct handle decides (1 means attached); otherwise the
  // attached files are listed through a query.
  if (const int known = direct::hasSchema(connection, schema); known >= 0) return known == 1;
  return scalar(connection,
                QStringLiteral("SELECT COUNT(*) FROM pragma_database_list WHERE name = ?"),
                {schema})
             .toInt() > 0;
}

// A table of the connection's own file or, on the work connection, of its
// journal or scratch file (whose tables are found by their bare names as long
// as the own file has none of that name). Other attached files are not seen.
//
// One look at each file's own list of tables, the own file first: a statement
// reads only the files it names (each read locks and checks its file), and most
// tables asked for lie in the own file.
StoredTable findStoredTable(const QString& connection, QStringView table) {
  const QString name = table.toString();
  // main is searched first, so a table of the own file hides one of the same name in the journal
  // or scratch file.
  for (const QString& schema : {QStringLiteral("main"), kJournalSchema, kScratchSchema}) {
    // An unattached file is skipped, since a statement naming its schema could not be prepared.
    if (schema != QLatin1String("main") && !hasSchema(connection, schema)) continue;
    Query q(connection);
    // COLLATE NOCASE makes the match case-insensitive while the name read back keeps its stored
    // spelling; the schema is quoted as an identifier and the table name is bound.
    q.prepareOrThrow(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND "
                                    "name = ? COLLATE NOCASE LIMIT 1")
                         .arg(quoteId(schema)))
        .bind(0, name)
        .execOrThrow();
    if (q.next()) return {schema, q.value(0).toString()};
  }
  // No match gives an empty schema and name, which schemaOf, storedTableName and tableExists pass
  // on as missing.
  return {};
}

}  // namespace

QString schemaOf(const QString& connection, QStringView table) {
  return findStoredTable(connection, table).schema;
}

QString storedTableName(const QString& connection, QStringView table) {
  return findStoredTable(connection, table).name;
}

bool tableExists(const QString& connection, QStringView table) {
  return !storedTableName(connection, table).isEmpty();
}

namespace {

// User tables of one schema of a connection, without the table-format table.
QStringList tablesOfSchema(const QString& connection, const QString& schema) {
  Query q(connection);
  // The escaped underscore makes the pattern match only names that begin with sqlite and an
  // underscore; the table-format table is left out in any case. A schema that is not attached has
  // no rows here, giving an empty list.
  q.prepareOrThrow(QStringLiteral("SELECT name FROM pragma_table_list WHERE schema = ? AND type = "
                                  "'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND name "
                                  "<> ? COLLATE NOCASE ORDER BY name"))
      .bind(0, schema)
      .bind(1, kTableFormatTable)
      .execOrThrow();
  QStringList out;
  while (q.next()) out << q.value(0).toString();
  return out;
}

}  // namespace

QStringList tableNames(const QString& connection) {
  return tablesOfSchema(connection, QStringLiteral("main"));
}

QStringList journalTableNames(const QString& connection) {
  return tablesOfSchema(connection, kJournalSchema);
}

QStringList scratchTableNames(const QString& connection) {
  return tablesOfSchema(connection, kScratchSchema);
}

namespace {

// A column of PRAGMA table_info's row (cid, name, type, notnull, dflt_value,
// pk) from its second value on, read at `at`.
ColumnInfo columnInfo(const Query& q, int at) {
  // With at = 1 the name is read at 1, the type at 2, notnull at 3 and pk at 5; dflt_value at 4 is
  // not read.
  ColumnInfo c;
  c.name = q.value(at).toString();
  c.declaredType = q.value(at + 1).toString();
  // The kind and width come from the declared type text alone, so a column with no declared type
  // is Other.
  const ColumnType t = parseColumnType(c.declaredType);
  c.kind = t.kind;
  c.width = t.width;
  c.notNull = q.value(at + 2).toInt() != 0;
  c.primaryKeyOrder = q.value(at + 4).toInt();
  return c;
}

}  // namespace

QList<TableLayout> mainTableLayouts(const QString& connection) {
  Query q(connection);
  // The ORDER BY keeps each table's columns together and in column order; virtual tables are left
  // out by their CREATE text.
  q.execOrThrow(QStringLiteral(
      "SELECT m.name, p.name, p.type, p.\"notnull\", p.dflt_value, p.pk FROM main.sqlite_master "
      "m, pragma_table_info(m.name, 'main') p WHERE m.type = 'table' AND m.sql NOT LIKE "
      "'CREATE VIRTUAL %' ORDER BY m.name, p.cid"));
  QList<TableLayout> out;
  while (q.next()) {
    const QString table = q.value(0).toString();
    // A new layout starts whenever the table name changes, so the grouping relies on the rows
    // being sorted by table.
    if (out.isEmpty() || out.back().table != table) {
      out.append(TableLayout());
      out.back().table = table;
    }
    out.back().columns << columnInfo(q, 1);
  }
  return out;
}

TableLayout tableLayout(const QString& connection, QStringView table) {
  TableLayout layout;
  const StoredTable stored = findStoredTable(connection, table);
  layout.table = stored.name;
  // A missing table returns a layout with no name and no columns, so exists() is false.
  if (layout.table.isEmpty()) return layout;
  Query q(connection);
  // The pragma itself rather than its table function, which compiles it again on
  // every run. Its rows come in column order: cid, name, type, notnull,
  // dflt_value, pk.
  QString quotedName = layout.table;
  quotedName.replace(QLatin1Char('\''), QStringLiteral("''"));
  q.execOrThrow(
      QStringLiteral("PRAGMA %1.table_info('%2')").arg(quoteId(stored.schema), quotedName));
  while (q.next()) layout.columns << columnInfo(q, 1);
  return layout;
}

bool hasColumn(const QString& connection, QStringView table, QStringView column) {
  return tableLayout(connection, table).has(column);
}

int columnWidth(const QString& connection, QStringView table, QStringView column) {
  return tableLayout(connection, table).textWidth(column);
}

QList<IndexInfo> indexes(const QString& connection, QStringView table) {
  QList<IndexInfo> out;
  const StoredTable stored = findStoredTable(connection, table);
  if (stored.name.isEmpty()) return out;
  Query q(connection);
  // Origin 'c' keeps the indexes made by CREATE INDEX and drops those SQLite makes for PRIMARY KEY
  // and UNIQUE; the join with the schema's own sqlite_master adds each index's CREATE statement.
  q.prepareOrThrow(
       QStringLiteral("SELECT il.name, il.\"unique\", m.sql FROM pragma_index_list(?, ?) "
                      "il JOIN %1.sqlite_master m ON m.type = 'index' AND m.name = "
                      "il.name WHERE il.origin = 'c' ORDER BY il.name")
           .arg(quoteId(stored.schema)))
      .bind(0, stored.name)
      .bind(1, stored.schema)
      .execOrThrow();
  while (q.next()) {
    IndexInfo i;
    i.name = q.value(0).toString();
    i.unique = q.value(1).toInt() != 0;
    i.sql = q.value(2).toString();
    out << i;
  }
  // The index list is read whole and its statement finished before the column queries start, so
  // the two statements are never open together.
  q.finish();
  for (IndexInfo& i : out) {
    Query c(connection);
    // seqno order gives the columns in the order of the index key.
    c.prepareOrThrow(QStringLiteral("SELECT name FROM pragma_index_info(?, ?) ORDER BY seqno"))
        .bind(0, i.name)
        .bind(1, stored.schema)
        .execOrThrow();
    while (c.next()) i.columns << c.value(0).toString();
  }
  return out;
}

bool indexExists(const QString& connection, QStringView index) {
  // Unlike the table lookups, this names no schema.
  return !scalar(connection,
                 QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name = ? "
                                "COLLATE NOCASE"),
                 {index.toString()})
              .isNull();
}

}  // namespace db
