#pragma once
// The rows a print reads from the work database.

#include "platform/report/DataSet.h"

class QString;

namespace printcommon {

// Rows of a statement on the work database, its money columns (those of the
// work accounts and of the description totals) as amounts.
report::DataSet readRows(const QString& sql);

}  // namespace printcommon
