/*
 * Reads the chosen departments from the 'AAA' department table, derives the money column names
 * from them, and creates, loads and rewrites the whole `utiwake` table of 'WWW' as Row values.
 * Every row is laid out as kHead, then the money columns, then kTail, so money column k sits at
 * position 8 + k. createTable, load and save must all be given the same money list or the column
 * positions no longer line up.
 */
#include "aggregation/BreakdownTable.h"

#include "core/tables/AAA_BUMON.h"
#include "platform/db/Db.h"
#include "platform/db/ForwardReader.h"
#include "platform/db/MultiRowInsert.h"

namespace aggregation {

namespace {

namespace bumon = core::tables::aaa::BUMON;

// A null column becomes std::nullopt, so an unset flag stays distinct from 0 in Row and intCell
// writes it back as null.
std::optional<int> optInt(const db::ForwardReader& r, int column) {
  if (r.isNull(column)) return std::nullopt;
  return int(r.integer(column));
}

QString textOf(const db::ForwardReader& r, int column) {
  const std::string_view v = r.text(column);
  return QString::fromUtf8(v.data(), qsizetype(v.size()));
}

db::Cell intCell(const std::optional<int>& v) { return v ? db::Cell::ofInteger(*v) : db::Cell(); }

db::Cell textCell(const QString& v) {
  // An empty QString is written as a null cell, not as empty text.
  if (v.isEmpty()) return db::Cell();
  const QByteArray u = v.toUtf8();
  return db::Cell::ofText(std::string_view(u.constData(), size_t(u.size())));
}

// The eight leading columns; load and save address them by the fixed positions 0–7, so reordering
// them means moving those indexes too.
const QStringList kHead = {QStringLiteral("code"), QStringLiteral("科目名"), QStringLiteral("FlgA"),
                           QStringLiteral("FlgB"), QStringLiteral("FlgC"),   QStringLiteral("FlgE"),
                           QStringLiteral("FlgH"), QStringLiteral("kubun")};
// The four trailing columns, read and written at 8 + n … 11 + n for n money columns.
const QStringList kTail = {QStringLiteral("FlgG"), QStringLiteral("G1"), QStringLiteral("G2"),
                           QStringLiteral("chk")};

QString selectList(const QStringList& money) {
  QStringList q;
  for (const QString& c : kHead + money + kTail) q << db::quoteId(c);
  return q.join(QStringLiteral(", "));
}

}  // namespace

std::vector<Department> chosenDepartments() {
  std::vector<Department> out;
  db::Query q(db::AAA);
  // S1–S3 are trimmed below so that padded values still equal short strings such as "1" or "10"
  // when compared.
  q.execOrThrow(QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7 FROM %8 WHERE %9 = 1 ORDER BY %1")
                    .arg(bumon::code.sql(), bumon::Bumonmei.sql(), bumon::F1.sql(), bumon::F4.sql(),
                         bumon::S1.sql(), bumon::S2.sql(), bumon::S3.sql(), bumon::kTable.sql(),
                         bumon::F11.sql()));
  while (q.next()) {
    Department d;
    d.code = q.value(0).toInt();
    d.name = q.value(1).toString();
    d.F1 = q.value(2).toInt();
    d.F4 = q.value(3).toInt();
    d.S1 = q.value(4).toString().trimmed();
    d.S2 = q.value(5).toString().trimmed();
    d.S3 = q.value(6).toString().trimmed();
    out.push_back(d);
  }
  return out;
}

QStringList moneyFields(const std::vector<Department>& chosen) {
  QStringList fields;
  // Built from integer codes only.
  for (size_t i = 1; i < chosen.size(); ++i) fields << QStringLiteral("部門%1").arg(chosen[i].code);
  fields << QStringLiteral("部門0") << QStringLiteral("naitori") << QStringLiteral("kei");
  return fields;
}

void createTable(const QStringList& money) {
  QStringList moneyDefs;
  for (const QString& m : money) moneyDefs << db::quoteId(m) + QStringLiteral(" MONEY");
  // The drop and the create commit together, so the old table is not left dropped if the script
  // throws.
  db::Transaction tx(db::WWW);
  db::dropTable(db::WWW, QStringLiteral("utiwake"));
  // The script runner gives the indexes the table's name (utiwake_FlgCBH),
  // apart from the work chart's index of the same name.
  db::runScript(
      db::WWW,
      QStringLiteral("CREATE TABLE IF NOT EXISTS \"utiwake\" (\"code\" VARCHAR(5), \"科目名\" "
                     "VARCHAR(40), \"FlgA\" INTEGER, \"FlgB\" INTEGER, \"FlgC\" INTEGER, \"FlgE\" "
                     "INTEGER, \"FlgH\" INTEGER, \"kubun\" INTEGER, %1, \"FlgG\" INTEGER, \"G1\" "
                     "INTEGER, \"G2\" INTEGER, \"chk\" INTEGER, PRIMARY KEY (\"kubun\", "
                     "\"code\"));\n"
                     "CREATE INDEX IF NOT EXISTS \"kubunFlgCCode\" ON \"utiwake\" (\"kubun\", "
                     "\"FlgC\", \"code\");\n"
                     "CREATE INDEX IF NOT EXISTS \"FlgCBH\" ON \"utiwake\" (\"kubun\", \"FlgC\", "
                     "\"FlgB\", \"FlgH\");\n")
          .arg(moneyDefs.join(QStringLiteral(", "))));
  tx.commit();
}

std::vector<Row> load(const QStringList& money) {
  std::vector<Row> rows;
  const int n = int(money.size());
  db::ForwardReader r(db::WWW, QStringLiteral("SELECT %1 FROM \"utiwake\" ORDER BY \"kubun\", "
                                              "\"code\"")
                                   .arg(selectList(money)));
  while (r.next()) {
    Row row;
    row.code = textOf(r, 0);
    row.name = textOf(r, 1);
    row.flgA = optInt(r, 2);
    row.flgB = optInt(r, 3);
    row.flgC = optInt(r, 4);
    row.flgE = optInt(r, 5);
    row.flgH = optInt(r, 6);
    // kubun is read without a null check; it is part of the primary key.
    row.kubun = int(r.integer(7));
    // Each row gets one slot per money column even when every cell is null; null cells stay
    // std::nullopt.
    row.m.resize(size_t(n));
    for (int k = 0; k < n; ++k)
      if (!r.isNull(8 + k)) row.m[size_t(k)] = r.integer(8 + k);
    row.flgG = optInt(r, 8 + n);
    row.G1 = optInt(r, 9 + n);
    row.G2 = optInt(r, 10 + n);
    row.chk = optInt(r, 11 + n);
    rows.push_back(std::move(row));
  }
  return rows;
}

void save(const QStringList& money, const std::vector<Row>& rows) {
  // Every existing row is deleted first, so rows missing from the vector are lost. save opens no
  // transaction of its own.
  db::exec(db::WWW, QStringLiteral("DELETE FROM \"utiwake\""));
  db::MultiRowInsert out(db::WWW, QStringLiteral("utiwake"), kHead + money + kTail);
  const size_t n = size_t(money.size());
  // One buffer is reused for all rows; every slot is overwritten on each pass.
  std::vector<db::Cell> cells(size_t(kHead.size() + kTail.size()) + n);
  for (const Row& row : rows) {
    cells[0] = textCell(row.code);
    cells[1] = textCell(row.name);
    cells[2] = intCell(row.flgA);
    cells[3] = intCell(row.flgB);
    cells[4] = intCell(row.flgC);
    cells[5] = intCell(row.flgE);
    cells[6] = intCell(row.flgH);
    cells[7] = db::Cell::ofInteger(row.kubun);
    for (size_t k = 0; k < n; ++k)
      cells[8 + k] = k < row.m.size() && row.m[k] ? db::Cell::ofInteger(*row.m[k]) : db::Cell();
    cells[8 + n] = intCell(row.flgG);
    cells[9 + n] = intCell(row.G1);
    cells[10 + n] = intCell(row.G2);
    cells[11 + n] = intCell(row.chk);
    out.add(cells);
  }
  out.flush();
}

}  // namespace aggregation
