/*
 * Fills the shared screen registry with every subsystem's openers at start, and empties it at the
 * end. The core screens get the lock module, aggregation gets four long-lived modules, and the
 * other subsystems need none.
 */
#include "app/RegisterScreens.h"

#include "aggregation/screens/Registration.h"
#include "app/LongLivedModules.h"
#include "books/screens/Registration.h"
#include "core/services/ScreenRegistry.h"
#include "corescreens/Registration.h"
#include "masters/screens/Registration.h"
#include "tax/screens/Registration.h"
#include "vouchers/screens/Registration.h"

namespace app {

void registerScreens(LongLivedModules& modules) {
  core::ScreenRegistry& r = core::screens();
  core::registerScreens(r, modules.lockFm());
  masters::registerScreens(r);
  vouchers::registerScreens(r);
  aggregation::registerScreens(r, modules.kikan1B(), modules.kikan(), modules.kikanD(),
                               modules.kikan3C());
  books::registerScreens(r);
  tax::registerScreens(r);
}

// Drops every opener at once, so nothing in the registry still points into the long-lived modules
// after they are destroyed.
void unregisterScreens() { core::screens().clear(); }

}  // namespace app
