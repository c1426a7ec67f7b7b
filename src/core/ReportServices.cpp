#include "core/ReportServices.h"

#include "core/Clock.h"
#include "core/PreviewSettings.h"
#include "core/PrintFileName.h"
#include "core/TDM.h"
#include "core/Ui.h"
#include "platform/db/Query.h"
#include "platform/report/ReportHost.h"

namespace {

// The preview's zoom and export folder live in the program folder's Regist
// while a data module is there; otherwise, or when the table cannot be read
// or written, the engine's own memory keeps them until the program ends.
class ProgramHost : public report::Host {
 public:
  QDateTime now() const override { return Clock::now(); }
  void error(const QString& text) override { ui().error(text); }
  void progressStart(const QString& caption, int maximum) override {
    ui().progressStart(caption, maximum);
  }
  void progressStep(int position) override { ui().progressStep(position); }
  void progressEnd() override { ui().progressEnd(); }

  QString documentName(const QString& title) override { return printname::withDepartment(title); }

  std::optional<double> previewZoom() override {
    if (hasDM()) try {
        return previewsettings::zoom();
      } catch (const db::DbError&) {
      }
    return Host::previewZoom();
  }
  void setPreviewZoom(double zoom) override {
    Host::setPreviewZoom(zoom);
    if (hasDM()) try {
        previewsettings::setZoom(zoom);
      } catch (const db::DbError&) {
      }
  }
  QString exportFolder() override {
    if (hasDM()) try {
        const QString folder = previewsettings::exportFolder();
        if (!folder.isEmpty()) return folder;
      } catch (const db::DbError&) {
      }
    return Host::exportFolder();
  }
  void setExportFolder(const QString& folder) override {
    Host::setExportFolder(folder);
    if (hasDM()) try {
        previewsettings::setExportFolder(folder);
      } catch (const db::DbError&) {
      }
  }
};

}  // namespace

void installReportServices() {
  static ProgramHost host;
  report::setHost(&host);
}
