/*
 * Reads the department register BUMON from AAA as code and stored password hash pairs, in code
 * order. resolveAccess turns these pairs into an Access by matching the login's typed text against
 * each hash, and caches each verdict in the LoginKey. accessStamp turns the same pairs into one
 * text that changes whenever a code or a hash changes.
 */
#include "core/session/AccessResolve.h"

#include "core/session/DepartmentCheck.h"
#include "core/tables/AAA_BUMON.h"
#include "platform/db/Columns.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

namespace core {
namespace {

namespace bumon = core::tables::aaa::BUMON;

// The register may lack this column; every hash is then read as NULL.
const QString kHashColumn = QStringLiteral("F2Hash");

QList<QPair<int, QString>> departmentHashes() {
  QList<QPair<int, QString>> rows;
  // With no BUMON table no row is read, so resolveAccess allows no department when passwords are
  // in force.
  if (!db::tableExists(db::AAA, bumon::kTable.name())) return rows;
  const bool hashes = db::hasColumn(db::AAA, bumon::kTable.name(), kHashColumn);
  db::Query q(db::AAA);
  q.execOrThrow(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1")
                    .arg(bumon::code.sql(),
                         hashes ? db::quoteId(kHashColumn) : QStringLiteral("NULL"),
                         bumon::kTable.sql()));
  while (q.next()) rows.append({q.value(0).toInt(), q.value(1).toString()});
  return rows;
}

}  // namespace

Access resolveAccess(bool passwordsInForce, const LoginKey& key, bool viewOnly) {
  if (!passwordsInForce) return Access::all(viewOnly);
  prepareDepartmentPasswords();
  QSet<int> allowed;
  for (const auto& [code, hash] : departmentHashes()) {
    // Each distinct hash is checked once per key, and departments sharing a hash reuse that
    // verdict.
    auto known = key.accepted_.constFind(hash);
    if (known == key.accepted_.constEnd())
      known = key.accepted_.insert(hash, departmentPasswordAccepted(hash, key.text_));
    if (*known) allowed.insert(code);
  }
  return Access::only(allowed, viewOnly);
}

QString accessStamp() {
  QString stamp;
  for (const auto& [code, hash] : departmentHashes())
    stamp += QString::number(code) + u':' + hash + u';';
  return stamp;
}

}  // namespace core
