/*
 * Sets the application's override cursor only when a GUI application exists, and restores it on
 * destruction only if it was set.
 */
#include "core/services/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace core {

WaitCursor::WaitCursor() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  overridden_ = true;
}

WaitCursor::~WaitCursor() {
  if (overridden_) QGuiApplication::restoreOverrideCursor();
}

}  // namespace core
