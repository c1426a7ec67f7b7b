#pragma once
// The hourglass over one widget (the button that started a run) for the
// duration of a scope, however the scope ends. Over the whole application:
// core::WaitCursor.

class QWidget;

namespace widgets {

class WaitCursorOver {
 public:
  explicit WaitCursorOver(QWidget* over);
  ~WaitCursorOver();
  WaitCursorOver(const WaitCursorOver&) = delete;
  WaitCursorOver& operator=(const WaitCursorOver&) = delete;

 private:
  QWidget* over_;
};

}  // namespace widgets
