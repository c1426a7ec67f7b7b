#pragma once
// A member function as a slot that runs through the program's handler
// (runHandler): connect(button, &QPushButton::clicked, this,
// core::handled(this, &TScreen::save)). The slot's arguments are passed on.

#include "core/services/SilentAbort.h"

namespace core {

template <class T, class... Args>
auto handled(T* self, void (T::*member)(Args...)) {
  return [self, member](Args... args) { runHandler([&] { (self->*member)(args...); }); };
}

}  // namespace core
