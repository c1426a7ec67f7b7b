#include "core/ReportServices.h"

#include "core/Clock.h"
#include "core/Ui.h"
#include "platform/report/ReportHost.h"

namespace {

class ProgramHost : public report::Host {
 public:
  QDateTime now() const override { return Clock::now(); }
  void error(const QString& text) override { ui().error(text); }
  void progressStart(const QString& caption, int maximum) override {
    ui().progressStart(caption, maximum);
  }
  void progressStep(int position) override { ui().progressStep(position); }
  void progressEnd() override { ui().progressEnd(); }
};

}  // namespace

void installReportServices() {
  static ProgramHost host;
  report::setHost(&host);
}
