#include "vouchers/screens/Registration.h"

#include "core/ScreenRegistry.h"
#include "core/ScreenRequests.h"
#include "vouchers/screens/U_Input3.h"
#include "vouchers/screens/U_Input3Pform.h"
#include "vouchers/screens/U_Input3Pform2.h"
#include "vouchers/screens/U_Input_Work2.h"
#include "vouchers/screens/U_cyosyosettei.h"
#include "vouchers/screens/U_input4.h"

namespace vouchers {

void registerScreens(core::ScreenRegistry& r) {
  r.addDialog<TInput3, core::VoucherRequest>(QStringLiteral("TInput3"));
  r.addDialog<TInput3Pform, core::VoucherPrintRequest>(QStringLiteral("TInput3Pform"));
  r.addDialog<TInput3Pform2>(QStringLiteral("TInput3Pform2"));
  r.addDialog<TInput_Work2>(QStringLiteral("TInput_Work2"));
  r.addDialog<Tcyosyosettei, core::RecordFormRequest>(QStringLiteral("Tcyosyosettei"));
  r.addDialog<Tinput4>(QStringLiteral("Tinput4"));
}

}  // namespace vouchers
