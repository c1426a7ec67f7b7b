#pragma once
// The work journal's table in the work folder's journal file: its creation
// script and the note of a pending build beside it. The table is created with
// the rest of the work folder (TMakeTable::MkTableW); core::WorkJournal fills it.

#include <QString>
#include <QStringList>

namespace core::workjournaltable {

// The table, then its key and its date index. Throws db::DbError when the
// script is not the three statements.
QStringList creationScript();

// The note of a pending build (see WorkJournal::ensureBuilt): at most one row.
// It names the data set's file: the work folder outlives a change of data
// folder, and a note of another data set's build is dropped unbuilt.
const QString& pendingTableSql();

// Drops a work journal of an older layout kept in work.db itself: the bare
// name would find it before the journal file's.
void dropOldLayout();

// Creates the table (with its key and date index) and the note's table when
// missing, after dropping an old layout.
void ensure();

}  // namespace core::workjournaltable
