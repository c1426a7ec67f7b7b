/*
 * Default behaviour of the engine's host and the global choice of host. host() returns the
 * installed pointer, which it does not own, or else a function-local default. The zoom and folder
 * the defaults remember live in file-level variables, shared by every Host that does not override
 * them and kept until the program ends.
 */
#include "platform/report/ReportHost.h"

#include <QApplication>
#include <QMessageBox>

namespace report {

namespace {
Host* installed = nullptr;
std::optional<double> zoomKept;
QString folderKept;
}  // namespace

QDateTime Host::now() const { return QDateTime::currentDateTime(); }

void Host::error(const QString& text) {
  QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationDisplayName(), text);
}

void Host::progressStart(const QString&, int) {}
void Host::progressStep(int) {}
void Host::progressEnd() {}

QString Host::documentName(const QString& title, const QString&) { return title; }
std::optional<double> Host::previewZoom() { return zoomKept; }
void Host::setPreviewZoom(double zoom) { zoomKept = zoom; }
QString Host::exportFolder() { return folderKept; }
void Host::setExportFolder(const QString& folder) { folderKept = folder; }

Host& host() {
  if (installed) return *installed;
  static Host fallback;
  return fallback;
}

void setHost(Host* h) { installed = h; }

}  // namespace report
