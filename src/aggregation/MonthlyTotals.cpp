// TCalc5: the monthly totals tables.

#include <array>

#include "aggregation/DepartmentComputations.h"
#include "aggregation/MonthlyTables.h"
#include "core/tables/WWW_kamoku.h"
#include "core/tables/WWW_kamoku2.h"
#include "platform/db/Db.h"

using namespace aggregation;

namespace aggregation {

QString monthCaption(int m) { return QStringLiteral("　%1月").arg(m); }

QStringList monthCaptions(const QDate& K, const QDate& S, const QDate& E) {
  const int s = S.month() + (S.year() > K.year() ? 12 : 0);
  const int e = E.month() + (E.year() > K.year() ? 12 : 0);
  QStringList captions;
  // Numbers above 12 fold back to 1 to 12 for the caption; periodRefusal keeps periods within K's
  // year and the next.
  for (int m = s; m <= e; ++m) captions << monthCaption(m <= 12 ? m : m - 12);
  return captions;
}

QString periodRefusal(const QDate& K, const QDate& S, const QDate& E) {
  if (S > E) return QStringLiteral("集計期間の開始日が終了日より後になっています。");
  // Months are counted inclusively: S 2024-04 to E 2025-03 gives 12 + 3 - 4 + 1 = 12 and is
  // accepted, while one month more gives 13 and is refused.
  const int months = (E.year() - S.year()) * 12 + E.month() - S.month() + 1;
  if (months > 12) return QStringLiteral("月別集計の期間は12か月以内で指定してください。");
  // This check runs after the length check, so a period that is both too long and out of range
  // reports the length; only the years are compared here.
  if (S.year() < K.year() || E.year() > K.year() + 1)
    return QStringLiteral("月別集計の期間は%1年1月から%2年12月までの範囲で指定してください。")
        .arg(K.year())
        .arg(K.year() + 1);
  return QString();
}

}  // namespace aggregation

namespace {

// The work chart's columns the monthly tables take over, under the same names.
namespace wk = core::tables::www::kamoku;
namespace wk2 = core::tables::www::kamoku2;

// The thirteen flag columns, in the order both tables define and fill them.
const QStringList kFlags = core::tables::names(
    std::array{wk::FlgA, wk::FlgB, wk::FlgC, wk::FlgD, wk::FlgE, wk::FlgF, wk::FlgG, wk::FlgH,
               wk::FlgI, wk::FlgJ, wk::FlgK, wk::FlgL, wk::FlgAN});

QString quoted(const QStringList& names) {
  QStringList q;
  for (const QString& n : names) q << db::quoteId(n);
  return q.join(QStringLiteral(", "));
}

QString flagDefinitions() {
  QStringList d;
  for (const QString& f : kFlags) d << db::quoteId(f) + QStringLiteral(" INTEGER");
  return d.join(QStringLiteral(", "));
}

QString moneyDefinitions(const QStringList& months) {
  QStringList d;
  for (const QString& m : months) d << db::quoteId(m) + QStringLiteral(" MONEY");
  // 計 follows the month columns, at position 18 + N for N months.
  d << QStringLiteral("\"計\" MONEY");
  return d.join(QStringLiteral(", "));
}

}  // namespace

void TCalc5::tukibetuCreateTB2(const QDate& Sdate, const QDate& Edate, const QDate& Kdate) {
  const QStringList months = aggregation::monthCaptions(Kdate, Sdate, Edate);
  const QString flags = flagDefinitions();
  const QString amounts = moneyDefinitions(months);

  db::Transaction tx(db::WWW);
  // Both tables are dropped and created again because their month columns depend on the period.
  db::dropTable(db::WWW, QStringLiteral("Mtukibetu"));
  db::dropTable(db::WWW, QStringLiteral("Mtukibetu2"));
  // Index names are given the table's name by the script runner
  // (Mtukibetu_FlgCBcode), apart from those of the work chart.
  db::runScript(
      db::WWW,
      QStringLiteral("CREATE TABLE IF NOT EXISTS \"Mtukibetu\" (\"code\" VARCHAR(5), \"科目名\" "
                     "VARCHAR(40), %1, \"kubun\" INTEGER, \"dumy\" INTEGER, \"前残高\" MONEY, %2, "
                     "PRIMARY KEY (\"code\"));\n"
                     "CREATE INDEX IF NOT EXISTS \"FlgCBcode\" ON \"Mtukibetu\" (\"FlgC\", "
                     "\"FlgB\", \"code\");\n"
                     "CREATE TABLE IF NOT EXISTS \"Mtukibetu2\" (\"SNo\" INTEGER, \"科目名\" "
                     "VARCHAR(40), %1, \"kubun\" INTEGER, \"Code\" VARCHAR(5), \"前残高\" MONEY, "
                     "%2, PRIMARY KEY (\"SNo\"));\n"
                     "CREATE INDEX IF NOT EXISTS \"Ccode\" ON \"Mtukibetu2\" (\"FlgC\", "
                     "\"Code\");\n"
                     "CREATE INDEX IF NOT EXISTS \"FlgCBcode\" ON \"Mtukibetu2\" (\"FlgC\", "
                     "\"FlgB\", \"SNo\");\n")
          .arg(flags, amounts));

  // base uses the work chart's column names but is also selected from the second chart, so the two
  // charts' names must agree; the assertion checks this for FlgAN and 科目名.
  static_assert(wk::FlgAN.plain == wk2::FlgAN.plain && wk::科目名.plain == wk2::科目名.plain);
  const QString base = quoted(QStringList{wk::科目名.name()} + kFlags);
  // Only code, name and flags are copied, in code order; 前残高, kubun and the month and 計 columns
  // stay null.
  db::exec(db::WWW, QStringLiteral("INSERT INTO \"Mtukibetu\" (\"code\", %1) SELECT %2, %1 "
                                   "FROM %3 ORDER BY %2")
                        .arg(base, wk::code.sql(), wk::kTable.sql()));
  db::exec(db::WWW,
           QStringLiteral("INSERT INTO \"Mtukibetu2\" (\"SNo\", %1, \"Code\") SELECT %2, %1, "
                          "%3 FROM %4 ORDER BY %2")
               .arg(base, wk2::SNo.sql(), wk2::code.sql(), wk2::kTable.sql()));
  // The drops, the creation and both copies are committed together here.
  tx.commit();
}
