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
#include <future>
#include <memory>

#include "core/DataFileCheck.h"

namespace core {

class OpeningCheck {
 public:
  // Checks dataFile (as inspect() does, requiring the table "head") and the
  // work folder's files on threads of their own.
  OpeningCheck(const QString& dataFile, const QString& workFolder, Depth depth);
  ~OpeningCheck();
  OpeningCheck(const OpeningCheck&) = delete;
  OpeningCheck& operator=(const OpeningCheck&) = delete;

  // Waits for the checks; whether they are of these files at this depth, and
  // the files stand as they stood when the checks began.
  bool holdsFor(const QString& dataFile, const QString& workFolder, Depth depth);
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
  Depth depth_;
  QStringList stamps_;
  std::future<Check> data_;
  WorkFolderCheck work_;
};

// Starts the checks of the next opening (letting go those started before);
// nothing is started where OpeningCheck::canStartFor() says no.
void startOpeningCheck(const QString& dataFile, const QString& workFolder, Depth depth);

// Lets go of the checks started ahead, if any, waiting for their threads to
// end. The data module does so as it ends: a start-up that stops before the
// opening (a refused program name, a login given up) must not leave them
// reading while the application object and the database driver go away.
void dropOpeningCheck();

// The checks started ahead when they hold for these files at this depth;
// null otherwise (those started are then let go).
std::unique_ptr<OpeningCheck> takeOpeningCheck(const QString& dataFile, const QString& workFolder,
                                               Depth depth);

}  // namespace core
