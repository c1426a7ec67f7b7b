#include "app/U_main.h"

#include <QApplication>

Tmain::Tmain(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("main"));
  setWindowTitle(QApplication::applicationDisplayName());
  resize(800, 600);
}
