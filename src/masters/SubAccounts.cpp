#include "masters/SubAccounts.h"

#include "core/TDM.h"
#include "masters/ChartEditor.h"
#include "platform/db/Db.h"

namespace masters {

namespace {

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
  q.prepareOrThrow(QStringLiteral(
      "SELECT hojo_CD, \"補助科目名\" FROM hojokamoku WHERE kamoku_CD = ? ORDER BY hojo_CD"));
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
                        QStringLiteral("INSERT INTO hojokamoku (kamoku_CD, hojo_CD, "
                                       "\"補助科目名\") VALUES (?, ?, ?)"),
                        {account, row.code, name}, &error)
          : db::tryExec(connection_,
                        QStringLiteral("UPDATE hojokamoku SET hojo_CD = ?, \"補助科目名\" = ? "
                                       "WHERE kamoku_CD = ? AND hojo_CD = ?"),
                        {row.code, name, account, oldCode}, &error);
  return ok ? QString() : error;
}

QString SubAccounts::remove(const QString& account, const QString& code) const {
  if (locked()) return ChartEditor::lockedMessage();
  QString error;
  if (!db::tryExec(connection_,
                   QStringLiteral("DELETE FROM hojokamoku WHERE kamoku_CD = ? AND hojo_CD = ?"),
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
    db::exec(connection_, QStringLiteral("DELETE FROM hojokamoku WHERE kamoku_CD = ?"), {account});
    db::Query q(connection_);
    q.prepareOrThrow(QStringLiteral(
        "INSERT INTO hojokamoku (kamoku_CD, hojo_CD, \"補助科目名\") VALUES (?, ?, NULL)"));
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
        "SELECT code FROM BUMON WHERE code BETWEEN 0 AND ? AND \"Bumonmei\" IS NOT NULL "
        "AND \"Bumonmei\" <> ''");
    db::exec(db::AAA,
             QStringLiteral("UPDATE Mhojokamoku SET \"補助科目名\" = (SELECT h.\"補助科目名\" "
                            "FROM hojokamoku h WHERE h.kamoku_CD = Mhojokamoku.kamoku_CD AND "
                            "h.hojo_CD = Mhojokamoku.hojo_CD) "
                            "WHERE (\"補助科目名\" IS NULL OR \"補助科目名\" = '') AND B_ID IN (") +
                 named +
                 QStringLiteral(") AND EXISTS (SELECT 1 FROM hojokamoku h WHERE h.kamoku_CD = "
                                "Mhojokamoku.kamoku_CD AND h.hojo_CD = Mhojokamoku.hojo_CD)"),
             {bumonCount});
    db::exec(db::AAA,
             QStringLiteral("INSERT INTO Mhojokamoku (B_ID, kamoku_CD, hojo_CD, \"補助科目名\") "
                            "SELECT b.code, h.kamoku_CD, h.hojo_CD, h.\"補助科目名\" FROM (") +
                 named +
                 QStringLiteral(") b CROSS JOIN hojokamoku h WHERE h.kamoku_CD IS NOT NULL AND "
                                "h.hojo_CD IS NOT NULL AND NOT EXISTS (SELECT 1 FROM Mhojokamoku m "
                                "WHERE m.B_ID = b.code AND m.kamoku_CD = h.kamoku_CD AND "
                                "m.hojo_CD = h.hojo_CD)"),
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
  q.execOrThrow(QStringLiteral("SELECT \"Bumonmei\" FROM BUMON ORDER BY code"));
  while (q.next()) out.append(q.value(0).toString());
  return out;
}

QList<SubAccounts::Row> SubAccounts::departmentRows(int department, const QString& account) {
  QList<Row> out;
  db::Query q(db::AAA);
  q.prepareOrThrow(
      QStringLiteral("SELECT hojo_CD, \"補助科目名\" FROM Mhojokamoku WHERE B_ID = ? AND "
                     "kamoku_CD = ? ORDER BY hojo_CD"));
  q.addBind(department).addBind(account).execOrThrow();
  while (q.next()) out.append({q.value(0).toString(), q.value(1).toString()});
  return out;
}

QString SubAccounts::setDepartmentName(int department, const QString& account, const QString& code,
                                       const QString& name) {
  if (dataLocked()) return ChartEditor::lockedMessage();
  QString error;
  if (!db::tryExec(db::AAA,
                   QStringLiteral("UPDATE Mhojokamoku SET \"補助科目名\" = ? WHERE B_ID = ? AND "
                                  "kamoku_CD = ? AND hojo_CD = ?"),
                   {name.isEmpty() ? QVariant() : QVariant(name), department, account, code},
                   &error))
    return error;
  return QString();
}

}  // namespace masters
