#pragma once
// Data folders: how their names are stored and resolved, what a folder holds,
// the edition stamp in its `head`, and `HeadM`.`PathName1`.
//
// Folder names are stored with a trailing separator; a folder inside the
// program folder is stored relative to it ("2024/"), any other absolute. A
// relative name is always resolved against the program folder, never against
// the current directory.

#include <QString>

namespace core {

// The edition code this program stamps into `head`.`PassWord`, and the older
// code it still takes over.
inline const QString kEditionCode = QStringLiteral("zebQ3P7");
inline const QString kFormerEditionCode = QStringLiteral("zebQ2M7");

// A stored name read back: on systems whose separator is "/", backslashes of a
// name written on Windows become "/".
QString normalised(const QString& stored);

// Appends the native separator unless the name already ends in one.
QString withTrailingSeparator(const QString& folder);

// Absolute path of a stored name, with a trailing separator. An empty name is
// the program folder.
QString resolve(const QString& homeDir, const QString& stored);

// The name to store for a folder chosen in a folder browser: relative to the
// program folder when it lies inside it (compared by path components; case
// matters except on Windows), else absolute; always with a trailing separator.
QString relativeToProgramFolder(const QString& homeDir, const QString& chosen);

// The widest data-folder name the program folder stores whole, in CP932 bytes:
// the smaller declared width of `HeadM`.`PathName1` and the year list's
// データパス名, as the program folder's file (db::HM) declares them. A file
// whose upgrade to the wide columns failed keeps the narrow width, and a name
// beyond it is refused rather than cut.
int dataFolderNameWidth();
// The name (as stored, with its separator) fits. Otherwise the message
// (dataFolderNameTooLongText) has been shown and nothing may be stored.
bool dataFolderNameFits(const QString& stored);
QString dataFolderNameTooLongText(int widthBytes);

// The data file of the folder (absolute) can be opened by SQLite: the whole
// path of its database file fits the engine's limit (db::EnginePath.h), which
// counts every folder above it, not only the name stored. A name chosen in
// the data-folder dialog, the year list or the roll-over that does not fit is
// refused with dataFolderPathTooLongText() and nothing is created or stored.
bool dataFolderPathFits(const QString& absoluteFolder);
// Shows the message when it does not fit.
bool dataFolderPathFitsOrSay(const QString& absoluteFolder);
QString dataFolderPathTooLongText();
// The line naming the limit, below a refusal of a folder whose path is too long.
QString dataFolderPathLimitText();

// The folder holds nothing but an empty (0-byte) database file: what a first
// opening cut short by a full disk left by an older program. A data set may be
// made there afresh.
bool holdsOnlyAnEmptyDataFile(const QString& absoluteFolder);
// Asks whether a new data set is to be made in such a folder; on Yes the empty
// file is removed (the opening then makes the data set) and true returned.
bool offerNewDataSet(const QString& absoluteFolder);

// A folder of the original engine's own table files ("*.dat") without our
// database file: it cannot be read.
bool isOriginalEngineFolder(const QString& absoluteFolder);

// The folder's database file exists and holds a `head` table. Creates nothing.
bool hasHeadTable(const QString& absoluteFolder);

}  // namespace core
