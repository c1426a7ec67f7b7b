// TCalc1: the module, the work journal (makeDenpyou) and the work accounts
// (CreateTable). Posting is in Posting.cpp, balances in Balances.cpp.

#include "aggregation/AccountTotals.h"

#include <QCoreApplication>
#include <QStringList>
#include <array>

#include "core/journal/WorkAccounts.h"
#include "core/journal/WorkJournal.h"
#include "core/services/Scope.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_Mhojokamoku.h"
#include "core/tables/AAA_Mkamoku.h"
#include "core/tables/AAA_Mkamoku2.h"
#include "core/tables/AAA_hojokamoku.h"
#include "core/tables/WWW_hojokamoku.h"
#include "core/tables/WWW_kamoku.h"
#include "core/tables/WWW_kamoku2.h"
#include "core/tables/Work_WTBL7.h"
#include "platform/db/Db.h"

namespace {

namespace t = core::tables;
namespace bumon = core::tables::aaa::BUMON;
namespace wk = core::tables::www::kamoku;
namespace wh = core::tables::www::hojokamoku;

TCalc1* instance = nullptr;

QString columns(const QStringList& names, const QString& prefix = QString()) {
  QStringList q;
  for (const QString& n : names) q << prefix + db::quoteId(n);
  return q.join(QStringLiteral(", "));
}

const QString kChosen =
    QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 1 AND %4 = 1")
        .arg(bumon::code.sql(), bumon::kTable.sql(), bumon::F1.sql(), bumon::F11.sql());

// Copies the rows of one 'AAA' query into a 'WWW' table: the query's columns are
// the chart columns followed by the summed amounts, in the order of targets.
void copyRows(const QString& select, const QVariantList& binds, const QString& table,
              const QStringList& targets) {
  db::Query read(db::AAA);
  read.prepareOrThrow(select).bindAll(binds).execOrThrow();
  db::RowBatch rows;
  while (read.next()) {
    rows.row();
    for (int i = 0; i < targets.size(); ++i) rows.addValue(read.value(i));
  }
  db::insertRows(db::WWW, table, targets, rows);
}

// "SUM(COALESCE("x", 0)) AS "x"" for each amount: a department's empty amount
// counts as 0, and an account no chosen department has stays empty.
QString sums(const QStringList& amounts) {
  QStringList s;
  for (const QString& a : amounts)
    s << QStringLiteral("SUM(COALESCE(%1, 0)) AS %1").arg(db::quoteId(a));
  return s.join(QStringLiteral(", "));
}

}  // namespace

TCalc1* TCalc1::created() { return instance; }

TCalc1::TCalc1() {
  if (instance) qFatal("TCalc1: only one module may exist");
  instance = this;
}

TCalc1::~TCalc1() {
  if (instance == this) instance = nullptr;
}

void TCalc1::makeDenpyou(const core::Scope& scope) {
  // One transaction on 'WWW': the builders empty the work journal and fill it in
  // their own transaction, rolled back on error (the journal is then as it was).
  const core::DepartmentOfRun& d = scope.department;
  if (d.mode > 0 || scope.shinnendoMode == 1) {
    core::WorkJournal::make(d.code, d.mode, scope.shinnendoMode == 1);
  } else {
    // The data set's journal is read once for all chosen departments; the result
    // is the one of building each of them in turn and appending its lines.
    core::WorkJournal::makeSummary(core::WorkJournal::chosenDepartments());
    QCoreApplication::processEvents();
  }
}

void TCalc1::CreateTable(const core::Scope& scope, bool /*flg*/) {
  db::Transaction tx(db::WWW);
  if (scope.department.mode > 0 || scope.shinnendoMode == 1)
    core::WorkAccounts::copyToWork(scope.department.code);
  else
    CreateTableSum(scope.department.selected);

  db::dropTable(db::WWW, core::tables::work::WTBL7::kTable.name());
  db::runScript(db::WWW, core::tables::work::WTBL7::kCreate.sql());

  // Work accounts ready for posting: the brought-forward balance is the opening
  // balance, the computed columns are empty.
  db::exec(db::WWW,
           QStringLiteral("UPDATE %1 SET %2 = %3, %4 = NULL, %5 = NULL, %6 = NULL, %7 = NULL, "
                          "%8 = NULL, %9 = NULL, %10 = NULL")
               .arg(wk::kTable.sql(), wk::前残高.sql(), wk::期首繰越.sql(), wk::借方.sql(),
                    wk::貸方.sql(), wk::残高.sql(), wk::残高合計.sql(), wk::差異.sql(),
                    wk::比.sql(), wk::実績比.sql()));
  // Rows 112 and 119 carry the opening balance of the 110 row met before them in
  // code order (0 before any).
  {
    db::Query q(db::WWW);
    q.execOrThrow(
        QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %2 IN (110, 112, 119) ORDER BY %1")
            .arg(wk::code.sql(), wk::FlgG.sql(), wk::期首繰越.sql(), wk::kTable.sql()));
    qint64 carried = 0;
    QList<QString> carryRows;
    QList<qint64> carryValues;
    while (q.next()) {
      if (q.value(1).toInt() == 110) {
        carried = q.value(2).isNull() ? 0 : q.value(2).toLongLong();
      } else {
        carryRows << q.value(0).toString();
        carryValues << carried;
      }
    }
    q.finish();
    db::Query u(db::WWW);
    u.prepareOrThrow(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                         .arg(wk::kTable.sql(), wk::前残高.sql(), wk::code.sql()));
    for (qsizetype i = 0; i < carryRows.size(); ++i)
      u.bind(0, qlonglong(carryValues[i])).bind(1, carryRows[i]).execOrThrow();
  }
  db::exec(db::WWW,
           QStringLiteral("UPDATE %1 SET %2 = %3, %4 = NULL, %5 = NULL, %6 = NULL, %7 = NULL")
               .arg(wh::kTable.sql(), wh::前残高.sql(), wh::期首繰越.sql(), wh::借方.sql(),
                    wh::貸方.sql(), wh::残高.sql(), wh::残高合計.sql()));
  tx.commit();
}

// The work accounts of a summary department: its own chart rows (B_ID =
// sel, the summary department chosen) with the opening balances, budgets and
// previous-year results summed over the chosen input departments, one read per
// table.
void TCalc1::CreateTableSum(int sel) {
  db::Transaction tx(db::WWW);
  for (const t::Table& table : {wk::kTable, core::tables::www::kamoku2::kTable, wh::kTable})
    db::emptyTable(db::WWW, table.name());

  // The department charts (Mkamoku, Mkamoku2, Mhojokamoku) and the work
  // charts name these columns alike.
  namespace mk = core::tables::aaa::Mkamoku;
  const QStringList chart = t::names(
      std::array{mk::code, mk::科目名, mk::FlgA, mk::FlgB, mk::FlgC, mk::FlgD, mk::FlgE, mk::FlgG,
                 mk::FlgH, mk::FlgI, mk::FlgJ, mk::FlgK, mk::FlgL, mk::注記, mk::注記２});
  const QStringList budget =
      t::names(std::array{mk::当初予算, mk::補正額１, mk::補正額２, mk::補正額３, mk::補正額４,
                          mk::補正額５, mk::予算, mk::期首繰越});
  const QStringList kamokuAmounts = budget + QStringList{mk::前年実績.name()};
  copyRows(
      QStringLiteral("SELECT %1, %2 FROM %5 AS c LEFT JOIN (SELECT %6, %3 "
                     "FROM %5 WHERE %7 IN (%4) GROUP BY %6) AS s "
                     "ON s.%6 = c.%6 WHERE c.%7 = ? ORDER BY c.%6")
          .arg(columns(chart, QStringLiteral("c.")), columns(kamokuAmounts, QStringLiteral("s.")),
               sums(kamokuAmounts), kChosen, mk::kTable.sql(), mk::code.sql(), mk::B_ID.sql()),
      {sel}, wk::kTable.name(), chart + kamokuAmounts);

  namespace mk2 = core::tables::aaa::Mkamoku2;
  const QStringList chart2 =
      t::names(std::array{mk2::SNo, mk2::科目名, mk2::FlgA, mk2::FlgB, mk2::FlgC, mk2::FlgD,
                          mk2::FlgE, mk2::FlgG, mk2::FlgH, mk2::FlgI, mk2::FlgJ, mk2::FlgK,
                          mk2::FlgL, mk2::FlgM, mk2::code, mk2::注記, mk2::注記２});
  copyRows(QStringLiteral("SELECT %1, %2 FROM %5 AS c LEFT JOIN (SELECT %6, %3 "
                          "FROM %5 WHERE %7 IN (%4) GROUP BY %6) AS s "
                          "ON s.%6 = c.%6 WHERE c.%7 = ? ORDER BY c.%6")
               .arg(columns(chart2, QStringLiteral("c.")), columns(budget, QStringLiteral("s.")),
                    sums(budget), kChosen, mk2::kTable.sql(), mk2::SNo.sql(), mk2::B_ID.sql()),
           {sel}, core::tables::www::kamoku2::kTable.name(), chart2 + budget);

  namespace h = core::tables::aaa::hojokamoku;
  namespace mh = core::tables::aaa::Mhojokamoku;
  const QStringList hojo = t::names(std::array{h::kamoku_CD, h::hojo_CD, h::補助科目名});
  const QStringList hojoAmounts = {mh::期首繰越.name()};
  copyRows(QStringLiteral("SELECT %1, %2 FROM %5 AS c LEFT JOIN (SELECT "
                          "%7, %8, %3 FROM %6 WHERE %9 IN "
                          "(%4) GROUP BY %7, %8) AS s ON s.%7 = "
                          "c.%7 AND s.%8 = c.%8 ORDER BY "
                          "c.%7, c.%8")
               .arg(columns(hojo, QStringLiteral("c.")), columns(hojoAmounts, QStringLiteral("s.")),
                    sums(hojoAmounts), kChosen, h::kTable.sql(), mh::kTable.sql(),
                    mh::kamoku_CD.sql(), mh::hojo_CD.sql(), mh::B_ID.sql()),
           {}, wh::kTable.name(), hojo + hojoAmounts);
  tx.commit();
}
