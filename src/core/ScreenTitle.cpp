/*
 * Builds window titles from a screen name, the data folder relative to the program folder, and an
 * optional department name.
 */
#include "core/ScreenTitle.h"

#include "core/DataFolder.h"
#include "core/TDM.h"

namespace core {

QString shownDataFolder(const TDM& dm) {
  // With no data folder set, the caption reads "データパス名【】".
  if (dm.DataPathName.isEmpty()) return QString();
  return core::relativeToProgramFolder(dm.HomeDir, core::resolve(dm.HomeDir, dm.DataPathName));
}

QString dataPathCaption(const TDM& dm) {
  return QStringLiteral("データパス名【") + shownDataFolder(dm) + QStringLiteral("】");
}

QString screenTitle(const TDM& dm, const QString& screen, const QString& department) {
  return screen + QStringLiteral("　") + dataPathCaption(dm) + department;
}

}  // namespace core
