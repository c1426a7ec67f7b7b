/*
 * Builds window titles from the open data set's folder, shown relative to the program folder where
 * it lies inside it.
 */
#include "core/session/ScreenTitle.h"

#include "core/session/OpenDataSet.h"
#include "core/storage/DataFolder.h"

namespace core {

QString shownDataFolder(const OpenDataSet& dataSet) {
  // No data folder yields an empty name, so the caption reads "データパス名【】".
  if (dataSet.dataPath.isEmpty()) return QString();
  return core::relativeToProgramFolder(dataSet.homeDir,
                                       core::resolve(dataSet.homeDir, dataSet.dataPath));
}

QString dataPathCaption(const OpenDataSet& dataSet) {
  return QStringLiteral("データパス名【") + shownDataFolder(dataSet) + QStringLiteral("】");
}

QString screenTitle(const OpenDataSet& dataSet, const QString& screen, const QString& department) {
  // The department follows the caption directly, with no separator.
  return screen + QStringLiteral("　") + dataPathCaption(dataSet) + department;
}

}  // namespace core
