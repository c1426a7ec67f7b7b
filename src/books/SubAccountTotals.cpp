/*
 * Supplies the sub-account totals screen: the account picker, the code range of a choice, the list
 * statement and the total line. A choice is always turned into a BETWEEN pair by range(). kAll
 * becomes "00000" to "99999" and any other code becomes that code twice, so listSql() binds and
 * sums() use the same rows.
 */
#include "books/SubAccountTotals.h"

#include "core/tables/WWW_hojokamoku.h"
#include "core/tables/WWW_kamoku.h"
#include "platform/db/Db.h"

namespace books::subaccounttotals {

namespace {
namespace wk = core::tables::www::kamoku;
namespace wh = core::tables::www::hojokamoku;
}  // namespace

QString allName() { return QStringLiteral("　　　（　す　べ　て　表　示　）　　　　"); }

QList<Account> accounts() {
  // The "all" entry always comes first, ahead of the queried accounts.
  QList<Account> list{{kAll, allName()}};
  db::Query q(db::WWW);
  // DISTINCT collapses an account's many sub-accounts into one entry. The LEFT JOIN keeps a
  // sub-account code that has no account row; its name then reads as an empty string.
  q.execOrThrow(QStringLiteral("SELECT DISTINCT h.%1, k.%2 FROM %3 h LEFT JOIN %4 k ON h.%1 = k.%5 "
                               "ORDER BY h.%1")
                    .arg(wh::kamoku_CD.sql(), wk::科目名.sql(), wh::kTable.sql(), wk::kTable.sql(),
                         wk::code.sql()));
  while (q.next()) list.append({q.value(0).toString(), q.value(1).toString()});
  return list;
}

QPair<QString, QString> range(const QString& choice) {
  // BETWEEN compares the codes as text, so "00000" to "99999" covers every five-digit code.
  if (choice == kAll) return {kAll, QStringLiteral("99999")};
  return {choice, choice};
}

QString initialChoice(const QString& code) {
  // Each call runs the accounts query again to test membership.
  for (const Account& a : accounts())
    if (a.code == code) return code;
  return kAll;
}

QString listSql() {
  return QStringLiteral(
             "SELECT h.%1, k.%2, h.%3, h.%4, h.%5, h.%6, h.%7, h.%8 FROM %9 h LEFT JOIN %10 k ON "
             "h.%1 = k.%11 WHERE h.%1 BETWEEN ? AND ? ORDER BY h.%1, h.%3")
      .arg(wh::kamoku_CD.sql(), wk::科目名.sql(), wh::hojo_CD.sql(), wh::補助科目名.sql(),
           wh::前残高.sql(), wh::借方.sql(), wh::貸方.sql(), wh::残高合計.sql(), wh::kTable.sql(),
           wk::kTable.sql(), wk::code.sql());
}

std::array<qint64, 4> sums(const QString& choice) {
  const auto r = range(choice);
  db::Query q(db::WWW);
  q.prepareOrThrow(
      QStringLiteral("SELECT SUM(%1), SUM(%2), SUM(%3), SUM(%4) FROM %5 WHERE %6 BETWEEN ? AND ?")
          .arg(wh::前残高.sql(), wh::借方.sql(), wh::貸方.sql(), wh::残高合計.sql(),
               wh::kTable.sql(), wh::kamoku_CD.sql()));
  q.addBind(r.first).addBind(r.second).execOrThrow();
  // The zero-initialised array stays all 0 when the query returns no row.
  std::array<qint64, 4> s{};
  if (q.next())
    for (int i = 0; i < 4; ++i) s[size_t(i)] = db::checkedSum(q.value(i));
  return s;
}

}  // namespace books::subaccounttotals
