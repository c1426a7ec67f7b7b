#pragma once
// Opens every screen of the running program as the treasurer opens it: each
// menu entry that opens a screen, on input department 1 (the breakdown on the
// total), then every registered screen that no entry opened (`met` tells which
// were seen). The windows that come are left by whoever watches them (a
// ModalVisitor). For test programs that link the app library.

#include <QApplication>
#include <functional>

#include "app/MenuEntries.h"
#include "app/U_main.h"
#include "core/services/ScreenRegistry.h"
#include "core/services/ScreenRequests.h"
#include "core/session/TDM.h"
#include "widgets/LibBtBtn.h"

inline void openEveryScreen(Tmain& window, const std::function<bool(const QString&)>& met) {
  for (const app::MenuEntry& e : app::menuEntries()) {
    if (e.screens.isEmpty() || e.id == app::Entry::Repair) continue;
    TLibBtBtn* b = window.button(e.id);
    if (!b || !b->isEnabled() || !b->isVisibleTo(&window)) continue;
    window.locateDepartment(e.id == app::Entry::Bumonbetu ? 0 : 1);
    window.setCurrentTab(e.tab);
    b->click();
    QApplication::processEvents();
  }
  window.locateDepartment(1);
  for (const QString& name : core::screens().names()) {
    // The repair has no window of its own.
    if (name == QLatin1String("TReIndex") || met(name)) continue;
    // Screens that take a request get a plain one: a new voucher, a print
    // form without a preset voucher.
    if (core::screens().takes<core::VoucherRequest>(name))
      core::screens().open(name, core::VoucherRequest::newEntry(DM().CurBumonCode), &window);
    else if (core::screens().takes<core::VoucherPrintRequest>(name))
      core::screens().open(name, core::VoucherPrintRequest{}, &window);
    else if (core::screens().takes<core::RecordFormRequest>(name))
      core::screens().open(name, core::RecordFormRequest{}, &window);
    else if (core::screens().takes<core::PeriodRequest>(name))
      core::screens().open(name, core::PeriodRequest{}, &window);
    else if (core::screens().takes<core::RunPeriodRequest>(name))
      core::screens().open(name, core::RunPeriodRequest{}, &window);
    else
      core::screens().open(name, &window);
    QApplication::processEvents();
  }
}
