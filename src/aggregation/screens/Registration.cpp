#include "aggregation/screens/Registration.h"

#include "aggregation/screens/U_kikan.h"
#include "aggregation/screens/U_kikan1B.h"
#include "aggregation/screens/U_kikan3C.h"
#include "aggregation/screens/U_kikanD.h"
#include "core/ScreenRegistry.h"
#include "core/ScreenRequests.h"

namespace aggregation {

void registerScreens(core::ScreenRegistry& r, Tkikan1B& kikan1B, Tkikan& kikan, TkikanD& kikanD,
                     Tkikan3C& kikan3C) {
  r.addInstance<core::PeriodRequest>(QStringLiteral("Tkikan1B"), kikan1B);
  r.addInstance(QStringLiteral("Tkikan"), kikan);
  r.addInstance(QStringLiteral("TkikanD"), kikanD);
  r.addInstance(QStringLiteral("Tkikan3C"), kikan3C);
}

}  // namespace aggregation
