#pragma once
// The core's steps the main menu runs, each behind one call: where the data
// folder is, the opening of the data set and the department check.

#include <QString>

// What the window shows after the data set was opened.
struct DataSetView {
  QString caption;  // "データパス名【" + data folder + "】": window caption and LabelPath
  bool locked = false;
  QString lockText;  // LabelLock's text while locked
};

// The absolute folder of a stored data-folder name (relative names belong to
// the program folder, never to the current directory).
QString dataFolderPath(const QString& stored);

// Opens the data set of DM().DataPathName. A failure shows its message and
// ends the program (leaves through endProgram()).
DataSetView openDataSetFolders();

// TDM.BumonChk on the list's current department (DM().BumonTBCode); inputOnly
// refuses a summary department.
bool runDepartmentCheck(bool inputOnly);
