#pragma once
// The silent abort: after a handler has shown its message it leaves quietly,
// so no second message follows. abortSilently() throws SilentAbort; every
// handler invoked from the event loop runs its body through runHandler(),
// which swallows it and turns any other exception into an error message, so
// no exception ever crosses the Qt event loop.

#include <exception>
#include <functional>

class QString;

namespace core {

struct SilentAbort : std::exception {
  const char* what() const noexcept override { return "silent abort"; }
};

[[noreturn]] void abortSilently();

// Shows the message as an error box, then aborts silently.
[[noreturn]] void failWith(const QString& message);

// Asks the application to end and leaves the current handler silently.
[[noreturn]] void endProgram();

// An engine error as the user sees it: a sentence in Japanese (what usually
// causes it, where the engine's text tells), the engine's own text as detail.
QString engineErrorText(const QString& detail);

// The message of a computation stopped by a sum of amounts beyond what the
// program can hold (AmountOverflow); nothing of it was written.
QString amountOverflowText();

// Runs a handler body. Returns true when it completed, false when it was
// aborted (silently or by an unexpected exception, whose text is shown; an
// engine error through engineErrorText, or as a failed write naming its cause
// and file (WriteFailure.h) when it was refused as read-only, for want of
// space or by another program's lock; an overflow of amounts through
// amountOverflowText).
bool runHandler(const std::function<void()>& body);

}  // namespace core
