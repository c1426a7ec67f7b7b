// TCalc5: consolidation of the departments' account copies in the work
// database, and the merged work journal of the chosen departments.

#include <QStringList>

#include "aggregation/U_Calc5.h"
#include "core/DepartmentCheck.h"
#include "core/TDM.h"
#include "core/WorkJournal.h"
#include "platform/db/Db.h"

using namespace aggregation;

namespace {

QString list(const QStringList& names, const QString& pattern) {
  QStringList out;
  for (const QString& n : names) out << pattern.arg(db::quoteId(n));
  return out.join(QStringLiteral(", "));
}

const QStringList kBudgets = {
    QStringLiteral("当初予算"), QStringLiteral("補正額１"),   QStringLiteral("補正額２"),
    QStringLiteral("補正額３"), QStringLiteral("補正額４"),   QStringLiteral("補正額５"),
    QStringLiteral("予算"),     QStringLiteral("前年度予算"), QStringLiteral("予算増減額")};
const QStringList kBalances = {QStringLiteral("期首繰越"), QStringLiteral("前残高"),
                               QStringLiteral("借方"),     QStringLiteral("貸方"),
                               QStringLiteral("残高"),     QStringLiteral("残高合計"),
                               QStringLiteral("差異")};
const QStringList kNextYear = {QStringLiteral("次年度予算"), QStringLiteral("予算増減額２")};

// The 21 columns a heading row of a total has emptied (前年実績, 差異２ and
// 実績比 stay).
const QStringList kHeadingColumns = kBudgets + kBalances + QStringList{QStringLiteral("比")} +
                                    kNextYear +
                                    QStringList{QStringLiteral("注記"), QStringLiteral("注記２")};

struct SumTable {
  QString table;
  QStringList keys;
  QStringList sums;
  QStringList emptied;  // ratios emptied where sums are written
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
          "UPDATE %1 AS t SET %2 FROM (SELECT %3, %4 FROM %1 AS m LEFT JOIN \"BUMON\" AS b "
          "ON m.\"B_ID\" = b.\"code\" WHERE %5 GROUP BY %3) AS s WHERE t.\"B_ID\" = ? AND %6")
          .arg(db::quoteId(t.table), set.join(QStringLiteral(", ")), keys,
               list(t.sums, QStringLiteral("SUM(m.%1) AS %1")), condition,
               on.join(QStringLiteral(" AND ")));
  db::exec(db::WWW, sql, {target});
}

// A ratio of the income rows (FlgB 2, FlgA not 5) where its base is not 0;
// above 1000 it is emptied.
void ratio(const QString& table, int target, const QString& column, const QString& base) {
  const QString value =
      QStringLiteral("CAST(COALESCE(\"残高合計\", 0) AS REAL) * 100 / %1").arg(db::quoteId(base));
  db::exec(db::WWW,
           QStringLiteral("UPDATE %1 SET %2 = CASE WHEN %3 > 1000 THEN NULL ELSE %3 END "
                          "WHERE \"B_ID\" = ? AND COALESCE(%4, 0) <> 0 AND \"FlgB\" = 2 AND "
                          "COALESCE(\"FlgA\", 0) <> 5")
               .arg(db::quoteId(table), db::quoteId(column), value, db::quoteId(base)),
           {target});
}

void emptyHeadings(const QString& table, int target) {
  db::exec(db::WWW,
           QStringLiteral("UPDATE %1 SET %2 WHERE \"B_ID\" = ? AND (\"FlgA\" IS NULL "
                          "OR \"FlgA\" = 9)")
               .arg(db::quoteId(table), list(kHeadingColumns, QStringLiteral("%1 = NULL"))),
           {target});
}

}  // namespace

void TCalc5::WKDataCopy() {
  db::Transaction tx(db::WWW);
  for (const QString& table : {QStringLiteral("Mkamoku"), QStringLiteral("Mkamoku2"),
                               QStringLiteral("BUMON"), QStringLiteral("Mhojokamoku")}) {
    db::emptyTable(db::WWW, table);
    const QStringList work = db::tableLayout(db::WWW, table).names();
    const QStringList data = db::tableLayout(db::AAA, table).names();
    const int n = int(qMin(work.size(), data.size()));
    db::Query read(db::AAA);
    read.execOrThrow(QStringLiteral("SELECT %1 FROM %2")
                         .arg(list(data.mid(0, n), QStringLiteral("%1")), db::quoteId(table)));
    db::RowBatch rows;
    while (read.next()) {
      rows.row();
      for (int i = 0; i < n; ++i) rows.addValue(read.value(i));
    }
    db::insertRows(db::WWW, table, work.mid(0, n), rows);
  }
  tx.commit();
}

void TCalc5::Goukei() {
  const SumTable tables[] = {
      {QStringLiteral("Mkamoku"),
       {QStringLiteral("code")},
       kBudgets + QStringList{QStringLiteral("前年実績")} + kBalances +
           QStringList{QStringLiteral("差異２")} + kNextYear,
       {QStringLiteral("比"), QStringLiteral("実績比")}},
      {QStringLiteral("Mkamoku2"), {QStringLiteral("SNo")}, kBudgets + kBalances + kNextYear, {}},
      {QStringLiteral("Mhojokamoku"),
       {QStringLiteral("kamoku_CD"), QStringLiteral("hojo_CD")},
       QStringList{QStringLiteral("予算")} + kBalances,
       {}},
  };
  const QString chosen = QStringLiteral("(b.\"F1\" = 1 AND b.\"F11\" = 1)");

  db::Transaction tx(db::WWW);
  // Departments not chosen (a department without a BUMON row is kept).
  for (const SumTable& t : tables)
    db::exec(db::WWW, QStringLiteral("DELETE FROM %1 WHERE \"B_ID\" > 0 AND \"B_ID\" NOT IN "
                                     "(999, 1000) AND \"B_ID\" IN (SELECT \"code\" FROM \"BUMON\" "
                                     "WHERE \"F11\" <> 1)")
                          .arg(db::quoteId(t.table)));
  for (const SumTable& t : tables) {
    for (const int target : {0, 1000}) {
      sumInto(t, target, target == 0 ? chosen : chosen + QStringLiteral(" OR m.\"B_ID\" = 999"));
      if (t.table == QLatin1String("Mhojokamoku")) continue;
      ratio(t.table, target, QStringLiteral("比"), QStringLiteral("予算"));
      if (t.table == QLatin1String("Mkamoku"))
        ratio(t.table, target, QStringLiteral("実績比"), QStringLiteral("前年実績"));
      emptyHeadings(t.table, target);
    }
  }
  tx.commit();
}

void TCalc5::WDenpyou1Calc() {
  TDM& dm = DM();
  dm.BumonMode = 0;
  core::showMergeDialog();  // the marks it leaves are used, OK or cancel
  // Emptied, then every chosen department's lines and shares in code order,
  // as a build per department in turn would leave them.
  dm.WdenpyoMakeSum(core::WorkJournal::chosenDepartments());
  dm.CurBumonCode = 0;
  dm.CurBumonStr = QStringLiteral("0");
}
