#pragma once
// Why a database file cannot be opened, or written by its opening, as the line
// under the refusal: its path is too long for SQLite, a folder or the file
// gives no access, the folder is gone, or what a write is told
// (WriteFailure.h: read-only, no space, in use by another program). A file is
// called damaged only when its check finds damage (DataFileCheck.h); every
// other failure is named by its cause.

#include <QString>

namespace core {

// The engine's message says the file's content is damaged ("file is not a
// database", "database disk image is malformed"); any other message is a
// failure to reach the file.
bool isDamageText(const QString& engineMessage);

// The line naming the folder or file on the way to `file` that this user may
// not read or enter; empty when there is none. A data file behind such a
// folder cannot even be seen: it is neither missing nor new.
QString noAccessLine(const QString& file);

// The line naming why `file` could not be opened or written, with the folder or
// file concerned; the engine's text when nothing else tells.
QString openFailureLine(const QString& engineMessage, const QString& file);

}  // namespace core
