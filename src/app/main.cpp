#include <QApplication>

#include "app/U_main.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("労働組合会計"));
  QApplication::setApplicationDisplayName(QStringLiteral("労働組合会計"));
  Tmain mainWindow;
  mainWindow.show();
  return QApplication::exec();
}
