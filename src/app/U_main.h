#pragma once

#include <QMainWindow>

// The main menu window. Start-up runs on its first activation.
class Tmain : public QMainWindow {
  Q_OBJECT
 public:
  explicit Tmain(QWidget* parent = nullptr);
};
