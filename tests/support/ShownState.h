#pragma once
// How a screen's exec() shows it: runs exec(), looks once the event loop runs,
// and closes the screen again.

#include <QApplication>
#include <QDialog>
#include <QTimer>

struct ShownState {
  bool modal = false;      // the active modal window
  bool maximised = false;  // shown maximised
};

inline ShownState execAndLook(QDialog& screen) {
  ShownState state;
  QTimer::singleShot(0, &screen, [&] {
    state.modal = QApplication::activeModalWidget() == &screen;
    state.maximised = screen.isMaximized();
    screen.reject();
  });
  screen.exec();
  return state;
}
