#include <QApplication>

#include "app/U_main.h"
#include "core/TDM.h"
#include "core/Ui.h"
#include "masters/U_heigou.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("労働組合会計"));
  QApplication::setApplicationDisplayName(QStringLiteral("労働組合会計"));
  Tmain mainWindow;
  TDM dm;              // the shared data module, second after the main window
  Theigou::install();  // the merge dialog of the department check
  mainWindow.show();
  // A start-up failure may already have ended the program.
  if (ui().endRequested()) return 0;
  return QApplication::exec();
}
