#pragma once

#include <QString>
#include <functional>

namespace core {

// Gives the report engine the program's clock and message service: the date
// and time printed on reports come from Clock, failures and progress go
// through ui(). Installed once at start-up (and by the test programs).

void installReportServices();

// What the report engine asks of the program's state, each time it needs it.
struct ReportState {
  // Whether the program folder's tables are there: the preview keeps its zoom
  // and export folder in their Regist then. Without it, or when the table
  // cannot be read or written, the engine's own memory keeps them until the
  // program ends.
  std::function<bool()> programFolderOpen;
  // Whether they may be written (a view-only login writes no setting of the
  // program folder: the engine's own memory keeps them then). Without it,
  // they may.
  std::function<bool()> settingsWritable;
};

// Given once by the program (and by the test programs) beside
// installReportServices(); kept until given again.
void setReportState(ReportState state);

}  // namespace core
