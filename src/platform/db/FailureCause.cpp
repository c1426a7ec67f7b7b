#include "platform/db/FailureCause.h"

#include <QLatin1StringView>
#include <array>
#include <utility>

namespace db {

FailureCause failureCause(QStringView message) {
  // SQLite's texts of the primary result codes (sqlite3ErrStr), the
  // messages it sets itself for a lock ("database schema is locked: main"),
  // and the system's texts that a file copy reports (strerror).
  static constexpr std::array<std::pair<QLatin1StringView, FailureCause>, 12> kTexts{{
      {QLatin1StringView("attempt to write a readonly database"), FailureCause::ReadOnly},
      {QLatin1StringView("access permission denied"), FailureCause::ReadOnly},
      {QLatin1StringView("database or disk is full"), FailureCause::NoSpace},
      {QLatin1StringView("database is locked"), FailureCause::InUse},
      {QLatin1StringView("database table is locked"), FailureCause::InUse},
      {QLatin1StringView("database schema is locked"), FailureCause::InUse},
      {QLatin1StringView("unable to open database file"), FailureCause::CannotOpen},
      {QLatin1StringView("disk I/O error"), FailureCause::CannotOpen},
      {QLatin1StringView("cannot create folder"), FailureCause::CannotOpen},
      {QLatin1StringView("No space left on device"), FailureCause::NoSpace},
      {QLatin1StringView("Read-only file system"), FailureCause::ReadOnly},
      {QLatin1StringView("Permission denied"), FailureCause::ReadOnly},
  }};
  for (const auto& [text, cause] : kTexts)
    if (message.contains(text, Qt::CaseInsensitive)) return cause;
  return FailureCause::Unknown;
}

}  // namespace db
