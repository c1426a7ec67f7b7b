#include "books/TrialBalance.h"

#include "books/RowFilter.h"
#include "core/Ui.h"
#include "core/WebAddresses.h"
#include "platform/db/Db.h"
#include "platform/text/DisplayFormat.h"

namespace books::trialbalance {

namespace {
CarryOvers g_last;
}

QList<ListColumn> listColumns(Tab tab) {
  const QString bsAmount = QStringLiteral("#,#");
  if (tab == BalanceSheet) {
    return {
        {QStringLiteral("code"), QString(), QString()},
        {QStringLiteral("科目名"), QString(), QString()},
        {QStringLiteral("前残高"), QStringLiteral("前 残 高"), bsAmount},
        {QStringLiteral("借方"), QStringLiteral("借    方"), bsAmount},
        {QStringLiteral("貸方"), QStringLiteral("貸    方"), bsAmount},
        {QStringLiteral("残高合計"), QStringLiteral("当 残 高"), bsAmount},
    };
  }
  const QString amount = QStringLiteral("#,###");
  return {
      {QStringLiteral("code"), QString(), QString()},
      {QStringLiteral("科目名"), QString(), QString()},
      {QStringLiteral("予算"), QStringLiteral("予    算"), amount},
      {QStringLiteral("前残高"), QStringLiteral("前 残 高"), amount},
      {QStringLiteral("借方"), QStringLiteral("借    方"), amount},
      {QStringLiteral("貸方"), QStringLiteral("貸    方"), amount},
      {QStringLiteral("残高合計"), QStringLiteral("当 残 高"), amount},
      {QStringLiteral("差異"), QStringLiteral("差    異"), amount},
      {QStringLiteral("比"), QStringLiteral("比（%）"), QStringLiteral("#.0")},
  };
}

QString listSql(Tab tab, bool showZero) {
  QStringList fields;
  for (const ListColumn& c : listColumns(tab)) fields << db::quoteId(c.field);
  fields << QStringLiteral("\"FlgA\"") << QStringLiteral("\"FlgD\"");
  QString sql = QStringLiteral("SELECT ") + fields.join(QStringLiteral(", ")) +
                QStringLiteral(" FROM \"kamoku\" WHERE \"FlgB\" = ") +
                (tab == BalanceSheet ? QStringLiteral("1") : QStringLiteral("2"));
  if (!showZero) {
    sql += QStringLiteral(" AND ") +
           books::anyNonZero({QStringLiteral("残高合計"), tab == BalanceSheet
                                                              ? QStringLiteral("前残高")
                                                              : QStringLiteral("予算")});
  }
  sql += tab == BalanceSheet ? QStringLiteral(" ORDER BY \"FlgC\", \"code\"")
                             : QStringLiteral(" ORDER BY \"code\"");
  return sql;
}

CarryOvers readCarryOvers() {
  CarryOvers c;
  db::Query q(db::WWW);
  q.execOrThrow(
      QStringLiteral("SELECT \"FlgG\", \"残高合計\" FROM \"kamoku\" WHERE \"FlgG\" IN (110, 111) "
                     "ORDER BY \"code\""));
  while (q.next()) {
    const qint64 v = q.value(1).toLongLong();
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
  g_last = readCarryOvers();
  if (!g_last.equal()) core::ui().warning(mismatchText());
  return g_last;
}

CarryOvers lastCarryOvers() { return g_last; }

Footer footer(Tab tab) {
  Footer f;
  if (tab == IncomeStatement) {
    f.upperLabel = QStringLiteral("次年度繰越収支差額（B/S）");
    f.lowerLabel = QStringLiteral("次年度繰越収支差額（P/L）");
    f.upper = g_last.bs;
    f.lower = g_last.pl;
    return f;
  }
  f.upperLabel = QStringLiteral("借方合計");
  f.lowerLabel = QStringLiteral("貸方合計");
  db::Query q(db::WWW);
  q.execOrThrow(QStringLiteral(
      "SELECT \"FlgC\", SUM(\"残高合計\") FROM \"kamoku\" WHERE \"FlgB\" = 1 AND \"FlgA\" = 0 "
      "GROUP BY \"FlgC\""));
  while (q.next()) {
    if (q.value(0).isNull()) continue;
    const int side = q.value(0).toInt();
    if (side == 0) f.upper = db::checkedSum(q.value(1));
    if (side == 1) f.lower = db::checkedSum(q.value(1));
  }
  return f;
}

QString footerText(qint64 raw) {
  return fmt::formatAmount(QStringLiteral("###,###,###,###,##0.####"), raw);
}

QString subAccountChoice(const QVariant& flgD, const QString& code) {
  if (flgD.isNull() || flgD.toString().trimmed().isEmpty()) return QStringLiteral("00000");
  return code;
}

bool descriptionAllowed(const QVariant& flgA) {
  return !flgA.isNull() && flgA.toString().trimmed() == QStringLiteral("0");
}

QString manualAddress() { return core::site() + QStringLiteral("manual/shisanhyou.html"); }

}  // namespace books::trialbalance
