/*
 * Decides whether a voucher tool may run, showing the refusal: a view-only data set or login, a
 * write lock, or an all-department tool for a login held to some departments.
 */
#include "vouchers/ToolGate.h"

#include "core/services/Ui.h"
#include "core/session/OpenDataSet.h"

namespace vouchers {

bool viewOnly(const core::OpenDataSet& ds) { return ds.viewOnly || ds.access.viewOnly(); }

bool toolMayRun(const core::OpenDataSet& ds, ToolReach reach) {
  // Checked before the lock, so a view-only login gets its message even when the data set is also
  // locked.
  if (viewOnly(ds)) {
    core::ui().information(core::Access::viewOnlyText());
    return false;
  }
  if (ds.writeLocked()) return false;
  if (reach == ToolReach::AllDepartments && !ds.access.allowsAll()) {
    core::ui().information(core::Access::allDepartmentsText());
    return false;
  }
  return true;
}

}  // namespace vouchers
