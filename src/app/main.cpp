#include <QApplication>

#include "aggregation/U_Calc1.h"
#include "aggregation/U_Calc3.h"
#include "aggregation/U_Calc5.h"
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
  TCalc1 calc1;        // the computation modules
  TCalc3 calc3;
  TCalc5 calc5;
  mainWindow.show();
  // A start-up failure may already have ended the program.
  if (ui().endRequested()) return 0;
  return QApplication::exec();
}
