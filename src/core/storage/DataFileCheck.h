#pragma once
// The check of a database file before the program uses it, and the recovery of
// a damaged work file.
//
// A file copied short on a USB stick, overwritten or made by another program
// must never be taken for a new, empty one and initialised: the program
// folder's program.db and a data folder's data.db are looked at before they
// are bound, and refused with a message that names the file. The work folder's
// work.db holds figures that are computed again: a damaged one is set aside
// under a time-stamped name and made afresh, carrying over what the user keeps
// in it (the recently-used lists, remembered descriptions and voucher
// templates) as far as it can still be read.

#include <QString>
#include <QStringList>
#include <future>

namespace db::direct {
class Interrupter;
}

namespace core {

enum class Verdict {
  Missing,  // no file: a first start or a new data folder
  Sound,    // a database of this program
  NotOurs,  // empty, or without the table every file of its kind holds
  Damaged,  // cannot be read as a database, or fails the check of its depth
  Foreign,  // holds triggers or views, which this program never creates
  // Cannot be opened or read for a cause that says nothing of its content: a
  // path too long for the engine, no access, another program holding it.
  Unusable,
};

// How far a file is read by its check.
enum class Depth {
  // SQLite's quick check of every page: after a run of the program that did
  // not end cleanly (its lock left behind). A data set of a million lines
  // takes about a second.
  Full,
  // At every other opening: a file of up to wholeCheckLimit bytes gets the
  // full check all the same; a larger one its header against its size, its
  // schema, the full check of every table of up to 20,000 rows with its
  // indexes, and of each larger table the first and the last entry of its
  // rows and of each index (of the work file, whole only the user's own
  // tables of up to 20,000 rows and the others of up to 1,000). Damage inside
  // a large table then shows when it is read, at the next full check, or in
  // "破損ファイルの修復".
  Quick,
};

// The size up to which Depth::Quick checks a file whole (4 MB; tests make it
// smaller; 0 puts the default back).
void setWholeCheckLimit(qint64 bytes);

struct Check {
  Verdict verdict = Verdict::Missing;
  QString detail;              // the engine's text for a damaged or unusable file
  QStringList foreignObjects;  // "trigger x", "view y"
};

// Looks at a database file without changing it (a hot journal left by a
// program that stopped mid-write is rolled back, as any opening does).
// requiredTable: "HeadM" for program.db, "head" for data.db.
// stop: the check gives up once stopped (its verdict then says nothing).
Check inspect(const QString& filePath, const QString& requiredTable, Depth depth = Depth::Quick,
              db::direct::Interrupter* stop = nullptr);

// Triggers and views of a connection's main file, as "trigger name" /
// "view name".
QStringList foreignObjects(const QString& connection);

// The refusal message for a file that is not Sound (and not Missing).
// programEnds: the program ends after it (program.db), else the data-folder
// dialog follows.
QString refusalText(const Check& check, const QString& filePath, bool programEnds);

// A damaged work file (it cannot be opened or fails the check of the depth; an
// empty one counts as damaged) is renamed "work.db.<yyyyMMdd-hhmmss>.damaged" in the
// work folder and the path of the renamed file is returned; "" when the file
// is missing or sound. Any journal beside it moves with it.
QString setAsideDamagedWorkFile(const QString& workFolder, Depth depth = Depth::Quick);

// The work folder's journal file (db::kJournalFile) holds only figures that
// every computation builds afresh: when it cannot be opened or fails the check
// of the depth it is simply removed (with its rollback journal), and binding the work
// folder attaches an empty one. At the full depth (after an unclean end) it is
// removed whatever it holds: it is written without syncs, so pages of
// different moments may each look sound. The new and old files a killed build left
// beside it are removed too.
// Returns whether a damaged file was removed.
bool removeDamagedJournalFile(const QString& workFolder, Depth depth = Depth::Quick);

// Both checks of the work folder's files above, made on threads of their own
// from construction on (while the caller checks the data file, say); apply()
// then sets aside or removes what they found damaged, as the two functions
// do, and returns the path of a work file set aside ("" when none). Without
// apply() nothing in the work folder changes: the destructor only waits for
// the checks.
class WorkFolderCheck {
 public:
  WorkFolderCheck(const QString& workFolder, Depth depth);
  ~WorkFolderCheck();
  WorkFolderCheck(const WorkFolderCheck&) = delete;
  WorkFolderCheck& operator=(const WorkFolderCheck&) = delete;

  QString apply();
  // Waits for both checks (apply() still to come).
  void wait();

 private:
  QString workFolder_;
  std::future<bool> workSound_;
  std::future<bool> journalSound_;
};

// Copies the user's tables of the set-aside work file into the fresh one on
// connection (whose tables exist), as far as their rows can be read, and
// returns the one message that tells the user.
QString carryOverWorkTables(const QString& setAsideFile, const QString& connection);

}  // namespace core
