#include "platform/report/ReportHost.h"

#include <QApplication>
#include <QMessageBox>

namespace report {

namespace {
Host* installed = nullptr;
}

QDateTime Host::now() const { return QDateTime::currentDateTime(); }

void Host::error(const QString& text) {
  QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationDisplayName(), text);
}

void Host::progressStart(const QString&, int) {}
void Host::progressStep(int) {}
void Host::progressEnd() {}

Host& host() {
  if (installed) return *installed;
  static Host fallback;
  return fallback;
}

void setHost(Host* h) { installed = h; }

}  // namespace report
