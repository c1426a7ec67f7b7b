/*
 * Keeps the data lock as one row in LockF. lock() writes the marker and a date only while the
 * table is empty. read() reports a lock when the first row by key carries the marker.
 */
#include "core/storage/DataLockStore.h"

#include "core/tables/AAA_LockF.h"
#include "platform/db/Convert.h"
#include "platform/db/Query.h"

namespace core {

namespace {
namespace lockF = core::tables::aaa::LockF;
}  // namespace

DataLockStore::Result DataLockStore::lock(const QDate& date) const {
  db::Query q(connection_);
  // The test for an empty table and the insert are one statement, so one affected row means this
  // call took the lock and zero means a row was already there.
  q.prepareOrThrow(
       QStringLiteral("INSERT INTO %1 (%2, %3) SELECT ?, ? WHERE NOT EXISTS (SELECT 1 FROM %1)")
           .arg(lockF::kTable.sql(), lockF::Fkey.sql(), lockF::Fdate.sql()))
      .addBind(kMarker)
      .addBind(db::dateToSql(date))
      .execOrThrow();
  return q.rowsAffected() == 1 ? Result::Locked : Result::AlreadyLocked;
}

DataLockStore::State DataLockStore::read() const {
  State s;
  db::Query q(connection_);
  q.prepareOrThrow(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1 LIMIT 1")
                       .arg(lockF::Fkey.sql(), lockF::Fdate.sql(), lockF::kTable.sql()))
      .execOrThrow();
  // A null key or a key other than kMarker reads as unlocked.
  if (q.next() && !q.value(0).isNull() && q.value(0).toLongLong() == kMarker) {
    s.locked = true;
    s.date = db::dateFromSql(q.value(1));
  }
  return s;
}

}  // namespace core
