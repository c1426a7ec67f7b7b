/*
 * Enters the three tax screens in the registry under their names. Tsyohizei_fm is registered with
 * RunPeriodRequest, so opening it needs the period that Tsyohizei's run passes.
 */
#include "tax/screens/Registration.h"

#include "core/services/ScreenRegistry.h"
#include "core/services/ScreenRequests.h"
#include "tax/screens/U_syohizei.h"
#include "tax/screens/U_syohizei2.h"
#include "tax/screens/U_syohizei_fm.h"

namespace tax {

void registerScreens(core::ScreenRegistry& r) {
  r.add(QStringLiteral("Tsyohizei"), &openSyohizei);
  r.add<core::RunPeriodRequest>(QStringLiteral("Tsyohizei_fm"), &openSyohizeiFm);
  r.add(QStringLiteral("Tsyohizei2"), &openSyohizei2);
}

}  // namespace tax
