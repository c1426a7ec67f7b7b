#include "corescreens/Registration.h"

#include "core/services/ScreenRegistry.h"
#include "core/session/TDM.h"
#include "core/storage/Repair.h"
#include "corescreens/U_DataPath.h"
#include "corescreens/U_LockFm.h"
#include "corescreens/U_PathRec.h"
#include "corescreens/U_dataBackUpB.h"
#include "corescreens/U_head.h"

namespace core {

// Registers the core dialogs by name with the DM accessor, the start-up lock screen as an existing
// instance, and TReIndex as a handler that makes no window.
void registerScreens(ScreenRegistry& r, TLockFm& lockFm) {
  r.addDialog<TDataPath>(QStringLiteral("TDataPath"), &DM);
  r.addDialog<TPathRec>(QStringLiteral("TPathRec"), &DM);
  r.addDialog<Thead>(QStringLiteral("Thead"), &DM);
  r.addDialog<TdataBackUpB>(QStringLiteral("TdataBackUpB"), &DM);
  r.addInstance(QStringLiteral("TLockFm"), lockFm);
  // The repair has no window of its own.
  r.add(QStringLiteral("TReIndex"), [](QWidget*) {
    TReIndex(DM().DataPathName).Work();
    return 1;
  });
}

}  // namespace core
