#include "app/RegisterScreens.h"

#include "app/LongLivedModules.h"
#include "core/ScreenRegistry.h"
#include "core/U_LockFm.h"

void registerScreens(LongLivedModules& modules) {
  ScreenRegistry& r = screens();
  // The data-lock dialog is the start-up instance.
  r.add(QStringLiteral("TLockFm"), [&modules](QWidget*) { return modules.lockFm().exec(); });
}

void unregisterScreens() { screens().clear(); }
