// What tells whether anything has written a connection's database since a
// moment: taken then and again later, two equal stamps mean no commit of any
// connection, no row changed by this one and no change of the schema between.
#pragma once

#include <QString>

namespace db {

struct ChangeStamp {
  quint64 opening = 0;      // the connection's opening (0: not bound, nothing known)
  qint64 dataVersion = -1;  // PRAGMA data_version: commits of other connections
  qint64 changes = -1;      // total_changes(): rows this connection changed
  qint64 schema = -1;       // PRAGMA schema_version: a table dropped changes no row
  bool known() const { return opening != 0; }
  bool operator==(const ChangeStamp&) const = default;
};

// The stamp of a named connection now; an unknown one while it is not bound.
ChangeStamp changeStamp(const QString& connection);

}  // namespace db
