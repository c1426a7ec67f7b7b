#include "books/DescriptionTotals.h"

#include <QHash>
#include <QMap>

#include "core/journal/WorkJournal.h"
#include "core/services/Scope.h"
#include "core/tables/Journal_denpyou1.h"
#include "core/tables/WWW_kamoku.h"
#include "core/tables/Work_WTBL.h"
#include "core/tables/Work_Wktbl4.h"
#include "platform/db/Db.h"

namespace books::descriptiontotals {

namespace {

namespace jr = core::tables::journal::denpyou1;
namespace wk = core::tables::www::kamoku;
namespace w4 = core::tables::work::Wktbl4;
namespace wt = core::tables::work::WTBL;

const QString kSlash = QStringLiteral("／");
constexpr int kElimination = 999;  // FlgT of an elimination line

struct Total {
  qint64 kurikoshi = 0;
  qint64 lkin = 0;
  qint64 rkin = 0;
  int kensu = 0;
};

void createTables() {
  db::dropTable(db::WWW, w4::kTable.name());
  db::dropTable(db::WWW, wt::kTable.name());
  db::runScript(db::WWW, w4::kCreate.sql());
  db::runScript(db::WWW, wt::kCreate.sql());
  db::runScript(db::WWW, QStringLiteral("CREATE INDEX IF NOT EXISTS \"tekimeiID\" ON %1 (%2);\n")
                             .arg(wt::kTable.sql(), wt::tekimeiID.sql()));
}

QVariant textOrNull(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }
QVariant amountOrNull(std::optional<qint64> v) { return v ? QVariant(*v) : QVariant(); }

// The names of the work accounts by code; side: the normal side of the chosen
// account (1 credit).
QHash<QString, QString> accountNames(const QString& accountCode, int& side) {
  QHash<QString, QString> names;
  db::Query q(db::WWW);
  q.execOrThrow(QStringLiteral("SELECT %1, %2, %3 FROM %4")
                    .arg(wk::code.sql(), wk::科目名.sql(), wk::FlgC.sql(), wk::kTable.sql()));
  while (q.next()) {
    const QString code = q.value(0).toString();
    names.insert(code, q.value(1).toString());
    if (code == accountCode) side = q.value(2).toInt() == 1 ? 1 : 0;
  }
  return names;
}

// The work journal's lines naming the account (bound twice) on either side,
// with FlgU, FlgV and FlgT. A summary department takes an apportioned line
// through its line of department 0, not through the shares it stands for;
// its elimination lines (FlgT 999) are taken, as the trial balance posts them.
QString linesSql(const core::tables::Table& journal, bool summary, bool excludeInternal) {
  QString sql =
      QStringLiteral(
          "SELECT d.%1, d.%2, d.%3, d.%4, d.%5, d.%6, d.%7, d.%8, d.%9, d.%10, d.%11 FROM %12 d "
          "WHERE (d.%4 = ? OR d.%5 = ?)")
          .arg(jr::SNo.sql(), jr::Sub_No.sql(), jr::hizuke.sql(), jr::Lcode.sql(), jr::Rcode.sql(),
               jr::Lkingaku.sql(), jr::Rkingaku.sql(), jr::tekiyou1.sql(), jr::FlgU.sql(),
               jr::FlgV.sql(), jr::FlgT.sql())
          .arg(journal.sql());
  if (summary) {
    sql += QStringLiteral(
               " AND NOT (COALESCE(d.%1, 0) NOT IN (0, 999) AND EXISTS (SELECT 1 FROM %2 z "
               "WHERE z.%3 = d.%3 AND z.%4 = d.%4 AND COALESCE(z.%1, 0) = 0))")
               .arg(jr::FlgT.sql(), journal.sql(), jr::SNo.sql(), jr::Sub_No.sql());
  } else if (excludeInternal) {
    sql += QStringLiteral(" AND COALESCE(d.%1, 0) = 0").arg(jr::FlgW.sql());
  }
  sql += QStringLiteral(" ORDER BY d.%1, d.%2, d.%3")
             .arg(jr::SNo.sql(), jr::Sub_No.sql(), jr::FlgT.sql());
  return sql;
}

// One row of Wktbl4 per description key, with its balance on the account's side.
void writeTotals(const QMap<QString, Total>& totals, int side) {
  db::Query ins(db::WWW);
  ins.prepareOrThrow(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?)")
                         .arg(w4::kTable.sql(), core::tables::sqlList(w4::kColumns)));
  for (auto it = totals.cbegin(); it != totals.cend(); ++it) {
    const Total& t = it.value();
    const qint64 zandaka = side == 0 ? checked::sub(checked::add(t.kurikoshi, t.lkin), t.rkin)
                                     : checked::add(checked::sub(t.kurikoshi, t.lkin), t.rkin);
    ins.bindAll({textOrNull(it.key()), t.kurikoshi, t.lkin, t.rkin, zandaka, t.kensu});
    ins.execOrThrow();
  }
}

}  // namespace

QString keyOf(const QString& tekiyou1) {
  const qsizetype at = tekiyou1.indexOf(kSlash);
  return at < 0 ? tekiyou1 : tekiyou1.left(at);
}

void build(const QString& accountCode, const core::Scope& scope, const QDate& fiscalStart,
           bool excludeInternal) {
  const core::tables::Table& journal = core::WorkJournal::readable();
  const QDate K = fiscalStart;
  const QDate S = scope.from;
  const QDate E = scope.to;

  // Names of the work accounts and the chosen account's normal side.
  int side = 0;
  const QHash<QString, QString> names = accountNames(accountCode, side);

  createTables();

  const QString sql = linesSql(journal, scope.department.isSummary(), excludeInternal);
  QMap<QString, Total> totals;
  db::Transaction tx(db::WWW);
  db::Query detail(db::WWW);
  detail.prepareOrThrow(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                            .arg(wt::kTable.sql(), core::tables::sqlList(wt::kColumns)));
  int next = 0;

  db::Query q(db::WWW);
  q.prepareOrThrow(sql);
  q.addBind(accountCode).addBind(accountCode).execOrThrow();
  const int seiriMode = scope.seiri;
  const int mikessaiMode = scope.mikessai;
  while (q.next()) {
    const int u = q.value(8).toInt();
    const int v = q.value(9).toInt();
    if (mikessaiMode == 1 && v == 1) continue;
    if (seiriMode == 1 && u == 1) continue;
    const bool elimination = q.value(10).toInt() == kElimination;
    const QDate date = db::dateFromSql(q.value(2));
    const QString text = q.value(7).toString();
    const QString key = keyOf(text);
    // One pass per side naming the account: debit (0), then credit (1).
    for (int lineSide = 0; lineSide < 2; ++lineSide) {
      if (q.value(3 + lineSide).toString() != accountCode) continue;
      // An elimination line is no line of the journal: it is not counted, and
      // a side it leaves empty changes nothing.
      if (elimination && q.value(5 + lineSide).isNull()) continue;
      Total& t = totals[key];
      if (!elimination) ++t.kensu;
      if (!date.isValid() || date < K || date > E) continue;
      qint64 amount = q.value(5 + lineSide).toLongLong();
      std::optional<qint64> kuri, lkin, rkin;
      // With adjusting vouchers only, the other lines of the period count
      // with those before it.
      if (date < S || (seiriMode == 2 && u != 1)) {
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

  writeTotals(totals, side);
  tx.commit();
}

std::array<qint64, 4> sums() {
  db::Query q(db::WWW);
  q.execOrThrow(QStringLiteral("SELECT SUM(%1), SUM(%2), SUM(%3), SUM(%4) FROM %5")
                    .arg(w4::kurikoshi.sql(), w4::Lkin.sql(), w4::Rkin.sql(), w4::zandaka.sql(),
                         w4::kTable.sql()));
  std::array<qint64, 4> s{};
  if (q.next())
    for (int i = 0; i < 4; ++i) s[size_t(i)] = db::checkedSum(q.value(i));
  return s;
}

QString listSql() {
  return QStringLiteral("SELECT %1, %2, %3, %4, %5, %6 FROM %7 ORDER BY %1")
      .arg(w4::tekiyoumei.sql(), w4::kensu.sql(), w4::kurikoshi.sql(), w4::Lkin.sql(),
           w4::Rkin.sql(), w4::zandaka.sql(), w4::kTable.sql());
}

QList<Detail> details(const QString& description) {
  db::Query q(db::WWW);
  q.prepareOrThrow(
      QStringLiteral(
          "SELECT %1, %2, %3, %4, %5, %6, %7, %8, %9 FROM %10 WHERE %11 IS ? ORDER BY %1")
          .arg(wt::SNo.sql(), wt::ID.sql(), wt::SubID.sql(), wt::hizuke.sql(), wt::tekimei.sql(),
               wt::aitekamoku.sql(), wt::kurikoshi.sql(), wt::Lkin.sql(), wt::Rkin.sql(),
               wt::kTable.sql(), wt::tekimeiID.sql()));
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
