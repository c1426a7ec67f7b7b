// TCalc5: consolidation of the departments' account copies in the work
// database, and the merged work journal of the chosen departments.

#include <QStringList>
#include <initializer_list>
#include <span>

#include "aggregation/DepartmentComputations.h"
#include "core/journal/WorkJournal.h"
#include "core/session/DepartmentCheck.h"
#include "core/tables/WWW_BUMON.h"
#include "core/tables/WWW_Mhojokamoku.h"
#include "core/tables/WWW_Mkamoku.h"
#include "core/tables/WWW_Mkamoku2.h"
#include "platform/db/Db.h"

using namespace aggregation;

namespace {

namespace tb = core::tables;
namespace bumon = core::tables::www::BUMON;
namespace mk = core::tables::www::Mkamoku;
namespace mk2 = core::tables::www::Mkamoku2;
namespace mh = core::tables::www::Mhojokamoku;

// The department charts name their common columns alike, so the statements
// all of them run name these columns through Mkamoku.
constexpr bool same(const tb::Column& a, const tb::Column& b) { return a.plain == b.plain; }
static_assert(same(mk::B_ID, mk2::B_ID) && same(mk::B_ID, mh::B_ID));
static_assert(same(mk::FlgA, mk2::FlgA) && same(mk::FlgB, mk2::FlgB));
static_assert(same(mk::残高合計, mk2::残高合計) && same(mk::比, mk2::比));

QStringList names(std::initializer_list<tb::Column> columns) {
  return tb::names(std::span(columns.begin(), columns.size()));
}

QString list(const QStringList& names, const QString& pattern) {
  QStringList out;
  for (const QString& n : names) out << pattern.arg(db::quoteId(n));
  return out.join(QStringLiteral(", "));
}

// An account's total keeps its own 予算増減額: the budget screen computes it
// again from the summed budgets.
const QStringList kBudgets = names({mk::当初予算, mk::補正額１, mk::補正額２, mk::補正額３,
                                    mk::補正額４, mk::補正額５, mk::予算, mk::前年度予算});
const QStringList kBalances =
    names({mk::期首繰越, mk::前残高, mk::借方, mk::貸方, mk::残高, mk::残高合計, mk::差異});
const QStringList kNextYear = names({mk::次年度予算, mk::予算増減額２});

const QStringList kBudgets2 =
    names({mk2::当初予算, mk2::補正額１, mk2::補正額２, mk2::補正額３, mk2::補正額４, mk2::補正額５,
           mk2::予算, mk2::前年度予算, mk2::予算増減額});
const QStringList kBalances2 =
    names({mk2::期首繰越, mk2::前残高, mk2::借方, mk2::貸方, mk2::残高, mk2::残高合計, mk2::差異});
const QStringList kNextYear2 = names({mk2::次年度予算, mk2::予算増減額２});

const QStringList kSubBalances =
    names({mh::期首繰越, mh::前残高, mh::借方, mh::貸方, mh::残高, mh::残高合計, mh::差異});

// The 21 columns a heading row of a total has emptied (前年実績, 差異２ and
// 実績比 stay).
const QStringList kHeadingColumns = kBudgets + names({mk::予算増減額}) + kBalances +
                                    names({mk::比}) + kNextYear + names({mk::注記, mk::注記２});
const QStringList kHeadingColumns2 =
    kBudgets2 + kBalances2 + names({mk2::比}) + kNextYear2 + names({mk2::注記, mk2::注記２});

struct SumTable {
  tb::Table table;
  QStringList keys;
  QStringList sums;
  QStringList emptied;   // ratios emptied where sums are written
  QStringList headings;  // emptied in the heading rows of a total
};

// Chosen input departments: pass 1 into B_ID 0; pass 2, the same and B_ID 999,
// into B_ID 1000. Departments without a BUMON row take part only as 999.
void sumInto(const SumTable& t, int target, const QString& condition) {
  QStringList on;
  for (const QString& k : t.keys) on << QStringLiteral("t.%1 = s.%1").arg(db::quoteId(k));
  QStringList set;
  for (const QString& c : t.sums) set << QStringLiteral("%1 = s.%1").arg(db::quoteId(c));
  for (const QString& c : t.emptied) set << QStringLiteral("%1 = NULL").arg(db::quoteId(c));
  const QString keys = list(t.keys, QStringLiteral("m.%1"));
  const QString sql =
      QStringLiteral(
          "UPDATE %1 AS t SET %2 FROM (SELECT %3, %4 FROM %1 AS m LEFT JOIN %7 AS b "
          "ON m.%8 = b.%9 WHERE %5 GROUP BY %3) AS s WHERE t.%8 = ? AND %6")
          .arg(t.table.sql(), set.join(QStringLiteral(", ")), keys,
               list(t.sums, QStringLiteral("SUM(m.%1) AS %1")), condition,
               on.join(QStringLiteral(" AND ")), bumon::kTable.sql(), mk::B_ID.sql(),
               bumon::code.sql());
  db::exec(db::WWW, sql, {target});
}

// A ratio of the income rows (FlgB 2, FlgA not 5) where its base is not 0;
// above 1000 it is emptied.
void ratio(const tb::Table& table, int target, const tb::Column& column, const tb::Column& base) {
  const QString value = QStringLiteral("CAST(COALESCE(%1, 0) AS REAL) * 100 / %2")
                            .arg(mk::残高合計.sql(), base.sql());
  db::exec(db::WWW,
           QStringLiteral("UPDATE %1 SET %2 = CASE WHEN %3 > 1000 THEN NULL ELSE %3 END "
                          "WHERE %5 = ? AND COALESCE(%4, 0) <> 0 AND %6 = 2 AND "
                          "COALESCE(%7, 0) <> 5")
               .arg(table.sql(), column.sql(), value, base.sql(), mk::B_ID.sql(), mk::FlgB.sql(),
                    mk::FlgA.sql()),
           {target});
}

void emptyHeadings(const SumTable& t, int target) {
  db::exec(db::WWW,
           QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ? AND (%4 IS NULL OR %4 = 9)")
               .arg(t.table.sql(), list(t.headings, QStringLiteral("%1 = NULL")), mk::B_ID.sql(),
                    mk::FlgA.sql()),
           {target});
}

}  // namespace

void TCalc5::WKDataCopy() {
  db::Transaction tx(db::WWW);
  for (const tb::Table& table : {mk::kTable, mk2::kTable, bumon::kTable, mh::kTable}) {
    db::emptyTable(db::WWW, table.name());
    const QStringList work = db::tableLayout(db::WWW, table.name()).names();
    const QStringList data = db::tableLayout(db::AAA, table.name()).names();
    const int n = int(qMin(work.size(), data.size()));
    db::Query read(db::AAA);
    read.execOrThrow(QStringLiteral("SELECT %1 FROM %2")
                         .arg(list(data.mid(0, n), QStringLiteral("%1")), table.sql()));
    db::RowBatch rows;
    while (read.next()) {
      rows.row();
      for (int i = 0; i < n; ++i) rows.addValue(read.value(i));
    }
    db::insertRows(db::WWW, table.name(), work.mid(0, n), rows);
  }
  tx.commit();
}

void TCalc5::Goukei() {
  const SumTable tables[] = {
      {mk::kTable, names({mk::code}),
       kBudgets + names({mk::前年実績}) + kBalances + names({mk::差異２}) + kNextYear,
       names({mk::比, mk::実績比}), kHeadingColumns},
      {mk2::kTable, names({mk2::SNo}), kBudgets2 + kBalances2 + kNextYear2, names({mk2::比}),
       kHeadingColumns2},
      {mh::kTable, names({mh::kamoku_CD, mh::hojo_CD}), names({mh::予算}) + kSubBalances, {}, {}},
  };
  const QString chosen =
      QStringLiteral("(b.%1 = 1 AND b.%2 = 1)").arg(bumon::F1.sql(), bumon::F11.sql());

  db::Transaction tx(db::WWW);
  // Departments not chosen (a department without a BUMON row is kept).
  for (const SumTable& t : tables)
    db::exec(db::WWW, QStringLiteral("DELETE FROM %1 WHERE %2 > 0 AND %2 NOT IN (999, 1000) AND "
                                     "%2 IN (SELECT %3 FROM %4 WHERE %5 <> 1)")
                          .arg(t.table.sql(), mk::B_ID.sql(), bumon::code.sql(),
                               bumon::kTable.sql(), bumon::F11.sql()));
  for (const SumTable& t : tables) {
    for (const int target : {0, 1000}) {
      sumInto(t, target,
              target == 0 ? chosen : chosen + QStringLiteral(" OR m.%1 = 999").arg(mk::B_ID.sql()));
      if (t.table.name() == mh::kTable.name()) continue;
      if (t.table.name() == mk::kTable.name()) {
        ratio(t.table, target, mk::比, mk::予算);
        ratio(t.table, target, mk::実績比, mk::前年実績);
      } else {
        ratio(t.table, target, mk2::比, mk2::予算);
      }
      emptyHeadings(t, target);
    }
  }
  tx.commit();
}

void TCalc5::WDenpyou1Calc() {
  core::showMergeDialog();  // the marks it leaves are used, OK or cancel
  // Emptied, then every chosen department's lines and shares in code order,
  // as a build per department in turn would leave them.
  core::WorkJournal::makeSummary(core::WorkJournal::chosenDepartments());
}
