#include "aggregation/InternalElimination.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlRecord>
#include <optional>

#include "core/TDM.h"
#include "core/WorkJournal.h"
#include "platform/db/Db.h"

namespace {

const QString kWtbl8Script = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS \"WTBL8\" (\n"
    "  \"SNo\" INTEGER, \"Sub_No\" INTEGER, \"hizuke\" DATE, \"Lcode\" VARCHAR(5),\n"
    "  \"Rcode\" VARCHAR(5), \"LHcode\" VARCHAR(3), \"RHcode\" VARCHAR(3), \"Lkingaku\" MONEY,\n"
    "  \"Rkingaku\" MONEY, \"tekiyou1\" VARCHAR(40), \"tekiyou2\" VARCHAR(40), \"LflgS\" "
    "SMALLINT,\n"
    "  \"RflgS\" SMALLINT, \"FlgT\" SMALLINT, \"FlgU\" SMALLINT, \"FlgV\" SMALLINT,\n"
    "  \"FlgW\" SMALLINT,\n"
    "  PRIMARY KEY (\"SNo\", \"Sub_No\", \"FlgT\")\n"
    ");\n");

// The journal columns in table order; both tables share them.
const QStringList kColumns = {"SNo",    "Sub_No",   "hizuke",   "Lcode",    "Rcode",    "LHcode",
                              "RHcode", "Lkingaku", "Rkingaku", "tekiyou1", "tekiyou2", "LflgS",
                              "RflgS",  "FlgT",     "FlgU",     "FlgV",     "FlgW"};
constexpr int kColL = 7;
constexpr int kColR = 8;
constexpr int kColT = 13;

QString columnList() {
  QStringList q;
  for (const QString& c : kColumns) q << db::quoteId(c);
  return q.join(QStringLiteral(", "));
}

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
  q.execOrThrow(QStringLiteral("SELECT \"code\", \"科目名\", \"FlgB\", \"FlgG\" FROM \"kamoku\""));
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
// when both departments share a non-empty group, else 9999. One statement; a
// re-marked line leaves the set of department codes, so each line changes once.
void remark(int selBumonCode) {
  const QList<QSqlRecord> rows = DM().bumonRows();
  int level = 0;
  for (const QSqlRecord& r : rows) {
    if (r.value(QStringLiteral("code")).toInt() == selBumonCode) {
      level = r.value(QStringLiteral("F4")).toInt();  // empty reads as 0
      break;
    }
  }
  const QString groupColumn = QStringLiteral("F%1").arg(level + 5);

  db::exec(db::WWW, QStringLiteral("DROP TABLE IF EXISTS temp.\"naitori_group\""));
  db::exec(db::WWW, QStringLiteral("CREATE TEMP TABLE \"naitori_group\" (\"code\" INTEGER PRIMARY "
                                   "KEY, \"grp\" INTEGER, \"chosen\" INTEGER)"));
  {
    db::Query ins(db::WWW);
    ins.prepareOrThrow(QStringLiteral(
        "INSERT INTO temp.\"naitori_group\" (\"code\", \"grp\", \"chosen\") VALUES (?, ?, ?)"));
    for (const QSqlRecord& r : rows) {
      const bool chosen =
          r.value(QStringLiteral("F1")).toInt() == 1 && r.value(QStringLiteral("F11")).toInt() == 1;
      const int idx = r.indexOf(groupColumn);
      const QVariant grp = idx >= 0 ? r.value(idx) : QVariant();
      ins.bindAll(
             {r.value(QStringLiteral("code")), grp.isNull() ? QVariant() : grp, chosen ? 1 : 0})
          .execOrThrow();
    }
  }
  db::exec(db::WWW,
           QStringLiteral(
               "UPDATE \"denpyou1\" SET \"FlgW\" = CASE WHEN "
               "(SELECT g1.\"grp\" FROM temp.\"naitori_group\" g1 WHERE g1.\"code\" = "
               "\"denpyou1\".\"FlgT\") = "
               "(SELECT g2.\"grp\" FROM temp.\"naitori_group\" g2 WHERE g2.\"code\" = "
               "\"denpyou1\".\"FlgW\") THEN 8000 - \"FlgT\" ELSE 9999 END "
               "WHERE \"FlgT\" <> ? AND \"FlgW\" IN (SELECT \"code\" FROM temp.\"naitori_group\" "
               "WHERE \"chosen\" = 1)"),
           {InternalElimination::kEliminationDept});
  db::exec(db::WWW, QStringLiteral("DROP TABLE IF EXISTS temp.\"naitori_group\""));
}

}  // namespace

void InternalElimination::createWtbl8() {
  db::dropTable(db::WWW, QStringLiteral("WTBL8"));
  db::runScript(db::WWW, kWtbl8Script);
}

void InternalElimination::run(int mode, int selBumonCode) {
  WorkJournal::ensureBuilt();  // outside the transaction below, as a build wants
  db::Transaction tx(db::WWW);
  createWtbl8();

  // Elimination lines of an earlier run on the same journal would otherwise be
  // selected again and eliminate the lines a second time.
  db::exec(db::WWW, QStringLiteral("DELETE FROM \"denpyou1\" WHERE \"FlgT\" = ?"),
           {kEliminationDept});

  QString filter;
  switch (mode) {
    case 0:
      filter = QStringLiteral("\"FlgW\" = 1");
      break;
    case 1:
      remark(selBumonCode);
      filter = QStringLiteral("\"FlgW\" > 7000");
      break;
    case 2:
      filter = QStringLiteral("\"FlgW\" = -1");
      break;
    default:
      tx.commit();
      return;  // no marking mode: nothing counts as internal
  }

  const QString cols = columnList();
  db::exec(db::WWW,
           QStringLiteral("INSERT INTO \"WTBL8\" (%1) SELECT %1 FROM \"denpyou1\" WHERE %2")
               .arg(cols, filter));

  const QHash<QString, AccountClass> chart = loadChart();

  // One pass over WTBL8 in key order, folding the copies of one voucher line.
  struct Line {
    QVariantList values;
    std::optional<qint64> L, R;
  };
  QMap<QPair<qint64, qint64>, Line> lines;
  db::Query q(db::WWW);
  q.execOrThrow(
      QStringLiteral("SELECT %1 FROM \"WTBL8\" ORDER BY \"SNo\", \"Sub_No\", \"FlgT\"").arg(cols));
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

  db::Query ins(db::WWW);
  QStringList marks;
  for (int i = 0; i < kColumns.size(); ++i) marks << QStringLiteral("?");
  ins.prepareOrThrow(QStringLiteral("INSERT INTO \"denpyou1\" (%1) VALUES (%2)")
                         .arg(cols, marks.join(QStringLiteral(", "))));
  for (const Line& line : std::as_const(lines)) {
    QVariantList values = line.values;
    values[kColL] = line.L ? QVariant(*line.L) : QVariant();
    values[kColR] = line.R ? QVariant(*line.R) : QVariant();
    values[kColT] = kEliminationDept;
    ins.bindAll(values).execOrThrow();
  }
  tx.commit();
}
