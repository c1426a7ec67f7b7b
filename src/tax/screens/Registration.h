#pragma once
// The consumption tax's screens in the screen registry: the period and
// method screen, the result of the general method and the simplified method.

class ScreenRegistry;

namespace tax {

void registerScreens(ScreenRegistry& registry);

}  // namespace tax
