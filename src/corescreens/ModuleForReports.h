#pragma once
// What the reports take of the shared data module, for the program and the
// test programs to give the report engine (core::setReportState): whether a
// module, and with it the program folder's tables, is there, and whether its
// settings may be written. Each is read when the engine asks.

#include "core/reports/ReportServices.h"

namespace core {

ReportState moduleReportState();

}  // namespace core
