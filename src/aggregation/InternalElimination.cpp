#include "aggregation/InternalElimination.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlRecord>
#include <optional>

#include <map>
#include <vector>

#include "core/journal/WorkJournal.h"
#include "core/storage/SharedRows.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_denpyou1.h"
#include "core/tables/AAA_kamoku.h"
#include "core/tables/Journal_denpyou1.h"
#include "core/tables/Work_WTBL8.h"
#include "platform/db/Cell.h"
#include "platform/db/Db.h"
#include "platform/db/ForwardReader.h"
#include "platform/db/MultiRowInsert.h"

namespace aggregation {

namespace {

namespace den = core::tables::aaa::denpyou1;
namespace jr = core::tables::journal::denpyou1;
namespace bumon = core::tables::aaa::BUMON;
namespace w8 = core::tables::work::WTBL8;

// The journal columns in table order; both tables share them (and the data
// set's journal has the same).
const QStringList kColumns = core::tables::names(jr::kColumns);
constexpr int kColL = 7;
constexpr int kColR = 8;
constexpr int kColT = 13;
constexpr int kColW = 16;

QString columnList() { return core::tables::sqlList(jr::kColumns); }

std::optional<qint64> optInt(const QVariant& v) {
  if (v.isNull()) return std::nullopt;
  bool ok = false;
  const qint64 n = v.toLongLong(&ok);
  if (!ok) return std::nullopt;
  return n;
}

// What the elimination needs to know of one account of the data set's chart.
struct AccountClass {
  bool internal = false;    // name contains 区分間
  bool internalPL = false;  // internal income/expenditure account (FlgB 2)
  bool internalBS = false;  // internal balance-sheet account (FlgB 1)
  bool nonFund = false;     // name contains 非資金
  bool money = false;       // FlgG 1
};

QHash<QString, AccountClass> loadChart() {
  QHash<QString, AccountClass> chart;
  db::Query q(db::AAA);
  namespace kamoku = core::tables::aaa::kamoku;
  q.execOrThrow(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5")
                    .arg(kamoku::code.sql(), kamoku::科目名.sql(), kamoku::FlgB.sql(),
                         kamoku::FlgG.sql(), kamoku::kTable.sql()));
  while (q.next()) {
    const QString name = q.value(1).toString();
    const std::optional<qint64> b = optInt(q.value(2));
    const std::optional<qint64> g = optInt(q.value(3));
    AccountClass c;
    c.internal = name.contains(QStringLiteral("区分間"));
    c.internalPL = c.internal && b == 2;
    c.internalBS = c.internal && b == 1;
    c.nonFund = name.contains(QStringLiteral("非資金"));
    c.money = g == 1;
    chart.insert(q.value(0).toString(), c);
  }
  return chart;
}

// Empties the sides of an elimination line that the consolidated statements keep.
void applyRules(const AccountClass& debit, const AccountClass& credit, std::optional<qint64>& L,
                std::optional<qint64>& R) {
  if (debit.money && !debit.internalBS) L.reset();
  if (credit.money && !credit.internalBS) R.reset();
  if (debit.internal && credit.internal) return;
  if ((debit.internalPL || debit.internalBS) && !credit.nonFund) R.reset();
  if ((credit.internalPL || credit.internalBS) && !debit.nonFund) L.reset();
}

// Mode 1: the lines whose counterpart is a chosen input department get 8000 - FlgT
// when both departments share a non-empty group, else 9999. The departments with
// their group (at the level below the reported department) and whether chosen,
// in temp."naitori_group".
void createGroupTable(int selBumonCode) {
  const QList<QSqlRecord> rows = core::departmentRows();
  int level = 0;
  for (const QSqlRecord& r : rows) {
    if (r.value(bumon::code.name()).toInt() == selBumonCode) {
      level = r.value(bumon::F4.name()).toInt();  // empty reads as 0
      break;
    }
  }
  const QString groupColumn = QStringLiteral("F%1").arg(level + 5);

  db::exec(db::WWW, QStringLiteral("DROP TABLE IF EXISTS temp.\"naitori_group\""));
  db::exec(db::WWW, QStringLiteral("CREATE TEMP TABLE \"naitori_group\" (\"code\" INTEGER PRIMARY "
                                   "KEY, \"grp\" INTEGER, \"chosen\" INTEGER)"));
  db::Query ins(db::WWW);
  ins.prepareOrThrow(QStringLiteral(
      "INSERT INTO temp.\"naitori_group\" (\"code\", \"grp\", \"chosen\") VALUES (?, ?, ?)"));
  for (const QSqlRecord& r : rows) {
    const bool chosen =
        r.value(bumon::F1.name()).toInt() == 1 && r.value(bumon::F11.name()).toInt() == 1;
    const int idx = r.indexOf(groupColumn);
    const QVariant grp = idx >= 0 ? r.value(idx) : QVariant();
    ins.bindAll({r.value(bumon::code.name()), grp.isNull() ? QVariant() : grp, chosen ? 1 : 0})
        .execOrThrow();
  }
}

// The re-marking on the work journal: one statement; a re-marked line leaves the
// set of department codes, so each line changes once.
void remark(int selBumonCode) {
  createGroupTable(selBumonCode);
  db::exec(db::WWW,
           QStringLiteral("UPDATE %1 SET %2 = CASE WHEN "
                          "(SELECT g1.\"grp\" FROM temp.\"naitori_group\" g1 WHERE g1.\"code\" = "
                          "%1.%3) = "
                          "(SELECT g2.\"grp\" FROM temp.\"naitori_group\" g2 WHERE g2.\"code\" = "
                          "%1.%2) THEN 8000 - %3 ELSE 9999 END "
                          "WHERE %3 <> ? AND %2 IN (SELECT \"code\" FROM temp.\"naitori_group\" "
                          "WHERE \"chosen\" = 1)")
               .arg(jr::kTable.sql(), jr::FlgW.sql(), jr::FlgT.sql()),
           {InternalElimination::kEliminationDept});
  db::exec(db::WWW, QStringLiteral("DROP TABLE IF EXISTS temp.\"naitori_group\""));
}

// The same re-marking as a table: for each FlgT a pending work journal holds
// (its departments and 0) and each chosen department w, what FlgW = w becomes.
std::vector<core::WorkJournal::Remark> remarks(int selBumonCode, const QList<int>& departments) {
  createGroupTable(selBumonCode);
  db::exec(db::WWW, QStringLiteral("DROP TABLE IF EXISTS temp.\"naitori_t\""));
  db::exec(db::WWW,
           QStringLiteral("CREATE TEMP TABLE \"naitori_t\" (\"code\" INTEGER PRIMARY KEY)"));
  QList<int> codes = departments;
  codes << 0;
  for (int t : codes)
    db::exec(db::WWW, QStringLiteral("INSERT OR IGNORE INTO temp.\"naitori_t\" VALUES (?)"), {t});
  std::vector<core::WorkJournal::Remark> out;
  db::Query q(db::WWW);
  q.execOrThrow(QStringLiteral(
      "SELECT t.\"code\", w.\"code\", CASE WHEN (SELECT g1.\"grp\" FROM temp.\"naitori_group\" g1 "
      "WHERE g1.\"code\" = t.\"code\") = w.\"grp\" THEN 8000 - t.\"code\" ELSE 9999 END "
      "FROM temp.\"naitori_t\" t, temp.\"naitori_group\" w WHERE w.\"chosen\" = 1 "
      "ORDER BY 1, 2"));
  while (q.next())
    out.push_back({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong()});
  q.finish();
  db::exec(db::WWW, QStringLiteral("DROP TABLE IF EXISTS temp.\"naitori_t\""));
  db::exec(db::WWW, QStringLiteral("DROP TABLE IF EXISTS temp.\"naitori_group\""));
  return out;
}

// A numeric value as "=" and "IN" compare it with an integer.
std::optional<qint64> wholeNumber(const db::Cell& c) {
  if (c.kind == db::Cell::Integer) return c.integer;
  if (c.kind == db::Cell::Real && c.real == double(qint64(c.real))) return qint64(c.real);
  return std::nullopt;
}

// Whether FlgW (after re-marking) marks an internal line in this mode, as the
// filters of run() find it: "= 1", "> 7000" (a text is greater than any
// number), "= -1".
bool internalIn(int mode, const db::Cell& w) {
  switch (mode) {
    case 0:
      return (w.kind == db::Cell::Integer && w.integer == 1) ||
             (w.kind == db::Cell::Real && w.real == 1);
    case 1:
      return (w.kind == db::Cell::Integer && w.integer > 7000) ||
             (w.kind == db::Cell::Real && w.real > 7000) || w.kind == db::Cell::Text;
    case 2:
      return (w.kind == db::Cell::Integer && w.integer == -1) ||
             (w.kind == db::Cell::Real && w.real == -1);
    default:
      return false;
  }
}

// The internal rows a pending work journal will hold, in the order its build
// writes them (the own lines, the apportioned lines' shares, the summary's
// accumulation rows), into WTBL8; FlgW re-marked as the table says. Only lines
// with FlgW set can give internal rows: a share split by ratios has FlgW 0.
void pendingInternalRows(const core::WorkJournal::Pending& p, int mode,
                         const std::vector<core::WorkJournal::Remark>& remarkTable) {
  std::map<std::pair<qint64, qint64>, qint64> remarked;  // (FlgT, FlgW) → FlgW
  for (const core::WorkJournal::Remark& r : remarkTable) remarked[{r.flgT, r.flgW}] = r.to;
  const auto finish = [&](std::vector<db::Cell>& row) {
    const std::optional<qint64> t = wholeNumber(row[kColT]);
    const std::optional<qint64> w = wholeNumber(row[kColW]);
    if (t && w && *t != InternalElimination::kEliminationDept) {
      const auto it = remarked.find({*t, *w});
      if (it != remarked.end()) row[kColW].setInteger(it->second);
    }
    return internalIn(mode, row[kColW]);
  };

  QStringList own;
  for (int d : p.own) own << QString::number(d);
  QString sql = QStringLiteral("SELECT %1 FROM %2 NOT INDEXED WHERE (%3 = 0")
                    .arg(columnList(), den::kTable.sql(), den::FlgT.sql());
  if (!own.isEmpty()) sql += QStringLiteral(" OR %1 IN (%2)").arg(den::FlgT.sql(), own.join(u','));
  sql += QStringLiteral(") AND %1 IS NOT NULL AND %1 <> 0").arg(den::FlgW.sql());

  // Both writers work in run()'s transaction, rolled back whole on a failure.
  db::MultiRowInsert wtbl8(db::WWW, w8::kTable.name(), kColumns, db::kInsertRolledBackWhole);
  std::vector<std::vector<db::Cell>> shares;
  std::map<std::pair<qint64, qint64>, std::vector<db::Cell>> accumulation;
  core::WorkJournal::ShareCalculator calculator(p);
  db::ForwardReader r(db::AAA, sql);
  std::vector<db::Cell> row(std::size_t(kColumns.size()));
  while (r.next()) {
    for (int i = 0; i < kColumns.size(); ++i) r.cell(i, row[std::size_t(i)]);
    const bool apportioned = row[kColT].kind == db::Cell::Integer ? row[kColT].integer == 0
                             : row[kColT].kind == db::Cell::Real  ? row[kColT].real == 0
                                                                  : false;
    if (!apportioned) {
      if (finish(row)) wtbl8.add(row);
      continue;
    }
    const std::vector<core::WorkJournal::Share>& lineShares =
        calculator.of(row[3], row[4], row[kColL].toInteger(), row[kColR].toInteger());
    if (lineShares.empty()) continue;
    qint64 sumL = 0, sumR = 0;
    for (const core::WorkJournal::Share& s : lineShares) {
      std::vector<db::Cell> share = row;
      share[kColT].setInteger(s.department);
      share[kColL].setInteger(s.l);
      share[kColR].setInteger(s.r);
      if (s.split) share[kColW].setInteger(0);
      if (finish(share)) shares.push_back(std::move(share));
      checked::addTo(sumL, s.l);
      checked::addTo(sumR, s.r);
    }
    if (p.accumulate) {
      std::vector<db::Cell> sum = row;
      sum[kColT].setInteger(0);
      sum[kColL].setInteger(sumL);
      sum[kColR].setInteger(sumR);
      if (finish(sum))
        accumulation.emplace(std::pair{row[0].toInteger(), row[1].toInteger()}, std::move(sum));
    }
  }
  for (const std::vector<db::Cell>& share : shares) wtbl8.add(share);
  for (const auto& [key, sum] : accumulation) wtbl8.add(sum);
  wtbl8.flush();
}

// The elimination line of one voucher line: the values of its last copy, the
// amounts negated and summed over its copies.
struct Line {
  QVariantList values;
  std::optional<qint64> L, R;
};

// One pass over WTBL8 in key order, folding the copies of one voucher line.
QMap<QPair<qint64, qint64>, Line> foldWtbl8(const QHash<QString, AccountClass>& chart) {
  QMap<QPair<qint64, qint64>, Line> lines;
  db::Query q(db::WWW);
  q.execOrThrow(
      QStringLiteral("SELECT %1 FROM %2 ORDER BY %3, %4, %5")
          .arg(columnList(), w8::kTable.sql(), w8::SNo.sql(), w8::Sub_No.sql(), w8::FlgT.sql()));
  while (q.next()) {
    QVariantList values;
    for (int i = 0; i < kColumns.size(); ++i) values << q.value(i);
    const QPair<qint64, qint64> key(values[0].toLongLong(), values[1].toLongLong());
    const qint64 rowL = optInt(values[kColL]).value_or(0);
    const qint64 rowR = optInt(values[kColR]).value_or(0);
    auto it = lines.find(key);
    Line line;
    if (it != lines.end()) {
      line.L = checked::sub(it->L.value_or(0), rowL);
      line.R = checked::sub(it->R.value_or(0), rowR);
    } else {
      line.L = -rowL;
      line.R = -rowR;
    }
    line.values = values;
    applyRules(chart.value(values[3].toString()), chart.value(values[4].toString()), line.L,
               line.R);
    lines.insert(key, line);
  }
  q.finish();
  return lines;
}

// Into the work journal; a pending one keeps them (and the re-marking) for
// its build.
void writeEliminationLines(const QMap<QPair<qint64, qint64>, Line>& lines,
                           const std::vector<core::WorkJournal::Remark>& remarkTable) {
  if (!remarkTable.empty()) core::WorkJournal::remarkPending(remarkTable);
  db::MultiRowInsert ins(db::WWW, jr::kTable.name(), kColumns, db::kInsertRolledBackWhole);
  for (const Line& line : lines) {
    QVariantList values = line.values;
    values[kColL] = line.L ? QVariant(*line.L) : QVariant();
    values[kColR] = line.R ? QVariant(*line.R) : QVariant();
    values[kColT] = InternalElimination::kEliminationDept;
    ins.add(values);
  }
  ins.flush();
}

}  // namespace

void InternalElimination::createWtbl8() {
  db::dropTable(db::WWW, w8::kTable.name());
  db::runScript(db::WWW, w8::kCreate.sql());
}

void InternalElimination::run(int mode, int selBumonCode) {
  // A pending work journal stays pending: the internal rows it will hold are
  // computed from the data set; the elimination lines written into it (and the
  // re-marking) are kept as its changes, which the posting reads and its build
  // applies.
  // Otherwise the journal is built first, outside the transaction below, as a
  // build wants.
  std::optional<core::WorkJournal::Pending> pending = core::WorkJournal::pending();
  if (pending && (pending->changed || pending->departments.contains(0) ||
                  pending->departments.contains(kEliminationDept)))
    pending.reset();
  if (!pending) core::WorkJournal::ensureBuilt();
  db::Transaction tx(db::WWW);
  createWtbl8();

  // Elimination lines of an earlier run on the same journal would otherwise be
  // selected again and eliminate the lines a second time.
  if (!pending)
    db::exec(db::WWW,
             QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(jr::kTable.sql(), jr::FlgT.sql()),
             {kEliminationDept});

  QString filter;
  std::vector<core::WorkJournal::Remark> remarkTable;
  switch (mode) {
    case 0:
      filter = QStringLiteral("%1 = 1").arg(jr::FlgW.sql());
      break;
    case 1:
      if (pending) {
        remarkTable = remarks(selBumonCode, pending->departments);
        // A chosen department 0 would re-mark lines without a mark.
        for (const core::WorkJournal::Remark& r : remarkTable)
          if (r.flgW == 0) {
            tx.rollback();
            core::WorkJournal::ensureBuilt();
            run(mode, selBumonCode);
            return;
          }
      } else {
        remark(selBumonCode);
      }
      filter = QStringLiteral("%1 > 7000").arg(jr::FlgW.sql());
      break;
    case 2:
      filter = QStringLiteral("%1 = -1").arg(jr::FlgW.sql());
      break;
    default:
      tx.commit();
      return;  // no marking mode: nothing counts as internal
  }

  const QString cols = columnList();
  if (pending)
    pendingInternalRows(*pending, mode, remarkTable);
  else
    db::exec(db::WWW, QStringLiteral("INSERT INTO %4 (%1) SELECT %1 FROM %2 WHERE %3")
                          .arg(cols, jr::kTable.sql(), filter, w8::kTable.sql()));

  writeEliminationLines(foldWtbl8(loadChart()), remarkTable);
  tx.commit();
}

}  // namespace aggregation
