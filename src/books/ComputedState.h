#pragma once
// What the period's computation reads and leaves behind, taken before a
// screen opened over the ledger and again after it: equal states mean that
// the computation run again would give what is already there.
//
// The state is the data set's (nothing written by any connection since), the
// work journal file's (its change counter: not built again, nothing pending
// changed) and the contents of the work folder's own tables (the work charts
// with their figures, the departments, the print head), except the entry screen's scratch tables, which the ledger
// and the computation never read.

#include <QByteArray>

#include "platform/db/ChangeStamp.h"

#include <optional>

namespace books {

struct ComputedState {
  db::ChangeStamp dataSet;
  std::optional<quint32> journal;
  QByteArray workTables;  // a digest of their rows
  bool operator==(const ComputedState&) const = default;

  // Throws db::DbError.
  static ComputedState now();
};

}  // namespace books
