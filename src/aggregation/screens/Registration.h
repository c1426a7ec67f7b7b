#pragma once
// The period dialogs in the screen registry: the start-up instances, shown
// modally.

namespace core {
class ScreenRegistry;
}

class Tkikan;
class Tkikan1B;
class Tkikan3C;
class TkikanD;

namespace aggregation {

void registerScreens(core::ScreenRegistry& registry, Tkikan1B& kikan1B, Tkikan& kikan,
                     TkikanD& kikanD, Tkikan3C& kikan3C);

}  // namespace aggregation
