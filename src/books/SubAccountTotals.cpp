#include "books/SubAccountTotals.h"

#include "platform/db/Db.h"

namespace books::subaccounttotals {

QString allName() { return QStringLiteral("　　　（　す　べ　て　表　示　）　　　　"); }

QList<Account> accounts() {
  QList<Account> list{{kAll, allName()}};
  db::Query q(db::WWW);
  q.execOrThrow(QStringLiteral(
      "SELECT DISTINCT h.\"kamoku_CD\", k.\"科目名\" FROM \"hojokamoku\" h "
      "LEFT JOIN \"kamoku\" k ON h.\"kamoku_CD\" = k.\"code\" ORDER BY h.\"kamoku_CD\""));
  while (q.next()) list.append({q.value(0).toString(), q.value(1).toString()});
  return list;
}

QPair<QString, QString> range(const QString& choice) {
  if (choice == kAll) return {kAll, QStringLiteral("99999")};
  return {choice, choice};
}

QString initialChoice(const QString& code) {
  for (const Account& a : accounts())
    if (a.code == code) return code;
  return kAll;
}

QString listSql() {
  return QStringLiteral(
      "SELECT h.\"kamoku_CD\", k.\"科目名\", h.\"hojo_CD\", h.\"補助科目名\", h.\"前残高\", "
      "h.\"借方\", h.\"貸方\", h.\"残高合計\" FROM \"hojokamoku\" h "
      "LEFT JOIN \"kamoku\" k ON h.\"kamoku_CD\" = k.\"code\" "
      "WHERE h.\"kamoku_CD\" BETWEEN ? AND ? ORDER BY h.\"kamoku_CD\", h.\"hojo_CD\"");
}

std::array<qint64, 4> sums(const QString& choice) {
  const auto r = range(choice);
  db::Query q(db::WWW);
  q.prepareOrThrow(QStringLiteral(
      "SELECT SUM(\"前残高\"), SUM(\"借方\"), SUM(\"貸方\"), SUM(\"残高合計\") FROM \"hojokamoku\" "
      "WHERE \"kamoku_CD\" BETWEEN ? AND ?"));
  q.addBind(r.first).addBind(r.second).execOrThrow();
  std::array<qint64, 4> s{};
  if (q.next())
    for (int i = 0; i < 4; ++i) s[size_t(i)] = db::checkedSum(q.value(i));
  return s;
}

}  // namespace books::subaccounttotals
