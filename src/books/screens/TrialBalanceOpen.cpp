#include "books/screens/TrialBalanceOpen.h"

#include "books/screens/U_shisanhyou1.h"

using namespace books;

namespace books::trialbalance {

namespace {
PeriodDialog& periodDialog() {
  static PeriodDialog d;
  return d;
}
}  // namespace

void setPeriodDialog(PeriodDialog dialog) { periodDialog() = std::move(dialog); }

void runPeriodDialog(QWidget* parent) {
  if (periodDialog()) periodDialog()(parent);
}

}  // namespace books::trialbalance

int books::openTrialBalance(QWidget* parent) {
  Tshisanhyou1 screen(parent);
  screen.setWindowState(screen.windowState() | Qt::WindowMaximized);
  return screen.exec();
}
