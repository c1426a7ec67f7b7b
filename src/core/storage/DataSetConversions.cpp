/*
 * Finds the department ratio columns of anbunwari by matching column names against bumon plus
 * digits, and converts stored ratios from percent to per mille. The conversion checks the first
 * FlgA = 0 row whose total is 100 or 1000. Only a 100 leads to a single UPDATE that multiplies the
 * total and every column ratioColumns finds by 10.
 */
#include "core/storage/DataSetConversions.h"

#include <QRegularExpression>
#include <algorithm>

#include "core/services/Ui.h"
#include "core/tables/AAA_anbunwari.h"
#include "platform/db/Db.h"

namespace core {

namespace {
namespace anbun = core::tables::aaa::anbunwari;
}  // namespace

QList<RatioColumn> ratioColumns(const QString& connection) {
  static const QRegularExpression re(QStringLiteral("^bumon(\\d+)$"),
                                     QRegularExpression::CaseInsensitiveOption);
  QList<RatioColumn> result;
  for (const db::ColumnInfo& c : db::tableLayout(connection, anbun::kTable.name()).columns) {
    const QRegularExpressionMatch m = re.match(c.name);
    // The match ignores case, so a column BUMON12 gives code 12, and the name is kept as stored so
    // that it can be quoted later.
    if (m.hasMatch()) result.append({m.captured(1).toInt(), c.name});
  }
  std::sort(result.begin(), result.end(),
            [](const RatioColumn& a, const RatioColumn& b) { return a.code < b.code; });
  return result;
}

bool anbunrituhenkou(const QString& connection) {
  const QString total = anbun::合計.sql();
  const QVariant first = db::scalar(
      connection,
      QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 0 AND %1 IN (100, 1000) ORDER BY %4 LIMIT 1")
          .arg(total, anbun::kTable.sql(), anbun::FlgA.sql(), anbun::code.sql()));
  // A data set with no such row, or whose first such row already holds 1000, is left unchanged.
  if (first.isNull() || first.toInt() != 100) return false;

  ui().information(
      QStringLiteral("按分割を100分率から1000分率に変更しましたので、現在の按分率に10をかける処理を"
                     "行います。"));
  QStringList sets{QStringLiteral("%1 = %1 * 10").arg(total)};
  for (const RatioColumn& c : ratioColumns(connection))
    sets << QStringLiteral("%1 = %1 * 10").arg(db::quoteId(c.name));
  db::Transaction tx(connection);
  db::exec(connection,
           QStringLiteral("UPDATE %1 SET %2 WHERE %3 = 0")
               .arg(anbun::kTable.sql(), sets.join(QStringLiteral(", ")), anbun::FlgA.sql()));
  tx.commit();
  return true;
}

}  // namespace core
