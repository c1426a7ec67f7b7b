#pragma once
// Spreadsheet export of a prepared report: every line of printed text becomes a
// row (page after page), the left edges of the texts, gathered across all
// pages, become the columns, and texts printed from numeric fields or sums are
// written as numbers with the "#,##0" format.

#include <QString>
#include <functional>

#include "platform/report/PreparedReport.h"

namespace report {

// Writes the .xlsx file (replacing it); `progress` is called with each page
// number. False with `error` set when the file cannot be written.
bool writeXlsx(const PreparedReport& report, const QString& path, QString* error,
               const std::function<void(int)>& progress = {});

}  // namespace report
