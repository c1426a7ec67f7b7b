#include "core/Ui.h"

#include "core/DesktopUi.h"

namespace {
Ui* installed = nullptr;
}

Ui& ui() {
  if (installed) return *installed;
  static DesktopUi desktop;
  return desktop;
}

void setUi(Ui* service) { installed = service; }
