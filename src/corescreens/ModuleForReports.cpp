#include "corescreens/ModuleForReports.h"

#include "core/session/TDM.h"

namespace core {

// Both are lambdas read at each call; with no module, settings count as writable.
ReportState moduleReportState() {
  ReportState s;
  s.programFolderOpen = [] { return hasDM(); };
  s.settingsWritable = [] { return !hasDM() || DM().ViewOnly == 0; };
  return s;
}

}  // namespace core
