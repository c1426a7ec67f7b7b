// The main of the test programs that run the program as main() builds it:
// the program's own application object, the one that keeps any exception of
// an event away from Qt's event loop.
#include <gtest/gtest.h>

#include "app/Application.h"
#include "core/reports/ReportServices.h"
#include "corescreens/DesktopUi.h"
#include "corescreens/ModuleForReports.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                  : qgetenv("QT_QPA_PLATFORM"));
  app::Application application(argc, argv);
  // The program's own message service, where a test installs no other.
  core::installDesktopUi();
  QApplication::setApplicationName(QStringLiteral("労働組合会計"));
  core::installReportServices();
  core::setReportState(core::moduleReportState());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
