// How long a database file's path may be for SQLite to open it. SQLite makes
// the name it is given absolute (symbolic links of the folders resolved) and
// refuses a file when that path, with "-journal" appended for its rollback
// journal, is longer than its file-system layer's limit: 512 bytes of UTF-8
// on Unix, the name Qt hands it in UTF-8. On Windows the system's own limit of
// 260 UTF-16 units for a path comes first. The refusal is SQLite's
// "unable to open database file", the same as for a folder without access: a
// path that does not fit is told apart by measuring it beforehand.
#pragma once

#include <QString>

namespace db {

// The longest path of a database file SQLite opens, in the units of
// enginePathLength() (504 bytes on Unix: 512 less the journal's suffix).
int enginePathLimit();
// The same limit in full-width (kanji) characters.
int enginePathLimitInWideCharacters();

// The path of file as SQLite measures it: absolute, with the symbolic links
// of its existing folders resolved; in UTF-8 bytes (UTF-16 units on Windows).
int enginePathLength(const QString& file);

// The file's path is short enough to be opened.
bool enginePathFits(const QString& file);

}  // namespace db
