/*
 * Helpers that end a handler by throwing SilentAbort, and runHandler, which catches it so that any
 * exception ends the body with false.
 */
#include "core/SilentAbort.h"

#include <QString>

#include "core/Ui.h"

void abortSilently() { throw SilentAbort{}; }

void failWith(const QString& message) {
  ui().error(message);
  throw SilentAbort{};
}

void endProgram() {
  ui().requestEnd();
  throw SilentAbort{};
}

// SilentAbort shows nothing, because failWith has already shown its message. A std::exception
// shows its what() text, and anything else shows a generic message.
bool runHandler(const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (const SilentAbort&) {
    return false;
  } catch (const std::exception& e) {
    ui().error(QString::fromUtf8(e.what()));
    return false;
  } catch (...) {
    ui().error(QStringLiteral("予期しないエラーが発生しました。"));
    return false;
  }
}
