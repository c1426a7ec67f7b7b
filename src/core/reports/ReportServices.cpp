#include "core/reports/ReportServices.h"

#include "core/reports/PreviewSettings.h"
#include "core/services/Clock.h"
#include "core/services/PrintFileName.h"
#include "core/services/Ui.h"
#include "platform/db/Query.h"
#include "platform/report/ReportHost.h"

namespace core {

namespace {

ReportState& state() {
  static ReportState s;
  return s;
}

// The preview's zoom and export folder live in the program folder's Regist
// while its tables are there; otherwise, or when the table cannot be read or
// written, the engine's own memory keeps them until the program ends.
class ProgramHost : public report::Host {
 public:
  QDateTime now() const override { return Clock::now(); }
  void error(const QString& text) override { ui().error(text); }
  void progressStart(const QString& caption, int maximum) override {
    ui().progressStart(caption, maximum);
  }
  void progressStep(int position) override { ui().progressStep(position); }
  void progressEnd() override { ui().progressEnd(); }

  // A report its print module did not name is named after its title and the
  // department it was printed for.
  QString documentName(const QString& title, const QString& department) override {
    return core::printname::make(title, department);
  }

  std::optional<double> previewZoom() override {
    std::optional<double> zoom;
    if (stored([&] { zoom = core::zoom(); })) return zoom;
    return Host::previewZoom();
  }
  void setPreviewZoom(double zoom) override {
    Host::setPreviewZoom(zoom);
    if (writable()) stored([&] { core::setZoom(zoom); });
  }
  QString exportFolder() override {
    QString folder;
    if (stored([&] { folder = core::exportFolder(); }) && !folder.isEmpty()) return folder;
    return Host::exportFolder();
  }
  void setExportFolder(const QString& folder) override {
    Host::setExportFolder(folder);
    if (writable()) stored([&] { core::setExportFolder(folder); });
  }

 private:
  static bool writable() {
    const ReportState& s = state();
    return !s.settingsWritable || s.settingsWritable();
  }
  // Runs a read or write of the stored settings: false without the program
  // folder's tables or when the table fails.
  template <class F>
  static bool stored(F f) {
    const ReportState& s = state();
    if (!s.programFolderOpen || !s.programFolderOpen()) return false;
    try {
      f();
      return true;
    } catch (const db::DbError&) {
      return false;
    }
  }
};

}  // namespace

void installReportServices() {
  static ProgramHost host;
  report::setHost(&host);
}

void setReportState(ReportState s) { state() = std::move(s); }

}  // namespace core
