/*
 * Computes what the trial balance screen shows. listColumns() drives listSql(), which adds the
 * hidden FlgA and FlgD after the visible fields. readCarryOvers() reads the two next-year
 * carry-over rows, and checkCarryOvers() warns when they differ and returns them for the income
 * footer. footer() either uses those values or sums the balance-sheet posting rows by side, and
 * footerText() formats the amounts. subAccountChoice() and descriptionAllowed() decide the
 * drill-down from a row's hidden flags.
 */
#include "books/TrialBalance.h"

#include "books/RowFilter.h"
#include "core/services/Ui.h"
#include "core/services/WebAddresses.h"
#include "core/tables/WWW_kamoku.h"
#include "platform/db/Db.h"
#include "platform/text/DisplayFormat.h"

namespace books::trialbalance {

namespace {
namespace wk = core::tables::www::kamoku;
}  // namespace

QList<ListColumn> listColumns(Tab tab) {
  // The balance sheet uses the "#,#" amount format, the income list "#,###".
  const QString bsAmount = QStringLiteral("#,#");
  if (tab == BalanceSheet) {
    return {
        {wk::code.name(), QStringLiteral("科目コード"), QString()},
        {wk::科目名.name(), QString(), QString()},
        {wk::前残高.name(), QStringLiteral("前 残 高"), bsAmount},
        {wk::借方.name(), QStringLiteral("借    方"), bsAmount},
        {wk::貸方.name(), QStringLiteral("貸    方"), bsAmount},
        {wk::残高合計.name(), QStringLiteral("当 残 高"), bsAmount},
    };
  }
  const QString amount = QStringLiteral("#,###");
  return {
      {wk::code.name(), QStringLiteral("科目コード"), QString()},
      {wk::科目名.name(), QString(), QString()},
      {wk::予算.name(), QStringLiteral("予    算"), amount},
      {wk::前残高.name(), QStringLiteral("前 残 高"), amount},
      {wk::借方.name(), QStringLiteral("借    方"), amount},
      {wk::貸方.name(), QStringLiteral("貸    方"), amount},
      {wk::残高合計.name(), QStringLiteral("当 残 高"), amount},
      {wk::差異.name(), QStringLiteral("差    異"), amount},
      {wk::比.name(), QStringLiteral("比（%）"), QStringLiteral("#.0")},
  };
}

QString listSql(Tab tab, bool showZero) {
  QStringList fields;
  for (const ListColumn& c : listColumns(tab)) fields << db::quoteId(c.field);
  // The hidden flags follow the visible columns, at indexes listColumns(tab).size() and size() +
  // 1.
  fields << wk::FlgA.sql() << wk::FlgD.sql();
  QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4")
                    .arg(fields.join(QStringLiteral(", ")), wk::kTable.sql(), wk::FlgB.sql(),
                         tab == BalanceSheet ? QStringLiteral("1") : QStringLiteral("2"));
  if (!showZero) {
    // The balance sheet keeps rows where 残高合計 or 前残高 is non-zero; the income list keeps rows where
    // 残高合計 or 予算 is.
    sql += QStringLiteral(" AND ") +
           books::anyNonZero(
               {wk::残高合計.name(), tab == BalanceSheet ? wk::前残高.name() : wk::予算.name()});
  }
  sql += tab == BalanceSheet
             ? QStringLiteral(" ORDER BY %1, %2").arg(wk::FlgC.sql(), wk::code.sql())
             : QStringLiteral(" ORDER BY %1").arg(wk::code.sql());
  return sql;
}

CarryOvers readCarryOvers() {
  CarryOvers c;
  db::Query q(db::WWW);
  // Ordering by code makes each later row overwrite the earlier one below, so the last row of a
  // side in code order counts.
  q.execOrThrow(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 IN (110, 111) ORDER BY %4")
                    .arg(wk::FlgG.sql(), wk::残高合計.sql(), wk::kTable.sql(), wk::code.sql()));
  while (q.next()) {
    const qint64 v = q.value(1).toLongLong();
    // The IN clause admits only 110 and 111, so anything not 110 here is the 111 row.
    if (q.value(0).toInt() == 110)
      c.bs = v;
    else
      c.pl = v;
  }
  return c;
}

QString mismatchText() {
  return QStringLiteral("画面下部の金額が一致していませんので、調べてください。");
}

CarryOvers checkCarryOvers() {
  const CarryOvers read = readCarryOvers();
  // The warning does not stop anything; the values read are returned either way.
  if (!read.equal()) core::ui().warning(mismatchText());
  return read;
}

Footer footer(Tab tab, const CarryOvers& carryOvers) {
  Footer f;
  // The income footer runs no query; it shows the carry-overs passed in.
  if (tab == IncomeStatement) {
    f.upperLabel = QStringLiteral("次年度繰越収支差額（B/S）");
    f.lowerLabel = QStringLiteral("次年度繰越収支差額（P/L）");
    f.upper = carryOvers.bs;
    f.lower = carryOvers.pl;
    return f;
  }
  f.upperLabel = QStringLiteral("借方合計");
  f.lowerLabel = QStringLiteral("貸方合計");
  db::Query q(db::WWW);
  // Only balance-sheet rows (FlgB 1) with FlgA 0 are summed, grouped by FlgC. There is no zero-row
  // filter, so the footer does not depend on showZero.
  q.execOrThrow(QStringLiteral("SELECT %1, SUM(%2) FROM %3 WHERE %4 = 1 AND %5 = 0 GROUP BY %1")
                    .arg(wk::FlgC.sql(), wk::残高合計.sql(), wk::kTable.sql(), wk::FlgB.sql(),
                         wk::FlgA.sql()));
  while (q.next()) {
    // A group with an empty FlgC, or a side other than 0 or 1, is ignored. A side with no group
    // stays 0.
    if (q.value(0).isNull()) continue;
    const int side = q.value(0).toInt();
    if (side == 0) f.upper = db::checkedSum(q.value(1));
    if (side == 1) f.lower = db::checkedSum(q.value(1));
  }
  return f;
}

QString footerText(qint64 raw) {
  // The pattern groups thousands and drops the optional fraction digits. Given the same number as
  // raw, it prints 1234567 as 1,234,567.
  return fmt::formatAmount(QStringLiteral("###,###,###,###,##0.####"), raw);
}

QString subAccountChoice(const QVariant& flgD, const QString& code) {
  // An empty flag, or one of blanks only, opens the screen on all accounts.
  if (flgD.isNull() || flgD.toString().trimmed().isEmpty()) return QStringLiteral("00000");
  return code;
}

bool descriptionAllowed(const QVariant& flgA) {
  // Only a flag that reads "0" after trimming passes. An empty flag or any other level is refused.
  return !flgA.isNull() && flgA.toString().trimmed() == QStringLiteral("0");
}

QString manualAddress() { return core::site() + QStringLiteral("manual/shisanhyou.html"); }

}  // namespace books::trialbalance
