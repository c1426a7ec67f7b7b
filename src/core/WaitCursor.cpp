/*
 * Sets the wait cursor on construction and takes it back on destruction, either as the
 * application's override cursor or on one widget.
 */
#include "core/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

namespace core {

WaitCursor::WaitCursor() {
  // Without a GUI application overridden_ stays false, and the destructor restores nothing.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  overridden_ = true;
}

WaitCursor::WaitCursor(QWidget* over) : over_(over) { over_->setCursor(Qt::WaitCursor); }

WaitCursor::~WaitCursor() {
  if (over_) over_->unsetCursor();
  if (overridden_) QGuiApplication::restoreOverrideCursor();
}

}  // namespace core
