#pragma once
// Window titles. The main window shows the open data folder as
// "データパス名【…】"; every other screen shows its own name first, so that
// the screens can be told apart in the desktop's window list, followed by the
// same data-folder caption and, for screens of one department, its name.
//
// The folder reads as the data-folder dialog shows it: relative to the
// program folder when it lies inside it ("2024/"), else in full.

#include <QString>

namespace core {

struct OpenDataSet;

// The data folder as the data-folder dialog shows it.
QString shownDataFolder(const OpenDataSet& dataSet);

// "データパス名【" + shownDataFolder + "】".
QString dataPathCaption(const OpenDataSet& dataSet);

// The screen's name, a full-width space and dataPathCaption, then the
// department's name when one is given.
QString screenTitle(const OpenDataSet& dataSet, const QString& screen,
                    const QString& department = QString());

}  // namespace core
