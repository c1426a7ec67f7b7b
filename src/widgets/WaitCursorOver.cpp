/*
 * Sets the wait cursor on one widget when constructed and unsets it when destroyed; the widget
 * must outlive the object.
 */
#include "widgets/WaitCursorOver.h"

#include <QWidget>

namespace widgets {

WaitCursorOver::WaitCursorOver(QWidget* over) : over_(over) { over_->setCursor(Qt::WaitCursor); }

WaitCursorOver::~WaitCursorOver() { over_->unsetCursor(); }

}  // namespace widgets
