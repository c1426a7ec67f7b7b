/*
 * Fills the AccountLevels of an account code from one query over the chart, read backwards in code
 * order from the account's own row. That row gives moku, setu and moku1. The rows before it give
 * kou, and the first FlgA 3 row gives kan and kan1 and ends the walk. Every level name goes
 * through levelName.
 */
#include "core/journal/AccountLevels.h"

#include "core/services/TextUtils.h"
#include "core/tables/AAA_kamoku.h"
#include "core/tables/WWW_kamoku.h"
#include "platform/db/Query.h"

namespace core {

namespace {

// The chart of the data set or of the work folder, which name these columns alike.
namespace kamoku = core::tables::aaa::kamoku;
namespace wk = core::tables::www::kamoku;
// The build fails if the data-set chart and the work chart spell these columns differently, so the
// query built from kamoku's names fits either connection.
static_assert(kamoku::科目名.plain == wk::科目名.plain && kamoku::FlgA.plain == wk::FlgA.plain &&
              kamoku::FlgE.plain == wk::FlgE.plain);

}  // namespace

QString levelName(const QString& name) {
  QString clean = DelSpace(name);
  const qsizetype slash = clean.indexOf(QChar(0xFF0F));  // "／"
  if (slash >= 0) clean = clean.mid(slash + 1);
  return clean;
}

AccountLevels accountLevels(const QString& code, const QString& connection) {
  AccountLevels levels;
  if (code.isEmpty()) return levels;
  db::Query q(connection);
  q.prepareOrThrow(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %1 <= ? ORDER BY %1 DESC")
                       .arg(kamoku::code.sql(), kamoku::科目名.sql(), kamoku::FlgA.sql(),
                            kamoku::FlgE.sql(), kamoku::kTable.sql()));
  q.addBind(code).execOrThrow();
  // The first row is the highest code not above the key, so any other code there means the key is
  // missing and every field stays empty.
  if (!q.next() || q.value(0).toString() != code) return levels;
  const bool item = q.value(3).toInt() == 1;
  levels.moku = levelName(q.value(1).toString());
  if (item) levels.setu = levels.moku;
  levels.moku1 = code;

  // Only the first FlgA 1 and FlgA 2 rows met count, so a total further up cannot overwrite the
  // nearer one.
  bool itemTotalMet = false;
  bool kouMet = false;
  while (q.next()) {
    const int flgA = q.value(2).toInt();
    if (flgA == 1 && !itemTotalMet) {
      itemTotalMet = true;
      if (item) levels.moku = levelName(q.value(1).toString());
    } else if (flgA == 2 && !kouMet) {
      kouMet = true;
      levels.kou = levelName(q.value(1).toString());
    } else if (flgA == 3) {
      levels.kan = levelName(q.value(1).toString());
      levels.kan1 = q.value(0).toString();
      break;
    }
  }
  return levels;
}

}  // namespace core
