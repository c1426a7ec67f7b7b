/*
 * Copies one department's chart of accounts between the per-department tables of 'AAA' (Mkamoku,
 * Mkamoku2, Mhojokamoku, whose rows carry the department in B_ID) and the work tables of 'WWW'.
 * copyToWork and copyMonthlyBase empty the work tables and refill them from the department's rows
 * in key order. copyBack writes the work rows back over the matching master rows. Columns are
 * matched by name, and only those both tables have are copied; each public method runs in one
 * transaction, so a failure leaves the target as it was.
 */
#include "core/WorkAccounts.h"

#include "platform/db/Db.h"
#include "platform/db/ForwardReader.h"

namespace core {

namespace {

// Columns the work charts compute themselves; they are never copied from the master tables.
const QStringList kComputed = {QStringLiteral("前残高"),   QStringLiteral("借方"),
                               QStringLiteral("貸方"),     QStringLiteral("残高"),
                               QStringLiteral("残高合計"), QStringLiteral("差異"),
                               QStringLiteral("比")};

const QStringList kFlags = {QStringLiteral("FlgA"), QStringLiteral("FlgB"), QStringLiteral("FlgC"),
                            QStringLiteral("FlgD"), QStringLiteral("FlgE"), QStringLiteral("FlgF"),
                            QStringLiteral("FlgG"), QStringLiteral("FlgH"), QStringLiteral("FlgI"),
                            QStringLiteral("FlgJ"), QStringLiteral("FlgK"), QStringLiteral("FlgL")};

// Throws db::DbError when the table is missing, rather than copying no columns.
db::TableLayout requireLayout(const QString& connection, const QString& table) {
  db::TableLayout l = db::tableLayout(connection, table);
  if (!l.exists()) throw db::DbError(QStringLiteral("no such table: %1").arg(table));
  return l;
}

QString quotedList(const QStringList& names) {
  QStringList q;
  for (const QString& n : names) q << db::quoteId(n);
  return q.join(QStringLiteral(", "));
}

// Appends to target (of 'WWW') the department's rows of source (of 'AAA') in
// key order: the pairs (source column, target column).
void appendRows(const QString& source, const QString& target, const QStringList& from,
                const QStringList& to, const QString& order, int department) {
  // from and to pair by position, so both lists must be the same length. The flush after the loop
  // writes the rows that add has not yet written.
  db::MultiRowInsert out(db::WWW, target, to);
  db::ForwardReader q(db::AAA,
                      QStringLiteral("SELECT %1 FROM %2 WHERE \"B_ID\" = ? ORDER BY %3")
                          .arg(quotedList(from), db::quoteId(source), order),
                      {department});
  // One cell buffer, reused for each row read.
  std::vector<db::Cell> row(std::size_t(from.size()));
  while (q.next()) {
    for (int i = 0; i < from.size(); ++i) q.cell(i, row[std::size_t(i)]);
    out.add(row);
  }
  out.flush();
}

// The columns of target that source also has, without skip.
QStringList shared(const db::TableLayout& target, const db::TableLayout& source,
                   const QStringList& skip = {}) {
  QStringList names;
  // Keeps target's column order; the skip list compares names case-insensitively.
  for (const db::ColumnInfo& c : target.columns)
    if (source.has(c.name) && !skip.contains(c.name, Qt::CaseInsensitive)) names << c.name;
  return names;
}

void copyTable(const QString& source, const QString& target, const QStringList& skip,
               const QString& order, int department) {
  const QStringList cols =
      shared(requireLayout(db::WWW, target), requireLayout(db::AAA, source), skip);
  appendRows(source, target, cols, cols, order, department);
}

// Overwrites the department's rows of the per-department table with the work
// rows of the same key.
void copyBackTable(const QString& work, const QString& master, const QStringList& key,
                   int department) {
  const db::TableLayout m = requireLayout(db::AAA, master);
  // B_ID is left out because the department argument supplies it.
  const QStringList cols = shared(requireLayout(db::WWW, work), m, {QStringLiteral("B_ID")});
  QStringList sets;
  // Key columns go into the WHERE clause, not the SET list.
  for (const QString& c : cols)
    if (!key.contains(c, Qt::CaseInsensitive)) sets << db::quoteId(c) + QStringLiteral(" = ?");
  QStringList where{QStringLiteral("\"B_ID\" = ?")};
  for (const QString& k : key) where << db::quoteId(k) + QStringLiteral(" = ?");
  db::Query update(db::AAA);
  update.prepareOrThrow(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                            .arg(db::quoteId(master), sets.join(QStringLiteral(", ")),
                                 where.join(QStringLiteral(" AND "))));
  db::Query rows(db::WWW);
  rows.raw().setForwardOnly(true);
  rows.execOrThrow(QStringLiteral("SELECT %1 FROM %2").arg(quotedList(cols), db::quoteId(work)));
  while (rows.next()) {
    QVariantList binds;
    for (int i = 0; i < cols.size(); ++i)
      if (!key.contains(cols[i], Qt::CaseInsensitive)) binds << rows.value(i);
    // The binds follow the statement's placeholders: the SET values, then B_ID, then the key
    // values. For hojokamoku that means the data columns, the department, kamoku_CD and hojo_CD.
    binds << department;
    for (const QString& k : key) binds << rows.value(int(cols.indexOf(k)));
    // A work row with no matching master row updates nothing; no row is inserted.
    update.bindAll(binds).execOrThrow();
  }
}

}  // namespace

// The emptying happens inside the transaction, so a failed copy leaves the old work rows in place.
void WorkAccounts::copyToWork(int department) {
  db::Transaction t(db::WWW);
  for (const char* table : {"kamoku", "kamoku2", "hojokamoku"})
    db::emptyTable(db::WWW, QLatin1String(table));
  copyTable(QStringLiteral("Mkamoku"), QStringLiteral("kamoku"), kComputed,
            QStringLiteral("\"code\""), department);
  copyTable(QStringLiteral("Mkamoku2"), QStringLiteral("kamoku2"), kComputed,
            QStringLiteral("\"SNo\""), department);
  copyTable(QStringLiteral("Mhojokamoku"), QStringLiteral("hojokamoku"), {},
            QStringLiteral("\"kamoku_CD\", \"hojo_CD\""), department);
  t.commit();
}

// Updates only names of work rows already present, matched by kamoku_CD and hojo_CD; master rows
// without a work row are ignored.
void WorkAccounts::copySubAccountNames(int department) {
  db::Transaction t(db::WWW);
  db::Query update(db::WWW);
  update.prepareOrThrow(QStringLiteral(
      "UPDATE \"hojokamoku\" SET \"補助科目名\" = ? WHERE \"kamoku_CD\" = ? AND \"hojo_CD\" = ?"));
  db::Query q(db::AAA);
  q.raw().setForwardOnly(true);
  q.prepareOrThrow(QStringLiteral("SELECT \"補助科目名\", \"kamoku_CD\", \"hojo_CD\" FROM "
                                  "\"Mhojokamoku\" WHERE \"B_ID\" = ?"))
      .addBind(department)
      .execOrThrow();
  while (q.next()) update.bindAll({q.value(0), q.value(1), q.value(2)}).execOrThrow();
  t.commit();
}

// The transaction is on 'AAA', the side being written.
void WorkAccounts::copyBack(int department) {
  db::Transaction t(db::AAA);
  copyBackTable(QStringLiteral("kamoku"), QStringLiteral("Mkamoku"), {QStringLiteral("code")},
                department);
  copyBackTable(QStringLiteral("kamoku2"), QStringLiteral("Mkamoku2"), {QStringLiteral("SNo")},
                department);
  copyBackTable(QStringLiteral("hojokamoku"), QStringLiteral("Mhojokamoku"),
                {QStringLiteral("kamoku_CD"), QStringLiteral("hojo_CD")}, department);
  t.commit();
}

// Mtukibetu gets code, 科目名 and FlgA to FlgL; Mtukibetu2 gets SNo, the same columns, and Mkamoku2's
// code written into its Code column.
void WorkAccounts::copyMonthlyBase(int department) {
  db::Transaction t(db::WWW);
  const QStringList base = QStringList{QStringLiteral("科目名")} + kFlags;
  db::emptyTable(db::WWW, QStringLiteral("Mtukibetu"));
  appendRows(QStringLiteral("Mkamoku"), QStringLiteral("Mtukibetu"),
             QStringList{QStringLiteral("code")} + base, QStringList{QStringLiteral("code")} + base,
             QStringLiteral("\"code\""), department);
  db::emptyTable(db::WWW, QStringLiteral("Mtukibetu2"));
  appendRows(QStringLiteral("Mkamoku2"), QStringLiteral("Mtukibetu2"),
             QStringList{QStringLiteral("SNo")} + base + QStringList{QStringLiteral("code")},
             QStringList{QStringLiteral("SNo")} + base + QStringList{QStringLiteral("Code")},
             QStringLiteral("\"SNo\""), department);
  t.commit();
}

}  // namespace core
