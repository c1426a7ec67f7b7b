/*
 * Copies rows between tables, writes a table or a query to a CSV file, and reads such a file back
 * into a table. Each public routine runs its work inside reportFailures, which turns a database
 * error or a Refusal into a message shown through failWith. fieldsOf derives the field list from a
 * TableRef, and columnList, whereFilter and orderBy build the SELECT from it. Destination finds a
 * target row by key values within the table's filter, runs the beforePost check, and then inserts
 * the row or updates it by rowid.
 */
#include "core/storage/TableCsv.h"

#include <QFileInfo>
#include <QSaveFile>
#include <optional>
#include <stdexcept>

#include "core/services/CsvReader.h"
#include "core/services/FieldText.h"
#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "core/services/WriteFailure.h"
#include "platform/db/Columns.h"
#include "platform/db/Cp932.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "platform/db/Script.h"
#include "platform/db/Transaction.h"

using namespace core;

namespace {

// A failure the routine reports after everything it wrote was rolled back.
struct Refusal : std::runtime_error {
  // what() holds a fixed narrow text; the QString message is what reportFailures shows.
  explicit Refusal(const QString& text) : std::runtime_error("refusal"), message(text) {}
  QString message;
};

// Runs body; a database error or a refusal is shown after the guards inside
// body have rolled back, and the caller's handler then ends silently. A
// database error names its cause and the database written (connection).
template <class Body>
void reportFailures(const QString& connection, Body&& body) {
  QString message;
  try {
    body();
    return;
  } catch (const db::DbError& e) {
    message = writeFailureText(QStringLiteral("データベースの処理でエラーが発生しました。"), e,
                               {databaseFile(connection)});
  } catch (const Refusal& e) {
    message = e.message;
  }
  // Reached only after a catch block has ended, so body's locals, its transaction guards among
  // them, are gone before the message appears; any other exception type passes on uncaught.
  failWith(message);
}

// One field as the routines use it: column gives the kind for formatting and parsing, and label is
// the CSV header text.
struct Field {
  db::ColumnInfo column;
  QString label;
  QString expression;  // a calculated field's SQL, else empty
};

db::TableLayout layoutOf(const QString& connection, const QString& table) {
  db::TableLayout layout = db::tableLayout(connection, table);
  if (!layout.exists()) throw Refusal(QStringLiteral("テーブル %1 がありません。").arg(table));
  return layout;
}

QList<Field> fieldsOf(const TableRef& ref, const db::TableLayout& layout) {
  QList<Field> fields;
  if (ref.fields.isEmpty()) {
    for (const db::ColumnInfo& c : layout.columns) fields.append({c, c.name, QString()});
    return fields;
  }
  for (const TableField& f : ref.fields) {
    if (!f.expression.isEmpty()) {
      // A calculated field has no layout entry, so its ColumnInfo carries only the name, which
      // becomes its alias in the SELECT.
      db::ColumnInfo calculated;
      calculated.name = f.name;
      fields.append({calculated, f.label.isEmpty() ? f.name : f.label, f.expression});
      continue;
    }
    const db::ColumnInfo* c = layout.find(f.name);
    // An unknown field name is refused before any row is read or written.
    if (!c) {
      throw Refusal(QStringLiteral("テーブル %1 に項目 %2 がありません。").arg(ref.table, f.name));
    }
    fields.append({*c, f.label.isEmpty() ? c->name : f.label, QString()});
  }
  return fields;
}

QString columnList(const QList<Field>& fields) {
  QStringList names;
  for (const Field& f : fields)
    names.append(f.expression.isEmpty() ? db::quoteId(f.column.name)
                                        : QStringLiteral("(") + f.expression +
                                              QStringLiteral(") AS ") + db::quoteId(f.column.name));
  return names.join(QStringLiteral(", "));
}

QString orderBy(const db::TableLayout& layout) {
  QStringList key;
  for (const QString& k : layout.primaryKey()) key.append(db::quoteId(k));
  // rowid follows the key so the order is fixed even without a primary key: key (code) gives ORDER
  // BY "code", rowid, and no key gives ORDER BY rowid.
  key.append(QStringLiteral("rowid"));
  return QStringLiteral(" ORDER BY ") + key.join(QStringLiteral(", "));
}

QString whereFilter(const TableRef& ref, const QString& joiner) {
  // The parentheses keep an OR inside the filter from joining the surrounding AND conditions.
  return ref.filter.isEmpty() ? QString() : joiner + QStringLiteral("(") + ref.filter + u')';
}

// ---- writing CSV files ---------------------------------------------------------

bool writtenBare(const db::ColumnInfo& column, const QVariant& value) {
  // Numeric kinds are always bare. An Other column is bare only for an integer or double value, so
  // the string "12" in it is written quoted. Every remaining kind is quoted.
  switch (column.kind) {
    case db::ColumnKind::Integer:
    case db::ColumnKind::Float:
    case db::ColumnKind::Money:
      return true;
    case db::ColumnKind::Other:
      return value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int ||
             value.typeId() == QMetaType::Double;
    default:
      return false;
  }
}

// Inner quotes are doubled: ab"c becomes "ab""c".
QString quoted(QString text) { return u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"'; }

QString csvValue(const db::ColumnInfo& column, const QVariant& stored) {
  const QString text = core::asString(column, stored);
  return writtenBare(column, stored) ? text : quoted(text);
}

// Writes header and rows of q to the file, in CP932 with CR LF line ends.
void writeCsv(const QString& fileName, const QStringList& labels,
              const QList<db::ColumnInfo>& columns, db::Query& q) {
  QStringList header;
  for (const QString& l : labels) header.append(quoted(l));
  QString text = header.join(u',') + QStringLiteral("\r\n");
  while (q.next()) {
    QStringList values;
    // The result columns of q and the columns list share one order, since both come from the same
    // field list or query record.
    for (int i = 0; i < columns.size(); ++i) values.append(csvValue(columns[i], q.value(i)));
    text += values.join(u',') + QStringLiteral("\r\n");
  }
  // The file is written only once the whole text exists; QSaveFile replaces the old file only on
  // commit, so a failure leaves it untouched.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(cp932::encode(text)) < 0 || !file.commit()) {
    throw Refusal(QStringLiteral("ファイル %1 を作成できません。").arg(fileName));
  }
}

// ---- finding and writing rows -------------------------------------------------

struct Destination {
  QString connection;
  QString table;
  db::TableLayout layout;
  // Points at the caller's TableRef, which must outlive the Destination; its filter, filter values
  // and beforePost are read from there.
  const TableRef* ref = nullptr;

  // rowid of the first row whose key columns hold the values (NULL and "" alike),
  // among the rows the table shows; nullopt when none (a rowid may be 0 or
  // negative: an INTEGER PRIMARY KEY such as BUMON.code is the rowid itself).
  std::optional<qint64> find(const QStringList& keys, const QVariantList& values) const {
    QStringList where;
    QVariantList binds;
    for (int i = 0; i < keys.size(); ++i) {
      const QString col = db::quoteId(keys[i]);
      const QVariant& v = values[i];
      // An empty or null key value matches NULL and the empty string alike, so a key stored either
      // way is found.
      if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty())) {
        where.append(QStringLiteral("(%1 IS NULL OR %1 = '')").arg(col));
      } else {
        where.append(col + QStringLiteral(" = ?"));
        binds.append(v);
      }
    }
    QString sql = QStringLiteral("SELECT rowid FROM ") + db::quoteId(table);
    // With only a filter the key part is the constant 1: no keys and the filter kubun = ? give
    // WHERE 1 AND (kubun = ?). Key binds precede the filter values, matching the placeholders'
    // order.
    if (!where.isEmpty() || !ref->filter.isEmpty()) {
      sql += QStringLiteral(" WHERE ") +
             (where.isEmpty() ? QStringLiteral("1") : where.join(QStringLiteral(" AND ")));
      sql += whereFilter(*ref, QStringLiteral(" AND "));
      binds += ref->filterValues;
    }
    sql += orderBy(layout) + QStringLiteral(" LIMIT 1");
    db::Query q(connection);
    q.prepareOrThrow(sql).bindAll(binds).execOrThrow();
    if (!q.next()) return std::nullopt;
    return q.value(0).toLongLong();
  }

  // The whole stored row, column name → value.
  QVariantMap row(qint64 rowid) const {
    db::Query q(connection);
    q.prepareOrThrow(QStringLiteral("SELECT * FROM ") + db::quoteId(table) +
                     QStringLiteral(" WHERE rowid = ?"))
        .addBind(rowid)
        .execOrThrow();
    QVariantMap values;
    if (q.next()) {
      const QSqlRecord r = q.record();
      for (int i = 0; i < r.count(); ++i) values.insert(r.fieldName(i), q.value(i));
    }
    return values;
  }

  void check(const QVariantMap& values, std::optional<qint64> rowid) const {
    if (!ref->beforePost) return;
    // For an update the check sees the stored row with the new values laid over it, as it will be
    // stored; for an insert it sees the new values only.
    QVariantMap full = rowid ? row(*rowid) : QVariantMap();
    for (auto it = values.begin(); it != values.end(); ++it) full.insert(it.key(), it.value());
    const QString refusal = ref->beforePost(full);
    if (!refusal.isEmpty()) throw Refusal(refusal);
  }

  void insert(const QVariantMap& values) const {
    check(values, std::nullopt);
    QStringList cols, marks;
    QVariantList binds;
    for (auto it = values.begin(); it != values.end(); ++it) {
      cols.append(db::quoteId(it.key()));
      marks.append(QStringLiteral("?"));
      binds.append(it.value());
    }
    QString sql = QStringLiteral("INSERT INTO ") + db::quoteId(table);
    // An empty map still inserts a row, filled by the column defaults.
    sql += cols.isEmpty()
               ? QStringLiteral(" DEFAULT VALUES")
               : QStringLiteral(" (%1) VALUES (%2)")
                     .arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    db::exec(connection, sql, binds);
  }

  void update(qint64 rowid, const QVariantMap& values) const {
    check(values, rowid);
    // The check runs before this return, so beforePost can refuse even an update that changes
    // nothing.
    if (values.isEmpty()) return;
    QStringList sets;
    QVariantList binds;
    for (auto it = values.begin(); it != values.end(); ++it) {
      sets.append(db::quoteId(it.key()) + QStringLiteral(" = ?"));
      binds.append(it.value());
    }
    // rowid binds last, to the WHERE placeholder after the SET list.
    binds.append(rowid);
    db::exec(connection,
             QStringLiteral("UPDATE ") + db::quoteId(table) + QStringLiteral(" SET ") +
                 sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE rowid = ?"),
             binds);
  }
};

// The first n key columns of the destination (its primary key), or its first
// n fields when the key is shorter.
QStringList keyColumns(const db::TableLayout& layout, const QStringList& fieldNames, int n) {
  // Key (a, b) with n 3 is too short, so the first three field names are used; key (a, b, c) with
  // n 2 gives (a, b).
  const QStringList pk = layout.primaryKey();
  return (pk.size() >= n ? pk : fieldNames).mid(0, n);
}

bool isAutoIncrement(const QString& connection, const QString& table,
                     const db::ColumnInfo& column) {
  // A declared type beginning AUTOINC counts whatever the column's kind.
  if (column.declaredType.startsWith(QStringLiteral("AUTOINC"), Qt::CaseInsensitive)) return true;
  // Only an integer column that comes first in the primary key goes on to the sqlite_master check.
  if (column.kind != db::ColumnKind::Integer || column.primaryKeyOrder != 1) return false;
  // An INTEGER PRIMARY KEY declared AUTOINCREMENT in our own table definition.
  const QVariant sql = db::scalar(
      connection,
      QStringLiteral(
          "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
      {table});
  return sql.toString().contains(QStringLiteral("AUTOINCREMENT"), Qt::CaseInsensitive);
}

// A value of one column for another column: the stored value as it is when
// both have the same kind (text cut to the destination's width), else through
// its plain text.
QVariant convertValue(const db::ColumnInfo& from, const db::ColumnInfo& to, const QVariant& v) {
  if (v.isNull()) return QVariant();
  if (from.kind == to.kind) {
    if (to.kind == db::ColumnKind::Text && to.width > 0 && v.typeId() == QMetaType::QString) {
      // Cut to the declared width, counted in CP932 bytes as cp932::leftBytes counts it.
      return cp932::leftBytes(v.toString(), to.width);
    }
    return v;
  }
  QString error;
  // Across kinds the value goes through the source's text and is parsed for the destination; text
  // the destination cannot read is refused, and the whole copy rolls back.
  const auto converted = core::fromString(to, core::asString(from, v), &error);
  if (!converted) throw Refusal(error);
  return *converted;
}

}  // namespace

// ---- TableCopy ------------------------------------------------------------------

void TableCopy(const TableRef& source, const TableRef& dest, int mode) {
  Q_ASSERT(mode >= 0 && mode <= 3);
  reportFailures(dest.connection, [&] {
    // Another folder's file may carry views, triggers or defaults of its own:
    // they get no unsafe functions.
    for (const QString& c : {source.connection, dest.connection}) {
      if (c != db::HM && c != db::AAA && c != db::WWW) {
        db::exec(c, QStringLiteral("PRAGMA trusted_schema=OFF"));
      }
    }
    // A missing destination is created from its createScript before the copy's transaction opens.
    if (!db::tableExists(dest.connection, dest.table)) {
      const QString script = db::tableScript(dest.createScript, dest.table);
      if (script.isEmpty()) {
        throw Refusal(QStringLiteral("テーブル %1 がありません。").arg(dest.table));
      }
      db::runScript(dest.connection, script);
    }
    const db::TableLayout srcLayout = layoutOf(source.connection, source.table);
    const QList<Field> srcFields = fieldsOf(source, srcLayout);
    Destination dst{dest.connection, dest.table, layoutOf(dest.connection, dest.table), &dest};

    // Columns both tables have, by name.
    QList<QPair<db::ColumnInfo, db::ColumnInfo>> common;
    QStringList srcNames;
    for (const Field& f : srcFields) {
      srcNames.append(f.column.name);
      // A source field with no destination column of the same name is read but not written.
      if (const db::ColumnInfo* to = dst.layout.find(f.column.name)) common.append({f.column, *to});
    }
    const QStringList keys = mode > 0 ? keyColumns(dst.layout, srcNames, mode) : QStringList();

    db::Query q(source.connection);
    q.prepareOrThrow(QStringLiteral("SELECT ") + columnList(srcFields) + QStringLiteral(" FROM ") +
                     db::quoteId(source.table) + whereFilter(source, QStringLiteral(" WHERE ")) +
                     orderBy(srcLayout))
        .bindAll(source.filterValues)
        .execOrThrow();
    QList<QVariantMap> rows;
    while (q.next()) {
      QVariantMap row;
      for (int i = 0; i < srcFields.size(); ++i) row.insert(srcFields[i].column.name, q.value(i));
      rows.append(row);
    }
    // All rows are read first and the statement is finished, so no read is pending while the
    // destination is written, even when both sides use one connection.
    q.finish();

    db::Transaction tx(dest.connection);
    for (const QVariantMap& row : rows) {
      QVariantMap values;
      for (const auto& [from, to] : common)
        values.insert(to.name, convertValue(from, to, row.value(from.name)));
      std::optional<qint64> rowid;
      if (mode == 0) {
        // Every source row finds the same first row: an empty destination with three source rows
        // gets one insert from row 1, then two updates, and ends up holding row 3's values.
        rowid = dst.find({}, {});
      } else {
        QVariantList keyValues;
        for (const QString& k : keys) {
          // A key column must exist in both layouts; its value is converted to the destination's
          // kind before find compares it.
          const db::ColumnInfo* from = srcLayout.find(k);
          const db::ColumnInfo* to = dst.layout.find(k);
          if (!from || !to) {
            throw Refusal(
                QStringLiteral("テーブル %1 に項目 %2 がありません。").arg(source.table, k));
          }
          keyValues.append(convertValue(*from, *to, row.value(from->name)));
        }
        rowid = dst.find(keys, keyValues);
      }
      if (rowid) {
        dst.update(*rowid, values);
      } else if (dest.filter.isEmpty()) {
        dst.insert(values);
      }
    }
    tx.commit();
  });
}

// ---- CSV files ----------------------------------------------------------------------

void TableToCsv(const TableRef& table, const QString& fileName) {
  if (QFileInfo::exists(fileName) &&
      ui().ask({QStringLiteral("同名のファイルがあります。上書をしてもよいですか？"),
                QuestionIcon::Warning, Buttons::YesNoCancel,
                Question::keepsData(Buttons::YesNoCancel)}) != Answer::Yes) {
    return;
  }
  reportFailures(table.connection, [&] {
    const db::TableLayout layout = layoutOf(table.connection, table.table);
    const QList<Field> fields = fieldsOf(table, layout);
    QStringList labels;
    QList<db::ColumnInfo> columns;
    for (const Field& f : fields) {
      labels.append(f.label);
      columns.append(f.column);
    }
    db::Query q(table.connection);
    q.prepareOrThrow(QStringLiteral("SELECT ") + columnList(fields) + QStringLiteral(" FROM ") +
                     db::quoteId(table.table) + whereFilter(table, QStringLiteral(" WHERE ")) +
                     orderBy(layout))
        .bindAll(table.filterValues)
        .execOrThrow();
    writeCsv(fileName, labels, columns, q);
  });
}

void QueryToCsv(const QueryRef& query, const QString& fileName) {
  reportFailures(query.connection, [&] {
    QList<db::TableLayout> layouts;
    for (const QString& t : query.kindTables) layouts.append(db::tableLayout(query.connection, t));
    db::Query q(query.connection);
    q.prepareOrThrow(query.sql).bindAll(query.values).execOrThrow();
    const QSqlRecord record = q.record();
    QStringList labels;
    QList<db::ColumnInfo> columns;
    for (int i = 0; i < record.count(); ++i) {
      const QString name = record.fieldName(i);
      labels.append(name);
      db::ColumnInfo column;
      column.name = name;
      for (const db::TableLayout& l : layouts) {
        if (const db::ColumnInfo* c = l.find(name)) {
          column = *c;
          break;
        }
      }
      columns.append(column);
    }
    writeCsv(fileName, labels, columns, q);
  });
}

void CsvToTable(const QString& fileName, const TableRef& table, int mode) {
  Q_ASSERT(mode >= 0 && mode <= 3);
  // Emptying a filtered table would drop every row it does not show.
  Q_ASSERT(mode != 0 || table.filter.isEmpty());
  // In a release build the assert is gone, and this return keeps a filtered table from being
  // emptied.
  if (mode == 0 && !table.filter.isEmpty()) return;
  if (!QFileInfo::exists(fileName)) return;

  reportFailures(table.connection, [&] {
    QString readError;
    const auto lines = readCsvRecords(fileName, CsvOptions::tableCsv(), &readError);
    if (!lines) throw Refusal(readError);
    Destination dst{table.connection, table.table, layoutOf(table.connection, table.table), &table};
    const QList<Field> fields = fieldsOf(table, dst.layout);
    QStringList fieldNames;
    for (const Field& f : fields) fieldNames.append(f.column.name);
    const int first =
        !fields.isEmpty() && isAutoIncrement(table.connection, table.table, fields[0].column) ? 1
                                                                                              : 0;
    const QStringList keys = mode > 0 ? keyColumns(dst.layout, fieldNames, mode) : QStringList();

    db::Transaction tx(table.connection);
    // The delete shares the transaction with the appends, so a failing line brings the old rows
    // back on rollback.
    if (mode == 0)
      db::exec(table.connection, QStringLiteral("DELETE FROM ") + db::quoteId(table.table));
    // Index 0 is the label line; records with empty text are passed over.
    for (int n = 1; n < lines->size(); ++n) {
      const CsvRecord& line = lines->at(n);
      if (line.text.isEmpty()) continue;
      const QStringList& values = line.values;
      const QString where = QStringLiteral("%1 行目：").arg(line.line);
      try {
        QVariantMap row;
        // A short line leaves its trailing fields out of the row, so an insert takes their
        // defaults and an update keeps their stored values; values beyond the fields are ignored.
        for (int i = first; i < qMin(values.size(), fields.size()); ++i) {
          QString error;
          const auto v = core::fromString(fields[i].column, values[i], &error);
          if (!v) throw Refusal(where + error);
          row.insert(fields[i].column.name, *v);
        }
        std::optional<qint64> rowid;
        if (mode > 0) {
          QVariantList keyValues;
          for (int k = 0; k < keys.size(); ++k) {
            const db::ColumnInfo* c = dst.layout.find(keys[k]);
            QString error;
            // Key values come from the line's first positions, parsed by the key column's kind; a
            // position past the line's end reads as an empty string.
            const auto v = core::fromString(*c, values.value(k), &error);
            if (!v) throw Refusal(where + error);
            keyValues.append(*v);
          }
          rowid = dst.find(keys, keyValues);
        }
        if (rowid) {
          dst.update(*rowid, row);
        } else if (table.filter.isEmpty()) {
          dst.insert(row);
        }
      } catch (const db::DbError& e) {
        throw Refusal(where + e.message());
      }
    }
    tx.commit();
  });
}
