/*
 * Keeps the data set's lock as one marker row in LockF, which holds the lock date.
 */
#include "core/DataLockStore.h"

#include "platform/db/Convert.h"
#include "platform/db/Query.h"

namespace core {

DataLockStore::Result DataLockStore::lock(const QDate& date) const {
  db::Query q(connection_);
  // The insert and its emptiness test are one statement, so a second lock leaves the first row and
  // its date alone, and zero affected rows means AlreadyLocked.
  q.prepareOrThrow(QStringLiteral("INSERT INTO \"LockF\" (\"Fkey\", \"Fdate\") SELECT ?, ? "
                                  "WHERE NOT EXISTS (SELECT 1 FROM \"LockF\")"))
      .addBind(kMarker)
      .addBind(db::dateToSql(date))
      .execOrThrow();
  return q.rowsAffected() == 1 ? Result::Locked : Result::AlreadyLocked;
}

DataLockStore::State DataLockStore::read() const {
  State s;
  db::Query q(connection_);
  q.prepareOrThrow(
       QStringLiteral("SELECT \"Fkey\", \"Fdate\" FROM \"LockF\" ORDER BY \"Fkey\" LIMIT 1"))
      .execOrThrow();
  // The row with the lowest Fkey decides; a null key or any other key reads as unlocked, with a
  // default date.
  if (q.next() && !q.value(0).isNull() && q.value(0).toLongLong() == kMarker) {
    s.locked = true;
    s.date = db::dateFromSql(q.value(1));
  }
  return s;
}

}  // namespace core
