#pragma once
// The data lock of a data set: one row of LockF whose Fkey holds the lock
// marker. Once written it is never removed.

#include <QDate>
#include <QString>

namespace core {

class DataLockStore {
 public:
  static constexpr int kMarker = 9271;

  enum class Result { Locked, AlreadyLocked };

  // connection: the data set's database (db::AAA).
  explicit DataLockStore(const QString& connection) : connection_(connection) {}

  // Appends the row (marker, date) when LockF has no row at all; any row,
  // whatever its key, refuses a new lock. Throws db::DbError.
  Result lock(const QDate& date) const;

  struct State {
    bool locked = false;  // the first row (lowest Fkey) holds the marker
    QDate date;           // its Fdate
  };
  State read() const;

 private:
  QString connection_;
};

}  // namespace core
