#pragma once
// The checks of an opening started ahead. The start-up starts them for the
// data folder it is about to open while the login waits for the password (a
// full check after an unclean end takes a while on a large data set), and the
// opening takes them in place of checking again, provided they are of the
// files it opens, at the depth it asks, and none of those files changed since
// they began. Nothing is changed by checks started ahead: what they find
// damaged is set aside only when the opening applies them.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <future>
#include <memory>
#include <optional>

#include "core/storage/DataFileCheck.h"

namespace core {

// The depths of an opening's checks: of the data file and of the work
// folder's files.
struct OpeningDepths {
  OpeningDepths(Depth both) : data(both), work(both) {}  // NOLINT: one depth for all
  OpeningDepths(Depth data, Depth work) : data(data), work(work) {}
  bool operator==(const OpeningDepths&) const = default;
  Depth data;
  Depth work;
};

class OpeningCheck {
 public:
  // Checks dataFile (as inspect() does, requiring the table "head") and the
  // work folder's files on threads of their own.
  OpeningCheck(const QString& dataFile, const QString& workFolder, OpeningDepths depth);
  ~OpeningCheck();
  OpeningCheck(const OpeningCheck&) = delete;
  OpeningCheck& operator=(const OpeningCheck&) = delete;

  // Waits for the checks; whether they are of these files at this depth, and
  // the files stand as they stood when the checks began.
  bool holdsFor(const QString& dataFile, const QString& workFolder, OpeningDepths depth);
  // The data file's verdict (waits for it).
  Check dataFile();
  WorkFolderCheck& workFolder() { return work_; }

  // Whether the checks may be made ahead: not where a rollback journal lies
  // beside one of the files, nor where one is in write-ahead-log mode: its
  // check would roll the journal back or turn the file back to a rollback
  // journal, and so change the file before the login has passed.
  static bool canStartFor(const QString& dataFile, const QString& workFolder);

 private:
  QString dataFile_;
  QString workFolder_;
  OpeningDepths depth_;
  QStringList stamps_;
  std::future<Check> data_;
  WorkFolderCheck work_;
};

// Starts the checks of the next opening (letting go those started before);
// nothing is started where OpeningCheck::canStartFor() says no.
void startOpeningCheck(const QString& dataFile, const QString& workFolder, OpeningDepths depth);

// Lets go of the checks started ahead, if any, waiting for their threads to
// end. The data module does so as it ends: a start-up that stops before the
// opening (a refused program name, a login given up) must not leave them
// reading while the application object and the database driver go away.
void dropOpeningCheck();

// The checks started ahead when they hold for these files at this depth;
// null otherwise (those started are then let go).
std::unique_ptr<OpeningCheck> takeOpeningCheck(const QString& dataFile, const QString& workFolder,
                                               OpeningDepths depth);

// ---- The full check of an open data set ----
//
// After an unclean end the data file is checked in full while the treasurer
// already uses the data set: the opening checks it at the quick depth, binds
// it and starts the full check on a thread of its own, and until its verdict
// no write of the data set's connection reaches the file. The first statement
// that would write waits for the verdict; it goes through, with every later
// one, once the file has passed, and is refused ("not authorized", nothing
// written) when it has not.

struct FullCheckVerdict {
  QString file;
  Check check;
};

// Starts the full check of dataFile, bound as connection, and holds back the
// connection's writes. False, with nothing started, where writes cannot be
// held back (the direct SQLite way not available): the opening then checks
// in full before it binds the file. Until the file has passed, a note in
// workFolder says that a full check is owed (fullCheckOwed()).
bool startFullCheck(const QString& connection, const QString& dataFile, const QString& workFolder);

// Whether the work folder notes a full check owed: one started after an
// unclean end that did not pass before the program ended (stopped by the
// close, or the program did not end cleanly). The start-up then checks in
// full as after an unclean end.
bool fullCheckOwed(const QString& workFolder);

// Whether a check started so has a verdict still to be taken.
bool fullCheckPending();

// Takes the verdict of the check started so, waiting for it; none when no
// verdict is left to take. A sound file has its writes let through and is
// owed no more (the taker clears what it keeps of the check owed, the data
// module's FullFileCheck); a damaged one keeps every write refused until its
// connection closes.
std::optional<FullCheckVerdict> takeFullCheck();

// Called with the verdict, sound or damaged, on the main thread once the
// verdict is in and no handler runs (the main window waits for the
// treasurer), unless the verdict was taken before. Without a listener a
// sound verdict is taken there all the same, and damage is shown and the
// program asked to end.
void setFullCheckListener(std::function<void(const FullCheckVerdict&)> listener);

// Lets go of the check started so: a check under way is stopped and its
// thread waited for (the full check stays owed). The main window does so as it
// closes, and the data module as it ends.
void dropFullCheck();

}  // namespace core
