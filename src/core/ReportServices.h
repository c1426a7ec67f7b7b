#pragma once

namespace core {

// Gives the report engine the program's clock and message service: the date
// and time printed on reports come from Clock, failures and progress go
// through ui(). Installed once at start-up (and by the test programs).

void installReportServices();

}  // namespace core
