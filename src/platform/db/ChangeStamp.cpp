/*
 * Reads a connection's opening and three counters into a ChangeStamp; an unbound connection
 * (opening 0) gets the unknown stamp, its counters left at -1.
 */
#include "platform/db/ChangeStamp.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"

namespace db {

ChangeStamp changeStamp(const QString& connection) {
  ChangeStamp s;
  s.opening = openingOf(connection);
  if (s.opening == 0) return s;
  s.dataVersion = scalar(connection, QStringLiteral("PRAGMA data_version")).toLongLong();
  s.changes = scalar(connection, QStringLiteral("SELECT total_changes()")).toLongLong();
  s.schema = scalar(connection, QStringLiteral("PRAGMA schema_version")).toLongLong();
  return s;
}

}  // namespace db
