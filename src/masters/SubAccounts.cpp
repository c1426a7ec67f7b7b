#include "masters/SubAccounts.h"

#include "core/TDM.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_Mhojokamoku.h"
#include "core/tables/AAA_hojokamoku.h"
#include "masters/ChartEditor.h"
#include "platform/db/Db.h"

namespace masters {

namespace {

namespace hojo = core::tables::aaa::hojokamoku;
namespace mhojo = core::tables::aaa::Mhojokamoku;
namespace bumon = core::tables::aaa::BUMON;

bool dataLocked() { return hasDM() && DM().DataLock == 1; }

}  // namespace

SubAccounts::SubAccounts(const QString& connection) : connection_(connection) {}

bool SubAccounts::codeAccepted(const QString& code) {
  if (code.size() != 3) return false;
  for (const QChar c : code)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return code >= QLatin1String("001") && code <= QLatin1String("999");
}

bool SubAccounts::locked() const { return dataLocked(); }

QList<SubAccounts::Row> SubAccounts::rows(const QString& account) const {
  QList<Row> out;
  db::Query q(connection_);
  q.prepareOrThrow(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? ORDER BY %1")
                       .arg(hojo::hojo_CD.sql(), hojo::補助科目名.sql(), hojo::kTable.sql(),
                            hojo::kamoku_CD.sql()));
  q.addBind(account).execOrThrow();
  while (q.next()) out.append({q.value(0).toString(), q.value(1).toString()});
  return out;
}

QString SubAccounts::post(const QString& account, const QString& oldCode, const Row& row) const {
  if (locked()) return ChartEditor::lockedMessage();
  if (!codeAccepted(row.code))
    return QStringLiteral("補助科目コードは001から999までの3桁で入力してください。");
  QString error;
  const QVariant name = row.name.isEmpty() ? QVariant() : QVariant(row.name);
  const bool ok =
      oldCode.isEmpty()
          ? db::tryExec(connection_,
                        QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                            .arg(hojo::kTable.sql(), hojo::kamoku_CD.sql(), hojo::hojo_CD.sql(),
                                 hojo::補助科目名.sql()),
                        {account, row.code, name}, &error)
          : db::tryExec(connection_,
                        QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ? AND %2 = ?")
                            .arg(hojo::kTable.sql(), hojo::hojo_CD.sql(), hojo::補助科目名.sql(),
                                 hojo::kamoku_CD.sql()),
                        {row.code, name, account, oldCode}, &error);
  return ok ? QString() : error;
}

QString SubAccounts::remove(const QString& account, const QString& code) const {
  if (locked()) return ChartEditor::lockedMessage();
  QString error;
  if (!db::tryExec(connection_,
                   QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?")
                       .arg(hojo::kTable.sql(), hojo::kamoku_CD.sql(), hojo::hojo_CD.sql()),
                   {account, code}, &error))
    return error;
  return QString();
}

QString SubAccounts::countMessage() {
  return QStringLiteral("作成する数は1から999までの数字で入力してください。");
}

QString SubAccounts::generate(const QString& account, const QString& countText) const {
  if (locked()) return ChartEditor::lockedMessage();
  bool ok = false;
  const int count = countText.trimmed().toInt(&ok);
  if (!ok || count < 1 || count > 999) return countMessage();
  try {
    db::Transaction tx(connection_);
    db::exec(connection_,
             QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                 .arg(hojo::kTable.sql(), hojo::kamoku_CD.sql()),
             {account});
    db::Query q(connection_);
    q.prepareOrThrow(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, NULL)")
                         .arg(hojo::kTable.sql(), hojo::kamoku_CD.sql(), hojo::hojo_CD.sql(),
                              hojo::補助科目名.sql()));
    for (int i = 1; i <= count; ++i)
      q.bind(0, account)
          .bind(1, QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')))
          .execOrThrow();
    tx.commit();
  } catch (const db::DbError& e) {
    return e.message();
  }
  return QString();
}

QString SubAccounts::fillDepartmentNames(int bumonCount) {
  if (dataLocked()) return ChartEditor::lockedMessage();
  try {
    db::Transaction tx(db::AAA);
    // Named departments 0 … bumonCount.
    const QString named = QStringLiteral(
                              "SELECT %1 FROM %2 WHERE %1 BETWEEN 0 AND ? AND %3 IS "
                              "NOT NULL AND %3 <> ''")
                              .arg(bumon::code.sql(), bumon::kTable.sql(), bumon::Bumonmei.sql());
    // The chart's sub-account h of the department row.
    const QString same = QStringLiteral("h.%1 = %3.%4 AND h.%2 = %3.%5")
                             .arg(hojo::kamoku_CD.sql(), hojo::hojo_CD.sql(), mhojo::kTable.sql(),
                                  mhojo::kamoku_CD.sql(), mhojo::hojo_CD.sql());
    db::exec(db::AAA,
             QStringLiteral("UPDATE %1 SET %2 = (SELECT h.%3 FROM %4 h WHERE %5) WHERE (%2 IS NULL "
                            "OR %2 = '') AND %6 IN (%7) AND EXISTS (SELECT 1 FROM %4 h WHERE %5)")
                 .arg(mhojo::kTable.sql(), mhojo::補助科目名.sql(), hojo::補助科目名.sql(),
                      hojo::kTable.sql(), same, mhojo::B_ID.sql(), named),
             {bumonCount});
    db::exec(db::AAA,
             QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) SELECT b.%6, h.%7, h.%8, h.%9 FROM "
                            "(%10) b CROSS JOIN %11 h WHERE h.%7 IS NOT NULL AND h.%8 IS NOT NULL "
                            "AND NOT EXISTS (SELECT 1 FROM %1 m WHERE m.%2 = b.%6 AND m.%3 = h.%7 "
                            "AND m.%4 = h.%8)")
                 .arg(mhojo::kTable.sql(), mhojo::B_ID.sql(), mhojo::kamoku_CD.sql(),
                      mhojo::hojo_CD.sql(), mhojo::補助科目名.sql(), bumon::code.sql(),
                      hojo::kamoku_CD.sql(), hojo::hojo_CD.sql(), hojo::補助科目名.sql(), named,
                      hojo::kTable.sql()),
             {bumonCount});
    tx.commit();
  } catch (const db::DbError& e) {
    return e.message();
  }
  return QString();
}

QStringList SubAccounts::departmentList() {
  QStringList out;
  db::Query q(db::AAA);
  q.execOrThrow(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                    .arg(bumon::Bumonmei.sql(), bumon::kTable.sql(), bumon::code.sql()));
  while (q.next()) out.append(q.value(0).toString());
  return out;
}

QList<SubAccounts::Row> SubAccounts::departmentRows(int department, const QString& account) {
  QList<Row> out;
  db::Query q(db::AAA);
  q.prepareOrThrow(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? AND %5 = ? ORDER BY %1")
                       .arg(mhojo::hojo_CD.sql(), mhojo::補助科目名.sql(), mhojo::kTable.sql(),
                            mhojo::B_ID.sql(), mhojo::kamoku_CD.sql()));
  q.addBind(department).addBind(account).execOrThrow();
  while (q.next()) out.append({q.value(0).toString(), q.value(1).toString()});
  return out;
}

QString SubAccounts::setDepartmentName(int department, const QString& account, const QString& code,
                                       const QString& name) {
  if (dataLocked()) return ChartEditor::lockedMessage();
  QString error;
  if (!db::tryExec(db::AAA,
                   QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %4 = ? AND %5 = ?")
                       .arg(mhojo::kTable.sql(), mhojo::補助科目名.sql(), mhojo::B_ID.sql(),
                            mhojo::kamoku_CD.sql(), mhojo::hojo_CD.sql()),
                   {name.isEmpty() ? QVariant() : QVariant(name), department, account, code},
                   &error))
    return error;
  return QString();
}

}  // namespace masters
