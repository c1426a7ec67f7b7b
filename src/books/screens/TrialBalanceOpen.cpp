/*
 * Shows the trial balance screen as a local object, maximised, and returns exec's result; the
 * screen is destroyed when the function returns.
 */
#include "books/screens/TrialBalanceOpen.h"

#include "books/screens/U_shisanhyou1.h"
#include "core/services/ScreenRequests.h"

using namespace books;

int books::openTrialBalance(const core::ReportRequest& request, QWidget* parent) {
  Tshisanhyou1 screen(request, parent);
  screen.setWindowState(screen.windowState() | Qt::WindowMaximized);
  return screen.exec();
}
