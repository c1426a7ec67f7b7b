#pragma once
// The preview of a print set up for a run of one department and period.

class QWidget;

namespace core {
struct Scope;
}

namespace report {
class Report;
}

namespace printcommon {

// Previews a set-up report modally (or hands it to the test previewer). A
// report without a document name gets its title ("memoTitle"), the run's
// department and period as the file name an export proposes.
void show(report::Report& r, const core::Scope& scope, QWidget* parent);

}  // namespace printcommon
