/*
 * Makes the button part of the edit boxes' keyboard navigation. The key handlers choose a pending
 * focus target, and moveFocus hands the focus to it through takePending or else walks the tab
 * order. focusInEvent clears the target, so a stale one is never used later.
 */
#include "widgets/LibBtBtn.h"
#include "widgets/FocusTarget.h"

#include <QKeyEvent>
#include <QWheelEvent>

using namespace widgets;

TLibBtBtn::TLibBtBtn(QWidget* parent) : QPushButton(parent) { setOriginalStyle(true); }

TLibBtBtn::TLibBtBtn(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  setOriginalStyle(true);
}

void TLibBtBtn::setOriginalStyle(bool on) {
  originalStyle_ = on;
  // Turning the style off only records the flag; the default settings and height already applied
  // stay.
  if (!on) return;
  // Enter is handled here, so a dialog must not also press the button as its
  // default one.
  setDefault(false);
  setAutoDefault(false);
  setMinimumHeight(24);
}

bool TLibBtBtn::canTakeFocus(QWidget* target) { return widgets::canTakeFocus(target); }

void TLibBtBtn::moveFocus(bool next) {
  if (!widgets::takePending(pending_)) focusNextPrevChild(next);
}

void TLibBtBtn::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    pending_ = nullptr;
    if (!tabStopEnter_) {
      event->accept();
      click();
      return;
    }
    // With a usable TabStopEnter the click comes first, then the move. A target that cannot take
    // the focus leaves Enter to QPushButton.
    if (!canTakeFocus(tabStopEnter_)) {
      QPushButton::keyPressEvent(event);
      return;
    }
    event->accept();
    QPointer<TLibBtBtn> self(this);
    QPointer<QWidget> target = tabStopEnter_;
    click();
    // The click may have closed the form.
    if (!self) return;
    pending_ = target;
    moveFocus(true);
    return;
  }
  if (key == Qt::Key_Up || key == Qt::Key_Down) {
    event->accept();
    const bool down = key == Qt::Key_Down;
    QWidget* target = down ? tabStopDown_ : tabStopUp_;
    pending_ = canTakeFocus(target) ? target : nullptr;
    moveFocus(down);
    return;
  }
  QPushButton::keyPressEvent(event);
}

void TLibBtBtn::focusInEvent(QFocusEvent* event) {
  pending_ = nullptr;
  QPushButton::focusInEvent(event);
}

void TLibBtBtn::wheelEvent(QWheelEvent* event) {
  if (hasFocus()) {
    const int delta = event->angleDelta().y();
    // Only a delta of exactly one notch moves the focus: up goes back, down goes forward. The
    // event is still passed on.
    if (delta == 120)
      moveFocus(false);
    else if (delta == -120)
      moveFocus(true);
  }
  QPushButton::wheelEvent(event);
}
