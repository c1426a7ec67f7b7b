#pragma once
// Window titles. The main window shows the open data folder as
// "データパス名【…】"; every other screen shows its own name first, so that
// the screens can be told apart in the desktop's window list, followed by the
// same data-folder caption and, for screens of one department, its name.
//
// The folder reads as the data-folder dialog shows it: relative to the
// program folder when it lies inside it ("2024/"), else in full.

#include <QString>

class TDM;

namespace core {

// The data folder as the data-folder dialog shows it.
QString shownDataFolder(const TDM& dm);

// "データパス名【" + shownDataFolder + "】".
QString dataPathCaption(const TDM& dm);

// The screen's name, a full-width space and dataPathCaption, then the
// department's name when one is given.
QString screenTitle(const TDM& dm, const QString& screen, const QString& department = QString());

}  // namespace core
