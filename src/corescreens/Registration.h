#pragma once
// The core's screens in the screen registry: the data folder, the year list,
// the settings, the backup, the data lock (the start-up instance) and the
// repair of the data and work folders.

namespace core {
class ScreenRegistry;
}

class TLockFm;

namespace core {

void registerScreens(ScreenRegistry& registry, TLockFm& lockFm);

}  // namespace core
