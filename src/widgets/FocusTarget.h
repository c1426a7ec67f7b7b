#pragma once
// The named focus targets of the navigating edit box and button: a target takes
// the focus only when it is shown, enabled and focusable.

#include <QPointer>
#include <QWidget>

namespace widgets {

inline bool canTakeFocus(QWidget* target) {
  return target && target->isVisible() && target->isEnabled() &&
         target->focusPolicy() != Qt::NoFocus;
}

// Gives the focus to the pending target and clears it; false when there was no
// target able to take it (the caller then moves along the tab order).
inline bool takePending(QPointer<QWidget>& pending) {
  QPointer<QWidget> target = pending;
  pending = nullptr;
  if (!canTakeFocus(target)) return false;
  target->setFocus(Qt::TabFocusReason);
  return true;
}

}  // namespace widgets
