#include "books/DescriptionTotals.h"

#include <QHash>
#include <QMap>

#include "core/TDM.h"
#include "core/WorkJournal.h"
#include "platform/db/Db.h"

namespace books::descriptiontotals {

namespace {

const QString kSlash = QStringLiteral("／");

struct Total {
  qint64 kurikoshi = 0;
  qint64 lkin = 0;
  qint64 rkin = 0;
  int kensu = 0;
};

void createTables() {
  db::dropTable(db::WWW, QStringLiteral("Wktbl4"));
  db::dropTable(db::WWW, QStringLiteral("WTBL"));
  db::runScript(
      db::WWW,
      QStringLiteral("CREATE TABLE IF NOT EXISTS \"Wktbl4\" (\"tekiyoumei\" VARCHAR(40), "
                     "\"kurikoshi\" MONEY, \"Lkin\" MONEY, \"Rkin\" MONEY, "
                     "\"zandaka\" MONEY, \"kensu\" INTEGER, UNIQUE (\"tekiyoumei\"));\n"
                     "CREATE TABLE IF NOT EXISTS \"WTBL\" (\"SNo\" INTEGER, \"ID\" INTEGER, "
                     "\"SubID\" INTEGER, \"tekimeiID\" VARCHAR(40), \"hizuke\" DATE, "
                     "\"tekimei\" VARCHAR(40), \"aitekamoku\" VARCHAR(40), "
                     "\"kurikoshi\" MONEY, \"Lkin\" MONEY, \"Rkin\" MONEY, "
                     "PRIMARY KEY (\"SNo\"));\n"
                     "CREATE INDEX IF NOT EXISTS \"tekimeiID\" ON \"WTBL\" (\"tekimeiID\");\n"));
}

QVariant textOrNull(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }
QVariant amountOrNull(std::optional<qint64> v) { return v ? QVariant(*v) : QVariant(); }

}  // namespace

QString keyOf(const QString& tekiyou1) {
  const qsizetype at = tekiyou1.indexOf(kSlash);
  return at < 0 ? tekiyou1 : tekiyou1.left(at);
}

void build(const QString& accountCode) {
  core::WorkJournal::ensureBuilt();
  const QSqlRecord head = DM().DS_head();
  const QDate K = db::dateFromSql(head.value(QStringLiteral("会計期首")));
  const QDate S = db::dateFromSql(head.value(QStringLiteral("自期日")));
  const QDate E = db::dateFromSql(head.value(QStringLiteral("至期日")));

  // Names of the work accounts and the chosen account's normal side.
  QHash<QString, QString> names;
  int side = 0;
  {
    db::Query q(db::WWW);
    q.execOrThrow(QStringLiteral("SELECT \"code\", \"科目名\", \"FlgC\" FROM \"kamoku\""));
    while (q.next()) {
      const QString code = q.value(0).toString();
      names.insert(code, q.value(1).toString());
      if (code == accountCode) side = q.value(2).toInt() == 1 ? 1 : 0;
    }
  }

  createTables();

  QString sql = QStringLiteral(
      "SELECT d.\"SNo\", d.\"Sub_No\", d.\"hizuke\", d.\"Lcode\", d.\"Rcode\", d.\"Lkingaku\", "
      "d.\"Rkingaku\", d.\"tekiyou1\" FROM \"denpyou1\" d WHERE (d.\"Lcode\" = ? OR d.\"Rcode\" = "
      "?)");
  if (DM().BumonMode == 0) {
    sql += QStringLiteral(
        " AND NOT (COALESCE(d.\"FlgT\", 0) <> 0 AND (d.\"FlgT\" = 999 OR EXISTS (SELECT 1 FROM "
        "\"denpyou1\" z WHERE z.\"SNo\" = d.\"SNo\" AND z.\"Sub_No\" = d.\"Sub_No\" AND "
        "COALESCE(z.\"FlgT\", 0) = 0)))");
  }
  sql += QStringLiteral(" ORDER BY d.\"SNo\", d.\"Sub_No\", d.\"FlgT\"");

  QMap<QString, Total> totals;
  db::Transaction tx(db::WWW);
  db::Query detail(db::WWW);
  detail.prepareOrThrow(QStringLiteral(
      "INSERT INTO \"WTBL\" (\"SNo\", \"ID\", \"SubID\", \"tekimeiID\", \"hizuke\", \"tekimei\", "
      "\"aitekamoku\", \"kurikoshi\", \"Lkin\", \"Rkin\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
  int next = 0;

  db::Query q(db::WWW);
  q.prepareOrThrow(sql);
  q.addBind(accountCode).addBind(accountCode).execOrThrow();
  while (q.next()) {
    const QDate date = db::dateFromSql(q.value(2));
    const QString text = q.value(7).toString();
    const QString key = keyOf(text);
    // One pass per side naming the account: debit (0), then credit (1).
    for (int lineSide = 0; lineSide < 2; ++lineSide) {
      if (q.value(3 + lineSide).toString() != accountCode) continue;
      Total& t = totals[key];
      ++t.kensu;
      if (!date.isValid() || date < K || date > E) continue;
      qint64 amount = q.value(5 + lineSide).toLongLong();
      std::optional<qint64> kuri, lkin, rkin;
      if (date < S) {
        // Before the period: a movement against the account's normal side lowers it.
        if (lineSide != side) amount = checked::neg(amount);
        checked::addTo(t.kurikoshi, amount);
        kuri = amount;
      } else if (lineSide == 0) {
        checked::addTo(t.lkin, amount);
        lkin = amount;
      } else {
        checked::addTo(t.rkin, amount);
        rkin = amount;
      }
      const QString other = q.value(lineSide == 0 ? 4 : 3).toString();
      detail.bindAll({next++, q.value(0), q.value(1), textOrNull(key), q.value(2), textOrNull(text),
                      textOrNull(names.value(other)), amountOrNull(kuri), amountOrNull(lkin),
                      amountOrNull(rkin)});
      detail.execOrThrow();
    }
  }

  db::Query ins(db::WWW);
  ins.prepareOrThrow(QStringLiteral(
      "INSERT INTO \"Wktbl4\" (\"tekiyoumei\", \"kurikoshi\", \"Lkin\", \"Rkin\", \"zandaka\", "
      "\"kensu\") VALUES (?, ?, ?, ?, ?, ?)"));
  for (auto it = totals.cbegin(); it != totals.cend(); ++it) {
    const Total& t = it.value();
    const qint64 zandaka = side == 0 ? checked::sub(checked::add(t.kurikoshi, t.lkin), t.rkin)
                                     : checked::add(checked::sub(t.kurikoshi, t.lkin), t.rkin);
    ins.bindAll({textOrNull(it.key()), t.kurikoshi, t.lkin, t.rkin, zandaka, t.kensu});
    ins.execOrThrow();
  }
  tx.commit();
}

std::array<qint64, 4> sums() {
  db::Query q(db::WWW);
  q.execOrThrow(QStringLiteral(
      "SELECT SUM(\"kurikoshi\"), SUM(\"Lkin\"), SUM(\"Rkin\"), SUM(\"zandaka\") FROM \"Wktbl4\""));
  std::array<qint64, 4> s{};
  if (q.next())
    for (int i = 0; i < 4; ++i) s[size_t(i)] = db::checkedSum(q.value(i));
  return s;
}

QString listSql() {
  return QStringLiteral(
      "SELECT \"tekiyoumei\", \"kensu\", \"kurikoshi\", \"Lkin\", \"Rkin\", \"zandaka\" "
      "FROM \"Wktbl4\" ORDER BY \"tekiyoumei\"");
}

QList<Detail> details(const QString& description) {
  db::Query q(db::WWW);
  q.prepareOrThrow(QStringLiteral(
      "SELECT \"SNo\", \"ID\", \"SubID\", \"hizuke\", \"tekimei\", \"aitekamoku\", \"kurikoshi\", "
      "\"Lkin\", \"Rkin\" FROM \"WTBL\" WHERE \"tekimeiID\" IS ? ORDER BY \"SNo\""));
  q.addBind(textOrNull(description)).execOrThrow();
  QList<Detail> list;
  while (q.next()) {
    Detail d;
    d.sNo = q.value(0).toInt();
    d.id = q.value(1).toInt();
    d.subId = q.value(2).toInt();
    d.hizuke = db::dateFromSql(q.value(3));
    d.tekimei = q.value(4).toString();
    d.aitekamoku = q.value(5).toString();
    d.kurikoshi = q.value(6).toLongLong();
    d.lkin = q.value(7).toLongLong();
    d.rkin = q.value(8).toLongLong();
    list.append(d);
  }
  return list;
}

}  // namespace books::descriptiontotals
