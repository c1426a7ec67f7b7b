#pragma once
// A fiscal year the new-year roll-over is still building. The roll-over builds
// the new year in a working folder of its own beside the folder it is to
// become, marked by a file inside it that names the program folder it works
// for; once the year is complete and checked the working folder takes its
// name by one rename, the year list (`PathRec`) and `HeadM`.`PathName1` are
// written, and only then the mark goes.
//
// A marked folder is never opened as a data set. What a roll-over killed
// midway leaves behind is removed by the next roll-over beside the same
// folder and by the next start: a marked folder of this program folder that
// no year of the list names is removed whole; one the list or `PathName1`
// names (the roll-over ended between the registration and the removal of the
// mark) only loses its mark. A working folder killed before its mark was
// complete holds nothing else and goes too.

#include <QString>

namespace core {

// The working folder's name pattern for QTemporaryDir: a hidden sibling of the
// target, "<parent>/.<name>-rollover-XXXXXX".
QString workingFolderTemplate(const QString& target);

// Marks a folder as being built for the program folder homeDir. False when
// the mark cannot be written.
bool mark(const QString& folder, const QString& homeDir);
// Removes the mark. False when it stays.
bool unmark(const QString& folder);
// The folder holds a mark (of any program folder).
bool isMarked(const QString& folder);

// Clears what interrupted roll-overs of the program folder homeDir left in
// the folder parent (see above). 'HM' must be bound to homeDir. Returns the
// number of folders removed.
int clearLeftovers(const QString& homeDir, const QString& parent);

// At start: clears the leftovers in the program folder and beside every
// folder of the year list and `PathName1`. Errors are ignored: a leftover
// that stays is never opened and goes with the next roll-over.
void clearAtStart(const QString& homeDir);

}  // namespace core
