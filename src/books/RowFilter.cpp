/*
 * Builds SQL WHERE fragments for the print forms and lists out of fixed text chosen by option.
 * Each builder returns one fragment, and an empty string means that option does not filter. all()
 * then joins a caller's fragments with AND. There are three families of builders: the trial
 * balance and statement prints (zeroRows, printRange, statementRows), the monthly totals prints,
 * and the department breakdown prints. Most of them read columns through value(), so an empty cell
 * compares as 0.
 */
#include "books/RowFilter.h"

#include "core/tables/WWW_kamoku.h"
#include "platform/db/Db.h"

namespace books {

namespace {
namespace wk = core::tables::www::kamoku;
}  // namespace

QString value(const QString& column) {
  // Without COALESCE a NULL amount would make "<> 0" or ">= 3" yield NULL, and the row would drop
  // out of an OR. With it, an empty cell behaves as 0.
  return QStringLiteral("COALESCE(%1, 0)").arg(db::quoteId(column));
}

QString anyNonZero(const QStringList& amountColumns) {
  QStringList parts;
  // For example, {"借方", "貸方"} gives (COALESCE("借方", 0) <> 0 OR COALESCE("貸方", 0) <> 0).
  for (const QString& c : amountColumns) parts << value(c) + QStringLiteral(" <> 0");
  return QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

QString all(const QStringList& fragments) {
  QStringList parts;
  for (const QString& f : fragments)
    if (!f.isEmpty()) parts << QLatin1Char('(') + f + QLatin1Char(')');
  // "1=1" keeps a caller's "... AND " + all(...) valid SQL when every fragment is empty.
  return parts.isEmpty() ? QStringLiteral("1=1") : parts.join(QStringLiteral(" AND "));
}

QString zeroRows(Statement s, bool printZero, bool keepLargeZero) {
  // An empty fragment means no filter, and all() skips it.
  if (printZero) return QString();
  QStringList amounts = {wk::前残高.name(), wk::借方.name(), wk::貸方.name(), wk::残高合計.name()};
  if (s == IncomeStatement) amounts << wk::予算.name();
  QString f = anyNonZero(amounts);
  // The OR is added unwrapped, giving "(…) OR COALESCE(\"FlgA\", 0) >= 3". It therefore depends on
  // all() putting parentheses round the whole fragment.
  if (keepLargeZero) f = f + QStringLiteral(" OR ") + value(wk::FlgA.name()) + " >= 3";
  return f;
}

QString printRange(int range) {
  const QString flgA = value(wk::FlgA.name());
  const QString flgG = value(wk::FlgG.name());
  // Any range other than 1 to 3, including 0, returns an empty fragment, so every row prints.
  switch (range) {
    case 1:
      return value(wk::FlgE.name()) + QStringLiteral(" <> 1 AND ") + flgG +
             QStringLiteral(" <> 510");
    case 2:
      return flgA + QStringLiteral(" >= 2 OR ") + flgG + QStringLiteral(" = 999");
    case 3:
      return flgA + QStringLiteral(" >= 3 OR ") + flgG + QStringLiteral(" = 999");
    default:
      return QString();
  }
}

QString monthlyZeroRows(bool printZero, bool keepLargeZero) {
  if (printZero) return QString();
  // Here the column names are written as literals rather than taken from wk.
  QString f = value(QStringLiteral("kubun")) + QStringLiteral(" = 1");
  if (keepLargeZero) f += QStringLiteral(" OR ") + value(QStringLiteral("FlgA")) + " >= 3";
  return f;
}

QString monthlyPrintRange(int range) {
  const QString flgG = value(QStringLiteral("FlgG"));
  // Ranges 2 and 3 append these two FlgG tests. Range 2 then reads: FlgA >= 2 OR FlgG = 999 OR
  // FlgG = 112.
  const QString kept = QStringLiteral(" OR ") + flgG + QStringLiteral(" = 999 OR ") + flgG +
                       QStringLiteral(" = 112");
  switch (range) {
    case 1:
      return value(QStringLiteral("FlgE")) + QStringLiteral(" <> 1");
    case 2:
      return value(QStringLiteral("FlgA")) + QStringLiteral(" >= 2") + kept;
    case 3:
      return value(QStringLiteral("FlgA")) + QStringLiteral(" >= 3") + kept;
    default:
      return QString();
  }
}

QString statementRows(Statement s) {
  if (s != BalanceSheet) return QString();
  // A row is left out only when both its FlgA is 5 and its FlgC is 0. Through COALESCE, an empty
  // FlgC also counts as 0.
  return QStringLiteral("NOT (") + value(wk::FlgA.name()) + QStringLiteral(" = 5 AND ") +
         value(wk::FlgC.name()) + QStringLiteral(" = 0)");
}

QString breakdownZeroRows(bool printZero, bool keepLargeZero) {
  if (printZero) return QString();
  // The threshold is 3 with keepLargeZero and 4 without. Example without it: COALESCE("chk", 0) =
  // 1 OR COALESCE("FlgA", 0) >= 4.
  return value(QStringLiteral("chk")) + QStringLiteral(" = 1 OR ") + value(QStringLiteral("FlgA")) +
         (keepLargeZero ? QStringLiteral(" >= 3") : QStringLiteral(" >= 4"));
}

QString breakdownPrintRange(int range) {
  switch (range) {
    case 1:
      return value(QStringLiteral("FlgE")) + QStringLiteral(" <> 1");
    case 2:
      return value(QStringLiteral("FlgA")) + QStringLiteral(" >= 2");
    case 3:
      return value(QStringLiteral("FlgA")) + QStringLiteral(" >= 3");
    default:
      return QString();
  }
}

QString levelAtLeast(int least) {
  // FlgA is compared without COALESCE, and the IS NOT NULL test makes rows with an empty level
  // fail. levelAtLeast(0) gives "FlgA" IS NOT NULL AND "FlgA" >= 0.
  return hasLevel() + QStringLiteral(" AND \"FlgA\" >= ") + QString::number(least);
}

QString hasLevel() { return QStringLiteral("\"FlgA\" IS NOT NULL"); }

}  // namespace books
