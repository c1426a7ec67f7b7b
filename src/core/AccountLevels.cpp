/*
 * Derives an account's level names and codes from `kamoku`: it reads the account's own row first,
 * then the rows of lower codes, nearest first, and picks the levels by their `FlgA` marks.
 */
#include "core/AccountLevels.h"

#include "core/TextUtils.h"
#include "platform/db/Query.h"

namespace core {

QString levelName(const QString& name) {
  QString clean = DelSpace(name);
  // Only the text after the first full-width slash is kept, so "流動資産／現金" becomes "現金"; a name
  // without one stays whole.
  const qsizetype slash = clean.indexOf(QChar(0xFF0F));  // "／"
  if (slash >= 0) clean = clean.mid(slash + 1);
  return clean;
}

AccountLevels accountLevels(const QString& code, const QString& connection) {
  AccountLevels levels;
  if (code.isEmpty()) return levels;
  db::Query q(connection);
  q.prepareOrThrow(
      QStringLiteral(R"(SELECT "code", "科目名", "FlgA", "FlgE" FROM "kamoku" WHERE "code" <= ? )"
                     R"(ORDER BY "code" DESC)"));
  q.addBind(code).execOrThrow();
  // Descending order puts the account itself first, so an unknown or empty code yields the default
  // levels.
  if (!q.next() || q.value(0).toString() != code) return levels;
  const bool item = q.value(3).toInt() == 1;
  levels.moku = levelName(q.value(1).toString());
  if (item) levels.setu = levels.moku;
  levels.moku1 = code;

  bool itemTotalMet = false;
  bool kouMet = false;
  // Only the first FlgA 1 row and the first FlgA 2 row count, and the FlgA 1 row only for an item
  // (FlgE 1); the first FlgA 3 row ends the walk.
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
