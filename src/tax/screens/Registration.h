#pragma once
// The consumption tax's screens in the screen registry: the period and
// method screen, the result of the general method and the simplified method.

namespace core {
class ScreenRegistry;
}

namespace tax {

void registerScreens(core::ScreenRegistry& registry);

}  // namespace tax
