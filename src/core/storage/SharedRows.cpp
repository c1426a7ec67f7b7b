/*
 * Reads and writes the one-row head tables and the ID-keyed Regist tables of the three
 * connections, and looks up BUMON rows. Each public function names a connection and a table and
 * passes them to a private helper. Reads take the row with the lowest rowid or the given ID, and
 * convert each value through the table's column layout. Writes check inside a transaction whether
 * the row exists, then insert or update it. BUMON rows come back as the query gives them, without
 * that conversion.
 */
#include "core/storage/SharedRows.h"

#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_Regist2.h"
#include "core/tables/AAA_head.h"
#include "core/tables/HM_HeadM.h"
#include "core/tables/HM_Regist.h"
#include "core/tables/WWW_head.h"
#include "platform/db/Db.h"

namespace core {

namespace {

namespace head = core::tables::aaa::head;
namespace whead = core::tables::www::head;
namespace headM = core::tables::hm::HeadM;
namespace bumon = core::tables::aaa::BUMON;

// Regist and Regist2 are keyed alike.
namespace regist = core::tables::hm::Regist;
// One pair of helpers serves both tables through regist::ID; the build stops if the two ID
// constants ever differ.
static_assert(regist::ID.plain == core::tables::aaa::Regist2::ID.plain);

// A record with every value in its natural type (QDate, Amount, qlonglong, ...).
QSqlRecord naturalRecord(const QString& connection, const QString& table, const QSqlRecord& raw) {
  // The layout is read on every call; a field the layout does not list keeps its raw value.
  const db::TableLayout layout = db::tableLayout(connection, table);
  QSqlRecord r = raw;
  for (int i = 0; i < r.count(); ++i)
    if (const db::ColumnInfo* c = layout.find(r.fieldName(i)))
      r.setValue(i, db::fromStorage(*c, r.value(i)));
  return r;
}

QSqlRecord firstRow(const QString& connection, const QString& table) {
  db::Query q(connection);
  // The lowest rowid counts as the row, the same one writeFirstRow updates through MIN(rowid), so
  // reads and writes meet on one row even if a table holds more.
  q.execOrThrow(QStringLiteral("SELECT * FROM %1 ORDER BY rowid LIMIT 1").arg(db::quoteId(table)));
  return q.next() ? naturalRecord(connection, table, q.record()) : QSqlRecord();
}

// "c1" = ?, "c2" = ? with the values converted by the columns' declared types.
QString assignments(const db::RecordWriter& w, const QVariantMap& values, QVariantList* binds) {
  QStringList sets;
  for (auto it = values.cbegin(); it != values.cend(); ++it) {
    // Uses the layout's spelling of the column when it knows the name, else the key as given; each
    // name and its bind are appended in the same step, so placeholders and binds stay in order.
    sets << db::quoteId(w.layout().find(it.key()) ? w.layout().find(it.key())->name : it.key()) +
                QStringLiteral(" = ?");
    *binds << w.convert(it.key(), it.value());
  }
  return sets.join(QStringLiteral(", "));
}

void writeFirstRow(const QString& connection, const QString& table, const QVariantMap& values) {
  db::Transaction tx(connection);
  db::RecordWriter w(connection, table);
  const QString t = db::quoteId(w.layout().table);
  // An empty table gets the values as a new row; a table with rows gets them on its first row, and
  // an empty map then writes nothing.
  if (db::scalar(connection, QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(t)).isNull()) {
    w.insert(values);
  } else if (!values.isEmpty()) {
    QVariantList binds;
    const QString sets = assignments(w, values, &binds);
    db::exec(
        connection,
        QStringLiteral("UPDATE %1 SET %2 WHERE rowid = (SELECT MIN(rowid) FROM %1)").arg(t, sets),
        binds);
  }
  tx.commit();
}

std::optional<QSqlRecord> rowById(const QString& connection, const QString& table, int ID) {
  db::Query q(connection);
  q.prepareOrThrow(
      QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(db::quoteId(table), regist::ID.sql()));
  q.addBind(ID).execOrThrow();
  if (!q.next()) return std::nullopt;
  return naturalRecord(connection, table, q.record());
}

void writeById(const QString& connection, const QString& table, int ID, const QVariantMap& values) {
  db::Transaction tx(connection);
  db::RecordWriter w(connection, table);
  // For an insert the ID is merged into the values, replacing any ID the map carries: ID 3 with
  // {S1: "x"} appends {ID: 3, S1: "x"}; an update uses the same map as its key.
  const QVariantMap key{{regist::ID.name(), ID}};
  if (db::scalar(
          connection,
          QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(db::quoteId(table), regist::ID.sql()),
          {ID})
          .isNull()) {
    QVariantMap row = values;
    row.insert(key);
    w.insert(row);
  } else {
    w.update(values, key);
  }
  tx.commit();
}

}  // namespace

QSqlRecord programHead() { return firstRow(db::HM, headM::kTable.name()); }
QSqlRecord dataHead() { return firstRow(db::AAA, head::kTable.name()); }
QSqlRecord printHead() { return firstRow(db::WWW, whead::kTable.name()); }

void writeProgramHead(const QVariantMap& values) {
  writeFirstRow(db::HM, headM::kTable.name(), values);
}
void writeDataHead(const QVariantMap& values) {
  writeFirstRow(db::AAA, head::kTable.name(), values);
}
void writePrintHead(const QVariantMap& values) {
  writeFirstRow(db::WWW, whead::kTable.name(), values);
}

std::optional<QSqlRecord> readRegist(int ID) { return rowById(db::HM, regist::kTable.name(), ID); }
void writeRegist(int ID, const QVariantMap& values) {
  writeById(db::HM, regist::kTable.name(), ID, values);
}
std::optional<QSqlRecord> readRegist2(int ID) {
  return rowById(db::AAA, core::tables::aaa::Regist2::kTable.name(), ID);
}
void writeRegist2(int ID, const QVariantMap& values) {
  writeById(db::AAA, core::tables::aaa::Regist2::kTable.name(), ID, values);
}

// Unlike the head and Regist reads, the record keeps the values as the query returns them.
std::optional<QSqlRecord> departmentRow(int code) {
  db::Query q(db::AAA);
  q.prepareOrThrow(
      QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(bumon::kTable.sql(), bumon::code.sql()));
  q.addBind(code).execOrThrow();
  if (!q.next()) return std::nullopt;
  return q.record();
}

QList<QSqlRecord> departmentRows() {
  db::Query q(db::AAA);
  q.execOrThrow(
      QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(bumon::kTable.sql(), bumon::code.sql()));
  QList<QSqlRecord> rows;
  while (q.next()) rows << q.record();
  return rows;
}

}  // namespace core
