#pragma once
// Whether a handler body runs through runHandler() (SilentAbort.h) at this
// moment, on the main thread: false only while the event loop waits between
// handlers, where the data set may be closed and opened again safely.

namespace core {

bool handlerRunning();

}  // namespace core
