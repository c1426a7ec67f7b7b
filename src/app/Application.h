#pragma once
// The program's application object. Every handler runs its body through
// core::runHandler, so that a failure shows its message and rolls back what
// the handler had begun in its own scope. Should one slip past all the same,
// notify() gives it the same treatment at the level of the event, so no
// exception ever reaches Qt's event loop and the program goes on.

#include <QApplication>

namespace app {

class Application : public QApplication {
 public:
  Application(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace app
