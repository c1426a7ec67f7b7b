#include "books/screens/TrialBalanceOpen.h"

#include "books/screens/U_shisanhyou1.h"

using namespace books;

int books::openTrialBalance(QWidget* parent) {
  Tshisanhyou1 screen(parent);
  screen.setWindowState(screen.windowState() | Qt::WindowMaximized);
  return screen.exec();
}
