#pragma once
// The hourglass for the duration of a scope, however the scope ends: over the
// whole application while a run works, or over one widget (the button that
// started it).

class QWidget;

namespace core {

class WaitCursor {
 public:
  // Over the whole application; nothing when no GUI application runs (logic
  // driven by a command-line tool or a test without one).
  WaitCursor();
  // Over this widget only.
  explicit WaitCursor(QWidget* over);
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  QWidget* over_ = nullptr;
  bool overridden_ = false;
};

}  // namespace core
