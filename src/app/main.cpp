#include <QLocale>

#include "app/Application.h"
#include "app/LongLivedModules.h"
#include "app/U_main.h"
#include "core/reports/ReportServices.h"
#include "core/services/QtTranslation.h"
#include "core/services/Ui.h"
#include "corescreens/DesktopUi.h"
#include "corescreens/ModuleForReports.h"
#include "platform/shell/HeapRoom.h"
#include "widgets/DateBox.h"
#include "widgets/ScreenFit.h"

using namespace app;

int main(int argc, char* argv[]) {
  shell::prepareHeap();
  Application app(argc, argv);
  // Messages, questions and progress in real windows.
  core::installDesktopUi();
  QApplication::setApplicationName(QStringLiteral("労働組合会計"));
  QApplication::setApplicationDisplayName(QStringLiteral("労働組合会計"));
  // Dates, month and day names in Japanese whatever the system's locale.
  QLocale::setDefault(widgets::japaneseLocale());
  // Standard buttons and dialogs in Japanese.
  core::installJapaneseQtTranslation(app);
  core::installReportServices();
  core::setReportState(core::moduleReportState());
  // Every window opens within the screen's usable area.
  widgets::install(app);
  // The main window first, then the long-lived modules in their order.
  Tmain mainWindow;
  LongLivedModules modules(mainWindow);
  // The start-up runs on the window's first activation.
  mainWindow.show();
  const int result = core::ui().endRequested() ? 0 : QApplication::exec();
  // Ended from inside a screen: the menu still stores the current department.
  mainWindow.close();
  return result;
}
