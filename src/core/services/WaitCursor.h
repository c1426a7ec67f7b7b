#pragma once
// The hourglass over the whole application for the duration of a scope,
// however the scope ends, while a run works. Over one widget only (the button
// that started it): widgets::WaitCursorOver.

namespace core {

class WaitCursor {
 public:
  // Nothing when no GUI application runs (logic driven by a command-line tool
  // or a test without one).
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  bool overridden_ = false;
};

}  // namespace core
