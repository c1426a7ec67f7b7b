/*
 * Registers the voucher screens and dialogs with the screen registry under their names. Only
 * TInput3 gets its own factory. The factory builds the screen, hands its key flow the shared
 * taken-accounts object, runs it modally and returns the result of exec.
 */
#include "vouchers/screens/Registration.h"

#include <memory>

#include "core/services/ScreenRegistry.h"
#include "core/services/ScreenRequests.h"
#include "vouchers/screens/EntryKeyFlow.h"
#include "vouchers/screens/U_Input3.h"
#include "vouchers/screens/U_Input3Pform.h"
#include "vouchers/screens/U_Input3Pform2.h"
#include "vouchers/screens/U_Input_Work2.h"
#include "vouchers/screens/U_cyosyosettei.h"
#include "vouchers/screens/U_input4.h"

namespace vouchers {

void registerScreens(core::ScreenRegistry& r) {
  // The accounts last taken by Enter carry over from one entry screen to the
  // next of the run.
  auto taken = std::make_shared<EntryKeyFlow::TakenAccounts>();
  // The lambda captures the shared pointer by value. The taken-accounts object therefore lives as
  // long as the factory does, and every TInput3 built here shares that one instance.
  r.add<core::VoucherRequest>(QStringLiteral("TInput3"),
                              [taken](const core::VoucherRequest& request, QWidget* parent) {
                                TInput3 screen(request, parent);
                                screen.keyFlow().shareTakenAccounts(taken);
                                return screen.exec();
                              });
  // The other screens register as plain dialogs, some naming the request type they take.
  r.addDialog<TInput3Pform, core::VoucherPrintRequest>(QStringLiteral("TInput3Pform"));
  r.addDialog<TInput3Pform2>(QStringLiteral("TInput3Pform2"));
  r.addDialog<TInput_Work2>(QStringLiteral("TInput_Work2"));
  r.addDialog<Tcyosyosettei, core::RecordFormRequest>(QStringLiteral("Tcyosyosettei"));
  r.addDialog<Tinput4>(QStringLiteral("Tinput4"));
}

}  // namespace vouchers
