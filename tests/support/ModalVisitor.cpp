/*
 * Polls every 20 ms for the active modal window. Each newly seen visible window is handled once,
 * 50 ms later: visit() runs, then leave(). current_ keeps a window that stays active from being
 * handled again.
 */
#include "support/ModalVisitor.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QWidget>

ModalVisitor::ModalVisitor() {
  connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
  timer_.start(20);
}

void ModalVisitor::leave(QWidget* w) {
  const QString name = QString::fromLatin1(w->metaObject()->className());
  // Button1 is clicked only for windows whose class starts with Tkikan or is Theigou and that have
  // such a button. Any other dialog is rejected, and any other window is closed.
  const bool runs = name.startsWith(QLatin1String("Tkikan")) || name == QLatin1String("Theigou");
  auto* run = w->findChild<QPushButton*>(QStringLiteral("Button1"));
  if (runs && run) {
    run->click();
  } else if (auto* dialog = qobject_cast<QDialog*>(w)) {
    dialog->reject();
  } else {
    w->close();
  }
}

void ModalVisitor::poll() {
  QWidget* w = QApplication::activeModalWidget();
  if (!w || !w->isVisible()) {
    current_ = nullptr;
    return;
  }
  if (w == current_) return;
  current_ = w;
  // Once the window has been laid out and painted.
  QTimer::singleShot(50, w, [this, w] {
    visit(w);
    leave(w);
  });
}
