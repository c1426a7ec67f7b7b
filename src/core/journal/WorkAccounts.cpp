/*
 * Moves one department's chart rows between the per-department masters on 'AAA' (Mkamoku, Mkamoku2
 * and Mhojokamoku, filtered by B_ID) and the work tables on 'WWW'. copyToWork empties the work
 * tables and fills them with the columns that both sides share, leaving the computed columns out.
 * copyBack writes each work row over the master row with the same key. copySubAccountNames
 * refreshes only the sub-account names, and copyMonthlyBase fills Mtukibetu and Mtukibetu2 with
 * codes, names and flags. Columns are matched by name against the live table layouts.
 */
#include "core/journal/WorkAccounts.h"

#include <array>
#include <initializer_list>
#include <span>

#include "core/tables/AAA_Mhojokamoku.h"
#include "core/tables/AAA_Mkamoku.h"
#include "core/tables/AAA_Mkamoku2.h"
#include "core/tables/WWW_hojokamoku.h"
#include "core/tables/WWW_kamoku.h"
#include "core/tables/WWW_kamoku2.h"
#include "platform/db/CellStatement.h"
#include "platform/db/Db.h"
#include "platform/db/ForwardReader.h"

namespace core {

namespace {

namespace tb = core::tables;
namespace mk = core::tables::aaa::Mkamoku;
namespace mk2 = core::tables::aaa::Mkamoku2;
namespace mh = core::tables::aaa::Mhojokamoku;
namespace wk = core::tables::www::kamoku;
namespace wk2 = core::tables::www::kamoku2;
namespace wh = core::tables::www::hojokamoku;

// The department charts' key of the department, named alike in each.
static_assert(mk::B_ID.plain == mk2::B_ID.plain && mk::B_ID.plain == mh::B_ID.plain);

// Turns the initializer list into a span, so that tb::names can give the plain column names.
QStringList names(std::initializer_list<tb::Column> columns) {
  return tb::names(std::span(columns.begin(), columns.size()));
}

// The computed columns of the work accounts (kamoku and kamoku2 name them alike).
const QStringList kComputed =
    names({wk::前残高, wk::借方, wk::貸方, wk::残高, wk::残高合計, wk::差異, wk::比});

// The twelve flags FlgA to FlgL, which copyMonthlyBase copies after the name.
const QStringList kFlags = names({mk::FlgA, mk::FlgB, mk::FlgC, mk::FlgD, mk::FlgE, mk::FlgF,
                                  mk::FlgG, mk::FlgH, mk::FlgI, mk::FlgJ, mk::FlgK, mk::FlgL});

db::TableLayout requireLayout(const QString& connection, const QString& table) {
  db::TableLayout l = db::tableLayout(connection, table);
  // A missing table throws with its name, instead of matching no columns and copying nothing.
  if (!l.exists()) throw db::DbError(QStringLiteral("no such table: %1").arg(table));
  return l;
}

QString quotedList(const QStringList& names) {
  QStringList q;
  for (const QString& n : names) q << db::quoteId(n);
  return q.join(QStringLiteral(", "));
}

// Appends to target (of 'WWW') the department's rows of source (of 'AAA') in
// key order: the pairs (source column, target column). In the caller's
// transaction, rolled back whole on a failure.
void appendRows(const QString& source, const QString& target, const QStringList& from,
                const QStringList& to, const QString& order, int department) {
  db::MultiRowInsert out(db::WWW, target, to, db::kInsertRolledBackWhole);
  db::ForwardReader q(db::AAA,
                      QStringLiteral("SELECT %1 FROM %2 WHERE %4 = ? ORDER BY %3")
                          .arg(quotedList(from), db::quoteId(source), order, mk::B_ID.sql()),
                      {department});
  // One buffer is reused for every row; each cell is overwritten before add.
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
  for (const db::ColumnInfo& c : target.columns)
    if (source.has(c.name) && !skip.contains(c.name, Qt::CaseInsensitive)) names << c.name;
  return names;
}

void copyTable(const QString& source, const QString& target, const QStringList& skip,
               const QString& order, int department) {
  const QStringList cols =
      shared(requireLayout(db::WWW, target), requireLayout(db::AAA, source), skip);
  // The same names are used on both sides, because shared only keeps columns present in both
  // tables.
  appendRows(source, target, cols, cols, order, department);
}

// Overwrites the department's rows of the per-department table with the work
// rows of the same key.
void copyBackTable(const QString& work, const QString& master, const QStringList& key,
                   int department) {
  const db::TableLayout m = requireLayout(db::AAA, master);
  // B_ID is left out of the copied columns, because the department comes from the argument and not
  // from the work row.
  const QStringList cols = shared(requireLayout(db::WWW, work), m, {mk::B_ID.name()});
  // The work row's values as stored, bound in the order of the statement: the
  // columns set, the department, the key.
  QStringList sets;
  // order gives, for each placeholder, the index into cols of the value bound there, or -1 for the
  // department. Example: for cols (code, 科目名, FlgA) with key code, the SET covers 科目名 and FlgA,
  // and order is 1, 2, -1, 0.
  std::vector<int> order;
  for (int i = 0; i < cols.size(); ++i)
    if (!key.contains(cols[i], Qt::CaseInsensitive)) {
      sets << db::quoteId(cols[i]) + QStringLiteral(" = ?");
      order.push_back(i);
    }
  order.push_back(-1);
  QStringList where{mk::B_ID.sql() + QStringLiteral(" = ?")};
  for (const QString& k : key) {
    where << db::quoteId(k) + QStringLiteral(" = ?");
    order.push_back(int(cols.indexOf(k)));
  }
  db::CellStatement update(db::AAA, QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                        .arg(db::quoteId(master), sets.join(QStringLiteral(", ")),
                                             where.join(QStringLiteral(" AND "))));
  db::ForwardReader rows(
      db::WWW, QStringLiteral("SELECT %1 FROM %2").arg(quotedList(cols), db::quoteId(work)));
  std::vector<db::Cell> binds(order.size());
  while (rows.next()) {
    for (std::size_t i = 0; i < order.size(); ++i) {
      if (order[i] < 0)
        binds[i].setInteger(department);
      else
        rows.cell(order[i], binds[i]);
    }
    // One UPDATE runs per work row; a work row whose key has no master row for the department
    // changes nothing.
    update.exec(binds.data(), binds.size());
  }
}

}  // namespace

void WorkAccounts::copyToWork(int department) {
  // Only 'WWW' is written here; 'AAA' is only read.
  db::Transaction t(db::WWW);
  // All three work tables are emptied first, so rows left from another department cannot remain.
  for (const tb::Table& table : {wk::kTable, wk2::kTable, wh::kTable})
    db::emptyTable(db::WWW, table.name());
  copyTable(mk::kTable.name(), wk::kTable.name(), kComputed, mk::code.sql(), department);
  copyTable(mk2::kTable.name(), wk2::kTable.name(), kComputed, mk2::SNo.sql(), department);
  copyTable(mh::kTable.name(), wh::kTable.name(), {},
            tb::sqlList(std::array{mh::kamoku_CD, mh::hojo_CD}), department);
  t.commit();
}

void WorkAccounts::copySubAccountNames(int department) {
  db::Transaction t(db::WWW);
  db::Query update(db::WWW);
  // Prepared once and bound again for each master row.
  update.prepareOrThrow(
      QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %4 = ?")
          .arg(wh::kTable.sql(), wh::補助科目名.sql(), wh::kamoku_CD.sql(), wh::hojo_CD.sql()));
  db::Query q(db::AAA);
  q.raw().setForwardOnly(true);
  q.prepareOrThrow(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ?")
                       .arg(mh::補助科目名.sql(), mh::kamoku_CD.sql(), mh::hojo_CD.sql(),
                            mh::kTable.sql(), mh::B_ID.sql()))
      .addBind(department)
      .execOrThrow();
  while (q.next()) update.bindAll({q.value(0), q.value(1), q.value(2)}).execOrThrow();
  t.commit();
}

void WorkAccounts::copyBack(int department) {
  // The transaction is on 'AAA' because the master tables are the ones written.
  db::Transaction t(db::AAA);
  copyBackTable(wk::kTable.name(), mk::kTable.name(), {mk::code.name()}, department);
  copyBackTable(wk2::kTable.name(), mk2::kTable.name(), {mk2::SNo.name()}, department);
  copyBackTable(wh::kTable.name(), mh::kTable.name(), names({mh::kamoku_CD, mh::hojo_CD}),
                department);
  t.commit();
}

void WorkAccounts::copyMonthlyBase(int department) {
  db::Transaction t(db::WWW);
  // Mtukibetu and Mtukibetu2 name the columns they take from the charts alike.
  const QStringList base = names({mk::科目名}) + kFlags;
  db::emptyTable(db::WWW, QStringLiteral("Mtukibetu"));
  appendRows(mk::kTable.name(), QStringLiteral("Mtukibetu"), names({mk::code}) + base,
             names({mk::code}) + base, mk::code.sql(), department);
  db::emptyTable(db::WWW, QStringLiteral("Mtukibetu2"));
  // Mtukibetu2 takes the chart's code into a column named Code, placed after the flags.
  appendRows(mk2::kTable.name(), QStringLiteral("Mtukibetu2"),
             names({mk2::SNo}) + base + names({mk2::code}),
             names({mk2::SNo}) + base + QStringList{QStringLiteral("Code")}, mk2::SNo.sql(),
             department);
  t.commit();
}

}  // namespace core
