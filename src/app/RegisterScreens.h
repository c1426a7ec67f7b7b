#pragma once
// The openers of every screen the menu reaches, registered in the screen
// registry when the program starts. Each subsystem's issue adds its call here.

namespace app {

class LongLivedModules;

void registerScreens(LongLivedModules& modules);
// Removes every opener (the modules are going away).
void unregisterScreens();

}  // namespace app
