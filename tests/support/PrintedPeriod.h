#pragma once
// For screen tests whose fixture writes a period into the print head instead
// of running a period dialog: the request of a report screen whose run was
// for printedScope().

#include "core/services/ScreenRequests.h"
#include "support/ModuleScope.h"

namespace support {

inline core::ReportRequest printedRequest() { return core::ReportRequest{printedScope()}; }

}  // namespace support
