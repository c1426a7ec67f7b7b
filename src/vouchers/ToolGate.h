#pragma once
// Whether the login may run a voucher tool of "補助作業" (the range delete,
// the renumbering, the maintenance tools, the department change, the load
// from another data folder). Every tool asks here first, before its question,
// and writes nothing when refused:
//   - a view-only login: "閲覧のみのため、変更できません。" (Access::viewOnlyText());
//   - a locked data set: refused without a word (the screens disable the
//     tools and say so where they open);
//   - a tool acting on every department's lines, for a login held to some
//     departments: Access::allDepartmentsText().
// Tools of a single department's lines (the department change, the load)
// check the departments and vouchers they touch themselves.

namespace core {
struct OpenDataSet;
}

namespace vouchers {

enum class ToolReach {
  Departments,     // lines of departments the tool checks one by one
  AllDepartments,  // every department's lines
};

// True when the tool may run; otherwise the refusal is shown (see above).
bool toolMayRun(const core::OpenDataSet& ds, ToolReach reach);

// The data set is open for viewing only (by the data set's flag or the login's).
bool viewOnly(const core::OpenDataSet& ds);

}  // namespace vouchers
