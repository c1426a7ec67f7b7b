// What tells, without opening a database file, whether it changed.
#pragma once

#include <QString>
#include <optional>

namespace db {

// The change counter in the header of a database file, which every commit
// raises by one in rollback journal mode; none when the file cannot be read.
std::optional<quint32> changeCounter(const QString& file);

// Whether the file is there, its size and its times of change (of its contents
// and of its entry, which a copy or a rename into place sets): "-" when it is
// missing.
QString fileStamp(const QString& file);

}  // namespace db
