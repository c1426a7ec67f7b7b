#include "app/Application.h"

#include <exception>

#include "core/services/SilentAbort.h"

namespace app {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    // Shown as the handler would have shown it; the event counts as not handled.
    const std::exception_ptr failure = std::current_exception();
    core::runHandler([&] { std::rethrow_exception(failure); });
    return false;
  }
}

}  // namespace app
