#include "books/screens/TrialBalanceOpen.h"

#include "books/screens/U_shisanhyou1.h"

using namespace books;

int books::openTrialBalance(const aggregation::PeriodChoice& period, QWidget* parent) {
  Tshisanhyou1 screen(period, parent);
  screen.setWindowState(screen.windowState() | Qt::WindowMaximized);
  return screen.exec();
}
